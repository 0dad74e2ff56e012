#include "media/image/PixelFormat.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

namespace {

TEST(PixelFormatChannels, followTheBytesOfEachPackedFormat)
{
    const int expected[][2] = {
        { 1, 4 },
        { 2, 4 },
        { 3, 4 },
        { 8, 4 },
        { 10, 4 },
        { 4, 3 },
        { 11, 3 },
        { 17, 3 },
        { 5, 2 },
        { 6, 2 },
        { 12, 2 },
        { 13, 2 },
        { 20, 2 },
        { 21, 2 },
        { 28, 1 },
        // planar, compressed, invalid and unknown codes are no packed frame
        { 0, 0 },
        { 18, 0 },
        { 19, 0 },
        { 22, 0 },
        { 23, 0 },
        { 30, 0 },
        { 99, 0 },
        { -1, 0 },
    };
    for (const auto& pair : expected)
        EXPECT_EQ(PixelFormat::ChannelCount(pair[0]), pair[1]) << "code " << pair[0];
}

TEST(PixelFormatGrey, usesTheConversionOfTheFormatsOwnByteOrder)
{
    EXPECT_EQ(PixelFormat::GreyConversion(4), cv::COLOR_BGR2GRAY);
    EXPECT_EQ(PixelFormat::GreyConversion(6), cv::COLOR_BGR5552GRAY);
    EXPECT_EQ(PixelFormat::GreyConversion(1), cv::COLOR_BGRA2GRAY);
    EXPECT_EQ(PixelFormat::GreyConversion(3), cv::COLOR_BGRA2GRAY);
    EXPECT_EQ(PixelFormat::GreyConversion(28), PixelFormat::NoGreyConversion);
    EXPECT_EQ(PixelFormat::GreyConversion(18), PixelFormat::NoGreyPath);
    EXPECT_EQ(PixelFormat::GreyConversion(17), PixelFormat::NoGreyPath);
}

} // namespace
