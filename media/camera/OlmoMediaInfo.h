#pragma once

#include <cstdint>

// The media record that model code fills for NCam_Initialize; read once when the source opens.
// Field order and widths are shared with model code.
struct _OLMO_MEDIA_INFO
{
    std::uint64_t reserved0;
    std::uint32_t outputFormat; // pixel-format code of the frames handed to the model
    std::int32_t reserved1;
    std::int32_t frameRate; // requested frames per second
    std::int32_t captureWidth; // size requested from the source
    std::int32_t captureHeight;
    std::int32_t outputWidth; // size of the frames handed to the model
    std::int32_t outputHeight;
    std::int32_t reserved2[4];
    std::int32_t flipCode1; // first orientation step: cv::flip code, or below -1 to rotate
    std::int32_t flipCode2; // second orientation step
    std::int32_t rotateCode1; // cv::rotate code used by a step whose flip code is below -1
    std::int32_t rotateCode2;
};
