#pragma once

#include "io/quelt_global.h"

#include <cstdint>
#include <memory>

class SimSerialComm;

// An RS-485 bus master over the USB serial port: every write goes to one slave behind the
// prefix 0xAA, address; reads are plain reads of the serial stream (not filtered by address).
class Sim485Comm
{
public:
    // One write carries at most this many data bytes; longer data is refused.
    static constexpr int kMaxData = 4002;

    explicit Sim485Comm(int receiveBufferSize);
    ~Sim485Comm();

    // 8 data bits, 1 stop bit, line configuration 0.
    void Initialize(const char* portName, int baud, int controlCode);
    // The data bytes written (the serial count minus the prefix), -1 when the data is too long.
    int Send(int slaveAddress, const uint8_t* data, int n);

    int IsPortOpen();
    int BytesAvailable();
    int Peek(int position) const;
    int Peek(uint8_t* destination, int n) const;
    int Receive(uint8_t* destination, int capacity, int minimum, int timeoutMs);
    int ReceiveGpio(uint8_t* destination, int capacity, int timeoutMs);
    int Receive(
        uint8_t* destination, int capacity, int lengthOffset, int lengthWidth, int timeoutMs);
    int IsLastError();
    SimSerialComm* Serial() const { return m_serial.get(); }

private:
    int m_receiveBufferSize;
    std::unique_ptr<SimSerialComm> m_serial;
};

extern "C" {
QUELT_EXPORT void* SimRs485Comm_Init(
    const char* portName, int baud, int controlCode, int receiveBufferSize);
QUELT_EXPORT int SimRs485Comm_IsPortOpen(void* handle);
QUELT_EXPORT int SimRs485Comm_BytesAvailable(void* handle);
QUELT_EXPORT int SimRs485Comm_PeekByte(void* handle, int position);
QUELT_EXPORT int SimRs485Comm_PeekBytes(void* handle, uint8_t* destination, int n);
QUELT_EXPORT int SimRs485Comm_Send(void* handle, int slaveAddress, const uint8_t* data, int n);
QUELT_EXPORT int SimRs485Comm_Receive(
    void* handle, uint8_t* destination, int capacity, int minimum, int timeoutMs);
QUELT_EXPORT void SimRs485Comm_Clear(void* handle);

// Raw Ethernet ports are not provided: fixed answers, arguments ignored.
QUELT_EXPORT void* SimEthComm_Init(...);
QUELT_EXPORT int SimEthComm_IsPortOpen(...);
QUELT_EXPORT int SimEthComm_Send(...);
QUELT_EXPORT int SimEthComm_Receive(...);
QUELT_EXPORT void SimEthComm_Clear(...);
}
