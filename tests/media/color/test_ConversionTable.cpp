// Every cell of the conversion table, checked byte for byte against a direct cv::cvtColor call
// on the same source bytes, with guard bytes around the destination.
#include "ConversionTestSupport.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>
#include <string>

using namespace ConversionTest;

namespace {

// How the expected bytes arise: Copy takes a whole destination frame from the source, Convert
// makes one cvtColor call, TwoSteps goes through a three-channel image to RGB555, and Raw takes as
// many bytes as the shorter buffer holds.
enum class Kind { Copy, Convert, TwoSteps, Raw };

struct Cell
{
    int source;
    int destination;
    // Passed to the converter and used in the test name. Expected never reads it, because the code
    // stored in the cell already reflects the flag.
    bool swap;
    Kind kind;
    // The cvtColor code. TwoSteps uses it for the first step only, and Copy and Raw ignore it.
    int code;
};

// The names end up in gtest parameter names, which must be unique. A new source or destination
// needs its own case, since the default would call it Y8 and could clash with the real Y8 cells.
const char* FormatName(int code)
{
    switch (code) {
    case 1:
        return "ARGB32";
    case 4:
        return "RGB24";
    case 5:
        return "RGB565";
    case 6:
        return "RGB555";
    case 18:
        return "YUV420P";
    case 19:
        return "YV12";
    case 20:
        return "UYVY";
    case 21:
        return "YUYV";
    case 22:
        return "NV12";
    default:
        return "Y8";
    }
}

// Source 20, destination 4 with the flag set gives UYVY_to_RGB24_swapped. The suffix keeps the two
// cells of a pair apart.
std::string CellName(const testing::TestParamInfo<Cell>& info)
{
    return std::string(FormatName(info.param.source)) + "_to_" + FormatName(info.param.destination)
        + (info.param.swap ? "_swapped" : "");
}

// The source bytes as OpenCV reads each format.
cv::Mat SourceImage(const Bytes& bytes, int format, int width, int height)
{
    // cv::Mat takes only a non-const pointer. It wraps the bytes without copying them, so they
    // must outlive the returned image, and callers may only read through it.
    auto* data = const_cast<unsigned char*>(bytes.data());
    switch (format) {
    case 1:
        return cv::Mat(height, width, CV_8UC4, data);
    case 4:
        return cv::Mat(height, width, CV_8UC3, data);
    case 5:
    case 6:
    case 20:
    case 21:
        return cv::Mat(height, width, CV_8UC2, data);
    case 18:
    case 19:
    case 22:
        // OpenCV takes a 4:2:0 frame as one channel with half as many rows again: a 6x4 frame is 6
        // rows of 6 bytes, 36 in all. The height must be even for this to come out whole.
        return cv::Mat(height * 3 / 2, width, CV_8UC1, data);
    default:
        return cv::Mat(height, width, CV_8UC1, data);
    }
}

Bytes Expected(const Cell& cell, const Bytes& source, int width, int height, int dstBytes)
{
    if (cell.kind == Kind::Copy)
        return Bytes(source.begin(), source.begin() + dstBytes);
    if (cell.kind == Kind::Raw) {
        // A 6x4 Y8 source has 24 bytes, so for ARGB32 only 24 of the 96 destination bytes are
        // expected. RGB565 to Y8 is cut the other way, from 48 bytes to 24.
        const size_t count = std::min(source.size(), size_t(dstBytes));
        return Bytes(source.begin(), source.begin() + long(count));
    }
    cv::Mat out;
    cv::cvtColor(SourceImage(source, cell.source, width, height), out, cell.code);
    // The second step changes the image from three channels to two, so out gets new storage. The
    // temporary header keeps the first step's pixels alive until they have been read.
    if (cell.kind == Kind::TwoSteps)
        cv::cvtColor(cv::Mat(out), out, cv::COLOR_BGR2BGR555);
    // An image freshly allocated by cvtColor has no gaps between its rows, so one span covers all
    // of it.
    return Bytes(out.data, out.data + out.total() * out.elemSize());
}

class ConversionTable : public testing::TestWithParam<Cell>
{
protected:
    // The destination is exactly one frame long, so a write past it hits the guard bytes. The
    // result is compared with the expected length and not the frame size, because a raw copy may
    // stop before the frame's end.
    void Check(int width, int height)
    {
        const Cell& cell = GetParam();
        const Bytes source = RandomBytes(size_t(SourceFrameBytes(cell.source, width, height)), 3);
        const int frameBytes = DestinationBytesPerPixel(cell.destination) * width * height;
        GuardedBuffer dst { size_t(frameBytes) };
        const int result = SimOLMO_ColorFormatConversion(dst.data(), dst.size(), cell.destination,
            source.data(), int(source.size()), cell.source, width, height, cell.swap);
        const Bytes expected = Expected(cell, source, width, height, frameBytes);
        EXPECT_EQ(result, int(expected.size()));
        const Bytes written = dst.contents();
        EXPECT_EQ(Bytes(written.begin(), written.begin() + long(expected.size())), expected);
        EXPECT_TRUE(dst.intact());
    }
};

TEST_P(ConversionTable, smallFrameMatchesDirectConversion)
{
    // Both sides are even, as the 4:2:0 and 4:2:2 sources need. Any other size used here must be
    // even too.
    Check(6, 4);
}

TEST_P(ConversionTable, largerFrameMatchesDirectConversion)
{
    // 66 is four blocks of 16 and 2 over, so a loop that takes 16 pixels at a time has a rest to
    // deal with in each row.
    Check(66, 38);
}

// Adds two cells for the pair, first with the swap flag clear and then with it set, so neither
// setting can be left out of the table.
void Add(std::vector<Cell>& cells, int source, int destination, Kind clearKind, int clearCode,
    Kind setKind, int setCode)
{
    cells.push_back({ source, destination, false, clearKind, clearCode });
    cells.push_back({ source, destination, true, setKind, setCode });
}

void AddCvt(std::vector<Cell>& cells, int source, int destination, int clear, int set)
{
    Add(cells, source, destination, Kind::Convert, clear, Kind::Convert, set);
}

// Still adds both cells: the same expectation under either flag is what shows that the flag is
// ignored.
void AddSame(std::vector<Cell>& cells, int source, int destination, Kind kind, int code = 0)
{
    Add(cells, source, destination, kind, code, kind, code);
}

// A YUV source row: to ARGB32 and RGB24 by one conversion each (the swap flag picks the other
// channel order), to RGB555 in two steps through the RGB24 conversions, to Y8 by one grey
// conversion whatever the flag.
void AddYuv(
    std::vector<Cell>& cells, int source, int toBgra, int toRgba, int toBgr, int toRgb, int toGrey)
{
    AddCvt(cells, source, 1, toBgra, toRgba);
    // The order is turned round here. With the flag clear, ARGB32 above gets the BGR order while
    // RGB24 gets the RGB order, and RGB555 below starts from BGR again. Making the three lines
    // alike would change what the table expects.
    AddCvt(cells, source, 4, toRgb, toBgr);
    Add(cells, source, 6, Kind::TwoSteps, toBgr, Kind::TwoSteps, toRgb);
    AddSame(cells, source, 28, Kind::Convert, toGrey);
}

std::vector<Cell> Cells()
{
    std::vector<Cell> t;
    AddSame(t, 1, 1, Kind::Copy);
    AddCvt(t, 1, 4, cv::COLOR_BGRA2BGR, cv::COLOR_BGRA2RGB);
    AddCvt(t, 1, 6, cv::COLOR_BGRA2BGR555, cv::COLOR_RGBA2BGR555);
    AddCvt(t, 1, 28, cv::COLOR_BGRA2GRAY, cv::COLOR_RGBA2GRAY);

    AddCvt(t, 4, 1, cv::COLOR_BGR2BGRA, cv::COLOR_BGR2RGBA);
    // Only the set flag needs a conversion here; with it clear the bytes pass through unchanged.
    Add(t, 4, 4, Kind::Copy, 0, Kind::Convert, cv::COLOR_BGR2RGB);
    AddCvt(t, 4, 6, cv::COLOR_BGR2BGR555, cv::COLOR_RGB2BGR555);
    AddCvt(t, 4, 28, cv::COLOR_BGR2GRAY, cv::COLOR_RGB2GRAY);

    AddCvt(t, 5, 1, cv::COLOR_BGR5652BGRA, cv::COLOR_BGR5652RGBA);
    AddCvt(t, 5, 4, cv::COLOR_BGR5652BGR, cv::COLOR_BGR5652RGB);
    // Both formats take two bytes per pixel, and the copy does not rearrange the bits: the RGB565
    // words arrive as they are.
    AddSame(t, 5, 6, Kind::Raw);
    AddSame(t, 5, 28, Kind::Raw);

    AddCvt(t, 6, 1, cv::COLOR_BGR5552BGRA, cv::COLOR_BGR5552RGBA);
    AddCvt(t, 6, 4, cv::COLOR_BGR5552BGR, cv::COLOR_BGR5552RGB);
    AddSame(t, 6, 6, Kind::Copy);
    AddSame(t, 6, 28, Kind::Convert, cv::COLOR_BGR5552GRAY);

    // YUV420P: the same single plane as YV12 with the chroma planes in U, V order.
    AddYuv(t, 18, cv::COLOR_YUV2BGRA_I420, cv::COLOR_YUV2RGBA_I420, cv::COLOR_YUV2BGR_I420,
        cv::COLOR_YUV2RGB_I420, cv::COLOR_YUV2GRAY_420);

    AddYuv(t, 19, cv::COLOR_YUV2BGRA_YV12, cv::COLOR_YUV2RGBA_YV12, cv::COLOR_YUV2BGR_YV12,
        cv::COLOR_YUV2RGB_YV12, cv::COLOR_YUV2GRAY_420);

    AddYuv(t, 20, cv::COLOR_YUV2BGRA_UYVY, cv::COLOR_YUV2RGBA_UYVY, cv::COLOR_YUV2BGR_UYVY,
        cv::COLOR_YUV2RGB_UYVY, cv::COLOR_YUV2GRAY_UYVY);

    AddYuv(t, 21, cv::COLOR_YUV2BGRA_YUY2, cv::COLOR_YUV2RGBA_YUY2, cv::COLOR_YUV2BGR_YUY2,
        cv::COLOR_YUV2RGB_YUY2, cv::COLOR_YUV2GRAY_YUY2);

    // NV12: one luma plane and one interleaved U, V plane, the other YUV rows' swap behaviour.
    AddYuv(t, 22, cv::COLOR_YUV2BGRA_NV12, cv::COLOR_YUV2RGBA_NV12, cv::COLOR_YUV2BGR_NV12,
        cv::COLOR_YUV2RGB_NV12, cv::COLOR_YUV2GRAY_NV12);

    // Y8 is never widened. The wider destinations get the grey bytes packed at their start, and
    // the result is the source size.
    AddSame(t, 28, 1, Kind::Raw);
    AddSame(t, 28, 4, Kind::Raw);
    AddSame(t, 28, 6, Kind::Raw);
    AddSame(t, 28, 28, Kind::Copy);
    return t;
}

INSTANTIATE_TEST_SUITE_P(Cells, ConversionTable, testing::ValuesIn(Cells()), CellName);

// ---- the raw-copy fallback ----

struct RawCase
{
    const char* name;
    int destination;
    int source;
    // The two sizes are free of the 4x4 frame passed with them, since a raw copy goes by the sizes
    // alone.
    int dstSize;
    int srcSize;
};

class RawCopy : public testing::TestWithParam<RawCase>
{
};

// The swap flag is set in each call, so the test also shows that a raw copy leaves the byte order
// alone.
TEST_P(RawCopy, copiesTheShorterSizeAndReturnsIt)
{
    const RawCase& c = GetParam();
    const Bytes source = RandomBytes(size_t(c.srcSize), 9);
    GuardedBuffer dst { size_t(c.dstSize) };
    const int result = SimOLMO_ColorFormatConversion(
        dst.data(), c.dstSize, c.destination, source.data(), c.srcSize, c.source, 4, 4, true);
    const int count = std::min(c.srcSize, c.dstSize);
    EXPECT_EQ(result, count);
    const Bytes written = dst.contents();
    EXPECT_TRUE(std::equal(source.begin(), source.begin() + count, written.begin()));
    // Past the copied bytes the destination must keep its fill, so the copy neither pads nor
    // clears the rest.
    EXPECT_TRUE(
        std::all_of(written.begin() + count, written.end(), [](auto v) { return v == 0x5A; }));
    EXPECT_TRUE(dst.intact());
}

// The first three rows pair known formats that have no conversion between them; the others have a
// code on one side or both that the table doesn't convert. Either buffer may be the shorter:
// Y8_to_ARGB32_short copies 5 of 16 bytes, sourceNV21 24 into a buffer of 64.
INSTANTIATE_TEST_SUITE_P(Pairs, RawCopy,
    testing::Values(RawCase { "RGB565_to_RGB555", 6, 5, 16, 8 },
        RawCase { "Y8_to_ARGB32", 1, 28, 64, 16 }, RawCase { "Y8_to_ARGB32_short", 1, 28, 5, 16 },
        RawCase { "destinationCode2", 2, 1, 64, 64 }, RawCase { "destinationCode5", 5, 4, 10, 48 },
        RawCase { "destinationYUV444", 17, 17, 48, 48 },
        RawCase { "destinationNegative", -1, 1, 64, 30 }, RawCase { "sourceCode3", 1, 3, 64, 64 },
        RawCase { "sourceBGR24", 4, 11, 48, 48 }, RawCase { "sourceNV21", 1, 23, 64, 24 },
        RawCase { "sourceNegative", 28, -7, 16, 16 }, RawCase { "sourceCode29", 4, 29, 48, 32 }),
    [](const testing::TestParamInfo<RawCase>& info) { return info.param.name; });

} // namespace
