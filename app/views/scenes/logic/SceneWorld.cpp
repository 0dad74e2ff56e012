/*
 * Turns a scene item's stored ranges, origin and division counts into a rectangle that can be
 * drawn. Corrected first opens a margin at each end the origin lies on, then repairs ends and
 * ranges that are unusable, and then moves an origin left outside to the minimum. Divisions and
 * grid steps come last because they need the final ends. SpanX and SpanY derive the mapping's
 * divisors from those same ends.
 */
#include "app/views/scenes/logic/SceneWorld.h"

#include "app/views/scenes/logic/SceneItemParams.h"
#include "app/views/scenes/logic/SceneLimits.h"

#include <cmath>

namespace {

constexpr double kOnEnd = 0.0001; // the origin lies on an end closer than this
constexpr double kLeftMargin = 0.025;
constexpr double kMargin = 0.075;
constexpr float kLargest = 3.4028235e38f;
constexpr double kLeastRange = 0.001; // a smaller range is doubled from its minimum

bool OnEnd(float origin, float end)
{
    return std::fabs(double(origin - end)) < kOnEnd;
}

// origin - margin x (max - min), or origin + ..., stored in single precision.
float Shifted(float origin, double margin, float max, float min)
{
    return float(double(origin) + margin * double(max - min));
}

float Span(float min, float max)
{
    const float span = max - min;
    // A tiny positive span can still make the largest drawing side divided by it overflow, so the
    // quotient is tested as well as the span.
    const bool usable = std::isfinite(span) && span > 0
        && std::isfinite(float(SceneLimits::kMaxDrawingSide) / span);
    return usable ? span : 1.0f;
}

int32_t Divisions(int32_t fromFile)
{
    return fromFile < 1 ? 20 : fromFile;
}

// Outside [min, max], not a number included.
bool Outside(float value, float min, float max)
{
    return !(value >= min && value <= max);
}

} // namespace

SceneWorld SceneWorld::Corrected(const SceneItemParams& p)
{
    SceneWorld w;
    w.originX = p.originX;
    w.originY = p.originY;
    float x0 = p.xMin, x1 = p.xMax, y0 = p.yMin, y1 = p.yMax;
    // With origin 0 and a range of 0 to 10, the minimum becomes 0 - 0.025 x 10 = -0.25; the wider
    // Y margin would give -0.75.
    if (OnEnd(w.originX, x0)) {
        x0 = Shifted(w.originX, -kLeftMargin, x1, x0);
        w.labelXMin = false;
    }
    if (OnEnd(w.originY, y0)) {
        y0 = Shifted(w.originY, -kMargin, y1, y0);
        w.labelYMin = false;
    }
    if (OnEnd(w.originX, x1)) {
        x1 = Shifted(w.originX, kMargin, x1, x0);
        w.labelXMax = false;
    }
    if (OnEnd(w.originY, y1)) {
        y1 = Shifted(w.originY, kMargin, y1, y0);
        w.labelYMax = false;
    }
    // NaN fails each of these comparisons, so the field then keeps its initial value.
    if (x0 < kLargest)
        w.xMin = x0;
    if (y0 < kLargest)
        w.yMin = y0;
    if (x1 > -kLargest)
        w.xMax = x1;
    if (y1 > -kLargest)
        w.yMax = y1;
    // A range of 5 to 5 becomes 5 to 10.
    if (double(w.xMax) < double(w.xMin) + kLeastRange)
        w.xMax = 2 * w.xMin;
    if (double(w.yMax) < double(w.yMin) + kLeastRange)
        w.yMax = 2 * w.yMin;
    if (Outside(w.originX, w.xMin, w.xMax))
        w.originX = w.xMin;
    if (Outside(w.originY, w.yMin, w.yMax))
        w.originY = w.yMin;
    w.divisionsX = Divisions(p.divisionsX);
    w.divisionsY = Divisions(p.divisionsY);
    // Divisions never returns less than 1, so neither step divides by zero.
    w.gridStepX = (w.xMax - w.xMin) / float(w.divisionsX);
    w.gridStepY = (w.yMax - w.yMin) / float(w.divisionsY);
    return w;
}

float SceneWorld::SpanX() const
{
    return Span(xMin, xMax);
}

float SceneWorld::SpanY() const
{
    return Span(yMin, yMax);
}
