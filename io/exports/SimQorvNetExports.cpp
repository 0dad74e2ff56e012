#include "io/exports/SimQorvNetExports.h"

#include "io/exports/ExportGuard.h"
#include "io/link/QorvNet.h"

using ExportGuard::Call;

namespace {
QorvNet* Link(void* handle)
{
    return static_cast<QorvNet*>(handle);
}
} // namespace

extern "C" {

void* SimQorvNet_Init(int cipherType, const char* key, int tcp)
{
    return Call<void*>(nullptr, [&]() -> void* {
        return new QorvNet(cipherType, QString::fromUtf8(key ? key : ""), (tcp & 1) != 0, 0);
    });
}

void SimQorvNet_InitServer(void* handle, const char* localAddress, int port, int timeoutMs)
{
    Call([&] {
        if (handle)
            Link(handle)->InitServer(
                QString::fromUtf8(localAddress ? localAddress : ""), port, timeoutMs);
    });
}

void SimQorvNet_InitClient(
    void* handle, int localPort, const char* remoteAddress, int remotePort, int timeoutMs)
{
    Call([&] {
        if (handle)
            Link(handle)->InitClient(localPort,
                QString::fromUtf8(remoteAddress ? remoteAddress : ""), remotePort, timeoutMs);
    });
}

int SimQorvNet_WaitForConnection(void* handle, int timeoutMs)
{
    return Call(0, [&] { return handle ? Link(handle)->WaitForConnection(timeoutMs) : 0; });
}

int SimQorvNet_IsConnected(void* handle)
{
    return Call(0, [&] { return handle && Link(handle)->IsConnected() ? 1 : 0; });
}

int SimQorvNet_IsTcp(void* handle)
{
    return Call(0, [&] { return handle && Link(handle)->IsTcp() ? 1 : 0; });
}

int64_t SimQorvNet_SendData(void* handle, int type, int64_t length)
{
    return Call<int64_t>(-1, [&]() -> int64_t {
        return handle ? Link(handle)->SendData(uint8_t(type), length, 0) : -1;
    });
}

int64_t SimQorvNet_SendPrevData(void* handle)
{
    return Call<int64_t>(
        -1, [&]() -> int64_t { return handle ? Link(handle)->SendPrevData() : -1; });
}

int64_t SimQorvNet_RecvData(void* handle, uint8_t* type, uint8_t** payload)
{
    return Call<int64_t>(-1, [&]() -> int64_t {
        if (!handle)
            return -1;
        uint8_t receivedType = 0;
        uint8_t* receivedPayload = nullptr;
        const int64_t result = Link(handle)->RecvData(receivedType, receivedPayload);
        if (result > 0) {
            if (type)
                *type = receivedType;
            if (payload)
                *payload = receivedPayload;
        }
        return result;
    });
}

uint8_t* SimQorvNet_SendBuf(void* handle)
{
    return Call<uint8_t*>(nullptr, [&] { return handle ? Link(handle)->SendBuf() : nullptr; });
}

uint8_t* SimQorvNet_SendBuf1(void* handle, int64_t payloadSize)
{
    return Call<uint8_t*>(
        nullptr, [&] { return handle ? Link(handle)->SendBuf(payloadSize) : nullptr; });
}

uint8_t* SimQorvNet_RecvBuf(void* handle)
{
    return Call<uint8_t*>(nullptr, [&] { return handle ? Link(handle)->RecvBuf() : nullptr; });
}

uint8_t* SimQorvNet_RecvBuf1(void* handle, int64_t payloadSize)
{
    return Call<uint8_t*>(
        nullptr, [&] { return handle ? Link(handle)->RecvBuf(payloadSize) : nullptr; });
}

int64_t SimQorvNet_SendBufSize(void* handle)
{
    return Call<int64_t>(0, [&]() -> int64_t { return handle ? Link(handle)->SendBufSize() : 0; });
}

int64_t SimQorvNet_RecvBufSize(void* handle)
{
    return Call<int64_t>(0, [&]() -> int64_t { return handle ? Link(handle)->RecvBufSize() : 0; });
}

int64_t SimQorvNet_FlushRecvBuf(void* handle)
{
    return Call<int64_t>(
        -1, [&]() -> int64_t { return handle ? Link(handle)->FlushRecvBuf() : -1; });
}

void SimQorvNet_ResetRecvFlags(void* handle)
{
    Call([&] {
        if (handle)
            Link(handle)->ResetRecvFlags();
    });
}

int SimQorvNet_HeaderSize(void*)
{
    return QorvNet::HeaderSize();
}

void SimQorvNet_Clear(void* handle)
{
    Call([&] { delete Link(handle); });
}

} // extern "C"
