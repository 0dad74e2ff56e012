#pragma once

#include <QHostAddress>
#include <cstdint>

// Address bytes shared by the TCP and UDP wrappers and their exports: an IPv6 address is 16
// bytes in network order; an IPv4 address is its 32-bit value (first octet most significant)
// stored as a 4-byte integer in the machine's byte order. Stateless helpers.
namespace LinkAddress {

// Writes the address bytes and answers their count: 16 for IPv6, else 4 (0.0.0.0 for a null
// address). `out` must have room for 16 bytes.
int ToBytes(const QHostAddress& address, uint8_t* out);

// Reads 16 IPv6 bytes or the 4-byte IPv4 form.
QHostAddress FromBytes(const uint8_t* bytes, bool ipv6);

// Parses an address text; a null text, an empty one or one that is no address gives a null
// address.
QHostAddress Parse(const QString& text);

// True when the address names one peer: neither null nor a wildcard (0.0.0.0, ::).
bool NamesOnePeer(const QHostAddress& address);

// "[address]:port" for IPv6, else "address:port".
QString WithPort(const QHostAddress& address, uint32_t port);

// Equality with tolerant IPv4/IPv6 conversion (an IPv4-mapped IPv6 address equals its IPv4 form).
bool SameHost(const QHostAddress& a, const QHostAddress& b);

} // namespace LinkAddress
