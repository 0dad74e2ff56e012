#pragma once

#include "io/quelt_global.h"

#include <cstdint>

// TCP client and server for model code. Each Init returns an opaque handle (a SimTcpCommClient
// or SimTcpCommServer) that the other calls of its family take first and its Clear destroys;
// only Clear accepts null. Address texts are NUL-terminated UTF-8, null leaves the address
// unset. Address bytes: 16 for IPv6, else the IPv4 value as a 4-byte integer in machine order.
// A handle is used by one thread at a time.
extern "C" {

QUELT_EXPORT void* SimTcpCommClient_Init(const char* localAddress, uint16_t localPort,
    const char* remoteAddress, uint16_t remotePort, int timeoutMs);
QUELT_EXPORT int SimTcpCommClient_GetRemoteAddress(void* handle, uint8_t* address, uint16_t* port);
QUELT_EXPORT void SimTcpCommClient_GetLocalAddress(void* handle, char* text, int capacity);
QUELT_EXPORT void SimTcpCommClient_GetLocalIP(void* handle, char* text, int capacity);
QUELT_EXPORT int SimTcpCommClient_IsPortOpen(void* handle);
QUELT_EXPORT int SimTcpCommClient_Send(void* handle, const uint8_t* data, int length);
QUELT_EXPORT int SimTcpCommClient_Available(void* handle);
QUELT_EXPORT int SimTcpCommClient_Receive(void* handle, uint8_t* buffer, int capacity);
QUELT_EXPORT void SimTcpCommClient_Clear(void* handle);

QUELT_EXPORT void* SimTcpCommServer_Init(const char* localAddress, uint16_t localPort,
    const char* remoteAddress, uint16_t remotePort, int timeoutMs);
QUELT_EXPORT int SimTcpCommServer_GetRemoteAddress(void* handle, uint8_t* address, uint16_t* port);
QUELT_EXPORT void SimTcpCommServer_GetLocalAddress(void* handle, char* text, int capacity);
QUELT_EXPORT void SimTcpCommServer_GetLocalIP(void* handle, char* text, int capacity);
QUELT_EXPORT int SimTcpCommServer_IsPortOpen(void* handle);
QUELT_EXPORT int SimTcpCommServer_Send(void* handle, const uint8_t* data, int length);
QUELT_EXPORT int SimTcpCommServer_Receive(void* handle, uint8_t* buffer, int capacity);
QUELT_EXPORT void SimTcpCommServer_Clear(void* handle);

} // extern "C"

// Exported under its C++ name: _Z26SimTcpCommServer_AvailablePv.
QUELT_EXPORT int SimTcpCommServer_Available(void* handle);
