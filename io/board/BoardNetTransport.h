#pragma once

#include "io/transport/Transport.h"

#include <QString>
#include <cstdint>
#include <memory>

class SimTcpComm;
class SimUdpComm;

// The board master's network ports behind the one transport interface: TCP (the master
// connects, or listens when the device connects to it) and UDP (datagrams to the device; only
// the device's address is answered). Each factory sets the port up as a node task opens it and
// returns null when it does not open.
//
// Threads: used by the node task only, which creates, polls and deletes it.
namespace BoardNetTransport {

std::unique_ptr<Transport> OpenTcpClient(const QString& address, uint16_t port);
std::unique_ptr<Transport> OpenTcpServer(const QString& address, uint16_t port);
std::unique_ptr<Transport> OpenUdp(uint16_t localPort, const QString& address, uint16_t port);

} // namespace BoardNetTransport
