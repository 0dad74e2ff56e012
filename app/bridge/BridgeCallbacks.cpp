#include "app/bridge/BridgeCallbacks.h"

#include "app/bridge/BridgeContext.h"
#include "app/bridge/ExpressionEngine.h"
#include "app/bridge/ModelBridge.h"
#include "app/bridge/RunClock.h"
#include "app/bridge/RunHooks.h"
#include "app/core/DataSingleton.h"
#include "app/core/ModelImageFormat.h"
#include "app/core/PlotTarget.h"
#include "app/core/QORVSettings.h"
#include "common/NetworkHelpers.h"
#include "platform/Assets.h"

#include <QImage>
#include <cstring>

namespace {

QImage LoadImageFile(const QString& name)
{
    QImage image(QorvPlatform::ResolveAssetsPath(name));
    const BridgeContext* context = BridgeContextSlot::Current();
    if (!image.isNull() || !QORVSettings::Inst() || !context)
        return image;
    // Project files moved with the deployment: try the same name under the base folder.
    QString moved = name;
    moved.replace(context->projectFolder, QORVSettings::Inst()->m_baseFolder);
    return QImage(QorvPlatform::ResolveAssetsPath(moved));
}

RunHooks* Hooks()
{
    const BridgeContext* context = BridgeContextSlot::Current();
    return context ? context->hooks : nullptr;
}

} // namespace

void SimPreSimFunc()
{
    if (RunHooks* hooks = Hooks())
        hooks->SimPreSimFunc();
}

void SimPostSimFunc()
{
    if (RunHooks* hooks = Hooks())
        hooks->SimPostSimFunc();
}

void SimTimeStepStartFunc()
{
    if (RunHooks* hooks = Hooks())
        hooks->SimTimeStepStartFunc();
}

void SimTimeStepEndFunc()
{
    if (RunHooks* hooks = Hooks())
        hooks->SimTimeStepEndFunc();
}

void SimPlotStepFunc()
{
    if (RunHooks* hooks = Hooks())
        hooks->SimPlotStepFunc();
}

void BrivakPlotCallBack(uint64_t time, int kind, char* target, uint32_t dataSetId, void* values)
{
    const BridgeContext* context = BridgeContextSlot::Current();
    if (!target || !context || !PlotTarget::IsPlotKind(kind))
        return;
    const uint64_t ns = time * uint64_t(context->timeDivisor);
    // Binding hands the model PlotTarget pointers only (PlotTargetBinding), which come back here
    // as they went.
    static_cast<PlotTarget*>(static_cast<void*>(target))->AppendSample(ns, dataSetId, values);
}

bool BrivakGetImgData(const char* file, unsigned char* dst, int width, int height, int format)
{
    if (!file || !dst || width <= 0 || height <= 0)
        return false;
    // The caller's buffer holds height lines of the padded width; larger sizes are refused.
    const int64_t lineBytes = ModelImageFormat::LineBytes(width, format);
    if (lineBytes * height > INT32_MAX)
        return false;
    QImage image = LoadImageFile(QString::fromLatin1(file));
    if (image.isNull())
        return false;
    image = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                .convertToFormat(ModelImageFormat::QtFormat(format));
    if (image.width() != width || image.height() != height)
        return false;
    const int copyBytes = int(std::min<int64_t>(lineBytes, image.bytesPerLine()));
    for (int y = 0; y < height; ++y)
        std::memcpy(dst + y * lineBytes, image.constScanLine(y), size_t(copyBytes));
    return true;
}

uint64_t SimGetElapsedTime(bool restart, bool sync)
{
    const BridgeContext* context = BridgeContextSlot::Current();
    if (!context || !context->clock)
        return 0;
    const int64_t modelTime = sync ? SimCurrentTimeStep() : 0;
    return context->clock->Read(restart, sync, modelTime, context->realTimeFactor);
}

void SimDisplayMsg(const char* text, int level, unsigned long time, unsigned char suppressRepeat)
{
    if (DataSingleton* data = DataSingleton::Inst())
        data->AddToMsgWnd(level, QString::fromLatin1(text ? text : ""), time, suppressRepeat);
}

int SimExprEvalToInt(const char* expression)
{
    return ExpressionEngine::ForThisThread().Evaluate(expression).toInt();
}

float SimExprEvalToFloat(const char* expression)
{
    return float(ExpressionEngine::ForThisThread().Evaluate(expression).toNumber());
}

int SimGetLocalIPs(char* buffer, int size, bool noIPv4, bool noIPv6, bool noLoopback)
{
    if (!buffer || size <= 1)
        return 0;
    const QByteArray text = GetLocalIPs(noIPv4, noIPv6, noLoopback).join(",").toLatin1();
    const int count = std::min(text.size(), size - 1);
    if (count == 0)
        return 0;
    std::memcpy(buffer, text.constData(), size_t(count));
    buffer[count] = '\0';
    return count;
}
