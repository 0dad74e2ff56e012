#pragma once

#include <cstdint>

// The remote view's size and position rules, as pure functions: the scale of a frame, the JPEG
// quality, a controlling client's window size, and where a pointer at 0..10000 across the
// captured area lands. Products are taken in 64 bits, so no request value can overflow them.
namespace RtvPointerMapping {

struct Point
{
    int32_t x = 0;
    int32_t y = 0;
};

struct Size
{
    int32_t width = 0;
    int32_t height = 0;
};

// 1..100 as asked, any other value 50.
int32_t ScalePercent(int32_t requested);
// (width x scale / 100, height x scale / 100), integer division, with the scale rule above.
Size ScaledSize(int32_t width, int32_t height, int32_t requestedScale);
// What the JPEG encoder takes: 0..100.
int32_t JpegQuality(int32_t requested);
// A requested window size inside 1..the screen's size; a screen of 0 leaves it at 1.
Size ClampWindowSize(int32_t width, int32_t height, int32_t screenWidth, int32_t screenHeight);
// A request's pointer coordinate inside 0..10000.
int32_t ClampPointer(int32_t value);

// Full-screen capture: screen size x pointer / 10000.
Point ScreenPoint(int32_t screenWidth, int32_t screenHeight, int32_t x, int32_t y);
// Window capture: between the frame's corners in the window's own coordinates, each clamped to
// 0..the bottom-right corner.
Point WindowPoint(Point frameTopLeft, Point frameBottomRight, int32_t x, int32_t y);

} // namespace RtvPointerMapping
