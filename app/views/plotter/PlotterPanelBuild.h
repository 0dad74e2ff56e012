#pragma once

#include "app/core/SimPanelParam.h"

#include <QList>
#include <QString>

class PlotData;
class PlotterWindow;
class QMdiArea;
class QTabWidget;
struct UI_PNL_SUB_WND_STRUCT;

// Panel building and run-start reset of time-plot windows.
namespace PlotterPanelBuild {
// The time-plot window of a sub-window of type 2 in `area`, with one channel for each element of
// each enabled channel item (block type 101), appended to `channels` (which owns them). The
// decimation is the largest idata[0] of those items, at least 1.
PlotterWindow* BuildWindow(QMdiArea* area, const UI_PNL_SUB_WND_STRUCT* subWindow,
    const SIM_PANEL_PARAM& run, const QString& projectFolder, int refreshMs,
    QList<PlotData*>& channels);
// Run start: ResetPlots on the time-plot windows of every group tab (all tabs but the last).
void ResetWindows(QTabWidget* tabs);
} // namespace PlotterPanelBuild
