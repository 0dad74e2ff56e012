#pragma once

#include <QDateTime>
#include <QHostAddress>
#include <QString>
#include <QStringList>

// The device's network addresses and address syntax, shared by the application and the I/O
// runtime. Stateless free functions; the ones that look up host names or ask a time server block
// the calling thread while they do.

// The text forms of the interface addresses in system order. The loopback flag drops only
// 127.0.0.1; addresses of other protocols are never listed.
QStringList GetLocalIPs(bool excludeIPv4, bool excludeIPv6, bool excludeLoopback);
// True for an address of "localhost", a private-by-prefix one (IPv4 10/8, 127/8; IPv6 loopback,
// site-local, unique-local) or one matching a device address (IPv4 in every bit of the mask,
// IPv6 equal).
bool IsIpAddressLocal(const QHostAddress& address, quint32 ipv4Mask);
bool IsIpAddressLocal(const QString& address, quint32 ipv4Mask);
// Whether the public time-server pool resolves to an address that is not local.
bool IsInternetAvailable();
// One SNTP query of the public time servers: true when the date-time (local time) was set.
bool GetNtpTime(QDateTime& dateTime);

// Syntax checks only; they resolve nothing. With the port flag, IPv4 is "a.b.c.d:port" and IPv6
// "[words]:port", the port at least 1.
bool IsValidIP4(QString text, bool withPort);
bool IsValidIP6(QString text, bool withPort);
// IPv4 when the text holds a ".", else IPv6.
bool IsValidIP(QString text, bool withPort);
