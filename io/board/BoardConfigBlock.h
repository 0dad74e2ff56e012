#pragma once

#include "io/board/BoardRecords.h"

#include <cstdint>

// The 73-byte configuration blocks of read-configuration replies and the bodies of
// write-configuration requests: an endpoint's settings block (index 255) and one block per IO.
// Pure code over the records.

namespace BoardConfigBlock {

constexpr int kBlockSize = 73;
// A settings reply shorter than this is refused; a longer one that stops before byte 72 reads
// the missing fields as 0.
constexpr int kMinSettingsReply = 21;
constexpr uint8_t kSettingsIndex = 255;
// Bytes after the path of a settings write ([255, 2, status, ... gateway]) and of an IO write.
constexpr int kSettingsWriteSize = 74;
constexpr int kIoWriteSize = 24;
// A selection that matches none of the three entries.
constexpr uint8_t kNoMatch = 255;

// Takes the endpoint's fields and the settings mirror of `node`; false for a short reply.
bool ReadSettings(
    const uint8_t* reply, int length, GPIO_ENDPOINT_STRUCT& endpoint, GPIO_NODE_STRUCT& node);
// Takes the IO's entries and selections; false for a reply shorter than the block.
bool ReadIo(const uint8_t* reply, int length, GPIO_IO_STRUCT& io);

// Writes the settings write body at `out` (kSettingsWriteSize bytes).
int WriteSettings(uint8_t* out, const GPIO_ENDPOINT_STRUCT& endpoint, const GPIO_NODE_STRUCT& node);
// Clears the IO's raw value and counter state and writes the IO write body (kIoWriteSize bytes).
int WriteIo(uint8_t* out, uint8_t index, GPIO_IO_STRUCT& io);

// Position of the entry equal to the selection (the last of several), kNoMatch when none.
uint8_t ResolutionIndex(const GPIO_IO_STRUCT& io);
uint8_t RangeIndex(const GPIO_IO_STRUCT& io);
// Raw default of an analog output for its selected range and resolution; 0 for other kinds.
uint32_t RawDefault(const GPIO_IO_STRUCT& io);

// Copies a NUL-terminated name of at most size - 1 bytes, always terminated.
void CopyName(char* destination, int size, const uint8_t* source, int sourceSize);

} // namespace BoardConfigBlock
