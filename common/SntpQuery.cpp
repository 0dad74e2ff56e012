#include "common/SntpQuery.h"

#include "common/HashHelpers.h"
#include "common/NetworkHelpers.h"
#include "common/RealTimer.h"

#include <QHostInfo>
#include <QNetworkDatagram>
#include <QThread>
#include <QUdpSocket>
#include <QtEndian>
#include <algorithm>

namespace SntpQuery {

namespace {

// The NTP era starts 2,208,988,800 s before the Unix epoch; taken away in 32-bit arithmetic,
// which keeps time stamps after the 2036 wrap correct.
constexpr quint32 kNtpToUnixAdd = 2085978496u;
constexpr int kTransmitSecondsOffset = 40;
constexpr int kTransmitFractionOffset = 44;
constexpr int kPollMs = 50;

bool IsAnswerFrom(const QNetworkDatagram& datagram, const QHostAddress& server, quint16 port)
{
    return datagram.senderPort() == port
        && datagram.senderAddress().isEqual(server, QHostAddress::TolerantConversion);
}

// Waits up to 500 ms for the server's answer; anything else that arrives is dropped, so a short
// or stray datagram never hides the real answer behind it.
bool WaitForAnswer(
    QUdpSocket& socket, const QHostAddress& server, quint16 port, QDateTime& dateTime)
{
    const RealTimer deadline(kAnswerWaitMs);
    while (true) {
        while (socket.hasPendingDatagrams()) {
            const QNetworkDatagram datagram = socket.receiveDatagram();
            if (IsAnswerFrom(datagram, server, port) && ReadTransmitTime(datagram.data(), dateTime))
                return true;
        }
        if (deadline.IsTimeout())
            return false;
        const int left = int(std::max<int64_t>(1, kAnswerWaitMs - deadline.Elasped()));
        socket.waitForReadyRead(std::min(kPollMs, left));
    }
}

} // namespace

QStringList ServerNames()
{
    static const char* const kEncoded[] = { "MC5wb29sLm50cC5vcmc=", "MS5wb29sLm50cC5vcmc=",
        "Mi5wb29sLm50cC5vcmc=", "My5wb29sLm50cC5vcmc=" };
    QStringList names;
    for (const char* encoded : kEncoded)
        names.append(EncodeDecodePassword(QLatin1String(encoded), false));
    return names;
}

QByteArray Request()
{
    QByteArray request(kPacketSize, '\0');
    request[0] = char(0x1B);
    return request;
}

bool ReadTransmitTime(const QByteArray& answer, QDateTime& dateTime)
{
    if (answer.size() < kPacketSize)
        return false;
    const auto* bytes = reinterpret_cast<const uchar*>(answer.constData());
    const quint32 seconds = qFromBigEndian<quint32>(bytes + kTransmitSecondsOffset);
    const quint32 fraction = qFromBigEndian<quint32>(bytes + kTransmitFractionOffset);
    const quint32 unixSeconds = seconds + kNtpToUnixAdd;
    const auto milliseconds = qint64(double(fraction) / 4294967295.0 * 1000.0);
    dateTime
        = QDateTime::fromSecsSinceEpoch(qint64(unixSeconds), Qt::LocalTime).addMSecs(milliseconds);
    return true;
}

bool AskServer(QUdpSocket& socket, const QHostAddress& server, quint16 port, QDateTime& dateTime)
{
    const QByteArray request = Request();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (socket.writeDatagram(request, server, port) != request.size()) {
            QThread::msleep(kResendDelayMs);
            continue;
        }
        if (WaitForAnswer(socket, server, port, dateTime))
            return true;
    }
    return false;
}

bool AskServers(QUdpSocket& socket, const QStringList& names, quint16 port, QDateTime& dateTime)
{
    for (const QString& name : names) {
        const QList<QHostAddress> addresses = QHostInfo::fromName(name).addresses();
        if (addresses.isEmpty() || IsIpAddressLocal(addresses.first(), kLocalityMask))
            continue;
        if (AskServer(socket, addresses.first(), port, dateTime))
            return true;
    }
    return false;
}

} // namespace SntpQuery
