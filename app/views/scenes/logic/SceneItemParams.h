#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

struct UI_PNL_ITEM_STRUCT;

// The parameters of one 2-D scene item (block type 110) as the scene uses them, read position by
// position from the item's sdata, rdata and idata. A list shorter than a position gives that
// position's default (no file; 0, but a drawing scale of 1). Lengths, columns, rows and text
// sizes below 0 are refused (0 is used), lengths and grid divisions above their bounds cut to
// them, and a tile grid of more than SceneLimits::kMaxTiles tiles keeps only that many; each such
// change is one text in Notes(), for the message window at level 2. Any thread; plain values.
struct SceneItemParams
{
    static SceneItemParams Read(const UI_PNL_ITEM_STRUCT& item);

    QString dxfFile; // sdata[0], as the file gives it
    // rdata[0..11]
    float originX = 0, originY = 0;
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    float drawingScale = 1;
    float pivotX = 0, pivotY = 0;
    float rotationDeg = 0;
    float offsetX = 0, offsetY = 0;
    // idata[0..7]
    int32_t divisionsY = 0; // below 1: 20
    int32_t divisionsX = 0;
    int32_t textRecordLength = 0; // L
    bool tilesShown = false;
    int32_t tileColumns = 0;
    int32_t tileRows = 0;
    int32_t tileTextLength = 0; // T
    int32_t tileTextSize = 0; // tenths of a world unit
    // Tiles kept of columns x rows: at most SceneLimits::kMaxTiles.
    int64_t tileCount = 0;

    QStringList notes;
};
