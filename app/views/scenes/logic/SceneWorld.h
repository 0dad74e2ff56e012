#pragma once

#include <cstdint>

struct SceneItemParams;

// The world rectangle a 2-D scene shows, in world units, with the corrections made when the
// origin lies on an end of a range (a margin opens there and that end's label is left out), the
// grid steps and the end-label flags. Fixed at construction. Any thread; plain values.
struct SceneWorld
{
    static SceneWorld Corrected(const SceneItemParams& params);

    float originX = 0, originY = 0;
    float xMax = -3.4028235e38f, xMin = 3.4028235e38f;
    float yMax = -3.4028235e38f, yMin = 3.4028235e38f;
    float gridStepX = 0, gridStepY = 0;
    int32_t divisionsX = 20, divisionsY = 20;
    bool labelXMin = true, labelYMin = true, labelXMax = true, labelYMax = true;

    // The width and height the mapping divides by: the range when it is positive and finite
    // (and small scales stay finite), else one world unit, so that an empty or inverted range
    // never divides by zero.
    float SpanX() const;
    float SpanY() const;
};
