// The panel's views. Each family's steps below stay empty until that family is built; a panel
// without the family then behaves as one with an empty list.

#include "app/views/PanelViews.h"

#include "app/bridge/ModelBridge.h"
#include "app/core/PlotData.h"
#include "app/views/controls/ControlRecords.h"
#include "app/views/images/ImgWindow.h"
#include "app/views/plotter/PlotterPanelBuild.h"
#include "app/views/tables/TableWgt.h"
#include "app/views/tables/TableWindow.h"
#include "app/views/text/TextWindow.h"
#include "model/runtime/SimInterface.h"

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
