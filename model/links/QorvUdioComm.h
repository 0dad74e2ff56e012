#pragma once

#include "model/brivak_global.h"

#include <cstdint>

// One fixed-size frame each way over a byte transport that model code supplies as three
// callbacks. A frame is 't', the payload length (uint16, little-endian), the 8-bit payload sum
// and the payload. The received flag is a one-frame mailbox: RecvData sets it for a complete
// frame with a good sum and stops polling until model code clears it.
// One thread (as a rule the model thread) uses an object.
class BRIVAK_EXPORT QorvUdioComm
{
public:
    using SizeCallback = int (*)();
    using DataCallback = int (*)(uint8_t* data, int count);

    QorvUdioComm() = default;
    ~QorvUdioComm();
    QorvUdioComm(const QorvUdioComm&) = delete;
    QorvUdioComm& operator=(const QorvUdioComm&) = delete;

    int Initialize(int sendPayloadSize, int receivePayloadSize, bool share);
    uint8_t* GetSendBuffer() { return m_sendFrame ? m_sendFrame + kHeaderSize : nullptr; }
    uint8_t* GetRecvBuffer() { return m_recvFrame ? m_recvFrame + kHeaderSize : nullptr; }
    void SetDataRecvdSizeCallback(SizeCallback callback) { m_recvdSize = callback; }
    void SetRecvDataCallback(DataCallback callback) { m_recvData = callback; }
    void SetSendDataCallback(DataCallback callback) { m_sendData = callback; }
    int SendData();
    void RecvData(int64_t now);

    static constexpr int kHeaderSize = 4;
    static constexpr int64_t kStallTime = 5000;

private:
    void FreeBuffers();

    uint8_t* m_sendFrame = nullptr;
    uint8_t* m_recvFrame = nullptr;
    uint32_t m_sendFrameSize = 0;
    uint32_t m_recvFrameSize = 0;
    uint32_t m_lastCount = 0;
    int64_t m_timeMark = 0;

public:
    uint8_t m_received = 0; // set by RecvData; model code clears it once it took the frame

private:
    SizeCallback m_recvdSize = nullptr;
    DataCallback m_recvData = nullptr;
    DataCallback m_sendData = nullptr;
};
