#pragma once

#include "model/board/QorvEP.h"

// A board node with one endpoint, as model code runs it: reassembles request frames from a
// byte stream, checks and dispatches them, and streams the reply frames back. Works in the
// caller's buffer, which must hold the largest request and, in data mode, the cyclic request
// plus the reply behind it (output bytes + 6 + 4 + input bytes + 1).
class BRIVAK_EXPORT QorvNode
{
public:
    void Initialize(const char* name, GPIO_IO_GRP_STRUCT* group, uint8_t* buffer, int size);
    void Reset();
    void RemoteReset();
    void UnInitialize();
    // One step: takes the input bytes (the count becomes 0) and, while a reply is pending and
    // the output count is 0, hands out up to outputSize bytes of it. A negative input count
    // while the caller still holds output abandons the reply.
    void Loop(
        const uint8_t* input, int* inputCount, uint8_t* output, int outputSize, int* outputCount);
    // 0 not complete, the frame length without the pad byte, or -1 (a checksum error, or a
    // frame announcing more than the buffer holds).
    int RecvParentData(const uint8_t* input, int* inputCount);

    QorvEP& EndPoint() { return m_ep; }
    uint8_t NodeMode() const { return m_nodeMode; }

private:
    enum State : uint8_t { Receive = 0, Send = 1, Dispatch = 2 };
    void RestartReassembly();
    void DispatchFrame();
    void SendStep(
        const uint8_t* input, int* inputCount, uint8_t* output, int outputSize, int* outputCount);
    void ErrorReply();
    bool ReplyFits(int payload) const;

    QorvEP m_ep;
    uint8_t m_nodeMode = 0;
    uint8_t m_state = Receive;
    uint8_t m_command = 0;
    uint8_t* m_request = nullptr;
    uint8_t* m_reply = nullptr;
    uint8_t* m_buffer = nullptr;
    int32_t m_size = 0;
    int32_t m_frameLength = 0;
    int32_t m_replyLength = 0;
    int32_t m_replySent = 0;
    int32_t m_expected = 0;
    int32_t m_received = 0;
    uint8_t m_headSeen = 0;
    uint8_t m_pad = 0;
    uint8_t m_replyCode = 'v';
    bool m_replyFramed = false;
    int32_t m_inputBytes = 0;
    int32_t m_outputBytes = 0;
};
