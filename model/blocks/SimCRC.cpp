/*
 * Computes a CRC by shifting a buffer through a register bit by bit, highest bit first. The public
 * functions fix the width and the result type, and the mask has already cut the value to that
 * width.
 */
#include "model/blocks/SimCRC.h"

#include "model/blocks/SimRevBits.h"

namespace {

// The one register loop behind every width; the register lives in the low `width` bits.
uint64_t Crc(const uint8_t* data, int length, int width, uint64_t poly, uint64_t init,
    uint64_t xorout, bool refin, bool refout)
{
    // Width 64 is set apart because shifting a 64-bit value by 64 is undefined.
    const uint64_t mask = width == 64 ? ~uint64_t(0) : (uint64_t(1) << width) - 1;
    const uint64_t topBit = uint64_t(1) << (width - 1);
    uint64_t reg = init & mask;
    for (int i = 0; i < length; ++i) {
        const uint8_t byte = refin ? SimRevBits::B8(data[i]) : data[i];
        // Lines the byte up with the top of the register, at bits 4 to 11 for width 12, so the
        // width must be at least 8.
        reg ^= uint64_t(byte) << (width - 8);
        for (int bit = 0; bit < 8; ++bit)
            reg = ((reg & topBit) ? (reg << 1) ^ poly : reg << 1) & mask;
    }
    // B64 moves the register to the top of the word; for width 12 it then lies in bits 52 to 63,
    // and the shift by 52 brings it back down.
    if (refout)
        reg = SimRevBits::B64(reg) >> (64 - width);
    return (reg ^ xorout) & mask;
}

} // namespace

uint8_t SimCRC::B8(const uint8_t* data, int length, uint8_t poly, uint8_t init, uint8_t xorout,
    uint8_t refin, uint8_t refout)
{
    return static_cast<uint8_t>(Crc(data, length, 8, poly, init, xorout, refin, refout));
}

uint16_t SimCRC::B12(const uint8_t* data, int length, uint16_t poly, uint16_t init, uint16_t xorout,
    uint8_t refin, uint8_t refout)
{
    return static_cast<uint16_t>(Crc(data, length, 12, poly, init, xorout, refin, refout));
}

uint16_t SimCRC::B16(const uint8_t* data, int length, uint16_t poly, uint16_t init, uint16_t xorout,
    uint8_t refin, uint8_t refout)
{
    return static_cast<uint16_t>(Crc(data, length, 16, poly, init, xorout, refin, refout));
}

uint32_t SimCRC::B32(const uint8_t* data, int length, uint32_t poly, uint32_t init, uint32_t xorout,
    uint8_t refin, uint8_t refout)
{
    return static_cast<uint32_t>(Crc(data, length, 32, poly, init, xorout, refin, refout));
}

uint64_t SimCRC::B64(const uint8_t* data, int length, uint64_t poly, uint64_t init, uint64_t xorout,
    uint8_t refin, uint8_t refout)
{
    return Crc(data, length, 64, poly, init, xorout, refin, refout);
}
