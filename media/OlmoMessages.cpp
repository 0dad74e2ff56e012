/*
 * Holds the handler pointer that the library reports through, and formats byte dumps for it. The
 * release store in the setter pairs with the acquire load in the dump, so the two may run on
 * different threads.
 */
#include "media/OlmoMessages.h"

#include "media/OlmoExportEdge.h"

#include <QByteArray>

static_assert(sizeof(std::atomic<SimDisplayMsgFunc>) == sizeof(SimDisplayMsgFunc)
        && std::atomic<SimDisplayMsgFunc>::is_always_lock_free,
    "the exported hook word must stay one plain pointer");

std::atomic<SimDisplayMsgFunc> SimOLMO_DisplayMsg { nullptr };

extern "C" void SimOLMO_SetSimDisplayMsgCallBack(SimDisplayMsgFunc callback)
{
    SimOLMO_DisplayMsg.store(callback, std::memory_order_release);
}

void SimOLMO_DisplayData(
    const unsigned char* bytes, int count, const QString& prefix, unsigned char suppressRepeat)
{
    OlmoExportEdge::Call([&] {
        // Loaded once into a local, so a reset to null cannot fall between the test and the call.
        const SimDisplayMsgFunc handler = SimOLMO_DisplayMsg.load(std::memory_order_acquire);
        if (!handler)
            return;
        // A null buffer or a negative count dumps no bytes; the count is still shown.
        QByteArray hex;
        // fromRawData borrows the caller's bytes; toHex builds its own array from them.
        if (bytes && count > 0)
            hex = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), count).toHex();
        const QString text = prefix + QStringLiteral("Size: ") + QString::number(count)
            + QStringLiteral(" :") + QString::fromLatin1(hex);
        // Named so the pointer stays valid through the call; it dangles once this function
        // returns.
        const QByteArray latin1 = text.toLatin1();
        handler(latin1.constData(), 2, 0, suppressRepeat);
    });
}
