#pragma once
// One rectangular scene tile whose background colour a DXF drawing decides. Built and owned by
// the caller (the panel's 2-D scene, or the tile-colour entry of the media library).

#include <cstdint>

struct SC2DTILE_BKCOLOR
{
    // Nine sample points in drawing units, y as the shapes keep it (not negated): the callers
    // put them on the four corners, the four edge midpoints and the centre of the tile.
    float x[9];
    float y[9];
    // Where the tile's colour is written as 32-bit ARGB; left alone when no filled shape covers
    // the tile. Caller's memory.
    int32_t* colour;
};
