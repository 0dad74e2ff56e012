/*
 * Carries calls from model code into the panel: the run hooks, plot data and clock requests go to
 * the main window behind g_tavrel, messages to DataSingleton. Each of these callbacks tests its
 * target first, so a call made without a window or data object does nothing or returns 0. The
 * image, expression and address callbacks need no window and hand their result back through the
 * caller's buffer or the return value. Image loading uses the window just for a second try at a
 * file that was not found.
 */
#include "app/BridgeCallbacks.h"

#include "app/ModelBridge.h"
#include "app/Tavrel.h"
#include "app/core/DataSingleton.h"
#include "app/core/PlotData.h"
#include "app/core/QORVSettings.h"
#include "common/NetworkHelpers.h"
#include "platform/Assets.h"

#include <QImage>
#include <QJSEngine>
#include <cstring>

namespace {

QImage::Format ImageFormat(int format)
{
    switch (format) {
    case 0:
        return QImage::Format_Grayscale8;
    case 1:
        return QImage::Format_RGB555;
    case 2:
        return QImage::Format_RGB888;
    default:
        return QImage::Format_ARGB32;
    }
}

int BitsPerPixel(int format)
{
    switch (format) {
    case 0:
        return 8;
    case 1:
        return 16;
    case 2:
        return 24;
    default:
        return 32;
    }
}

QImage LoadImageFile(const QString& name)
{
    QImage image(QorvPlatform::ResolveAssetsPath(name));
    // A loaded image is returned at once; without settings or a main window there is no base
    // folder to try, so the null image goes back to the caller.
    if (!image.isNull() || !QORVSettings::Inst() || !g_tavrel)
        return image;
    // Project files moved with the deployment: try the same name under the base folder.
    QString moved = name;
    moved.replace(g_tavrel->ProjectFolder(), QORVSettings::Inst()->m_baseFolder);
    return QImage(QorvPlatform::ResolveAssetsPath(moved));
}

QJSValue Evaluate(QJSEngine& engine, const char* expression)
{
    return engine.evaluate(QString::fromLatin1(expression ? expression : ""), QString(), 1);
}

} // namespace

void SimPreSimFunc()
{
    if (g_tavrel)
        g_tavrel->SimPreSimFunc();
}

void SimPostSimFunc()
{
    if (g_tavrel)
        g_tavrel->SimPostSimFunc();
}

void SimTimeStepStartFunc()
{
    if (g_tavrel)
        g_tavrel->SimTimeStepStartFunc();
}

void SimTimeStepEndFunc()
{
    if (g_tavrel)
        g_tavrel->SimTimeStepEndFunc();
}

void SimPlotStepFunc()
{
    if (g_tavrel)
        g_tavrel->SimPlotStepFunc();
}

void BrivakPlotCallBack(uint64_t time, int kind, char* target, uint32_t, void* values)
{
    if (!target || !g_tavrel)
        return;
    // The channel stores the model time multiplied by the run's divisor: time 5 with a divisor of
    // 1000 is stored as 5000.
    const uint64_t ns = time * uint64_t(g_tavrel->RunParameters().time_divisor);
    switch (kind) {
    case 2:
        reinterpret_cast<PlotData*>(target)->AddData(ns, values);
        break;
    case 4: // 2-D plot windows: none are built yet, so no target of this kind is registered
    case 5: // 3-D plot windows: likewise
    default:
        break;
    }
}

bool BrivakGetImgData(const char* file, unsigned char* dst, int width, int height, int format)
{
    if (!file || !dst || width <= 0 || height <= 0)
        return false;
    // The caller's buffer holds height lines of the padded width; larger sizes are refused.
    const int64_t lineBytes = (int64_t(width) * BitsPerPixel(format) + 31) / 32 * 4;
    // A width of 5 at 24 bits is 120 bits, (120 + 31) / 32 = 4 words, so 16 bytes a line. The
    // product is formed in 64 bits, so the limit is tested before anything can wrap.
    if (lineBytes * height > INT32_MAX)
        return false;
    QImage image = LoadImageFile(QString::fromLatin1(file));
    if (image.isNull())
        return false;
    image = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                .convertToFormat(ImageFormat(format));
    // A failed scaling or conversion yields a null image of size 0 x 0, which this test turns into
    // false before dst is touched.
    if (image.width() != width || image.height() != height)
        return false;
    const int copyBytes = int(std::min<int64_t>(lineBytes, image.bytesPerLine()));
    for (int y = 0; y < height; ++y)
        std::memcpy(dst + y * lineBytes, image.constScanLine(y), size_t(copyBytes));
    return true;
}

uint64_t SimGetElapsedTime(bool restart, bool sync)
{
    if (!g_tavrel)
        return 0;
    // The model time is read just for a synchronised request; otherwise the clock receives 0.
    const int64_t modelTime = sync ? SimCurrentTimeStep() : 0;
    return g_tavrel->Clock().Read(
        restart, sync, modelTime, g_tavrel->RunParameters().real_time_factor);
}

void SimDisplayMsg(const char* text, int level, unsigned long time, unsigned char suppressRepeat)
{
    if (DataSingleton* data = DataSingleton::Inst())
        data->AddToMsgWnd(level, QString::fromLatin1(text ? text : ""), time, suppressRepeat);
}

int SimExprEvalToInt(const char* expression)
{
    // A new engine for each call keeps variables of one expression out of the next. A result that
    // is not a number, such as undefined, gives 0 here and NaN in the float variant.
    QJSEngine engine;
    return Evaluate(engine, expression).toInt();
}

float SimExprEvalToFloat(const char* expression)
{
    QJSEngine engine;
    return float(Evaluate(engine, expression).toNumber());
}

int SimGetLocalIPs(char* buffer, int size, bool noIPv4, bool noIPv6, bool noLoopback)
{
    if (!buffer || size <= 1)
        return 0;
    const QByteArray text = GetLocalIPs(noIPv4, noIPv6, noLoopback).join(",").toLatin1();
    // One byte is kept for the terminator: a size of 8 takes at most 7 characters, which can cut
    // the last address short. The returned count leaves the terminator out.
    const int count = std::min(text.size(), size - 1);
    if (count == 0)
        return 0;
    std::memcpy(buffer, text.constData(), size_t(count));
    buffer[count] = '\0';
    return count;
}
