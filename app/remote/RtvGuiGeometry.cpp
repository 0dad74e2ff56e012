/*
 * Reads the primary screen's size and the window's frame and origin into one plain value, which
 * can then be used without touching a widget. Without a window, the screen part is still filled in
 * and hasWindow stays false.
 */
#include "app/remote/RtvGuiGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

RtvGuiGeometry RtvGuiGeometry::Take(const QWidget* window)
{
    RtvGuiGeometry geometry;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        geometry.screenWidth = screen->size().width();
        geometry.screenHeight = screen->size().height();
    }
    if (!window)
        return geometry;
    // A window's frame lies in screen coordinates, a child's in its parent's.
    const QRect frame = window->frameGeometry();
    const QPoint topLeft = window->isWindow() ? window->mapFromGlobal(frame.topLeft())
                                              : window->mapFromParent(frame.topLeft());
    // QRect::bottomRight is the last pixel inside. A window frame from x = 100 with width 800 ends
    // at 899; with the window's origin at 108, frameLeft is -8 and frameRight 791.
    const QPoint bottomRight = window->isWindow() ? window->mapFromGlobal(frame.bottomRight())
                                                  : window->mapFromParent(frame.bottomRight());
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    geometry.frameLeft = topLeft.x();
    geometry.frameTop = topLeft.y();
    geometry.frameRight = bottomRight.x();
    geometry.frameBottom = bottomRight.y();
    geometry.originX = origin.x();
    geometry.originY = origin.y();
    geometry.hasWindow = true;
    return geometry;
}
