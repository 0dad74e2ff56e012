#pragma once

#include "io/transport/Transport.h"

#include <QString>
#include <cstdint>
#include <memory>

// The board master's network ports, the link's TCP and UDP transports set up as a node task
// opens them: TCP (the master connects, or listens when the device connects to it) and UDP
// (datagrams to the device; only the device's address is answered). Each factory returns null
// when the port does not open.
//
// Threads: used by the node task only, which creates, polls and deletes it.
namespace BoardNetTransport {

std::unique_ptr<Transport> OpenTcpClient(const QString& address, uint16_t port);
std::unique_ptr<Transport> OpenTcpServer(const QString& address, uint16_t port);
std::unique_ptr<Transport> OpenUdp(uint16_t localPort, const QString& address, uint16_t port);

} // namespace BoardNetTransport
