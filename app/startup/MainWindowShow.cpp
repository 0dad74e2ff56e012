#include "app/startup/MainWindowShow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void PlaceOnTheAvailableScreen(QWidget& window)
{
    // Only the geometry: a window state set before the window flags change would be lost with
    // the native window they recreate. Without a window manager (a bare X server) nobody acts
    // on the maximised state, so the geometry alone must fill the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
}

void ShowFillingTheScreen(QWidget& window)
{
    PlaceOnTheAvailableScreen(window);
    window.showMaximized();
}
