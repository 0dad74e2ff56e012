// The panel's views. Each family's steps below stay empty until that family is built; a panel
// without the family then behaves as one with an empty list.

#include "app/views/PanelViews.h"

#include "app/bridge/ModelBridge.h"
#include "app/core/PlotData.h"
#include "app/views/controls/ControlRecords.h"
#include "app/views/plotter/PlotterPanelBuild.h"

PanelViews::PanelViews(const QString& projectFolder)
    : m_controls(std::make_unique<ControlRecords>(projectFolder))
{
}

PanelViews::~PanelViews()
{
    qDeleteAll(m_plotChannels);
    m_plotChannels.clear();
}

void PanelViews::BindControls()
{
    // A lambda rather than the function itself: its type information stays inside the library.
    m_controls->Bind([](unsigned id, float value, bool write, int type) {
        return SimGetControlDataPointer(id, value, write, type);
    });
}

void PanelViews::BindViewWindows()
{
}

void PanelViews::UpdateViewWindows()
{
}

void PanelViews::UpdateControlWindows()
{
    m_controls->Update();
}

void PanelViews::ResetPlotWnds(QTabWidget* tabs)
{
    PlotterPanelBuild::ResetWindows(tabs);
}

void PanelViews::ResetPlotsData()
{
    for (PlotData* channel : m_plotChannels)
        channel->ResetData();
    ResetPlot2d3dData();
}

void PanelViews::ResetPlot2d3dData()
{
}

void PanelViews::ResetControlsData()
{
    m_controls->Reset();
}

void PanelViews::ServeScene2DData(uint32_t, const Scene2DArrays&)
{
    // No 2-D scene window with that block id.
}
