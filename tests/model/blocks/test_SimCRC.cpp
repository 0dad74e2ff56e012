/*
 * Checks CRC functions of 8, 12, 16, 32 and 64 bits and the bit reversal helpers beside them.
 * Model parameters come from a text file, and each model is run over the digits 1 to 9 and
 * compared with the check value on its own line. Further tests cover empty input, the 12-bit range
 * and single reversals.
 */
#include "model/blocks/SimCRC.h"
#include "model/blocks/SimRevBits.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Separate characters rather than a string literal, so no terminator is part of the data.
const uint8_t kCheckData[] = { '1', '2', '3', '4', '5', '6', '7', '8', '9' };
constexpr int kCheckLength = 9;

struct CatalogueModel
{
    std::string name;
    int width = 0;
    uint64_t poly = 0, init = 0, xorout = 0, check = 0;
    bool refin = false, refout = false;
};

// Reads one model per line as name, width, poly, init, refin, refout, xorout and check, skipping
// empty lines and those starting with #. The numbers are hexadecimal except the width. A line with
// a number missing makes std::stoull throw, while a file that cannot be opened just gives an empty
// list.
std::vector<CatalogueModel> LoadCatalogue()
{
    std::ifstream in(std::string(QORV_TEST_DATA_DIR) + "/model/blocks/crc_catalogue.txt");
    std::vector<CatalogueModel> models;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        CatalogueModel m;
        std::string poly, init, refin, refout, xorout, check;
        fields >> m.name >> m.width >> poly >> init >> refin >> refout >> xorout >> check;
        m.poly = std::stoull(poly, nullptr, 16);
        m.init = std::stoull(init, nullptr, 16);
        m.xorout = std::stoull(xorout, nullptr, 16);
        m.check = std::stoull(check, nullptr, 16);
        // Only the exact word true sets the flag; any other text counts as false.
        m.refin = refin == "true";
        m.refout = refout == "true";
        models.push_back(m);
    }
    return models;
}

// Picks the function by width and narrows the parameters to its type. A width other than 8, 12, 16
// or 32 goes to the 64-bit function.
uint64_t Compute(const CatalogueModel& m, const uint8_t* data, int length)
{
    const uint8_t ri = m.refin ? 1 : 0;
    const uint8_t ro = m.refout ? 1 : 0;
    switch (m.width) {
    case 8:
        return SimCRC::B8(
            data, length, uint8_t(m.poly), uint8_t(m.init), uint8_t(m.xorout), ri, ro);
    case 12:
        return SimCRC::B12(
            data, length, uint16_t(m.poly), uint16_t(m.init), uint16_t(m.xorout), ri, ro);
    case 16:
        return SimCRC::B16(
            data, length, uint16_t(m.poly), uint16_t(m.init), uint16_t(m.xorout), ri, ro);
    case 32:
        return SimCRC::B32(
            data, length, uint32_t(m.poly), uint32_t(m.init), uint32_t(m.xorout), ri, ro);
    default:
        return SimCRC::B64(data, length, m.poly, m.init, m.xorout, ri, ro);
    }
}

TEST(SimCRC, catalogueModelsGiveTheirCheckValues)
{
    const std::vector<CatalogueModel> models = LoadCatalogue();
    // Without this check an empty list would skip the loop and the test would pass having compared
    // nothing.
    ASSERT_EQ(models.size(), 7u);
    for (const CatalogueModel& m : models) {
        SCOPED_TRACE(m.name);
        EXPECT_EQ(Compute(m, kCheckData, kCheckLength), m.check);
    }
}

TEST(SimCRC, emptyBufferGivesInitThroughTheOutputSteps)
{
    // With no data the initial value goes straight to the output steps: 1 reversed over 32 bits is
    // 0x80000000, and the xor makes it 0x7FFFFFFF.
    EXPECT_EQ(SimCRC::B32(kCheckData, 0, 0x04C11DB7, 0x00000001, 0xFFFFFFFF, 1, 1),
        0x80000000u ^ 0xFFFFFFFFu);
    // A negative length counts as empty.
    EXPECT_EQ(SimCRC::B16(kCheckData, -3, 0x1021, 0x1234, 0x00FF, 0, 0), 0x1234 ^ 0x00FF);
    // The reversal spans 12 bits, so bit 0 lands on bit 11 and not on bit 15.
    EXPECT_EQ(SimCRC::B12(kCheckData, 0, 0x80F, 0x001, 0, 0, 1), 0x800);
}

TEST(SimCRC, twelveBitResultsStayBelow0x1000)
{
    uint8_t data[64];
    for (int i = 0; i < 64; ++i)
        data[i] = uint8_t(i * 37 + 11);
    // 0xFFFF as initial value and as xorout carries bits above the twelfth, which must not reach
    // the result.
    for (uint16_t init : { 0x000, 0xFFF, 0xFFFF }) {
        for (uint8_t ref : { 0, 1 })
            EXPECT_LT(SimCRC::B12(data, 64, 0x80F, init, 0xFFFF, ref, ref), 0x1000);
    }
}

TEST(SimRevBits, reversesEachWidth)
{
    EXPECT_EQ(SimRevBits::B8(0x01), 0x80);
    // 0xC4 is 11000100, and read backwards 00100011, which is 0x23.
    EXPECT_EQ(SimRevBits::B8(0xC4), 0x23);
    EXPECT_EQ(SimRevBits::B16(0x0001), 0x8000);
    EXPECT_EQ(SimRevBits::B16(0x1234), 0x2C48);
    EXPECT_EQ(SimRevBits::B32(0x00000001u), 0x80000000u);
    EXPECT_EQ(SimRevBits::B32(0x04C11DB7u), 0xEDB88320u);
    EXPECT_EQ(SimRevBits::B64(0x42F0E1EBA9EA3693ull), 0xC96C5795D7870F42ull);
}

} // namespace
