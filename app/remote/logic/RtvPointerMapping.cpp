#include "app/remote/logic/RtvPointerMapping.h"

#include "app/remote/logic/RtvProtocol.h"

#include <algorithm>

namespace RtvPointerMapping {

namespace {

constexpr int32_t kDefaultScale = 50;

int32_t Across(int64_t start, int64_t span, int32_t pointer)
{
    const int64_t value = start + span * ClampPointer(pointer) / RtvProtocol::kPointerRange;
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

int32_t InsideZeroTo(int32_t value, int32_t high)
{
    return std::max(0, std::min(value, std::max(high, 0)));
}

} // namespace

int32_t ScalePercent(int32_t requested)
{
    return requested >= 1 && requested <= 100 ? requested : kDefaultScale;
}

Size ScaledSize(int32_t width, int32_t height, int32_t requestedScale)
{
    const int64_t scale = ScalePercent(requestedScale);
    return Size { int32_t(int64_t(width) * scale / 100), int32_t(int64_t(height) * scale / 100) };
}

int32_t JpegQuality(int32_t requested)
{
    return std::clamp(requested, 0, 100);
}

Size ClampWindowSize(int32_t width, int32_t height, int32_t screenWidth, int32_t screenHeight)
{
    return Size { std::clamp(width, 1, std::max(screenWidth, 1)),
        std::clamp(height, 1, std::max(screenHeight, 1)) };
}

int32_t ClampPointer(int32_t value)
{
    return std::clamp(value, 0, RtvProtocol::kPointerRange);
}

Point ScreenPoint(int32_t screenWidth, int32_t screenHeight, int32_t x, int32_t y)
{
    return Point { Across(0, std::max(screenWidth, 0), x),
        Across(0, std::max(screenHeight, 0), y) };
}

Point WindowPoint(Point frameTopLeft, Point frameBottomRight, int32_t x, int32_t y)
{
    const int32_t lx
        = Across(frameTopLeft.x, int64_t(frameBottomRight.x) - int64_t(frameTopLeft.x), x);
    const int32_t ly
        = Across(frameTopLeft.y, int64_t(frameBottomRight.y) - int64_t(frameTopLeft.y), y);
    return Point { InsideZeroTo(lx, frameBottomRight.x), InsideZeroTo(ly, frameBottomRight.y) };
}

} // namespace RtvPointerMapping
