#pragma once

// Shared pieces of the media-file tests: the message window's queue, waiting under the event
// loop, the generated clip as OpenCV decodes it on its own, and how far a model frame of each
// pixel type is from one of those frames.
#include "CoreTestSupport.h"
#include "DeviceTestSupport.h"
#include "app/core/DataSingleton.h"

#include <QStringList>
#include <QTest>
#include <cmath>
#include <functional>
#include <limits>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>
#include <vector>

namespace MediaTest {

inline const char* Clip()
{
    return QORV_TEST_CLIP;
}

using DeviceTest::Messages;
using DeviceTest::WaitFor;

// Every frame of the clip in B, G, R order, decoded by OpenCV's own reader.
inline const std::vector<cv::Mat>& ReferenceFrames()
{
    static const std::vector<cv::Mat> frames = [] {
        std::vector<cv::Mat> decoded;
        cv::VideoCapture capture(Clip());
        cv::Mat frame;
        while (capture.read(frame))
            decoded.push_back(frame.clone());
        return decoded;
    }();
    return frames;
}

// Bytes per pixel of a block's pixel type (0 Y8, 1 RGB555, 2 RGB24, 3 ARGB32).
inline int BytesPerPixel(int pixelType)
{
    return pixelType == 3 ? 4 : pixelType == 2 ? 3 : pixelType == 1 ? 2 : 1;
}

// A model frame of the pixel type as an 8-bit B, G, R image (grey for Y8).
inline cv::Mat AsImage(const unsigned char* frame, int width, int height, int pixelType)
{
    switch (pixelType) {
    case 0:
        return cv::Mat(height, width, CV_8UC1, const_cast<unsigned char*>(frame)).clone();
    case 1: {
        cv::Mat image(height, width, CV_8UC3);
        for (int i = 0; i < width * height; ++i) {
            const int word = frame[i * 2] | frame[i * 2 + 1] << 8;
            image.data[i * 3] = uchar((word & 31) << 3);
            image.data[i * 3 + 1] = uchar(((word >> 5) & 31) << 3);
            image.data[i * 3 + 2] = uchar(((word >> 10) & 31) << 3);
        }
        return image;
    }
    case 2: {
        cv::Mat image;
        cv::cvtColor(cv::Mat(height, width, CV_8UC3, const_cast<unsigned char*>(frame)), image,
            cv::COLOR_RGB2BGR);
        return image;
    }
    default: {
        cv::Mat image;
        cv::cvtColor(cv::Mat(height, width, CV_8UC4, const_cast<unsigned char*>(frame)), image,
            cv::COLOR_BGRA2BGR);
        return image;
    }
    }
}

// A reference frame as the model would get it: resized (nearest pixel) and in the pixel type's
// precision (grey for Y8, 5 bits a channel for RGB555).
inline cv::Mat Expected(const cv::Mat& reference, int width, int height, int pixelType)
{
    cv::Mat scaled;
    cv::resize(reference, scaled, cv::Size(width, height), 0, 0, cv::INTER_NEAREST);
    if (pixelType == 0) {
        cv::Mat grey;
        cv::cvtColor(scaled, grey, cv::COLOR_BGR2GRAY);
        return grey;
    }
    if (pixelType == 1)
        scaled &= cv::Scalar(0xf8, 0xf8, 0xf8);
    return scaled;
}

struct Match
{
    int index = -1;
    double meanDifference = std::numeric_limits<double>::infinity();
};

// The reference frame closest to the model frame, by the mean absolute difference of its bytes.
inline Match ClosestReference(const unsigned char* frame, int width, int height, int pixelType)
{
    const cv::Mat image = AsImage(frame, width, height, pixelType);
    Match best;
    const std::vector<cv::Mat>& references = ReferenceFrames();
    for (int i = 0; i < int(references.size()); ++i) {
        cv::Mat difference;
        cv::absdiff(image, Expected(references[i], width, height, pixelType), difference);
        const cv::Scalar mean = cv::mean(difference);
        const double value = (mean[0] + mean[1] + mean[2]) / (image.channels() == 1 ? 1 : 3);
        if (value < best.meanDifference)
            best = { i, value };
    }
    return best;
}

} // namespace MediaTest
