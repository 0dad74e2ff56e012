#pragma once

#include "app/core/SimPanelParam.h"
#include "app/core/UiPnlData.h"

#include <QStringList>
#include <QVector>
#include <memory>

namespace PlotTest {

// A panel item of a 2-D plot (block type 106): sdata title, x units, y units, origin x, origin
// y, x min, x max, y min, y max; idata connect, point size.
inline std::unique_ptr<UI_PNL_ITEM_STRUCT> Item2d(
    uint32_t id, const QStringList& ranges, int connect = 0, int pointSize = 3, int dataType = 3)
{
    auto item = std::make_unique<UI_PNL_ITEM_STRUCT>();
    item->blk_type = 106;
    item->blk_id = id;
    item->blk_en = true;
    item->data_type = dataType;
    item->sdata = QStringList { "Set" + QString::number(id), "m", "m/s" } + ranges;
    item->idata = { connect, pointSize };
    return item;
}

// A panel item of a 3-D plot (block type 107): sdata title, x, y, z units, origin x, y, z, then
// x min, x max, y min, y max, z min, z max; idata decimation, data sets, size, lines.
inline std::unique_ptr<UI_PNL_ITEM_STRUCT> Item3d(uint32_t id, const QStringList& ranges,
    int decimation = 1, int sets = 1, int size = 1, int lines = 0, int dataType = 3)
{
    auto item = std::make_unique<UI_PNL_ITEM_STRUCT>();
    item->blk_type = 107;
    item->blk_id = id;
    item->blk_en = true;
    item->data_type = dataType;
    item->sdata = QStringList { "Cloud" + QString::number(id), "m", "m", "m" } + ranges;
    item->idata = { decimation, sets, size, lines };
    return item;
}

inline SIM_PANEL_PARAM Run()
{
    return SIM_PANEL_PARAM();
}

} // namespace PlotTest
