/*
 * Gives C callers a flat set of functions over one UDP endpoint class. Init creates the object and
 * returns it as a void handle, the other calls cast it back and forward to it inside ExportGuard's
 * Call, and Clear deletes it. Integer flags and the port are narrowed here before they reach the
 * object.
 */
#include "io/exports/SimUdpCommExports.h"

#include "io/exports/ExportGuard.h"
#include "io/link/SimUdpComm.h"

using ExportGuard::Call;

namespace {
SimUdpComm* Udp(void* handle)
{
    // Init converts a SimUdpComm pointer directly to void*, so this cast must name that same
    // class.
    return static_cast<SimUdpComm*>(handle);
}
} // namespace

extern "C" {

void* SimUdpComm_Init(
    const char* localAddress, uint16_t localPort, const char* remoteAddress, uint16_t remotePort)
{
    return Call<void*>(nullptr, [&]() -> void* {
        const QByteArray local = ExportGuard::AddressText(localAddress);
        const QByteArray remote = ExportGuard::AddressText(remoteAddress);
        auto* endpoint = new SimUdpComm();
        // A null address stays null instead of turning into an empty text; the last argument, a
        // timeout in the TCP exports, is fixed at 0.
        endpoint->Initialize(localAddress ? local.constData() : nullptr, localPort,
            remoteAddress ? remote.constData() : nullptr, remotePort, 0);
        return endpoint;
    });
}

int SimUdpComm_IsPortOpen(void* handle)
{
    // Null answers 0 here, unlike the TCP exports, which answer -1.
    return Call(0, [&] { return handle ? Udp(handle)->IsPortOpen() : 0; });
}

void SimUdpComm_GetLocalAddress(void* handle, char* text, int capacity)
{
    Call([&] {
        if (handle)
            ExportGuard::CopyText(Udp(handle)->GetLocalAddress(), text, capacity);
    });
}

void SimUdpComm_GetLocalIP(void* handle, char* text, int capacity)
{
    Call([&] {
        if (handle)
            ExportGuard::CopyText(Udp(handle)->GetLocalIP(), text, capacity);
    });
}

int SimUdpComm_Send(
    void* handle, const uint8_t* data, int length, const uint8_t* address, int ipv6, int port)
{
    // Only the low 16 bits of the port count: 65537 becomes 1 and -1 becomes 65535.
    return Call(-1, [&] {
        return handle
            ? Udp(handle)->Send(data, length, address, (ipv6 & 1) != 0, uint16_t(port & 0xFFFF))
            : -1;
    });
}

int SimUdpComm_Available(void* handle)
{
    return Call(-1, [&] { return handle ? Udp(handle)->Available() : -1; });
}

int SimUdpComm_Receive(void* handle, uint8_t* buffer, int capacity, uint8_t* address, int ipv6,
    uint16_t* port, int acceptOnlyPeer, int latchSender)
{
    // Each flag is judged by its lowest bit, so 1, 3 and -1 are true but 2 is false.
    return Call(-1, [&] {
        return handle ? Udp(handle)->Receive(buffer, capacity, address, (ipv6 & 1) != 0, port,
                   (acceptOnlyPeer & 1) != 0, (latchSender & 1) != 0)
                      : -1;
    });
}

void SimUdpComm_Clear(void* handle)
{
    Call([&] { delete Udp(handle); });
}

} // extern "C"
