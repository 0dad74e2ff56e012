/*
 * Translates configuration blocks between packed little-endian bytes and the endpoint, node and IO
 * records. Reading takes fields from fixed offsets and resolves an IO's selected indices to the
 * values they point at; writing searches the three entries for the selected values to get the
 * indices back. A settings write starts with an extra index byte, so its fields sit one byte later
 * than in the reply. Nothing is kept between calls, and the caller provides an output buffer of at
 * least the returned size.
 */
#include "io/board/BoardConfigBlock.h"

#include "io/board/BoardFrame.h"

#include <cmath>
#include <cstring>

namespace BoardConfigBlock {

namespace {

uint32_t GetU32(const uint8_t* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

float GetF32(const uint8_t* at)
{
    const uint32_t bits = GetU32(at);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

void PutU32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(value >> (8 * i));
}

// The field is zeroed first and the copy stops one byte short of its width, so a name that is too
// long is cut and still ends in NUL.
void PutName(uint8_t* at, const char* name)
{
    std::memset(at, 0, kGpioShortNameSize);
    const size_t n = strnlen(name, kGpioShortNameSize - 1);
    std::memcpy(at, name, n);
}

// Absolute tolerance for range limits that went through float; a NaN on either side matches
// nothing.
bool Near(float a, float b)
{
    return std::fabs(double(a) - double(b)) <= 1e-4;
}

} // namespace

// The source need not hold a NUL: a full 17-byte field copied into 17 bytes keeps its first 16.
// The rest of the destination is zeroed, so no part of an older, longer name stays behind.
void CopyName(char* destination, int size, const uint8_t* source, int sourceSize)
{
    int n = 0;
    while (n < sourceSize && n < size - 1 && source[n] != 0)
        ++n;
    std::memcpy(destination, source, size_t(n));
    std::memset(destination + n, 0, size_t(size - n));
}

bool ReadSettings(
    const uint8_t* reply, int length, GPIO_ENDPOINT_STRUCT& endpoint, GPIO_NODE_STRUCT& node)
{
    if (length < kMinSettingsReply)
        return false;
    // The fixed offsets below are read from this zeroed copy, because a 21-byte reply ends right
    // after the endpoint's name.
    uint8_t block[kBlockSize] = {};
    std::memcpy(block, reply, size_t(length < kBlockSize ? length : kBlockSize));
    // Byte 1 packs two fields: 0x45 gives sequence 5 (low five bits) and health 2 (high three).
    endpoint.sequence = block[1] & 0x1F;
    endpoint.health = uint8_t(block[1] >> 5);
    endpoint.counts_byte = block[2];
    endpoint.indicator = block[3];
    CopyName(endpoint.name, kGpioShortNameSize, block + 4, 17);
    node.settings_baud = GetU32(block + 21);
    node.settings_option = block[25];
    node.settings_flag = block[26];
    CopyName(node.host_name, kGpioShortNameSize, block + 27, 17);
    CopyName(node.access_word, kGpioShortNameSize, block + 44, 17);
    std::memcpy(node.device_address, block + 61, 4);
    std::memcpy(node.netmask, block + 65, 4);
    std::memcpy(node.gateway, block + 69, 4);
    return true;
}

bool ReadIo(const uint8_t* reply, int length, GPIO_IO_STRUCT& io)
{
    if (length < kBlockSize)
        return false;
    io.type = reply[0];
    io.enabled = reply[1] != 0;
    // The entries are grouped by kind, not by index: entry 1 has its resolution at byte 6, its
    // minimum at 18, its maximum at 30 and its default at 42.
    for (int i = 0; i < 3; ++i) {
        io.resolutions[i] = int32_t(GetU32(reply + 2 + 4 * i));
        io.range_min[i] = GetF32(reply + 14 + 4 * i);
        io.range_max[i] = GetF32(reply + 26 + 4 * i);
        io.range_default[i] = GetF32(reply + 38 + 4 * i);
    }
    io.sel_resolution_index = reply[50];
    io.sel_range_index = reply[51];
    // An index outside the three entries selects nothing.
    const int res = reply[50];
    io.sel_resolution = res < 3 ? io.resolutions[res] : 0;
    const int rng = reply[51];
    io.sel_range_min = rng < 3 ? io.range_min[rng] : 0.0f;
    io.sel_range_max = rng < 3 ? io.range_max[rng] : 0.0f;
    io.sel_range_default = rng < 3 ? io.range_default[rng] : 0.0f;
    io.raw_value = GetU32(reply + 52);
    CopyName(io.name, kGpioShortNameSize, reply + 56, 17);
    return true;
}

int WriteSettings(uint8_t* out, const GPIO_ENDPOINT_STRUCT& endpoint, const GPIO_NODE_STRUCT& node)
{
    out[0] = kSettingsIndex;
    out[1] = 2;
    // The health bits are left 0 here; only the sequence goes back.
    out[2] = endpoint.sequence & 0x1F;
    out[3] = endpoint.counts_byte;
    out[4] = endpoint.indicator;
    PutName(out + 5, endpoint.name);
    PutU32(out + 22, node.settings_baud);
    out[26] = node.settings_option;
    out[27] = node.settings_flag;
    PutName(out + 28, node.host_name);
    PutName(out + 45, node.access_word);
    std::memcpy(out + 62, node.device_address, 4);
    std::memcpy(out + 66, node.netmask, 4);
    std::memcpy(out + 70, node.gateway, 4);
    return kSettingsWriteSize;
}

uint8_t ResolutionIndex(const GPIO_IO_STRUCT& io)
{
    uint8_t found = kNoMatch;
    for (int i = 0; i < 3; ++i) {
        if (io.resolutions[i] == io.sel_resolution)
            found = uint8_t(i);
    }
    return found;
}

uint8_t RangeIndex(const GPIO_IO_STRUCT& io)
{
    uint8_t found = kNoMatch;
    for (int i = 0; i < 3; ++i) {
        // Both ends must match, since ranges such as 0 to 10 and -10 to 10 share one.
        if (Near(io.range_min[i], io.sel_range_min) && Near(io.range_max[i], io.sel_range_max))
            found = uint8_t(i);
    }
    return found;
}

uint32_t RawDefault(const GPIO_IO_STRUCT& io)
{
    if (io.type != GPIO_IO_AOI && io.type != GPIO_IO_AOV)
        return 0;
    const int bits = io.sel_resolution & 0xFF;
    // The low byte of the resolution is the bit count: 12 gives 4095. The cap at 32 keeps the
    // maximum within a uint32_t.
    const double rawMax = std::ldexp(1.0, bits > 32 ? 32 : bits) - 1.0;
    const double value = CalculateNewValueRngRes(
        io.sel_range_default, rawMax, 0.0, io.sel_range_max, io.sel_range_min);
    return value > 0.0 ? uint32_t(value) : 0u;
}

int WriteIo(uint8_t* out, uint8_t index, GPIO_IO_STRUCT& io)
{
    // The cyclic exchange builds its counts on these fields, so a newly configured counter starts
    // again from zero.
    io.raw_value = 0;
    io.prev_counter_sample = 0.0;
    io.counter_offset = 0.0;
    const uint32_t rawDefault = RawDefault(io);
    out[0] = index;
    out[1] = io.type;
    out[2] = io.enabled ? 1 : 0;
    out[3] = ResolutionIndex(io);
    out[4] = RangeIndex(io);
    out[5] = uint8_t(rawDefault & 0xFF);
    out[6] = uint8_t((rawDefault >> 8) & 0xFF);
    PutName(out + 7, io.name);
    return kIoWriteSize;
}

} // namespace BoardConfigBlock
