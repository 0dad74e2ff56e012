/*
 * Gives C callers a flat set of functions over the TCP client and server classes. An Init function
 * builds an endpoint and hands out its base pointer as a void handle, and the other functions cast
 * that handle back and forward the call to the object. The client and server families share the
 * same helpers in the unnamed namespace and differ only in the class that Init creates. Each
 * forwarded call runs inside ExportGuard's Call. A handle lives from Init until Clear deletes it
 * and must not be used afterwards.
 */
#include "io/exports/SimTcpCommExports.h"

#include "io/exports/ExportGuard.h"
#include "io/link/SimTcpCommClient.h"
#include "io/link/SimTcpCommServer.h"

using ExportGuard::Call;

namespace {

// Both families forward the same way; Endpoint is the client or the server class.
template <typename Endpoint>
void* InitEndpoint(const char* localAddress, uint16_t localPort, const char* remoteAddress,
    uint16_t remotePort, int timeoutMs)
{
    return Call<void*>(nullptr, [&]() -> void* {
        // These arrays own the converted texts and live until the lambda ends, so the pointers
        // taken from them below hold for the whole Initialize call.
        const QByteArray local = ExportGuard::AddressText(localAddress);
        const QByteArray remote = ExportGuard::AddressText(remoteAddress);
        // Held as the base type on purpose: the pointer that becomes void* must have the type that
        // the later cast names, or the address could be off when the base does not sit at the
        // start of the object.
        SimTcpCommBase* endpoint = new Endpoint();
        // The caller's own pointer decides, not the converted text, so a null address reaches
        // Initialize as null while an empty one arrives as an empty string.
        endpoint->Initialize(localAddress ? local.constData() : nullptr, localPort,
            remoteAddress ? remote.constData() : nullptr, remotePort, timeoutMs);
        return endpoint; // the handle is the base pointer the other calls cast back
    });
}

SimTcpCommBase* Endpoint(void* handle)
{
    // Valid only for a pointer that InitEndpoint returned, as a cast from void* does no conversion
    // or check.
    return static_cast<SimTcpCommBase*>(handle);
}

int GetRemoteAddress(void* handle, uint8_t* address, uint16_t* port)
{
    // A null handle answers 0 and leaves both outputs unwritten.
    return Call(0, [&] { return handle ? Endpoint(handle)->GetRemoteAddress(address, port) : 0; });
}

void GetLocalAddress(void* handle, char* text, int capacity)
{
    Call([&] {
        // With a null handle the text buffer is left as it was, so the caller should not read it
        // without having filled it first.
        if (handle)
            ExportGuard::CopyText(Endpoint(handle)->GetLocalAddress(), text, capacity);
    });
}

void GetLocalIP(void* handle, char* text, int capacity)
{
    Call([&] {
        if (handle)
            ExportGuard::CopyText(Endpoint(handle)->GetLocalIP(), text, capacity);
    });
}

int IsPortOpen(void* handle)
{
    // Null gives -1 here, as in Available and Receive, whereas Send and GetRemoteAddress give 0.
    return Call(-1, [&] { return handle ? Endpoint(handle)->IsPortOpen(true) : -1; });
}

int Send(void* handle, const uint8_t* data, int length)
{
    return Call(0, [&] { return handle ? Endpoint(handle)->Send(data, length) : 0; });
}

int Available(void* handle)
{
    return Call(-1, [&] { return handle ? Endpoint(handle)->Available() : -1; });
}

int Receive(void* handle, uint8_t* buffer, int capacity)
{
    return Call(-1, [&] { return handle ? Endpoint(handle)->Receive(buffer, capacity) : -1; });
}

// The base destructor is virtual: the client or server goes with its socket and listener.
void Clear(void* handle)
{
    // Deleting null does nothing, so no check is needed here.
    Call([&] { delete Endpoint(handle); });
}

} // namespace

extern "C" {

void* SimTcpCommClient_Init(const char* localAddress, uint16_t localPort, const char* remoteAddress,
    uint16_t remotePort, int timeoutMs)
{
    return InitEndpoint<SimTcpCommClient>(
        localAddress, localPort, remoteAddress, remotePort, timeoutMs);
}

int SimTcpCommClient_GetRemoteAddress(void* handle, uint8_t* address, uint16_t* port)
{
    return GetRemoteAddress(handle, address, port);
}

void SimTcpCommClient_GetLocalAddress(void* handle, char* text, int capacity)
{
    GetLocalAddress(handle, text, capacity);
}

void SimTcpCommClient_GetLocalIP(void* handle, char* text, int capacity)
{
    GetLocalIP(handle, text, capacity);
}

int SimTcpCommClient_IsPortOpen(void* handle)
{
    return IsPortOpen(handle);
}

int SimTcpCommClient_Send(void* handle, const uint8_t* data, int length)
{
    return Send(handle, data, length);
}

int SimTcpCommClient_Available(void* handle)
{
    return Available(handle);
}

int SimTcpCommClient_Receive(void* handle, uint8_t* buffer, int capacity)
{
    return Receive(handle, buffer, capacity);
}

void SimTcpCommClient_Clear(void* handle)
{
    Clear(handle);
}

void* SimTcpCommServer_Init(const char* localAddress, uint16_t localPort, const char* remoteAddress,
    uint16_t remotePort, int timeoutMs)
{
    return InitEndpoint<SimTcpCommServer>(
        localAddress, localPort, remoteAddress, remotePort, timeoutMs);
}

int SimTcpCommServer_GetRemoteAddress(void* handle, uint8_t* address, uint16_t* port)
{
    return GetRemoteAddress(handle, address, port);
}

void SimTcpCommServer_GetLocalAddress(void* handle, char* text, int capacity)
{
    GetLocalAddress(handle, text, capacity);
}

void SimTcpCommServer_GetLocalIP(void* handle, char* text, int capacity)
{
    GetLocalIP(handle, text, capacity);
}

int SimTcpCommServer_IsPortOpen(void* handle)
{
    return IsPortOpen(handle);
}

int SimTcpCommServer_Send(void* handle, const uint8_t* data, int length)
{
    return Send(handle, data, length);
}

int SimTcpCommServer_Receive(void* handle, uint8_t* buffer, int capacity)
{
    return Receive(handle, buffer, capacity);
}

void SimTcpCommServer_Clear(void* handle)
{
    Clear(handle);
}

} // extern "C"

// Stands after the extern "C" block because the header declares it with C++ linkage; moving it
// inside would conflict with that declaration and change the exported symbol.
int SimTcpCommServer_Available(void* handle)
{
    return Available(handle);
}
