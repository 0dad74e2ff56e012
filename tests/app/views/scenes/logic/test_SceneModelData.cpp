#include "app/views/scenes/logic/SceneLimits.h"
#include "app/views/scenes/logic/SceneModelData.h"
#include "app/views/scenes/logic/TileColourMap.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

Scene2DArrays NoArrays()
{
    return Scene2DArrays {};
}

std::string Chars(const SceneFrame& frame, const SceneFrame::Text& text)
{
    return std::string(frame.chars.data() + text.start, text.length);
}

// One page of "model memory" that can be made unreadable: a copy that reads it afterwards stops
// the test with a fault.
class ModelPage
{
public:
    ModelPage()
        : m_size(size_t(sysconf(_SC_PAGESIZE)))
        , m_base(mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0))
    {
    }
    ~ModelPage() { munmap(m_base, m_size); }
    template <typename T> T* At(size_t offset) { return reinterpret_cast<T*>(Bytes() + offset); }
    void Forbid() { mprotect(m_base, m_size, PROT_NONE); }

private:
    uint8_t* Bytes() { return static_cast<uint8_t*>(m_base); }
    size_t m_size;
    void* m_base;
};

// The element values run on across the groups, the attributes start again in every group.
TEST(SceneModelData, copiesValuesAcrossGroups_andAttributesPerGroup)
{
    float values[6] = { 0, 0, 1, 1, 2, 2 };
    int attributes[2] = { 1 + 4 * 3, 1 + 4 * 5 };
    int counts[4] = { 2, 1, 0, 0 };
    Scene2DArrays arrays = NoArrays();
    arrays.pointData = values;
    arrays.pointInfo = attributes;
    arrays.pointCounts = counts;

    SceneModelData data(0, 0, 0);
    data.Set(arrays);
    SceneFrame frame;
    ASSERT_TRUE(data.CopyInto(frame));
    const SceneFrame::Shapes& points = frame.shapes[SceneFrame::kPoints];
    EXPECT_EQ(std::vector<int32_t>(points.counts, points.counts + 4),
        (std::vector<int32_t> { 2, 1, 0, 0 }));
    EXPECT_EQ(points.values, std::vector<float>(values, values + 6));
    EXPECT_EQ(points.attributes, (std::vector<int32_t> { 13, 21 }));
    EXPECT_EQ(data.Notes(), 0u);

    // The model changes a value in place: the next copy has it.
    values[4] = 7;
    ASSERT_TRUE(data.CopyInto(frame));
    EXPECT_FLOAT_EQ(points.values[4], 7);
}

TEST(SceneModelData, negativeCountsCountAsZero_andLargeGroupsAreCut)
{
    // Room for what is read after the cut: one line of group 1 and a whole group 2.
    std::vector<float> values(size_t(SceneLimits::kMaxGroupElements + 1) * 4);
    std::vector<int> attributes(size_t(SceneLimits::kMaxGroupElements));
    int counts[4] = { -5, 1, SceneLimits::kMaxGroupElements + 100, -2147483647 - 1 };
    Scene2DArrays arrays = NoArrays();
    arrays.lineData = values.data();
    arrays.lineInfo = attributes.data();
    arrays.lineCounts = counts;

    SceneModelData data(0, 0, 0);
    data.Set(arrays);
    SceneFrame frame;
    ASSERT_TRUE(data.CopyInto(frame));
    const SceneFrame::Shapes& lines = frame.shapes[SceneFrame::kLines];
    EXPECT_EQ(std::vector<int32_t>(lines.counts, lines.counts + 4),
        (std::vector<int32_t> { 0, 1, SceneLimits::kMaxGroupElements, 0 }));
    EXPECT_EQ(lines.values.size(), size_t(SceneLimits::kMaxGroupElements + 1) * 4);
    EXPECT_EQ(data.Notes(), uint32_t(SceneModelData::kNegativeCount | SceneModelData::kCountCut));
}

// A kind without its values or attributes draws nothing; an array off a 4-byte boundary is not
// read (and noted); the text records are bytes and may lie anywhere.
TEST(SceneModelData, missingOrMisalignedArraysDrawNothingOfTheirKind)
{
    alignas(4) uint8_t bytes[64] = {};
    int counts[4] = { 1, 0, 0, 0 };
    Scene2DArrays arrays = NoArrays();
    arrays.circleData = reinterpret_cast<float*>(bytes + 1);
    int attributes[1] = { 1 };
    arrays.circleInfo = attributes;
    arrays.circleCounts = counts;
    float squares[5] = {};
    arrays.squareData = squares;
    arrays.squareCounts = counts; // no attributes
    float positions[2] = { 1, 2 };
    arrays.textData = positions;
    arrays.textChars = bytes + 3;
    arrays.textCounts = counts;
    std::memcpy(bytes + 3, "\x01hi", 3);

    SceneModelData data(4, 0, 0);
    data.Set(arrays);
    SceneFrame frame;
    ASSERT_TRUE(data.CopyInto(frame));
    EXPECT_EQ(frame.shapes[SceneFrame::kCircles].counts[0], 0);
    EXPECT_EQ(frame.shapes[SceneFrame::kSquares].counts[0], 0);
    EXPECT_TRUE(frame.shapes[SceneFrame::kSquares].values.empty());
    EXPECT_EQ(frame.textCounts[0], 1);
    ASSERT_EQ(frame.texts.size(), 1u);
    EXPECT_EQ(frame.texts[0].flags, 1);
    EXPECT_EQ(Chars(frame, frame.texts[0]), "hi");
    EXPECT_EQ(data.Notes(), uint32_t(SceneModelData::kMisaligned));
}

// Text record length 8 and counts (1, 1): the second text's record starts at byte 9 and its
// position at float 2.
TEST(SceneModelData, textRecordsRunOnAcrossGroups)
{
    uint8_t records[18] = {};
    records[9] = 1;
    records[10] = 'B';
    float positions[4] = { 0, 0, 3, 4 };
    int counts[4] = { 1, 1, 0, 0 };
    Scene2DArrays arrays = NoArrays();
    arrays.textData = positions;
    arrays.textChars = records;
    arrays.textCounts = counts;
    SceneModelData data(8, 0, 0);
    data.Set(arrays);
    SceneFrame frame;
    ASSERT_TRUE(data.CopyInto(frame));
    ASSERT_EQ(frame.texts.size(), 2u);
    EXPECT_EQ(frame.texts[0].flags, 0);
    EXPECT_EQ(frame.texts[0].length, 0u) << "a hidden text keeps no characters";
    EXPECT_EQ(frame.texts[1].flags, 1);
    EXPECT_EQ(Chars(frame, frame.texts[1]), "B");
    EXPECT_FLOAT_EQ(frame.textPositions[2], 3);
}

// Texts of full records beyond the characters one copy takes stay empty, and that is noted.
TEST(SceneModelData, charactersOfOneCopyAreBounded)
{
    const int32_t length = SceneLimits::kMaxRecordLength;
    const int texts = int(SceneLimits::kMaxFrameTextBytes / length) + 8;
    std::vector<uint8_t> records(size_t(texts) * size_t(length + 1), 'x');
    for (int k = 0; k < texts; ++k)
        records[size_t(k) * size_t(length + 1)] = 1;
    std::vector<float> positions(size_t(2 * texts));
    int counts[4] = { texts, 0, 0, 0 };
    Scene2DArrays arrays = NoArrays();
    arrays.textData = positions.data();
    arrays.textChars = records.data();
    arrays.textCounts = counts;
    SceneModelData data(length, 0, 0);
    data.Set(arrays);
    SceneFrame frame;
    ASSERT_TRUE(data.CopyInto(frame));
    EXPECT_LE(int64_t(frame.chars.size()), SceneLimits::kMaxFrameTextBytes);
    EXPECT_EQ(frame.texts[0].length, uint32_t(length));
    EXPECT_EQ(frame.texts.back().length, 0u);
    EXPECT_EQ(data.Notes(), uint32_t(SceneModelData::kTextCut));
}

// Tile records of stride T + 4 = 5: every other colour word is off a 4-byte boundary and is read
// byte by byte in the machine's order.
TEST(SceneModelData, tileRecordsAtAnyAlignment)
{
    alignas(4) uint8_t records[15] = {};
    const uint32_t colours[3] = { 0x96112233u, 0x00FFFFFFu, 0xFF0000FFu };
    for (int i = 0; i < 3; ++i)
        std::memcpy(records + 5 * i, &colours[i], 4);
    records[4] = 'a';
    Scene2DArrays arrays = NoArrays();
    arrays.tiles = records;
    SceneModelData data(0, 3, 1);
    data.Set(arrays);
    SceneFrame frame;
    ASSERT_TRUE(data.CopyInto(frame));
    EXPECT_TRUE(frame.tileRecords);
    EXPECT_EQ(frame.tileColours, std::vector<uint32_t>(colours, colours + 3));
    ASSERT_EQ(frame.tileLabels.size(), 3u);
    EXPECT_EQ(Chars(frame, frame.tileLabels[0]), "a");
    EXPECT_EQ(frame.tileLabels[1].length, 0u);
    EXPECT_EQ(frame.tileLabels[2].length, 0u);

    data.Set(NoArrays());
    ASSERT_TRUE(data.CopyInto(frame));
    EXPECT_FALSE(frame.tileRecords) << "no records: no tile is drawn";
}

// After the run has ended, and after clean-up, a copy reads no model memory: the page is made
// unreadable and the frame keeps the last copy.
TEST(SceneModelData, afterTheRunEndsNoModelMemoryIsRead)
{
    ModelPage page;
    float* values = page.At<float>(0);
    int* attributes = page.At<int>(64);
    int* counts = page.At<int>(128);
    values[0] = 3;
    values[1] = 4;
    attributes[0] = 1;
    counts[0] = 1;
    Scene2DArrays arrays = NoArrays();
    arrays.pointData = values;
    arrays.pointInfo = attributes;
    arrays.pointCounts = counts;
    SceneModelData data(0, 0, 0);
    data.Set(arrays);
    SceneFrame frame;
    ASSERT_TRUE(data.CopyInto(frame));

    data.Suspend();
    page.Forbid();
    EXPECT_FALSE(data.CopyInto(frame));
    EXPECT_FLOAT_EQ(frame.shapes[SceneFrame::kPoints].values[1], 4) << "the last copy stays";
    data.Drop();
    data.Resume();
    EXPECT_FALSE(data.Reading()) << "nothing to read after clean-up";
    EXPECT_FALSE(data.CopyInto(frame));
}

TEST(SceneModelData, aRunStartReadsTheHeldArraysAgain)
{
    float values[2] = { 1, 2 };
    int attributes[1] = { 1 };
    int counts[4] = { 1, 0, 0, 0 };
    Scene2DArrays arrays = NoArrays();
    arrays.pointData = values;
    arrays.pointInfo = attributes;
    arrays.pointCounts = counts;
    SceneModelData data(0, 0, 0);
    data.Resume();
    EXPECT_FALSE(data.Reading()) << "no arrays yet";
    data.Set(arrays);
    data.Suspend();
    data.Resume();
    SceneFrame frame;
    EXPECT_TRUE(data.CopyInto(frame));
    EXPECT_EQ(frame.shapes[SceneFrame::kPoints].counts[0], 1);
}

// Only the covered tiles are written, at any alignment of the output; the others keep the
// model's values.
TEST(TileColourMap, copiesOnlyCoveredTiles)
{
    TileColourMap map;
    EXPECT_FALSE(map.Ready());
    map.Collect({ 0, int32_t(0x9600C800u), 0, int32_t(0xFF0000FFu) });
    EXPECT_TRUE(map.Ready());
    EXPECT_EQ(map.Covered(), 2u);
    uint8_t output[1 + 16];
    std::memset(output, 0x11, sizeof output);
    map.CopyTo(output + 1);
    uint32_t words[4];
    std::memcpy(words, output + 1, 16);
    EXPECT_EQ(words[0], 0x11111111u);
    EXPECT_EQ(words[1], 0x9600C800u);
    EXPECT_EQ(words[2], 0x11111111u);
    EXPECT_EQ(words[3], 0xFF0000FFu);
    EXPECT_EQ(output[0], 0x11);
}

} // namespace
