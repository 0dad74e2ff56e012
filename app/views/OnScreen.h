#pragma once

#include <QWidget>

// A view is on screen when it is shown (its tab is the current one, its window is open) in a
// window that is not minimised. Views off screen draw nothing and catch up when they show.
inline bool IsOnScreen(const QWidget* widget)
{
    return widget && widget->isVisible()
        && !(widget->window()->windowState() & Qt::WindowMinimized);
}
