#pragma once

#include "io/quelt_global.h"

#include <cstdint>

// The UDP endpoint for model code. SimUdpComm_Init returns an opaque handle (a SimUdpComm)
// that the other calls take first and SimUdpComm_Clear destroys; only Clear accepts null.
// Address texts are NUL-terminated UTF-8, null leaves the address unset; flags count bit 0.
// Address bytes: 16 for IPv6 (flag set), else the IPv4 value as a 4-byte integer in machine
// order. A handle is used by one thread at a time.
extern "C" {

QUELT_EXPORT void* SimUdpComm_Init(
    const char* localAddress, uint16_t localPort, const char* remoteAddress, uint16_t remotePort);
QUELT_EXPORT int SimUdpComm_IsPortOpen(void* handle);
QUELT_EXPORT void SimUdpComm_GetLocalAddress(void* handle, char* text, int capacity);
QUELT_EXPORT void SimUdpComm_GetLocalIP(void* handle, char* text, int capacity);
QUELT_EXPORT int SimUdpComm_Send(
    void* handle, const uint8_t* data, int length, const uint8_t* address, int ipv6, int port);
QUELT_EXPORT int SimUdpComm_Available(void* handle);
QUELT_EXPORT int SimUdpComm_Receive(void* handle, uint8_t* buffer, int capacity, uint8_t* address,
    int ipv6, uint16_t* port, int acceptOnlyPeer, int latchSender);
QUELT_EXPORT void SimUdpComm_Clear(void* handle);

} // extern "C"
