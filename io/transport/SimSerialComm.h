#pragma once

#include "io/quelt_global.h"

#include <cstdint>
#include <vector>

class SerialDevice;

// The USB serial port: a receive buffer of its own over the process's one serial device,
// plain reads with a minimum and a time-out, a board-frame read and a read of frames that
// carry their own length field. The device is opened at most once per process and stays open
// when the port objects are gone; every port object shares its one incoming byte stream.
//
// Time-outs count from the last byte received: negative never expires, 0 expires at the first
// check. At expiry the buffered bytes are dropped.
//
// Threads: one thread at a time uses a port object; nothing is locked.
class SimSerialComm
{
public:
    explicit SimSerialComm(int capacity);
    ~SimSerialComm();
    SimSerialComm(const SimSerialComm&) = delete;
    SimSerialComm& operator=(const SimSerialComm&) = delete;

    // Port names are "COM<index>" of the device list. Data and stop bits are not used.
    void Initialize(const char* portName, int baud, int lineConfiguration, int dataBits,
        int stopBits, int controlCode);
    int IsPortOpen();
    int IsLastError();
    bool IsPortReadyToRead() const { return true; }
    int BytesAvailable();
    int Peek(int position) const;
    int Peek(uint8_t* destination, int n) const;
    // The count the device reports (a short write is not a success: it is below n).
    int Send(const uint8_t* data, int n);
    int Receive(uint8_t* destination, int capacity, int minimum, int timeoutMs);
    int ReceiveGpio(uint8_t* destination, int capacity, int timeoutMs);
    int Receive(
        uint8_t* destination, int capacity, int lengthOffset, int lengthWidth, int timeoutMs);
    int RecvData(uint8_t* destination, int capacity);
    void ResetRecvBuffer() { m_count = 0; }
    void RecvProcess();
    void SetDTR(bool on);

    static void GetPidVid(const char* portName, int* productId, int* vendorId);
    static bool IsPortPresent(const char* portName);
    static bool OpenJavaDevice(int baud, int lineConfiguration, int dataBits, int stopBits,
        int controlCode, int productId, int vendorId);
    static void CloseJavaDevice();
    // Pause between open attempts (1 s); tests shorten it.
    static void SetOpenRetryDelayMs(int ms);

private:
    bool DeviceOpen();
    bool DropIfClosed();
    void PollSince(int64_t& sinceMs);
    int TakeOut(uint8_t* destination, int capacity);
    bool Expired(int64_t sinceMs, int timeoutMs) const;

    bool m_dtrOnEmptyRead = false;
    bool m_boundToDevice = false;
    std::vector<uint8_t> m_buffer;
    int m_count = 0;
    int m_capacity = 0;
};

// Exports for model code: handle first, never null from Init.
extern "C" {
QUELT_EXPORT void* SimSerialComm_Init(const char* portName, int baud, int lineConfiguration,
    int dataBits, int stopBits, int controlCode, int receiveBufferSize);
QUELT_EXPORT int SimSerialComm_IsPortOpen(void* handle);
QUELT_EXPORT int SimSerialComm_BytesAvailable(void* handle);
QUELT_EXPORT int SimSerialComm_PeekByte(void* handle, int position);
QUELT_EXPORT int SimSerialComm_PeekBytes(void* handle, uint8_t* destination, int n);
QUELT_EXPORT int SimSerialComm_Send(void* handle, const uint8_t* data, int n);
QUELT_EXPORT int SimSerialComm_Receive(
    void* handle, uint8_t* destination, int capacity, int minimum, int timeoutMs);
QUELT_EXPORT void SimSerialComm_Clear(void* handle);
}
