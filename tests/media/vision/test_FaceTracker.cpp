// The face tracker on a real photograph with a known face, against OpenCV's own cascade run.
#include "GuardedBuffer.h"
#include "VisionTestData.h"
#include "media/OlmoMessages.h"
#include "media/image/PixelFormat.h"
#include "media/vision/FaceTracking.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>
#include <string>
#include <vector>

namespace {

// Collect is a plain callback with no object to store into, so the texts land here; the test that
// counts them clears the list first.
std::vector<std::string> g_messages;

// Copies the text into a std::string, so the list does not depend on the pointer after the
// callback returns.
void Collect(const char* text, int, unsigned long, unsigned char)
{
    g_messages.emplace_back(text);
}

// The largest face as OpenCV finds it with the tracker's parameters.
cv::Rect DirectLargestFace(const cv::Mat& grey)
{
    cv::CascadeClassifier classifier(VisionTestData::FrontalFace);
    cv::Mat equalised;
    // Equalised into a second Mat because callers go on using grey: the NV12 test clones it as its
    // expected picture after this call.
    cv::equalizeHist(grey, equalised);
    std::vector<cv::Rect> faces;
    // The comparisons hold only while these values match the tracker's: scale step 1.1, two
    // neighbours, 60x60 as the smallest face. The empty last size sets no upper limit.
    classifier.detectMultiScale(
        equalised, faces, 1.1, 2, cv::CASCADE_SCALE_IMAGE, cv::Size(60, 60), cv::Size());
    cv::Rect largest;
    for (const cv::Rect& face : faces) {
        // The strict comparison keeps the first of two equally large faces. With no faces the
        // result stays an empty rectangle of area 0, which callers assert against.
        if (face.area() > largest.area())
            largest = face;
    }
    return largest;
}

class FaceTracking : public testing::Test
{
protected:
    void SetUp() override
    {
        // imread reports failure through an empty Mat, not an exception. The fatal assertion below
        // then keeps the test body from running without a picture.
        m_astronaut = cv::imread(VisionTestData::Astronaut, cv::IMREAD_COLOR);
        ASSERT_FALSE(m_astronaut.empty())
            << "python3-skimage provides " << VisionTestData::Astronaut;
    }

    cv::Mat m_astronaut;
};

} // namespace

TEST_F(FaceTracking, astronautFace_isFoundWhereOpenCvFindsIt)
{
    const int w = m_astronaut.cols, h = m_astronaut.rows;
    FaceTracker* tracker
        = FaceTrackingInit(w, h, PixelFormat::RGB24, VisionTestData::FrontalFace.c_str());
    ASSERT_NE(tracker, nullptr);
    GuardedBuffer out(static_cast<size_t>(w * h * 3));
    // A share of the frame cannot be -1, so a result the call leaves unwritten fails the
    // comparisons below.
    float cx = -1, cy = -1, area = -1;
    FaceTrackingProcess(tracker, m_astronaut.data, out.data(), &cx, &cy, &area);
    FaceTrackingClear(tracker);

    cv::Mat grey;
    // imread delivers blue first, so the RGB24 frame is expected to be weighted as BGR; swapping
    // red and blue would change the grey picture and possibly the face.
    cv::cvtColor(m_astronaut, grey, cv::COLOR_BGR2GRAY);
    const cv::Rect face = DirectLargestFace(grey);
    ASSERT_GT(face.area(), 0);
    // The centre is a fraction of the frame, worked out in double before narrowing. A face at x
    // 200, 101 wide, in a 512 wide frame gives 250.5 / 512, about 0.489.
    EXPECT_FLOAT_EQ(cx, float((face.width * 0.5 + face.x) / w));
    EXPECT_FLOAT_EQ(cy, float((face.height * 0.5 + face.y) / h));
    EXPECT_FLOAT_EQ(area, float(face.area()) / float(w * h));
    // The astronaut's face sits in the upper middle of the picture.
    EXPECT_GT(cx, 0.35f);
    EXPECT_LT(cx, 0.6f);
    EXPECT_LT(cy, 0.4f);

    cv::Mat expected = m_astronaut.clone();
    // The drawing uses integer halves, unlike the reported centre: that same face, 101 wide at x
    // 200, gets its ellipse at x 250 with a half-axis of 50.
    cv::ellipse(expected, cv::Point(face.x + face.width / 2, face.y + face.height / 2),
        cv::Size(face.width / 2, face.height / 2), 0, 0, 360, cv::Scalar(0, 255, 0, 255), 1,
        cv::LINE_8, 0);
    EXPECT_TRUE(out.intact());
    EXPECT_EQ(0, std::memcmp(out.data(), expected.data, size_t(w * h * 3)));
}

// A camera's NV12 frame: the face is found on the luma plane, as on a Y8 frame, and the
// ellipse is drawn into the luma plane of the output copy.
TEST_F(FaceTracking, nv12Frame_isReadFromItsLumaPlane)
{
    const int w = m_astronaut.cols, h = m_astronaut.rows;
    cv::Mat grey;
    cv::cvtColor(m_astronaut, grey, cv::COLOR_BGR2GRAY);
    // Luma takes w * h bytes and the interleaved chroma half as many; a 4x2 frame has 8 + 4 = 12.
    // The fill of 128 is neutral chroma.
    std::vector<uint8_t> frame(size_t(w * h * 3 / 2), 128);
    std::memcpy(frame.data(), grey.data, size_t(w * h));
    FaceTracker* tracker
        = FaceTrackingInit(w, h, PixelFormat::NV12, VisionTestData::FrontalFace.c_str());
    ASSERT_NE(tracker, nullptr);
    GuardedBuffer out(frame.size());
    float cx = -1, cy = -1, area = -1;
    FaceTrackingProcess(tracker, frame.data(), out.data(), &cx, &cy, &area);
    FaceTrackingClear(tracker);

    const cv::Rect face = DirectLargestFace(grey);
    ASSERT_GT(face.area(), 0);
    EXPECT_FLOAT_EQ(cx, float((face.width * 0.5 + face.x) / w));
    EXPECT_FLOAT_EQ(area, float(face.area()) / float(w * h));
    cv::Mat expected = grey.clone();
    // On a one-channel Mat only the first scalar component counts, so the "green" ellipse is drawn
    // with luma 0.
    cv::ellipse(expected, cv::Point(face.x + face.width / 2, face.y + face.height / 2),
        cv::Size(face.width / 2, face.height / 2), 0, 0, 360, cv::Scalar(0, 255, 0, 255), 1,
        cv::LINE_8, 0);
    EXPECT_EQ(0, std::memcmp(out.data(), expected.data, size_t(w * h)));
    EXPECT_EQ(out.data()[w * h], 128) << "the chroma is copied";
    EXPECT_TRUE(out.intact());
}

TEST_F(FaceTracking, blankFrameAfterAFace_givesZeroAreaAndTheLastCorner)
{
    const int w = m_astronaut.cols, h = m_astronaut.rows;
    cv::Mat grey;
    cv::cvtColor(m_astronaut, grey, cv::COLOR_BGR2GRAY);
    FaceTracker* tracker
        = FaceTrackingInit(w, h, PixelFormat::Y8, VisionTestData::FrontalFace.c_str());
    ASSERT_NE(tracker, nullptr);
    cv::Mat out(h, w, CV_8UC1);
    float cx = -1, cy = -1, area = -1;
    const cv::Mat blank(h, w, CV_8UC1, cv::Scalar(128));
    // This tracker has not seen a face yet, so its last corner is (0, 0) and zeros replace the -1
    // values.
    FaceTrackingProcess(tracker, blank.data, out.data, &cx, &cy, &area);
    EXPECT_EQ(area, 0.0f);
    EXPECT_EQ(cx, 0.0f);
    EXPECT_EQ(cy, 0.0f);

    FaceTrackingProcess(tracker, grey.data, out.data, &cx, &cy, &area);
    EXPECT_GT(area, 0.0f);
    // After a miss the position is the last face's corner without the half width and height. A
    // face at x 200, 100 wide, reports 250 / w while found and 200 / w now.
    FaceTrackingProcess(tracker, blank.data, out.data, &cx, &cy, &area);
    const cv::Rect face = DirectLargestFace(grey);
    EXPECT_EQ(area, 0.0f);
    EXPECT_FLOAT_EQ(cx, float(double(face.x) / w));
    EXPECT_FLOAT_EQ(cy, float(double(face.y) / h));
    // With no face nothing is drawn, so the output is a plain copy of the input.
    EXPECT_EQ(0, std::memcmp(out.data, blank.data, size_t(w * h)));
    FaceTrackingClear(tracker);
}

TEST_F(FaceTracking, facesBelowSixtyPixels_areNotFound)
{
    cv::Mat small;
    // At this size a 60 pixel face would have to span 60 / 128, or 47 percent, of the side.
    cv::resize(m_astronaut, small, cv::Size(128, 128), 0, 0, cv::INTER_AREA);
    FaceTracker* tracker
        = FaceTrackingInit(128, 128, PixelFormat::RGB24, VisionTestData::FrontalFace.c_str());
    ASSERT_NE(tracker, nullptr);
    cv::Mat out(128, 128, CV_8UC3);
    float cx = 0, cy = 0, area = -1;
    FaceTrackingProcess(tracker, small.data, out.data, &cx, &cy, &area);
    EXPECT_EQ(area, 0.0f);
    FaceTrackingClear(tracker);
}

TEST(FaceTrackingInit, missingOrBrokenCascade_givesNullAndAWarning)
{
    SimOLMO_SetSimDisplayMsgCallBack(&Collect);
    g_messages.clear();
    EXPECT_EQ(FaceTrackingInit(640, 480, PixelFormat::RGB24, "/nonexistent/cascade.xml"), nullptr);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_NE(g_messages[0].find("/nonexistent/cascade.xml"), std::string::npos);

    const std::string broken = testing::TempDir() + "broken_cascade.xml";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before FaceTrackingInit reads it.
    std::ofstream(broken) << "<?xml version=\"1.0\"?><opencv_storage><cascade>nonsense";
    EXPECT_EQ(FaceTrackingInit(640, 480, PixelFormat::RGB24, broken.c_str()), nullptr);
    EXPECT_EQ(FaceTrackingInit(640, 480, PixelFormat::RGB24, nullptr), nullptr);
    EXPECT_EQ(
        FaceTrackingInit(0, 480, PixelFormat::RGB24, VisionTestData::FrontalFace.c_str()), nullptr);
    // The callback outlives the test unless it is unset, and later messages would still reach
    // g_messages.
    SimOLMO_SetSimDisplayMsgCallBack(nullptr);
}

TEST(FaceTrackingNull, nullHandles_doNothing)
{
    unsigned char in[4] = { 1, 2, 3, 4 }, out[4] = { 9, 9, 9, 9 };
    float cx = -1;
    // Two result pointers are null as well, so the null handle has to be noticed before any result
    // is written.
    FaceTrackingProcess(nullptr, in, out, &cx, nullptr, nullptr);
    FaceTrackingClear(nullptr);
    EXPECT_EQ(cx, -1.0f);
    EXPECT_EQ(out[0], 9);
}
