#pragma once
// Internal to the multimedia library: the block-matching depth picture behind StereoDepthMap*.
// Holds the frame geometry and one matcher configured once; used by one thread at a time.

#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>

class StereoDepthMap
{
public:
    StereoDepthMap(int width, int height, int pixelFormat);
    ~StereoDepthMap();

    // Creates and configures the matcher; returns 1.
    int Init();
    // Disparity of the left grey image against the right one, normalised to 0..255 into
    // `output` (8-bit, one channel, the frames' size).
    void ProcessFrame(cv::Mat& leftGrey, cv::Mat& rightGrey, cv::Mat& output);

    int width() const { return m_width; }
    int height() const { return m_height; }
    int pixelFormat() const { return m_pixelFormat; }

private:
    int m_width;
    int m_height;
    int m_pixelFormat;
    cv::Ptr<cv::StereoBM> m_matcher;
};
