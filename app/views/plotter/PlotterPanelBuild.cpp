/*
 * Turns one panel sub-window description into a shown plotter window with its channels: a first
 * pass over the items settles the decimation that the channels share, a second creates the
 * channels and attaches them, and the plots are reset once at the end, when the channels are in
 * place.
 */
#include "app/views/plotter/PlotterPanelBuild.h"

#include "app/core/PlotData.h"
#include "app/core/UiPnlData.h"
#include "app/views/plotter/PlotterWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

namespace PlotterPanelBuild {

namespace {

constexpr int kChannelItem = 101;

QString TextAt(const QStringList& texts, int index)
{
    return index < texts.size() ? texts[index] : QString();
}

bool IsChannelItem(const UI_PNL_ITEM_STRUCT* item)
{
    return item->blk_en && item->blk_type == kChannelItem;
}

} // namespace

PlotterWindow* BuildWindow(QMdiArea* area, const UI_PNL_SUB_WND_STRUCT* subWindow,
    const SIM_PANEL_PARAM& run, const QString& projectFolder, int refreshMs,
    QList<PlotData*>& channels)
{
    auto* window = new PlotterWindow(projectFolder, subWindow->name, refreshMs, area);
    QMdiSubWindow* frame = area->addSubWindow(window);
    area->setActiveSubWindow(frame);
    window->show();
    int32_t decimation = 1;
    // A pass of its own, because a channel takes the decimation in its constructor: items asking
    // for 2 and 5 give 5 to the channels of both.
    for (const UI_PNL_ITEM_STRUCT* item : subWindow->items)
        if (IsChannelItem(item) && !item->idata.isEmpty())
            decimation = std::max(decimation, item->idata[0]);
    int32_t running = 0;
    for (const UI_PNL_ITEM_STRUCT* item : subWindow->items) {
        if (!IsChannelItem(item))
            continue;
        // An item with data_size 3 gives instances 0 to 2, and one with data_size 0 gives none.
        // The running number goes on across items, so the next item's first channel gets 3.
        for (int32_t instance = 0; instance < item->data_size; ++instance) {
            auto* channel = new PlotData(run, uint32_t(decimation));
            channel->Initialize(item->blk_id, TextAt(item->sdata, 0), TextAt(item->sdata, 1),
                TextAt(item->sdata, 2), TextAt(item->sdata, 3), item->data_type, instance,
                running++);
            channel->SetWindowRef(area, window);
            window->AddPlot(channel);
            channels.append(channel);
        }
    }
    window->ResetPlots();
    return window;
}

} // namespace PlotterPanelBuild
