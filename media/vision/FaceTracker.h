#pragma once
// Internal to the multimedia library: the cascade-classifier face finder behind FaceTracking*.
// Keeps the last face found; used by one thread at a time and deleted by its owner.

#include <opencv2/core.hpp>
#include <opencv2/objdetect.hpp>

class FaceTracker
{
public:
    FaceTracker(int width, int height, int pixelFormat);

    // Loads the cascade file from the path as given; false when it does not load.
    bool Init(const char* file);
    // Finds the largest face, keeps it and draws an ellipse round it into the frame. Without a
    // face the width and height become 0 and the corner keeps its last place.
    void ProcessFrame(cv::Mat& frame);

    int width() const { return m_frameWidth; }
    int height() const { return m_frameHeight; }
    int pixelFormat() const { return m_pixelFormat; }
    cv::Rect face() const { return cv::Rect(m_faceX, m_faceY, m_faceWidth, m_faceHeight); }

private:
    int m_frameWidth;
    int m_frameHeight;
    int m_pixelFormat;
    int m_faceX = 0;
    int m_faceY = 0;
    int m_faceWidth = 0;
    int m_faceHeight = 0;
    cv::CascadeClassifier m_classifier;
    cv::Mat m_grey;
};
