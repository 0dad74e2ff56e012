// Cutting JPEG frames out of a multipart byte stream fed in arbitrary pieces.
#include "media/camera/JpegStreamAssembler.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <vector>

namespace {

// The markers are separate literals because a hex escape takes in every hex digit after it, so the
// b of "body" would join \xD8.
const std::string Jpeg = std::string("\xFF\xD8", 2) + "body-bytes" + std::string("\xFF\xD9", 2);
const std::string Part = "--frame\r\nContent-Type: image/jpeg\r\n\r\n" + Jpeg + "\r\n";

void Feed(JpegStreamAssembler& assembler, const std::string& bytes)
{
    assembler.Feed(bytes.data(), int(bytes.size()));
}

} // namespace

TEST(JpegStreamAssembler, wholePart_givesTheFrameFromStartToEndMarker)
{
    JpegStreamAssembler assembler(1000);
    Feed(assembler, Part);
    EXPECT_EQ(assembler.TakeFrame().toStdString(), Jpeg);
    EXPECT_TRUE(assembler.TakeFrame().isEmpty());
}

TEST(JpegStreamAssembler, bytesFedOneAtATime_giveTheSameFrame)
{
    JpegStreamAssembler assembler(1000);
    // Feeding single bytes splits both two-byte markers across calls, so the assembler has to
    // recognise a marker whose halves arrive separately.
    for (char byte : Part + Part)
        assembler.Feed(&byte, 1);
    EXPECT_EQ(assembler.TakeFrame().toStdString(), Jpeg);
}

TEST(JpegStreamAssembler, severalFramesInOneFeed_keepTheLatest)
{
    JpegStreamAssembler assembler(1000);
    const std::string second = std::string("\xFF\xD8", 2) + "second" + std::string("\xFF\xD9", 2);
    // Both parts are complete before the first TakeFrame, so the later frame must replace the
    // untaken one.
    Feed(assembler, Part + "--frame\r\n\r\n" + second + "\r\n");
    EXPECT_EQ(assembler.TakeFrame().toStdString(), second);
}

TEST(JpegStreamAssembler, bytesWithoutAStart_areDroppedAndNotKept)
{
    JpegStreamAssembler assembler(1000);
    Feed(assembler, std::string(5000, 'x') + std::string("\xFF\xD9", 2));
    EXPECT_TRUE(assembler.TakeFrame().isEmpty());
    // The small allowance leaves room for a tail that could begin a marker continued in the next
    // feed.
    EXPECT_LE(assembler.pendingBytes(), 3);
}

TEST(JpegStreamAssembler, frameWithoutEnd_isDroppedAtTheLimitAndTheNextOneIsFound)
{
    JpegStreamAssembler assembler(100);
    Feed(assembler, std::string("\r\n\xFF\xD8", 4));
    for (int i = 0; i < 50; ++i)
        Feed(assembler, std::string(64, 'y'));
    // 164 is the limit of 100 plus one 64-byte feed, while 3200 bytes went in altogether.
    EXPECT_LE(assembler.pendingBytes(), 164);
    Feed(assembler, Part);
    EXPECT_EQ(assembler.TakeFrame().toStdString(), Jpeg);
}

TEST(JpegStreamAssembler, frameSize_isReadFromTheStartOfFrameHeader)
{
    std::vector<uchar> encoded;
    cv::imencode(".jpg", cv::Mat(37, 53, CV_8UC3, cv::Scalar(1, 2, 3)), encoded);
    const QByteArray jpeg(reinterpret_cast<const char*>(encoded.data()), int(encoded.size()));
    // cv::Mat takes rows before columns, whereas cv::Size takes width first, hence 53 x 37.
    EXPECT_EQ(JpegStreamAssembler::FrameSize(jpeg), cv::Size(53, 37));
    // Twenty bytes end before the start-of-frame header, so no size can be read.
    EXPECT_EQ(JpegStreamAssembler::FrameSize(jpeg.left(20)), cv::Size());
    EXPECT_EQ(JpegStreamAssembler::FrameSize(QByteArray::fromStdString(Jpeg)), cv::Size());
}
