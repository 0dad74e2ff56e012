#pragma once
// Internal to the board master: the per-node hand-over buffers and the fault tally of a task.

#include "io/board/SimGPIO.h"

#include <cstdint>

struct SimGPIO::NodeScratch
{
    // A sealed frame needs one pad byte beyond its length.
    uint8_t request[SimGPIO::kBufferSize + 8] = {};
    uint8_t reply[SimGPIO::kBufferSize + 8] = {};
};

// Faults of the cyclic exchange are reported at most once a second per kind, so a board that
// keeps failing cannot flood the message window; the skipped ones are counted in the next report.
struct SimGPIO::RoundFaults
{
    enum Kind { NoReply, ErrorReply, Checksum, ShortReply, SendFailed, RequestTooLong, kKinds };
    int64_t lastReportMs[kKinds] = { -1000000, -1000000, -1000000, -1000000, -1000000, -1000000 };
    int skipped[kKinds] = {};
};
