#pragma once

#include <cstdint>
#include <vector>

// What one repaint of a 2-D scene draws of the model's data: the dynamic objects, the texts and
// the tile records, copied out of model memory (SceneModelData::CopyInto) so that painting reads
// only this. Counts are the checked ones (none below 0). Owned and read by the GUI thread; its
// buffers keep their capacity from one repaint to the next.
struct SceneFrame
{
    enum Kind { kPoints, kLines, kCircles, kSquares, kWedges, kKinds };
    static constexpr int kGroups = 4;

    // Floats per element of each kind: x, y; x1, y1, x2, y2; x, y, rx, ry, marker angle;
    // x, y, hx, hy, rotation; x, y, size, direction.
    static constexpr int FloatsPer(int kind)
    {
        constexpr int floats[kKinds] = { 2, 4, 5, 5, 4 };
        return floats[kind];
    }

    // One kind: the group counts, every group's values one after the other, and the attribute
    // words, whose index starts again at 0 in every group (as many as the largest group).
    struct Shapes
    {
        int32_t counts[kGroups] = {};
        std::vector<float> values;
        std::vector<int32_t> attributes;
    };

    Shapes shapes[kKinds];
    // A text of `length` Latin-1 bytes at `start` of `chars` (up to the record's first zero
    // byte); with its flags for a dynamic text.
    struct Text
    {
        uint8_t flags = 0;
        uint32_t start = 0;
        uint32_t length = 0;
    };

    // Texts: group counts, two floats of position per text and one text per record, both
    // running on across the groups. A hidden text keeps no characters.
    int32_t textCounts[kGroups] = {};
    std::vector<float> textPositions;
    std::vector<Text> texts;
    // Tiles: whether the model handed tile records, and per tile its ARGB colour word and its
    // label (none for a hidden tile).
    bool tileRecords = false;
    std::vector<uint32_t> tileColours;
    std::vector<Text> tileLabels;
    // The characters of the texts and labels: at most SceneLimits::kMaxFrameTextBytes; texts
    // beyond them are empty.
    std::vector<char> chars;
};
