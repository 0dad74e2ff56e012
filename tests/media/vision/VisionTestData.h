#pragma once
// Where the real test images and cascades live once Debian's packages are installed.

#include <string>

namespace VisionTestData {

inline const std::string CascadeFolder = "/usr/share/opencv4/haarcascades/";
inline const std::string FrontalFace = CascadeFolder + "haarcascade_frontalface_alt.xml";
inline const std::string SkimageData = "/usr/lib/python3/dist-packages/skimage/data/";
inline const std::string Astronaut = SkimageData + "astronaut.png";
inline const std::string MotorcycleLeft = SkimageData + "motorcycle_left.png";
inline const std::string MotorcycleRight = SkimageData + "motorcycle_right.png";

} // namespace VisionTestData
