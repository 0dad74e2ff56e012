#pragma once

#include "model/brivak_global.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

// Framed point-to-point device link. A derived device supplies six transport operations; this
// base class runs one link thread per object that opens and reopens the transport, sends the
// frame queued by WriteData, receives the frame taken by ReadData and, with confirmations on,
// exchanges verdicts so that a frame with a wrong sum is sent again.
//
// Frame: code byte ('t' nothing to report, 'u' accepted, 'v' rejected), L bytes of payload
// length (little-endian), the 8-bit payload sum, then the payload.
//
// Threads: model code calls WriteData, ReadData and ExitThread; the link thread calls the six
// transport operations. The send buffer belongs to WriteData while the send state is 0 and to
// the link thread otherwise; the receive buffer belongs to the link thread while receive-ready
// is 0 and to ReadData while it is 1. A derived device calls StopThread() first thing in its
// destructor, so the link thread never calls into a half-destroyed object; the base destructor
// stops and joins the thread as well, for devices that stop it earlier.
class BRIVAK_EXPORT SimIODevice
{
public:
    SimIODevice();
    virtual ~SimIODevice();
    SimIODevice(const SimIODevice&) = delete;
    SimIODevice& operator=(const SimIODevice&) = delete;

    virtual void CloseDevice() = 0;
    virtual void OpenDevice() = 0;
    virtual int GetDeviceState() = 0;
    virtual void GetChunkSizes(int* sendSize, int* secondSize) = 0;
    virtual int SendBytes(const uint8_t* data, int count) = 0;
    virtual int ReceiveBytes(uint8_t* buffer, int capacity) = 0;

    void Initialize(int lengthWidth, bool checksum, int deviceParameter, bool sendEmptyFrames,
        bool blockingRead, bool confirm);
    void EnableSend(int payloadCapacity);
    void EnableReceive(int payloadCapacity);
    void EnableSyncMode(bool on);

    int WriteData(const uint8_t* data, int n);
    int ReadData(uint8_t* destination, int capacity);
    int SendAll(const uint8_t* data, int n);
    int ReceiveAll(uint8_t* buffer, int capacity, int idleTimeoutMs);
    uint8_t CalculateCheckSum(const uint8_t* data, int n) const;

    void ExitThread();
    // Asks the link thread to end and waits until it has (the transport calls return promptly).
    void StopThread();

    int DeviceState() const { return m_deviceState.load(std::memory_order_acquire); }
    int DeviceParameter() const { return m_deviceParameter; }
    int HeaderSize() const { return m_headerSize; }

protected:
    // The settings of Initialize without starting the link thread.
    void ApplySettings(int lengthWidth, bool checksum, int deviceParameter, bool sendEmptyFrames,
        bool blockingRead, bool confirm);
    void Run();
    // One cycle of the link thread; false once the thread is to end.
    bool RunCycle();
    void ConnectedCycle();
    // False when a verdict could not go out: the cycle ends there.
    bool SendStep();
    void ReceiveStep();
    void ConfirmationStep();
    int SendState() const { return m_sendState.load(std::memory_order_acquire); }
    void SetDeviceState(int state) { m_deviceState.store(state, std::memory_order_release); }

private:
    // A read of the transport that first hands out bytes left over from an earlier read.
    int PullBytes(uint8_t* buffer, int capacity);
    void KeepSurplus(const uint8_t* bytes, int count);
    // The link thread's receive (linkStep): refuses frames longer than the buffer and gives way
    // to a queued frame while nothing has arrived.
    int ReceiveFrame(uint8_t* buffer, int capacity, int idleTimeoutMs, bool linkStep);
    // Measures a quiet receive against the time-out: 1 to go on waiting, else its result.
    int QuietReceiveResult(int64_t mark, int idleTimeoutMs) const;
    // A blocking ReadData's wait; true once a frame or the failed-receive marker is there.
    bool WaitForReceivedFrame();
    // Holds the link thread while a received frame waits for ReadData; false to end the cycle.
    bool WaitUntilFrameTaken();
    void NotConnectedCycle();
    void SettleFrameInFlight(int desired);
    void ApplyVerdict(uint8_t code);
    // The payload length a frame header announces (0 with length width 0).
    uint32_t LengthField(const uint8_t* header) const;
    bool IsDataFrameHeader(const uint8_t* header) const;
    void VerdictFailed(bool transportFailed);
    void VerdictFromDataFrame();
    bool DiscardPayload(const uint8_t* header);
    bool ExitRequested() const { return m_exit.load(std::memory_order_acquire) != 0; }
    void Report(const char* text, int level) const;

    std::atomic<int32_t> m_exit { 0 };
    size_t m_lengthWidth = 0;
    uint8_t m_checksum = 0;
    uint8_t m_confirm = 1;
    uint8_t m_blockingRead = 1;
    uint8_t m_sendEmpty = 1;
    std::atomic<int32_t> m_deviceState { 0 };
    int32_t m_previousDeviceState = 2;
    int32_t m_deviceParameter = 0;
    std::vector<uint8_t> m_sendBuffer;
    std::vector<uint8_t> m_receiveBuffer;
    std::vector<uint8_t> m_confirmationBuffer;
    std::vector<uint8_t> m_surplus;
    int m_surplusCount = 0;
    // Published to the running link thread by EnableSend and EnableReceive (release); a buffer
    // is enabled once, before the link carries frames.
    std::atomic<int32_t> m_sendBufferSize { 0 };
    std::atomic<int32_t> m_receiveBufferSize { 0 };
    int32_t m_sendFrameLength = 0;
    std::atomic<int32_t> m_receivedFrameLength { 0 };
    int32_t m_headerSize = 0;
    std::atomic<uint8_t> m_syncMode { 0 };
    int32_t m_outgoingCode = 't';
    int32_t m_confirmationPending = 0;
    std::atomic<int32_t> m_sendState { 0 };
    std::atomic<int32_t> m_receiveReady { 0 };
    std::atomic<int32_t> m_receiveRequest { 1 };

    // Set by a blocking ReadData while it waits (-1 otherwise): its wait times out.
    std::atomic<int64_t> m_readerWaitingSinceMs { -1 };
    // The frame at the front of m_surplus gave its verdict to the confirmation step.
    bool m_verdictTaken = false;
    int64_t m_verdictWaitSinceMs = 0; // when the frame in flight went out
    int m_unchangedCycles = 0;
    int64_t m_lastReopenMs = -1;
    std::thread m_thread;
};

// Read loop over a read function of model code: reads until the buffer is full, a read fails
// or the wait counter runs out. The waits count milliseconds: the counter starts at the first
// wait, is set to the later wait after each read that brought bytes, and drops by one for each
// empty read, which is followed by a 1 ms pause. A negative wait makes exactly one read.
using SimDeviceReadFunc = int (*)(void* context, uint8_t* position, int count);
BRIVAK_EXPORT int RecvDataFromDevice(SimDeviceReadFunc read, void* context, uint8_t* buffer,
    int length, int64_t firstWait, int64_t laterWait);
