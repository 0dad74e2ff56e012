/*
 * Converts addresses between Qt's type, raw bytes and text, and compares them.
 */
#include "io/link/LinkAddress.h"

#include <cstring>

namespace LinkAddress {

int ToBytes(const QHostAddress& address, uint8_t* out)
{
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        const Q_IPV6ADDR v6 = address.toIPv6Address();
        std::memcpy(out, v6.c, 16);
        return 16;
    }
    const quint32 v4 = address.toIPv4Address(); // 0 for a null address
    std::memcpy(out, &v4, 4);
    return 4;
}

QHostAddress FromBytes(const uint8_t* bytes, bool ipv6)
{
    if (ipv6)
        return QHostAddress(bytes); // quint8* constructor: 16 bytes, network order
    quint32 v4 = 0;
    // Copied rather than read through a cast pointer, since the bytes may not be aligned for a
    // 32-bit integer.
    std::memcpy(&v4, bytes, 4);
    return QHostAddress(v4);
}

QHostAddress Parse(const QString& text)
{
    QHostAddress address;
    if (!text.isEmpty())
        address.setAddress(text);
    return address;
}

bool NamesOnePeer(const QHostAddress& address)
{
    if (address.isNull())
        return false;
    // Qt keeps Any, the dual-stack wildcard, apart from the IPv4 and IPv6 ones, so all three are
    // tested.
    return !address.isEqual(QHostAddress::AnyIPv4, QHostAddress::TolerantConversion)
        && !address.isEqual(QHostAddress::AnyIPv6, QHostAddress::TolerantConversion)
        && address != QHostAddress(QHostAddress::Any);
}

QString WithPort(const QHostAddress& address, uint32_t port)
{
    // The brackets keep the port apart from the address's own colons, as in [::1]:80.
    if (address.protocol() == QAbstractSocket::IPv6Protocol)
        return QStringLiteral("[%1]:%2").arg(address.toString()).arg(port);
    return QStringLiteral("%1:%2").arg(address.toString()).arg(port);
}

bool SameHost(const QHostAddress& a, const QHostAddress& b)
{
    return a.isEqual(b, QHostAddress::TolerantConversion);
}

} // namespace LinkAddress
