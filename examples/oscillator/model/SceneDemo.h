#pragma once

#include "model/runtime/SimCallbacks.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

// The example's 2-D scene (block 100): the mass moving over a small hatched drawing
// (project/scene.dxf, made by project/make_scene.py), in decimetres: the mass as a red square
// at its position, the spring as a blue line from the wall, a cyan wedge pointing the way the
// mass moves, a red text with the position, and a green dial whose marker turns with the drive's
// phase. The scene's tiles (8 x 4 over the world) take the colours that the tile-colour pass finds
// in the drawing; the model copies them into the tiles' records and lists the coloured ones in the
// table of block 101.
//
// Threads: the model thread writes every array, one aligned store per element, while the panel
// reads them in place; the panel writes the tile colours only during the scene update.
namespace SceneDemo {

constexpr uint32_t kSceneId = 100;
constexpr uint32_t kTileTableId = 101;
constexpr int kTileColumns = 8;
constexpr int kTileRows = 4;
constexpr int kTiles = kTileColumns * kTileRows;
constexpr int kTileLabel = 4; // T: label bytes of a tile record
constexpr int kTextLength = 16; // L: text bytes of a text record
constexpr float kDecimetres = 10.0f;
constexpr float kWallX = -18.0f;
constexpr float kMassHalf = 1.5f;

// Attribute word: shown, pen width, fill alpha, direction marker.
constexpr int Attribute(int width, int alpha, bool marker)
{
    return 1 | (marker ? 2 : 0) | (width << 2) | (alpha << 6);
}

struct Arrays
{
    float line[4] = {};
    int lineInfo[1] = { Attribute(3, 255, false) };
    int lineCounts[4] = { 0, 0, 1, 0 }; // blue
    float circle[5] = { -12, 5, 2.5f, 2.5f, 0 };
    int circleInfo[1] = { Attribute(2, 60, true) };
    int circleCounts[4] = { 0, 1, 0, 0 }; // green
    float square[5] = { 0, 0, kMassHalf, kMassHalf, 0 };
    int squareInfo[1] = { Attribute(2, 220, false) };
    int squareCounts[4] = { 1, 0, 0, 0 }; // red
    float wedge[4] = { 0, 2.8f, 1.2f, 0 };
    int wedgeInfo[1] = { Attribute(1, 255, true) };
    int wedgeCounts[4] = { 0, 0, 0, 1 }; // cyan
    float textAt[2] = {};
    unsigned char text[kTextLength + 1] = {};
    int textCounts[4] = { 1, 0, 0, 0 }; // red
    alignas(4) unsigned char tiles[kTiles * (kTileLabel + 4)] = {};
    int32_t tileColours[kTiles] = {};
    int32_t tileTable[kTiles * 4] = {}; // what the table window shows: R, G, B, A per tile
};

inline Arrays g_scene;

inline void Store(float& to, float value)
{
    __atomic_store(&to, &value, __ATOMIC_RELAXED);
}

inline void Store(int32_t& to, int32_t value)
{
    __atomic_store_n(&to, value, __ATOMIC_RELAXED);
}

inline void Store(unsigned char& to, unsigned char value)
{
    __atomic_store_n(&to, value, __ATOMIC_RELAXED);
}

// The address of the scene's table for the panel, or null for other blocks.
inline void* Pointer(uint32_t id)
{
    return id == kTileTableId ? g_scene.tileTable : nullptr;
}

// Places the objects for position x (m), velocity v (m/s) and the drive's phase (rad).
inline void Place(Arrays& s, float x, float v, double phase)
{
    const float at = kDecimetres * x;
    Store(s.square[0], at);
    Store(s.line[0], kWallX);
    Store(s.line[2], at - kMassHalf);
    Store(s.wedge[0], at);
    Store(s.wedge[3], v >= 0 ? 0.0f : 180.0f);
    Store(s.circle[4], float(phase * 180.0 / M_PI));
    Store(s.textAt[0], at - 3.0f);
    Store(s.textAt[1], -3.6f);
    char text[kTextLength + 1];
    std::snprintf(text, sizeof text, "x=%+.3f m", double(x));
    Store(s.text[0], static_cast<unsigned char>(1 | (8 << 2))); // shown, 0.8 dm high
    for (int i = 0; i < kTextLength; ++i)
        Store(s.text[1 + i], static_cast<unsigned char>(text[i]));
}

// The tile-colour pass has written s.tileColours: each tile record takes its colour (alpha 0,
// hidden, where no filled shape lies) and a coloured tile its column and row as label. The table
// lists the coloured tiles first, in the tiles' order, one row of red, green, blue and alpha
// each (a whole ARGB word would not read as a colour there); the rows after them are 0.
inline void CopyTileColours(Arrays& s)
{
    int listed = 0;
    for (int i = 0; i < kTiles; ++i) {
        const int32_t colour = s.tileColours[i];
        unsigned char* record = &s.tiles[i * (kTileLabel + 4)];
        Store(*reinterpret_cast<int32_t*>(record), colour);
        char label[kTileLabel + 1] = {};
        if (colour != 0)
            std::snprintf(label, sizeof label, "%d,%d", i % kTileColumns, i / kTileColumns);
        for (int b = 0; b < kTileLabel; ++b)
            Store(record[4 + b], static_cast<unsigned char>(label[b]));
        if (colour == 0)
            continue;
        const uint32_t argb = uint32_t(colour);
        const int32_t channels[4] = { int32_t((argb >> 16) & 255), int32_t((argb >> 8) & 255),
            int32_t(argb & 255), int32_t(argb >> 24) };
        for (int c = 0; c < 4; ++c)
            Store(s.tileTable[listed * 4 + c], channels[c]);
        ++listed;
    }
    for (int entry = listed * 4; entry < kTiles * 4; ++entry)
        Store(s.tileTable[entry], 0);
}

// One plot step: the objects follow the mass, then the panel gets the arrays and the tile colours.
inline void Step(float x, float v, double phase)
{
    Arrays& s = g_scene;
    Place(s, x, v, phase);
    if (Sim_SetScene2DData)
        Sim_SetScene2DData(kSceneId, nullptr, nullptr, nullptr, s.line, s.lineInfo, s.lineCounts,
            s.circle, s.circleInfo, s.circleCounts, s.square, s.squareInfo, s.squareCounts, s.wedge,
            s.wedgeInfo, s.wedgeCounts, s.textAt, s.text, s.textCounts, s.tiles,
            reinterpret_cast<uint8_t*>(s.tileColours));
    CopyTileColours(s);
}

} // namespace SceneDemo
