/*
 * Builds time-plot windows on request and passes resets on to them and to the channels. Every
 * window is built with the same channel list, which AddPlotTargets, ResetData and the destructor
 * walk.
 */
#include "app/views/plotter/PlotterFamily.h"

#include "app/core/PlotData.h"
#include "app/core/PlotTarget.h"
#include "app/views/plotter/PlotterPanelBuild.h"
#include "app/views/plotter/PlotterWindow.h"

PlotterFamily::PlotterFamily(const QString& projectFolder)
    : m_projectFolder(projectFolder)
{
}

PlotterFamily::~PlotterFamily()
{
    qDeleteAll(m_channels);
    m_channels.clear();
}

void PlotterFamily::Build(const SubWindowBuild& build)
{
    m_windows.append(PlotterPanelBuild::BuildWindow(
        build.group, &build.subWindow, build.run, m_projectFolder, build.uiRefreshMs, m_channels));
}

void PlotterFamily::AddPlotTargets(QVector<PlotTargetBinding>& targets) const
{
    // The bindings take plain pointers to the channels, so they must not be used after this object
    // is gone.
    for (PlotData* channel : m_channels)
        targets.append({ channel->m_modelId, channel->m_elementIndex, channel });
}

void PlotterFamily::ResetData()
{
    for (PlotData* channel : m_channels)
        channel->ResetData();
}

void PlotterFamily::ResetWindows()
{
    for (PlotterWindow* window : m_windows)
        window->ResetPlots();
}
