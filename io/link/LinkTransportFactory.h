#pragma once

#include "io/transport/Transport.h"

#include <cstdint>
#include <memory>

// The transport of a framed link: TCP when the flag is set, else UDP with the given
// receive-buffer size (0 or less: the system default). Creating either makes sure of the
// network permission.
std::unique_ptr<Transport> CreateLinkTransport(bool tcp, int64_t udpReceiveBufferSize);
