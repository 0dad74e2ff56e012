#pragma once

#include "io/quelt_global.h"

#include <cstdint>

// Shared-memory boxes and remote-data channels for model code. Each Init returns an opaque
// handle that the other calls of its family take first and its Clear destroys (null accepted).
// A handle is used by one thread at a time.
extern "C" {

// Create flag: bit 0. The key is a NUL-terminated UTF-8 text (null: empty).
QUELT_EXPORT void* SimSharedMem_Init(int create, int dataSize, const char* key);
QUELT_EXPORT int SimSharedMem_IsOpen(void* handle);
QUELT_EXPORT int SimSharedMem_IsAccessible(void* handle);
QUELT_EXPORT int SimSharedMem_IsWriteAcknowledged(void* handle);
QUELT_EXPORT int SimSharedMem_Write(void* handle, const uint8_t* data, int length);
QUELT_EXPORT int SimSharedMem_Read(void* handle, uint8_t* buffer, int capacity);
QUELT_EXPORT void SimSharedMem_Clear(void* handle);

} // extern "C"

// The remote-data family is exported under its C++ names (model code links them so):
//   _Z15SimRemData_InitPKcS0_ii   _Z17SimRemData_IsOpenPv   _Z16SimRemData_WritePvPKhi
//   _Z15SimRemData_ReadPvPhi      _Z16SimRemData_ClearPv
// Kind 0 TCP server, 1 TCP client, above 2 shared memory, any other UDP; texts "host:port".
QUELT_EXPORT void* SimRemData_Init(
    const char* localText, const char* remoteText, int kind, int dataSize);
QUELT_EXPORT int SimRemData_IsOpen(void* handle);
QUELT_EXPORT int SimRemData_Write(void* handle, const unsigned char* data, int length);
QUELT_EXPORT int SimRemData_Read(void* handle, unsigned char* buffer, int capacity);
QUELT_EXPORT void SimRemData_Clear(void* handle);
