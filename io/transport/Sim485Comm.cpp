/*
 * Puts a two-byte station prefix before each outgoing block and passes the other calls to a serial
 * port it owns. That port is created by Initialize; before then the calls give fixed answers, such
 * as -1 for a send or 0 for a peek. The exported RS-485 functions wrap the same object behind an
 * opaque handle, which the caller creates with Init and releases with Clear. The Ethernet
 * functions keep no state.
 */
#include "io/transport/Sim485Comm.h"

#include "io/exports/ExportGuard.h"
#include "io/transport/SimSerialComm.h"

#include <cstring>
#include <vector>

Sim485Comm::Sim485Comm(int receiveBufferSize)
    : m_receiveBufferSize(receiveBufferSize)
{
}

Sim485Comm::~Sim485Comm() = default;

void Sim485Comm::Initialize(const char* portName, int baud, int controlCode)
{
    // A second call replaces the port, and bytes still buffered in the old one are lost.
    m_serial = std::make_unique<SimSerialComm>(m_receiveBufferSize);
    m_serial->Initialize(portName, baud, 0, 8, 1, controlCode);
}

int Sim485Comm::Send(int slaveAddress, const uint8_t* data, int n)
{
    // Checked before the copy because staging has a fixed size. Zero bytes with null data is
    // allowed and sends the bare prefix.
    if (!m_serial || n < 0 || n > kMaxData || (n > 0 && !data))
        return -1;
    uint8_t staging[kMaxData + 2];
    staging[0] = 0xAA;
    // Only the low byte goes on the wire: 0x101 addresses station 0x01.
    staging[1] = uint8_t(slaveAddress & 0xFF);
    if (n > 0)
        std::memcpy(staging + 2, data, size_t(n));
    // Ten data bytes go out as 12, and a full write returns 10.
    return m_serial->Send(staging, n + 2) - 2;
}

int Sim485Comm::IsPortOpen()
{
    return m_serial ? m_serial->IsPortOpen() : -1;
}

int Sim485Comm::BytesAvailable()
{
    return m_serial ? m_serial->BytesAvailable() : 0;
}

int Sim485Comm::Peek(int position) const
{
    return m_serial ? m_serial->Peek(position) : 0;
}

int Sim485Comm::Peek(uint8_t* destination, int n) const
{
    return m_serial ? m_serial->Peek(destination, n) : 0;
}

int Sim485Comm::Receive(uint8_t* destination, int capacity, int minimum, int timeoutMs)
{
    return m_serial ? m_serial->Receive(destination, capacity, minimum, timeoutMs) : -1;
}

int Sim485Comm::ReceiveGpio(uint8_t* destination, int capacity, int timeoutMs)
{
    return m_serial ? m_serial->ReceiveGpio(destination, capacity, timeoutMs) : -1;
}

int Sim485Comm::Receive(
    uint8_t* destination, int capacity, int lengthOffset, int lengthWidth, int timeoutMs)
{
    return m_serial ? m_serial->Receive(destination, capacity, lengthOffset, lengthWidth, timeoutMs)
                    : -1;
}

int Sim485Comm::IsLastError()
{
    return m_serial ? m_serial->IsLastError() : 1;
}

extern "C" {

void* SimRs485Comm_Init(const char* portName, int baud, int controlCode, int receiveBufferSize)
{
    return ExportGuard::Call<void*>(nullptr, [&]() -> void* {
        // The handle is returned even if the port did not open; SimRs485Comm_IsPortOpen tells the
        // two cases apart.
        auto* port = new Sim485Comm(receiveBufferSize);
        port->Initialize(portName, baud, controlCode);
        return port;
    });
}

int SimRs485Comm_IsPortOpen(void* handle)
{
    return handle ? static_cast<Sim485Comm*>(handle)->IsPortOpen() : -1;
}

int SimRs485Comm_BytesAvailable(void* handle)
{
    return ExportGuard::Call(
        0, [&] { return handle ? static_cast<Sim485Comm*>(handle)->BytesAvailable() : 0; });
}

int SimRs485Comm_PeekByte(void* handle, int position)
{
    return handle ? static_cast<Sim485Comm*>(handle)->Peek(position) : 0;
}

int SimRs485Comm_PeekBytes(void* handle, uint8_t* destination, int n)
{
    return handle ? static_cast<Sim485Comm*>(handle)->Peek(destination, n) : 0;
}

int SimRs485Comm_Send(void* handle, int slaveAddress, const uint8_t* data, int n)
{
    return ExportGuard::Call(-1, [&] {
        return handle ? static_cast<Sim485Comm*>(handle)->Send(slaveAddress, data, n) : -1;
    });
}

int SimRs485Comm_Receive(
    void* handle, uint8_t* destination, int capacity, int minimum, int timeoutMs)
{
    return ExportGuard::Call(-1, [&] {
        return handle
            ? static_cast<Sim485Comm*>(handle)->Receive(destination, capacity, minimum, timeoutMs)
            : -1;
    });
}

void SimRs485Comm_Clear(void* handle)
{
    // Null is accepted. The handle is invalid afterwards, while the shared device stays open.
    delete static_cast<Sim485Comm*>(handle);
}

void* SimEthComm_Init(...)
{
    return nullptr;
}

int SimEthComm_IsPortOpen(...)
{
    return -1;
}

int SimEthComm_Send(...)
{
    return -1;
}

int SimEthComm_Receive(...)
{
    return 0;
}

void SimEthComm_Clear(...)
{
}
}
