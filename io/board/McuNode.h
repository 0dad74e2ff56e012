#pragma once

#include "io/board/McuEp.h"

// The node firmware of an emulated board: takes whole request frames, dispatches their
// command at once and builds whole reply frames (their checksum byte is left 0: the master
// does not test it for boards in process).
class McuNode
{
public:
    static constexpr int kBufferSize = 1500;

    void Initialize(const char* name, const int counts[McuEp::kGroups]);
    void RemoteReset();
    // A request frame (code, length, checksum, payload); at most 1500 bytes are taken.
    void SetData(const uint8_t* frame, int length);
    // Copies the reply frame to destination (at least 4 + payload + 1 bytes) and returns the
    // frame length without the pad byte; 0 when no reply is pending.
    int GetData(uint8_t* destination);
    // Rewrites the input values of a pending cyclic reply from the endpoint's current inputs
    // (a device behind the board has just delivered them).
    void RefreshCyclicReply();

    McuEp& EndPoint() { return m_ep; }
    const McuEp& EndPoint() const { return m_ep; }
    uint8_t NodeMode() const { return m_nodeMode; }

private:
    void Dispatch(int frameLength);

    McuEp m_ep;
    uint8_t m_buffer[kBufferSize] = {};
    int m_replyOffset = 0;
    int m_replyLength = -1;
    uint8_t m_replyCode = 'v';
    uint8_t m_nodeMode = 0;
    bool m_cyclicReplyPending = false;
};
