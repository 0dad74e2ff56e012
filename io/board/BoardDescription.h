#pragma once

#include "io/board/BoardRecords.h"

#include <cstdint>
#include <string>
#include <vector>

// The device description a board returns to reset-and-describe: 7-byte records (kind, input
// byte count, output byte count, count), a kind-1 record nesting `count` bytes of records, a
// kind-2 record standing for an endpoint with `count` IOs. Pure code.
//
// Every length and count is bounded by the bytes received and by what the protocol can address
// (one path byte per level, one IO index byte per IO), so a damaged description can neither
// read past the frame nor allocate without bound.

namespace BoardDescription {

constexpr int kRecordSize = 7;
constexpr int kKindNode = 1;
constexpr int kKindEndpoint = 2;
// Levels of nested nodes below a port node (each level costs one path byte).
constexpr int kMaxDepth = 8;
// IO indexes 0 to 254 are addressable; 255 names the settings block.
constexpr int kMaxIosPerEndpoint = 255;
// All IOs of one device together: each takes at least two bytes of a 4000-byte round.
constexpr int kMaxIosPerDevice = 2000;

// Appends the children described by `records` to `node` (the nested records of the board's
// outer record). New endpoints are appended to `endpoints` as well. On a malformed description
// nothing is appended and `error` says why.
bool Build(GPIO_NODE_STRUCT* node, const uint8_t* records, int length,
    std::vector<GPIO_ENDPOINT_STRUCT*>& endpoints, std::string* error);

// The board's outer record: its nested length and the records behind it; false when the reply
// is too short or the nested length runs past it.
bool OuterRecord(const uint8_t* payload, int length, int* inputCount, int* outputCount,
    const uint8_t** nested, int* nestedLength, std::string* error);

// Frees a node's children (sub-nodes recursively, endpoints with their IOs); no task checks.
void FreeChildren(GPIO_NODE_STRUCT* node);
void FreeEndpoint(GPIO_ENDPOINT_STRUCT* endpoint);

} // namespace BoardDescription
