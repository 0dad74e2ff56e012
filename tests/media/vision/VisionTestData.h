#pragma once
// Where the real test images and cascades live once Debian's packages are installed, and the
// direct OpenCV peer of the depth map, shared by its tests and its benchmark.

#include <opencv2/calib3d.hpp>
#include <string>

namespace VisionTestData {

inline const std::string CascadeFolder = "/usr/share/opencv4/haarcascades/";
inline const std::string FrontalFace = CascadeFolder + "haarcascade_frontalface_alt.xml";
inline const std::string SkimageData = "/usr/lib/python3/dist-packages/skimage/data/";
inline const std::string Astronaut = SkimageData + "astronaut.png";
inline const std::string MotorcycleLeft = SkimageData + "motorcycle_left.png";
inline const std::string MotorcycleRight = SkimageData + "motorcycle_right.png";

// A block matcher set up as the depth map sets up its own, built here from OpenCV alone.
inline cv::Ptr<cv::StereoBM> DirectStereoMatcher()
{
    cv::Ptr<cv::StereoBM> matcher = cv::StereoBM::create(128, 21);
    matcher->setMinDisparity(-52);
    matcher->setDisp12MaxDiff(20);
    matcher->setPreFilterCap(16);
    matcher->setPreFilterType(0);
    matcher->setUniquenessRatio(1);
    matcher->setSpeckleWindowSize(100);
    matcher->setSpeckleRange(20);
    return matcher;
}

} // namespace VisionTestData
