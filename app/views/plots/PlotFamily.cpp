/*
 * Turns sub-window descriptions into plot windows and passes refreshes, resets and target binding
 * on to them. Build picks the 2-D or 3-D path by type; each path creates a window under the group,
 * remembers it, adds the data sets of the matching enabled items and then resets it. The two
 * window lists drive all later calls, so those reach only windows already built. They hold plain
 * pointers that are not deleted here.
 */
#include "app/views/plots/PlotFamily.h"

#include "app/core/PlotTarget.h"
#include "app/core/UiPnlData.h"
#include "app/views/plots/Plot2dData.h"
#include "app/views/plots/Plot2dWindow.h"
#include "app/views/plots/Plot3dData.h"
#include "app/views/plots/Plot3dWindow.h"

PlotFamily::PlotFamily(const QString& projectFolder)
    : m_projectFolder(projectFolder)
{
}

void PlotFamily::Build(const SubWindowBuild& build)
{
    // A sub-window of another type builds nothing.
    if (build.subWindow.type == kPlot2dType)
        BuildPlot2dWindow(build);
    else if (build.subWindow.type == kPlot3dType)
        BuildPlot3dWindow(build);
}

void PlotFamily::BuildPlot2dWindow(const SubWindowBuild& build)
{
    const SIM_PANEL_PARAM& run = build.run;
    auto* window = new Plot2dWindow(m_projectFolder, build.subWindow.name, run, build.group);
    m_plot2dWindows.append(window);
    AddToGroup(build.group, window);
    // Disabled items and other block types are skipped, so the window can end up without data
    // sets.
    for (UI_PNL_ITEM_STRUCT* item : build.subWindow.items)
        if (item->blk_en && item->blk_type == 106)
            window->AddNew2dData(item, run.plot_step, run.end_time, run.plot_points);
    window->ResetPlots();
}

void PlotFamily::BuildPlot3dWindow(const SubWindowBuild& build)
{
    const SIM_PANEL_PARAM& run = build.run;
    auto* window = new Plot3dWindow(m_projectFolder, build.subWindow.name, run, build.group);
    m_plot3dWindows.append(window);
    AddToGroup(build.group, window);
    for (UI_PNL_ITEM_STRUCT* item : build.subWindow.items) {
        if (!item->blk_en || item->blk_type != 107)
            continue;
        // An item without idata[1] counts as 0 and adds no data set.
        const int32_t sets = item->idata.value(1, 0);
        // A count of 3 passes `first` as 1, 0, 0, so the item gets one legend label.
        for (int32_t i = 0; i < sets; ++i)
            window->AddNew3dData(
                item, run.plot_step, run.end_time, run.plot_points, i == 0 ? 1 : 0);
    }
    window->ResetPlots();
}

void PlotFamily::AddPlotTargets(QVector<PlotTargetBinding>& targets) const
{
    for (Plot2dWindow* window : m_plot2dWindows)
        for (const PLOT2D_DATA_STRUCT* set : window->DataSets())
            targets.append({ set->id, 0, window });
    for (Plot3dWindow* window : m_plot3dWindows)
        for (const PLOT3D_DATA_STRUCT* set : window->DataSets())
            targets.append({ set->id, 0, window });
}

void PlotFamily::Refresh()
{
    for (Plot2dWindow* window : m_plot2dWindows)
        window->UpdateWindow();
    for (Plot3dWindow* window : m_plot3dWindows)
        window->UpdateWindow();
}

// Leaves the 3-D time sliders where they are; ResetWindows also moves them back to their start
// positions.
void PlotFamily::ResetData()
{
    for (Plot2dWindow* window : m_plot2dWindows)
        window->ResetData();
    for (Plot3dWindow* window : m_plot3dWindows)
        window->ResetData();
}

void PlotFamily::ResetWindows()
{
    for (Plot2dWindow* window : m_plot2dWindows)
        window->ResetPlots();
    for (Plot3dWindow* window : m_plot3dWindows)
        window->ResetPlots();
}
