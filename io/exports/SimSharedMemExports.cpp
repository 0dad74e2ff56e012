#include "io/exports/SimSharedMemExports.h"

#include "io/channels/SimRemoteData.h"
#include "io/channels/SimSharedMemory.h"
#include "io/exports/ExportGuard.h"

using ExportGuard::Call;

namespace {

SimSharedMemory* Box(void* handle)
{
    return static_cast<SimSharedMemory*>(handle);
}

SimRemoteData* Channel(void* handle)
{
    return static_cast<SimRemoteData*>(handle);
}

} // namespace

extern "C" {

void* SimSharedMem_Init(int create, int dataSize, const char* key)
{
    return Call<void*>(nullptr, [&]() -> void* {
        return new SimSharedMemory((create & 1) != 0, dataSize, QString::fromUtf8(key ? key : ""));
    });
}

int SimSharedMem_IsOpen(void* handle)
{
    return Call(-1, [&] { return handle ? Box(handle)->IsOpen() : -1; });
}

int SimSharedMem_IsAccessible(void* handle)
{
    return Call(1, [&] { return handle ? Box(handle)->IsAccessible() : 1; });
}

int SimSharedMem_IsWriteAcknowledged(void* handle)
{
    return Call(0, [&] { return handle ? Box(handle)->IsWriteAcknowledged() : 0; });
}

int SimSharedMem_Write(void* handle, const uint8_t* data, int length)
{
    return Call(-1, [&] { return handle ? Box(handle)->Write(data, length) : -1; });
}

int SimSharedMem_Read(void* handle, uint8_t* buffer, int capacity)
{
    return Call(0, [&] { return handle ? Box(handle)->Read(buffer, capacity) : 0; });
}

void SimSharedMem_Clear(void* handle)
{
    Call([&] { delete Box(handle); });
}

} // extern "C"

void* SimRemData_Init(const char* localText, const char* remoteText, int kind, int dataSize)
{
    return Call<void*>(nullptr,
        [&]() -> void* { return new SimRemoteData(localText, remoteText, kind, dataSize); });
}

int SimRemData_IsOpen(void* handle)
{
    return Call(-1, [&] { return handle ? Channel(handle)->IsOpen() : -1; });
}

int SimRemData_Write(void* handle, const unsigned char* data, int length)
{
    return Call(0, [&] { return handle ? Channel(handle)->Write(data, length) : 0; });
}

int SimRemData_Read(void* handle, unsigned char* buffer, int capacity)
{
    return Call(0, [&] { return handle ? Channel(handle)->Read(buffer, capacity) : 0; });
}

void SimRemData_Clear(void* handle)
{
    Call([&] { delete Channel(handle); });
}
