/*
 * Reads an item's lists into plain fields and bounds the integers that later size buffers and
 * loops. ItemReader supplies defaults for short lists and checks counts, while Read assigns the
 * positions and collects one note per correction. The tile count is derived last, because it needs
 * the checked columns and rows.
 */
#include "app/views/scenes/logic/SceneItemParams.h"

#include "app/core/UiPnlData.h"
#include "app/views/scenes/logic/SceneLimits.h"

#include <algorithm>

namespace {

class ItemReader
{
public:
    explicit ItemReader(const UI_PNL_ITEM_STRUCT& item)
        : m_item(item)
        , m_name(QString("2-D scene \"%1\" (block %2)").arg(item.blk_title).arg(item.blk_id))
    {
    }

    float Real(int position, float byDefault = 0) const
    {
        // Only the upper end is checked, so a position must not be negative.
        return position < m_item.rdata.size() ? m_item.rdata[position] : byDefault;
    }

    int32_t Int(int position) const
    {
        return position < m_item.idata.size() ? m_item.idata[position] : 0;
    }

    // idata[position], refused below 0 and cut to `bound`.
    int32_t Count(int position, const char* what, int32_t bound, QStringList& notes) const
    {
        // With a bound of 4096, -5 gives 0, 5000 gives 4096 and 4096 passes unchanged; the first
        // two leave a note.
        const int32_t value = Int(position);
        if (value < 0) {
            notes << QString("%1: %2 %3 refused, 0 used").arg(m_name, what).arg(value);
            return 0;
        }
        if (value > bound) {
            notes << QString("%1: %2 %3 cut to %4").arg(m_name, what).arg(value).arg(bound);
            return bound;
        }
        return value;
    }

    const QString& Name() const { return m_name; }

private:
    const UI_PNL_ITEM_STRUCT& m_item;
    QString m_name;
};

// The largest int32_t as a bound: nothing can exceed it, so Count then only refuses negative
// values.
constexpr int32_t kAnyCount = 2147483647;

} // namespace

SceneItemParams SceneItemParams::Read(const UI_PNL_ITEM_STRUCT& item)
{
    const ItemReader in(item);
    SceneItemParams p;
    p.dxfFile = item.sdata.isEmpty() ? QString() : item.sdata[0];
    p.originX = in.Real(0);
    p.originY = in.Real(1);
    p.xMin = in.Real(2);
    p.xMax = in.Real(3);
    p.yMin = in.Real(4);
    p.yMax = in.Real(5);
    p.drawingScale = in.Real(6, 1);
    p.pivotX = in.Real(7);
    p.pivotY = in.Real(8);
    p.rotationDeg = in.Real(9);
    p.offsetX = in.Real(10);
    p.offsetY = in.Real(11);

    using namespace SceneLimits;
    // Divisions are cut only from above and without Count, so zero and negative values pass
    // through unchanged and unnoted.
    p.divisionsY = std::min(in.Int(0), kMaxGridDivisions);
    p.divisionsX = std::min(in.Int(1), kMaxGridDivisions);
    if (in.Int(0) > kMaxGridDivisions || in.Int(1) > kMaxGridDivisions)
        p.notes << QString("%1: grid divisions above %2 cut to %2")
                       .arg(in.Name())
                       .arg(kMaxGridDivisions);
    p.textRecordLength = in.Count(2, "text record length", kMaxRecordLength, p.notes);
    p.tilesShown = in.Int(3) != 0;
    p.tileColumns = in.Count(4, "tile columns", kAnyCount, p.notes);
    p.tileRows = in.Count(5, "tile rows", kAnyCount, p.notes);
    p.tileTextLength = in.Count(6, "tile text length", kMaxRecordLength, p.notes);
    p.tileTextSize = in.Count(7, "tile text size", kAnyCount, p.notes);

    // The product is formed in 64 bits, since two int32_t factors can overflow 32. For 300 x 300
    // the 90000 tiles are cut to 65536, while tileColumns and tileRows stay 300, so a tile's index
    // is still row x columns + column.
    const int64_t tiles = int64_t(p.tileColumns) * p.tileRows;
    p.tileCount = std::min(tiles, kMaxTiles);
    if (tiles > kMaxTiles)
        p.notes << QString("%1: %2 x %3 tiles, only the first %4 kept")
                       .arg(in.Name())
                       .arg(p.tileColumns)
                       .arg(p.tileRows)
                       .arg(kMaxTiles);
    return p;
}
