#include "common/NetworkHelpers.h"

#include "common/SntpQuery.h"
#include "common/StringHelpers.h"

#include <QHostInfo>
#include <QNetworkInterface>
#include <QUdpSocket>
#include <algorithm>

namespace {

const char kPublicPoolHost[] = "pool.ntp.org";

bool IsPrivateByPrefix(const QHostAddress& address)
{
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        const quint32 firstOctet = address.toIPv4Address() >> 24;
        return firstOctet == 10 || firstOctet == 127;
    }
    if (address.protocol() == QAbstractSocket::IPv6Protocol)
        return address.isLoopback() || address.isSiteLocal() || address.isUniqueLocalUnicast();
    return false;
}

bool MatchesDeviceAddress(const QHostAddress& address, quint32 ipv4Mask)
{
    const auto protocol = address.protocol();
    for (const QHostAddress& own : QNetworkInterface::allAddresses()) {
        if (own.protocol() != protocol)
            continue;
        if (protocol == QAbstractSocket::IPv4Protocol
            && ((own.toIPv4Address() ^ address.toIPv4Address()) & ipv4Mask) == 0)
            return true;
        if (protocol == QAbstractSocket::IPv6Protocol
            && own.isEqual(address, QHostAddress::TolerantConversion))
            return true;
    }
    return false;
}

bool IsAllDigits(const QString& text)
{
    return !text.isEmpty()
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

bool IsValidOctet(const QString& part)
{
    bool ok = false;
    const qlonglong value = part.toLongLong(&ok);
    // A run of digits too long for an integer is out of range too, not a 0.
    if (!ok)
        return !IsAllDigits(part);
    return value >= 0 && value <= 255;
}

} // namespace

QStringList GetLocalIPs(bool excludeIPv4, bool excludeIPv6, bool excludeLoopback)
{
    QStringList addresses;
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (excludeLoopback && address == QHostAddress(QHostAddress::LocalHost))
            continue;
        const auto protocol = address.protocol();
        if ((protocol == QAbstractSocket::IPv4Protocol && !excludeIPv4)
            || (protocol == QAbstractSocket::IPv6Protocol && !excludeIPv6))
            addresses.append(address.toString());
    }
    return addresses;
}

bool IsIpAddressLocal(const QHostAddress& address, quint32 ipv4Mask)
{
    if (QHostInfo::fromName(QStringLiteral("localhost")).addresses().contains(address))
        return true;
    return IsPrivateByPrefix(address) || MatchesDeviceAddress(address, ipv4Mask);
}

bool IsIpAddressLocal(const QString& address, quint32 ipv4Mask)
{
    return IsIpAddressLocal(QHostAddress(address), ipv4Mask);
}

bool IsInternetAvailable()
{
    const QHostInfo info = QHostInfo::fromName(QLatin1String(kPublicPoolHost));
    for (const QHostAddress& address : info.addresses()) {
        if (!IsIpAddressLocal(address, SntpQuery::kLocalityMask))
            return true;
    }
    return false;
}

bool GetNtpTime(QDateTime& dateTime)
{
    if (!IsInternetAvailable())
        return false;
    QUdpSocket socket;
    // When the port is taken the first send binds to one the system chooses.
    socket.bind(QHostAddress::Any, SntpQuery::kLocalPort);
    return SntpQuery::AskServers(
        socket, SntpQuery::ServerNames(), SntpQuery::kServerPort, dateTime);
}

bool IsValidIP4(QString text, bool withPort)
{
    if (text.isEmpty())
        return false;
    if (withPort) {
        const QStringList parts = text.split(':', Qt::KeepEmptyParts);
        if (parts.size() != 2 || parts[1].toLongLong() < 1)
            return false;
        text = parts[0];
    } else if (text.contains(':')) {
        return false;
    }
    const QStringList octets = text.split('.', Qt::KeepEmptyParts);
    if (octets.size() != 4)
        return false;
    for (const QString& octet : octets) {
        if (!IsValidOctet(octet))
            return false;
    }
    return true;
}

bool IsValidIP6(QString text, bool withPort)
{
    if (text.isEmpty())
        return false;
    if (withPort) {
        if (text.split(':', Qt::KeepEmptyParts).last().toLongLong() <= 0)
            return false;
        QStringList bracketed;
        GetStringsBetweenCharacters(text, QStringLiteral("["), QStringLiteral("]"), bracketed);
        if (bracketed.isEmpty())
            return false;
        text = bracketed.first();
    }
    const QStringList words = text.split(':', Qt::KeepEmptyParts);
    // At least one ":": a lone word of hex digits ("cafe") is a host name.
    if (words.size() < 2 || words.size() > 8)
        return false;
    for (const QString& word : words) {
        if (!word.isEmpty() && !IsStringHexNumber(word))
            return false;
    }
    return true;
}

bool IsValidIP(QString text, bool withPort)
{
    if (text.isEmpty())
        return false;
    return text.contains('.') ? IsValidIP4(text, withPort) : IsValidIP6(text, withPort);
}
