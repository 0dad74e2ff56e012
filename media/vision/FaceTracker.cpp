/*
 * Finds faces on a contrast-equalised grey copy of the frame, then keeps and outlines the largest.
 * Init has to load a cascade before the first ProcessFrame.
 */
#include "media/vision/FaceTracker.h"

#include "media/image/PixelFormat.h"
#include "media/vision/TrackerFrame.h"

#include <opencv2/imgproc.hpp>
#include <vector>

FaceTracker::FaceTracker(int width, int height, int pixelFormat)
    : m_frameWidth(width)
    , m_frameHeight(height)
    , m_pixelFormat(pixelFormat)
{
}

bool FaceTracker::Init(const char* file)
{
    return file && m_classifier.load(file) && !m_classifier.empty();
}

void FaceTracker::ProcessFrame(cv::Mat& frame)
{
    // A Y8 frame is already grey, so it is equalised straight into m_grey and the frame itself
    // stays unchanged until the drawing.
    if (m_pixelFormat == PixelFormat::Y8) {
        cv::equalizeHist(frame, m_grey);
    } else {
        TrackerFrame::ToGrey(frame, m_pixelFormat, m_grey);
        cv::equalizeHist(m_grey, m_grey);
    }
    std::vector<cv::Rect> faces;
    // The search window grows by 1.1 per step and faces below 60 x 60 pixels are not reported; the
    // empty last size sets no upper limit.
    m_classifier.detectMultiScale(
        m_grey, faces, 1.1, 2, cv::CASCADE_SCALE_IMAGE, cv::Size(60, 60), cv::Size());
    const cv::Rect* largest = nullptr;
    for (const cv::Rect& face : faces) {
        // The strict comparison keeps the first of several equally large faces.
        if (!largest || face.area() > largest->area())
            largest = &face;
    }
    if (!largest) {
        m_faceWidth = 0;
        m_faceHeight = 0;
        return;
    }
    m_faceX = largest->x;
    m_faceY = largest->y;
    m_faceWidth = largest->width;
    m_faceHeight = largest->height;
    const cv::Point centre(m_faceX + m_faceWidth / 2, m_faceY + m_faceHeight / 2);
    cv::ellipse(frame, centre, cv::Size(m_faceWidth / 2, m_faceHeight / 2), 0, 0, 360,
        cv::Scalar(0, 255, 0, 255), 1, cv::LINE_8, 0);
}
