#pragma once

// Pixel-format codes shared by the application and the multimedia library (the video-frame
// numbering of Qt 5 Multimedia), and how many 8-bit channels a packed frame of each has.
namespace PixelFormat {

enum Code : int {
    Invalid = 0,
    ARGB32 = 1,
    ARGB32Premultiplied = 2,
    RGB32 = 3,
    RGB24 = 4,
    RGB565 = 5,
    RGB555 = 6,
    ARGB8565Premultiplied = 7,
    BGRA32 = 8,
    BGRA32Premultiplied = 9,
    BGR32 = 10,
    BGR24 = 11,
    BGR565 = 12,
    BGR555 = 13,
    BGRA5658Premultiplied = 14,
    AYUV444 = 15,
    AYUV444Premultiplied = 16,
    YUV444 = 17,
    YUV420P = 18,
    YV12 = 19,
    UYVY = 20,
    YUYV = 21,
    NV12 = 22,
    NV21 = 23,
    Y8 = 28,
    Y16 = 29,
};

// Channels (bytes) of one pixel of a packed frame in this format, as the converter reads its
// source; 0 for codes that are not a packed frame of whole bytes per pixel (planar 4:2:0
// formats, compressed and unknown codes). Edge detection, the trackers and the depth map read
// frames by the rule of media/image/FrameReading.h instead.
int ChannelCount(int code);

} // namespace PixelFormat
