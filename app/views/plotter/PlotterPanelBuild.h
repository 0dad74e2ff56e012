#pragma once

#include "app/core/SimPanelParam.h"

#include <QList>
#include <QString>

class PlotData;
class PlotterWindow;
class QMdiArea;
struct UI_PNL_SUB_WND_STRUCT;

// Panel building of time-plot windows (for PlotterFamily).
namespace PlotterPanelBuild {
// The time-plot window of a sub-window of type 2 in `area`, with one channel for each element of
// each enabled channel item (block type 101), appended to `channels` (which owns them). The
// decimation is the largest idata[0] of those items, at least 1.
PlotterWindow* BuildWindow(QMdiArea* area, const UI_PNL_SUB_WND_STRUCT* subWindow,
    const SIM_PANEL_PARAM& run, const QString& projectFolder, int refreshMs,
    QList<PlotData*>& channels);
} // namespace PlotterPanelBuild
