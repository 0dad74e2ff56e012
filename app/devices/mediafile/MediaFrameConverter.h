#pragma once

#include <vector>

class QImage;
class QVideoFrame;

// Turns one mapped video frame of the player into the model's frame: width x height pixels of
// the output pixel-format code (28 Y8, 6 RGB555, 4 RGB24 or 1 ARGB32, laid out as the image
// window shows them: grey bytes, RGB555 words, bytes R, G, B, and 0xAARRGGBB words), rows top to
// bottom without padding.
//
// Every frame is read with its real line lengths and plane layout. A frame that Qt can show as
// an image is scaled as that image; a YUV frame (YUV444, YUV420P, YV12, UYVY, YUYV, NV12) is
// first made ARGB32 by the multimedia library's converter. The scaled image (fast, ignoring the
// aspect ratio) then goes through the converter once more as ARGB32, so every source format
// gives the same colours. An unknown output code takes the converter's raw copy of the scaled
// ARGB32 bytes, cut to the output.
//
// Threads: one thread at a time (the surface's); keeps scratch buffers between frames.
class MediaFrameConverter
{
public:
    MediaFrameConverter(int width, int height, int outputFormat);

    // Bytes written to `destination` (never more than `capacity`), 0 when the frame cannot be
    // read or converted. `frame` is mapped for reading.
    int Convert(const QVideoFrame& frame, unsigned char* destination, int capacity);

private:
    // The frame at its own size as an image, or a null image.
    QImage FrameImage(const QVideoFrame& frame);
    // Copies the frame's planes into m_packed without line padding, as the converter reads a YUV
    // source; false when the frame does not hold what its format and size call for.
    bool PackYuv(const QVideoFrame& frame);

    int m_width;
    int m_height;
    int m_outputFormat;
    std::vector<unsigned char> m_packed; // a YUV frame without padding
    std::vector<unsigned char> m_argb; // the YUV frame as ARGB32, at its own size
    std::vector<unsigned char> m_scaled; // the scaled image, packed
};
