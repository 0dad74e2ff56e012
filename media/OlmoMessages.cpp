#include "media/OlmoMessages.h"

#include <QByteArray>
#include <atomic>

namespace {
std::atomic<SimDisplayMsgFunc> g_olmoDisplayMsg { nullptr };
}

extern "C" void SimOLMO_SetSimDisplayMsgCallBack(SimDisplayMsgFunc callback)
{
    g_olmoDisplayMsg.store(callback, std::memory_order_release);
}

void SimOLMO_DisplayData(
    const unsigned char* bytes, int count, const QString& prefix, unsigned char suppressRepeat)
{
    const SimDisplayMsgFunc handler = g_olmoDisplayMsg.load(std::memory_order_acquire);
    if (!handler)
        return;
    QByteArray hex;
    if (bytes && count > 0)
        hex = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), count).toHex();
    const QString text = prefix + QStringLiteral("Size: ") + QString::number(count)
        + QStringLiteral(" :") + QString::fromLatin1(hex);
    const QByteArray latin1 = text.toLatin1();
    handler(latin1.constData(), 2, 0, suppressRepeat);
}
