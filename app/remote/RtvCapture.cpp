// RtvClientServer: the picture of a frame. The grab reads the screen and so runs on the GUI
// thread; scaling and encoding work on an image of their own and run on the link tasks.

#include "app/remote/RtvClientServer.h"
#include "app/remote/logic/RtvPointerMapping.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

bool RtvClientServer::GrabScreen(QWidget* widget, QImage& image, bool fullScreen)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    QRect area;
    if (fullScreen)
        area = screen->geometry();
    else if (widget)
        area = widget->frameGeometry();
    else
        return false;
    const QPixmap pixmap = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    if (pixmap.isNull())
        return false;
    image = pixmap.toImage();
    return !image.isNull();
}

bool RtvClientServer::Grab(QWidget* widget, QImage& image, bool fullScreen, int scale, int kind)
{
    (void)kind;
    QImage grabbed;
    if (!GrabScreen(widget, grabbed, fullScreen))
        return false;
    image = ScaleImage(grabbed, scale);
    return true;
}

QImage RtvClientServer::ScaleImage(const QImage& image, int scale)
{
    const RtvPointerMapping::Size size
        = RtvPointerMapping::ScaledSize(image.width(), image.height(), scale);
    if (image.isNull() || size.width < 1 || size.height < 1)
        return QImage();
    return image.scaled(size.width, size.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool RtvClientServer::ImageToByteArray(
    const QImage& image, QByteArray& bytes, int quality, const char* format)
{
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return false;
    return image.save(&buffer, format, quality);
}
