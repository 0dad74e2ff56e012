#include "media/vision/StereoDepthMap.h"

StereoDepthMap::StereoDepthMap(int width, int height, int pixelFormat)
    : m_width(width)
    , m_height(height)
    , m_pixelFormat(pixelFormat)
{
}

StereoDepthMap::~StereoDepthMap()
{
    m_matcher.release();
}

int StereoDepthMap::Init()
{
    m_matcher = cv::StereoBM::create(128, 21);
    m_matcher->setMinDisparity(-52);
    m_matcher->setDisp12MaxDiff(20);
    m_matcher->setPreFilterCap(16);
    m_matcher->setPreFilterType(cv::StereoBM::PREFILTER_NORMALIZED_RESPONSE);
    m_matcher->setUniquenessRatio(1);
    m_matcher->setSpeckleWindowSize(100);
    m_matcher->setSpeckleRange(20);
    return 1;
}

void StereoDepthMap::ProcessFrame(cv::Mat& leftGrey, cv::Mat& rightGrey, cv::Mat& output)
{
    cv::Mat disparity;
    m_matcher->compute(leftGrey, rightGrey, disparity);
    cv::normalize(disparity, output, 0, 255, cv::NORM_MINMAX, CV_8U);
}
