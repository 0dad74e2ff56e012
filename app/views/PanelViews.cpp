// The panel's views. Each family's steps below stay empty until that family is built; a panel
// without the family then behaves as one with an empty list.

#include "app/views/PanelViews.h"

#include "app/core/PlotData.h"

PanelViews::~PanelViews()
{
    qDeleteAll(m_plotChannels);
    m_plotChannels.clear();
}

void PanelViews::BindControls()
{
}

void PanelViews::BindViewWindows()
{
}

void PanelViews::UpdateViewWindows()
{
}

void PanelViews::UpdateControlWindows()
{
}

void PanelViews::ResetPlotWnds(QTabWidget*)
{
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
}

void PanelViews::ServeScene2DData(uint32_t, const Scene2DArrays&)
{
    // No 2-D scene window with that block id.
}
