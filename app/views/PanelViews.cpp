// The panel's views: each step below is handed to every family in refresh order. A panel
// without a family's sub-windows behaves as one with empty lists in that family.

#include "app/views/PanelViews.h"

#include "app/views/ViewFamily.h"
#include "app/views/controls/ControlRecords.h"
#include "app/views/images/ImageFamily.h"
#include "app/views/plots/PlotFamily.h"
#include "app/views/plotter/PlotterFamily.h"
#include "app/views/shared/ModelMemory.h"
#include "app/views/tables/TableFamily.h"
#include "app/views/text/TextFamily.h"

namespace {

// Takes the typed pointer before the move empties `family`. The object itself stays where it is,
// so the pointer remains valid when the vector grows.
template <class Family>
Family* Add(std::vector<std::unique_ptr<ViewFamily>>& list, std::unique_ptr<Family> family)
{
    Family* added = family.get();
    list.push_back(std::move(family));
    return added;
}

} // namespace

PanelViews::PanelViews(const QString& projectFolder)
    : m_controls(std::make_unique<ControlRecords>(projectFolder))
{
    // The display families in refresh order.
    m_plotter = Add(m_displays, std::make_unique<PlotterFamily>(projectFolder));
    // The order of these lines also sets the order of binding, release and resets, which walk the
    // same list.
    m_tables = Add(m_displays, std::make_unique<TableFamily>());
    m_images = Add(m_displays, std::make_unique<ImageFamily>());
    m_texts = Add(m_displays, std::make_unique<TextFamily>());
    m_plots = Add(m_displays, std::make_unique<PlotFamily>(projectFolder));
}

// Defined here because deleting through the unique_ptrs needs the complete family types, which the
// header only declares.
PanelViews::~PanelViews() = default;

// The pointers are borrowed and end with this object.
std::vector<ViewFamily*> PanelViews::Families() const
{
    std::vector<ViewFamily*> families { m_controls.get() };
    for (const std::unique_ptr<ViewFamily>& family : m_displays)
        families.push_back(family.get());
    return families;
}

void PanelViews::Bind(ModelMemory& memory)
{
    m_controls->Bind(memory);
    // The list is gathered anew on each call, so Bind and Release match only if no plot is added
    // between them.
    for (const PlotTargetBinding& binding : PlotTargets())
        memory.RegisterPlotTarget(binding);
    for (const std::unique_ptr<ViewFamily>& family : m_displays)
        family->Bind(memory);
}

QVector<PlotTargetBinding> PanelViews::PlotTargets() const
{
    QVector<PlotTargetBinding> targets;
    for (const std::unique_ptr<ViewFamily>& family : m_displays)
        family->AddPlotTargets(targets);
    return targets;
}

void PanelViews::Release(ModelMemory& memory)
{
    // Targets go first, so that the model has given them up before the families release what is
    // behind them.
    for (const PlotTargetBinding& binding : PlotTargets())
        memory.ReleasePlotTarget(binding);
    m_controls->Release();
    for (const std::unique_ptr<ViewFamily>& family : m_displays)
        family->Release();
}

void PanelViews::UpdateViewWindows()
{
    // The controls are not in m_displays; UpdateControlWindows refreshes them.
    for (const std::unique_ptr<ViewFamily>& family : m_displays)
        family->Refresh();
}

void PanelViews::UpdateControlWindows()
{
    m_controls->Refresh();
}

void PanelViews::ResetPlotWnds()
{
    for (const std::unique_ptr<ViewFamily>& family : m_displays)
        family->ResetWindows();
}

void PanelViews::ResetPlotsData()
{
    // Includes m_plots, so this covers what ResetPlot2d3dData does.
    for (const std::unique_ptr<ViewFamily>& family : m_displays)
        family->ResetData();
}

void PanelViews::ResetPlot2d3dData()
{
    m_plots->ResetData();
}

void PanelViews::ResetControlsData()
{
    m_controls->ResetData();
}

void PanelViews::ServeScene2DData(uint32_t, const Scene2DArrays&)
{
    // No 2-D scene window with that block id.
}
