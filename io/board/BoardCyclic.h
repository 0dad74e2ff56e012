#pragma once

#include "io/board/BoardRecords.h"

#include <cstdint>

// The cyclic payloads of one board: per endpoint a status byte, then one value per output IO
// (request) or per input IO (reply), converted between raw board values and model variables.
// Pure code: it runs on the node task and touches only the records and model variables given.

// How model variables hold numbers: float32, float64 (64-bit types), or fixed point in int32 or
// int64 with the given fraction bits.
struct BoardNumberFormat
{
    bool use64BitTypes = false;
    bool fixedPoint = false;
    int fractionBits = 0;
    // Outputs resend the raw values the records hold instead of taking new ones.
    bool quiet = false;
};

namespace BoardCyclic {

double ReadModelValue(const void* variable, const BoardNumberFormat& format);
void WriteModelValue(void* variable, double value, const BoardNumberFormat& format);
// value * scale + offset, clamped to the limits when they span more than 1e-5.
double Scale(double value, const GPIO_ABLK_STRUCT& block);

// Bytes of one endpoint's request block (status byte and output values) and reply block.
int RequestSize(const GPIO_ENDPOINT_STRUCT& endpoint);
int ReplySize(const GPIO_ENDPOINT_STRUCT& endpoint);
// The same summed over every endpoint below a node, in description order.
int NodeRequestSize(const GPIO_NODE_STRUCT& node);
int NodeReplySize(const GPIO_NODE_STRUCT& node);

// Writes one endpoint's request block; the buffer holds RequestSize bytes. Returns the bytes.
int PrepareEndpoint(GPIO_ENDPOINT_STRUCT& endpoint, uint8_t* buffer, bool lastRound,
    const BoardNumberFormat& format);
// Takes one endpoint's reply block of ReplySize bytes into the records and model variables.
int ProcessEndpoint(
    GPIO_ENDPOINT_STRUCT& endpoint, const uint8_t* buffer, const BoardNumberFormat& format);

// Every endpoint below the node in turn; -1 (and nothing written or read) when the blocks do
// not fit the given length.
int PrepareNode(GPIO_NODE_STRUCT& node, uint8_t* buffer, int capacity, bool lastRound,
    const BoardNumberFormat& format);
int ProcessNode(
    GPIO_NODE_STRUCT& node, const uint8_t* buffer, int length, const BoardNumberFormat& format);

} // namespace BoardCyclic
