#pragma once

#include <cstdint>

class QWidget;

// What the remote view's pointer mapping needs of the screen and the window, read on the GUI
// thread (on every UI tick, and at each replay turn there) so that link task 0 maps a pointer
// without touching a widget: the primary screen's size, the window's frame rectangle in the
// window's own coordinates and where the window's origin lies on the screen.
struct RtvGuiGeometry
{
    int32_t screenWidth = 0; // 0 when there is no primary screen
    int32_t screenHeight = 0;
    int32_t frameLeft = 0;
    int32_t frameTop = 0;
    int32_t frameRight = 0;
    int32_t frameBottom = 0;
    int32_t originX = 0;
    int32_t originY = 0;
    bool hasWindow = false;

    // GUI thread. `window` may be null (only the screen is read then).
    static RtvGuiGeometry Take(const QWidget* window);
};
