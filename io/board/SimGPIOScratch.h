#pragma once
// Internal to the board master: the per-node hand-over buffers and the fault tally of a task.

#include "io/board/SimGPIO.h"

#include <cstdint>

struct SimGPIO::NodeScratch
{
    // A sealed frame needs one pad byte beyond its length.
    uint8_t request[SimGPIO::kBufferSize + 8] = {};
    uint8_t reply[SimGPIO::kBufferSize + 8] = {};
    // The node a handed-over send is for: the task's own node, or one slave on its bus (the
    // write goes to that slave's address).
    GPIO_NODE_STRUCT* target = nullptr;
    // An emulated board with no device behind it: the task's port is the in-process stand-in.
    bool deviceless = false;
};

// Faults of the cyclic exchange are reported at most once a second per kind, so a board that
// keeps failing cannot flood the message window; the skipped ones are counted in the next report.
struct SimGPIO::RoundFaults
{
    enum Kind {
        NoReply,
        ErrorReply,
        Checksum,
        ShortReply,
        SendFailed,
        RequestTooLong,
        DeviceMismatch,
        kKinds
    };
    int64_t lastReportMs[kKinds]
        = { -1000000, -1000000, -1000000, -1000000, -1000000, -1000000, -1000000 };
    int skipped[kKinds] = {};
};
