// The panel's views. Each family's steps below stay empty until that family is built; a panel
// without the family then behaves as one with an empty list.

#include "app/views/PanelViews.h"

#include "app/bridge/ModelBridge.h"
#include "app/core/PlotData.h"
#include "app/views/controls/ControlRecords.h"
#include "app/views/images/ImgWindow.h"
#include "app/views/plots/Plot2dData.h"
#include "app/views/plots/Plot2dWindow.h"
#include "app/views/plots/Plot3dData.h"
#include "app/views/plots/Plot3dWindow.h"
#include "app/views/plotter/PlotterPanelBuild.h"
#include "app/views/tables/TableWgt.h"
#include "app/views/tables/TableWindow.h"
#include "app/views/text/TextWindow.h"
#include "model/runtime/SimInterface.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>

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
    // Plot kinds of the model's plot callback: 4 a 2-D and 5 a 3-D plot window.
    for (Plot2dWindow* window : m_plot2dWindows)
        for (const PLOT2D_DATA_STRUCT* set : window->DataSets())
            SimSetPlotTarget(set->id, window, 4);
    for (Plot3dWindow* window : m_plot3dWindows)
        for (const PLOT3D_DATA_STRUCT* set : window->DataSets())
            SimSetPlotTarget(set->id, window, 5);
    for (TableWindow* window : m_tableWindows)
        window->SetData(
            SimGetControlDataPointer(window->BlockId(), 0, false, window->Table()->ElementType()));
    for (ImgWindow* window : m_imageWindows)
        window->SetData(
            Sim_GetControlDataPointer(window->BlockId(), 0, false, window->DataType(), 0),
            Sim_GetControlDataPointer(window->BlockId(), 1, false, window->DataType(), 0));
    for (TextWindow* window : m_textWindows)
        window->SetData(static_cast<char*>(Sim_GetControlDataPointer(
                            window->BlockId(), 0, false, window->DataType(), 0)),
            static_cast<char*>(
                Sim_GetControlDataPointer(window->BlockId(), 1, false, window->DataType(), 0)));
    for (TextWindow* window : m_displayTextWindows)
        window->SetData(static_cast<char*>(Sim_GetControlDataPointer(
                            window->BlockId(), 0, false, window->DataType(), 0)),
            nullptr);
}

void PanelViews::UpdateViewWindows()
{
    for (TableWindow* window : m_tableWindows)
        window->UpdateWindow();
    for (ImgWindow* window : m_imageWindows)
        window->UpdateWindow();
    for (TextWindow* window : m_textWindows)
        window->UpdateWindow();
    for (TextWindow* window : m_displayTextWindows)
        window->UpdateWindow();
    for (Plot2dWindow* window : m_plot2dWindows)
        window->UpdateWindow();
    for (Plot3dWindow* window : m_plot3dWindows)
        window->UpdateWindow();
}

void PanelViews::UpdateControlWindows()
{
    m_controls->Update();
}

void PanelViews::ResetPlotWnds(QTabWidget* tabs)
{
    PlotterPanelBuild::ResetWindows(tabs);
    if (!tabs)
        return;
    for (int tab = 0; tab + 1 < tabs->count(); ++tab) {
        auto* area = qobject_cast<QMdiArea*>(tabs->widget(tab));
        if (!area)
            continue;
        for (QMdiSubWindow* frame : area->subWindowList(QMdiArea::CreationOrder)) {
            auto* window = qobject_cast<BaseSubWindow*>(frame->widget());
            if (!window)
                continue;
            if (window->wnd_class == BaseSubWindow::kPlot3dWindow)
                static_cast<Plot3dWindow*>(window)->ResetPlots();
            else if (window->wnd_class == BaseSubWindow::kPlot2dWindow)
                static_cast<Plot2dWindow*>(window)->ResetPlots();
        }
    }
}

void PanelViews::ResetPlotsData()
{
    for (PlotData* channel : m_plotChannels)
        channel->ResetData();
    ResetPlot2d3dData();
}

void PanelViews::ResetPlot2d3dData()
{
    for (Plot2dWindow* window : m_plot2dWindows)
        window->ResetData();
    for (Plot3dWindow* window : m_plot3dWindows)
        window->ResetData();
}

void PanelViews::ResetControlsData()
{
    m_controls->Reset();
}

void PanelViews::ServeScene2DData(uint32_t, const Scene2DArrays&)
{
    // No 2-D scene window with that block id.
}
