#include "io/exports/ExportGuard.h"

#include <algorithm>

namespace ExportGuard {

void CopyText(const QString& text, char* buffer, int capacity)
{
    if (!buffer || capacity < 1)
        return;
    const int count = std::min(int(text.size()), capacity - 1);
    for (int i = 0; i < count; ++i) {
        const ushort code = text.at(i).unicode();
        buffer[i] = code > 255 ? char(0) : char(code);
    }
    buffer[count] = 0;
}

QByteArray AddressText(const char* text)
{
    if (!text)
        return QByteArray();
    return QString::fromUtf8(text).toLatin1();
}

} // namespace ExportGuard
