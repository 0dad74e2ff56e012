#pragma once

#include "io/quelt_global.h"

#include <cstdint>

// The framed link for model code. SimQorvNet_Init returns an opaque handle (a QorvNet) that
// every other call takes first and SimQorvNet_Clear destroys; only the clear call accepts null.
// Texts are NUL-terminated UTF-8, a null key text counts as empty. A handle is used by one
// thread at a time.
extern "C" {

QUELT_EXPORT void* SimQorvNet_Init(int cipherType, const char* key, int tcp);
QUELT_EXPORT void SimQorvNet_InitServer(
    void* handle, const char* localAddress, int port, int timeoutMs);
QUELT_EXPORT void SimQorvNet_InitClient(
    void* handle, int localPort, const char* remoteAddress, int remotePort, int timeoutMs);
QUELT_EXPORT int SimQorvNet_WaitForConnection(void* handle, int timeoutMs);
QUELT_EXPORT int SimQorvNet_IsConnected(void* handle);
QUELT_EXPORT int SimQorvNet_IsTcp(void* handle);
QUELT_EXPORT int64_t SimQorvNet_SendData(void* handle, int type, int64_t length);
QUELT_EXPORT int64_t SimQorvNet_SendPrevData(void* handle);
QUELT_EXPORT int64_t SimQorvNet_RecvData(void* handle, uint8_t* type, uint8_t** payload);
QUELT_EXPORT uint8_t* SimQorvNet_SendBuf(void* handle);
QUELT_EXPORT uint8_t* SimQorvNet_SendBuf1(void* handle, int64_t payloadSize);
QUELT_EXPORT uint8_t* SimQorvNet_RecvBuf(void* handle);
QUELT_EXPORT uint8_t* SimQorvNet_RecvBuf1(void* handle, int64_t payloadSize);
QUELT_EXPORT int64_t SimQorvNet_SendBufSize(void* handle);
QUELT_EXPORT int64_t SimQorvNet_RecvBufSize(void* handle);
QUELT_EXPORT int64_t SimQorvNet_FlushRecvBuf(void* handle);
QUELT_EXPORT void SimQorvNet_ResetRecvFlags(void* handle);
QUELT_EXPORT int SimQorvNet_HeaderSize(void* handle);
QUELT_EXPORT void SimQorvNet_Clear(void* handle);

} // extern "C"
