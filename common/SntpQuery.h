#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHostAddress>
#include <QStringList>

class QUdpSocket;

// The steps of the one-shot SNTP query behind GetNtpTime, apart so that tests can aim them at a
// server of their own. Blocking; the socket belongs to the caller and its thread.
namespace SntpQuery {

inline constexpr quint16 kServerPort = 123;
inline constexpr quint16 kLocalPort = 52875;
inline constexpr int kPacketSize = 48;
inline constexpr int kAttempts = 2;
inline constexpr int kAnswerWaitMs = 500;
inline constexpr int kResendDelayMs = 100;
// Servers and pool addresses that share their first octet with a device address count as local.
inline constexpr quint32 kLocalityMask = 0xFF000000;

// The four public time servers (kept in their Base64 form).
QStringList ServerNames();
// 48 bytes: leap indicator 0, version 3, mode 3 (client), the rest zero.
QByteArray Request();
// Sets the date-time (local time) from the transmit time stamp; false for fewer than 48 bytes.
bool ReadTransmitTime(const QByteArray& answer, QDateTime& dateTime);
// Up to two requests to the server, each waiting 500 ms for an answer of at least 48 bytes from
// that server's address and port; other datagrams are dropped.
bool AskServer(QUdpSocket& socket, const QHostAddress& server, quint16 port, QDateTime& dateTime);
// Asks the named servers in order; a name that does not resolve, or whose first address is
// local, is passed over.
bool AskServers(QUdpSocket& socket, const QStringList& names, quint16 port, QDateTime& dateTime);

} // namespace SntpQuery
