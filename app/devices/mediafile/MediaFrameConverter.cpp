/*
 * Converts a mapped video frame to the model's size and pixel format in three steps. FrameImage
 * makes an image of the frame, either directly over the mapped bytes or, for YUV, through PackYuv
 * and the colour converter. Convert then scales that image, packs it into m_scaled and converts it
 * to the output format. The images may point into the frame or into m_argb without owning the
 * bytes, so the frame has to stay mapped until Convert returns. The format switches compare Qt's
 * pixel format numbers with the PixelFormat codes and rely on both numberings agreeing.
 */
#include "app/devices/mediafile/MediaFrameConverter.h"

#include "media/color/ColorFormatConversion.h"
#include "media/image/PixelFormat.h"

#include <QImage>
#include <QVideoFrame>
#include <cstdint>
#include <cstring>

namespace {

// One plane of a YUV frame as the converter reads it: bytes per row and rows.
struct PlaneShape
{
    int rowBytes;
    int rows;
};

// The planes of a YUV format at width x height, in Qt's plane order; none for other formats.
int YuvPlanes(int format, int width, int height, PlaneShape* planes)
{
    switch (format) {
    case PixelFormat::YUV420P:
    case PixelFormat::YV12:
        // For 640 x 480 this is one plane of 640 x 480 and two of 320 x 240, 307200 + 2 * 76800 =
        // 460800 bytes once packed.
        planes[0] = { width, height };
        planes[1] = planes[2] = { width / 2, height / 2 };
        return 3;
    case PixelFormat::NV12:
        planes[0] = { width, height };
        planes[1] = { width, height / 2 };
        return 2;
    case PixelFormat::UYVY:
    case PixelFormat::YUYV:
        planes[0] = { width * 2, height };
        return 1;
    case PixelFormat::YUV444:
        planes[0] = { width * 3, height };
        return 1;
    default:
        return 0;
    }
}

// True when `rows` rows of `rowBytes` bytes, `stride` apart from `bits`, lie inside the map.
bool InsideMap(const QVideoFrame& frame, const uchar* bits, int stride, const PlaneShape& plane)
{
    const uchar* begin = frame.bits();
    const int64_t offset = bits - begin;
    // The last row counts with its pixels only, since a buffer may end without padding there. With
    // 480 rows of 640 bytes, 704 apart, the end is 704 * 479 + 640 = 337856. The sum is made in 64
    // bits so that a large stride cannot overflow it.
    const int64_t end = offset + int64_t(stride) * (plane.rows - 1) + plane.rowBytes;
    return bits && offset >= 0 && stride >= plane.rowBytes && end <= frame.mappedBytes();
}

void CopyRows(unsigned char* to, const uchar* from, int stride, const PlaneShape& plane)
{
    for (int y = 0; y < plane.rows; ++y)
        std::memcpy(to + int64_t(plane.rowBytes) * y, from + int64_t(stride) * y, plane.rowBytes);
}

// The image format of a frame with red and blue in each other's place (the BGR family), or
// Format_Invalid.
QImage::Format SwappedImageFormat(int format)
{
    switch (format) {
    case PixelFormat::BGRA32:
        return QImage::Format_ARGB32;
    case PixelFormat::BGRA32Premultiplied:
        return QImage::Format_ARGB32_Premultiplied;
    case PixelFormat::BGR32:
        return QImage::Format_RGB32;
    case PixelFormat::BGR24:
        return QImage::Format_RGB888;
    case PixelFormat::BGR565:
        return QImage::Format_RGB16;
    case PixelFormat::BGR555:
        return QImage::Format_RGB555;
    default:
        return QImage::Format_Invalid;
    }
}

} // namespace

MediaFrameConverter::MediaFrameConverter(int width, int height, int outputFormat)
    : m_width(width)
    , m_height(height)
    , m_outputFormat(outputFormat)
{
}

bool MediaFrameConverter::PackYuv(const QVideoFrame& frame)
{
    const int format = int(frame.pixelFormat());
    const int width = frame.width();
    const int height = frame.height();
    // Qt's memory frames hold YUV444 packed; a decoder's may hold it as three full planes.
    if (format == PixelFormat::YUV444 && frame.planeCount() == 3) {
        const PlaneShape plane { width, height };
        for (int p = 0; p < 3; ++p)
            if (!InsideMap(frame, frame.bits(p), frame.bytesPerLine(p), plane))
                return false;
        // The three planes become one packed plane of 3 bytes per pixel, the same layout size that
        // YuvPlanes gives for YUV444: 1920 x 1080 takes 6220800 bytes.
        m_packed.resize(size_t(width) * height * 3);
        unsigned char* out = m_packed.data();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x, out += 3) {
                out[0] = frame.bits(2)[int64_t(frame.bytesPerLine(2)) * y + x]; // V
                out[1] = frame.bits(1)[int64_t(frame.bytesPerLine(1)) * y + x]; // U
                out[2] = frame.bits(0)[int64_t(frame.bytesPerLine(0)) * y + x]; // Y
            }
        return true;
    }
    PlaneShape planes[3];
    const int count = YuvPlanes(format, width, height, planes);
    // Fewer planes than the format calls for means that the frame cannot be read. More are
    // accepted and the rest ignored.
    if (count == 0 || frame.planeCount() < count)
        return false;
    size_t total = 0;
    // All planes are checked and added up before the first byte is copied, so a bad plane leaves
    // m_packed as it was.
    for (int p = 0; p < count; ++p) {
        if (!InsideMap(frame, frame.bits(p), frame.bytesPerLine(p), planes[p]))
            return false;
        total += size_t(planes[p].rowBytes) * planes[p].rows;
    }
    m_packed.resize(total);
    unsigned char* out = m_packed.data();
    for (int p = 0; p < count; ++p) {
        // The planes follow each other in Qt's order, without gaps. FrameImage passes the frame's
        // own format code along with them.
        CopyRows(out, frame.bits(p), frame.bytesPerLine(p), planes[p]);
        out += size_t(planes[p].rowBytes) * planes[p].rows;
    }
    return true;
}

QImage MediaFrameConverter::FrameImage(const QVideoFrame& frame)
{
    const int width = frame.width();
    const int height = frame.height();
    if (width < 1 || height < 1)
        return QImage();
    const QImage::Format swapped = SwappedImageFormat(int(frame.pixelFormat()));
    const QImage::Format imageFormat = swapped != QImage::Format_Invalid
        ? swapped
        : QVideoFrame::imageFormatFromPixelFormat(frame.pixelFormat());
    if (imageFormat != QImage::Format_Invalid) {
        const int stride = frame.bytesPerLine(0);
        // Bytes per row without padding, rounded up to whole bytes: 5 pixels of 24 bits give (120
        // + 7) / 8 = 15.
        const PlaneShape plane {
            (QImage::toPixelFormat(imageFormat).bitsPerPixel() * width + 7) / 8, height
        };
        if (!InsideMap(frame, frame.bits(0), stride, plane))
            return QImage();
        // This image does not copy the pixels, it points into the mapped frame. The swapped
        // variant is a copy of its own.
        const QImage image(frame.bits(0), width, height, stride, imageFormat);
        return swapped != QImage::Format_Invalid ? image.rgbSwapped() : image;
    }
    if (!PackYuv(frame))
        return QImage();
    const int argbBytes = width * height * 4;
    m_argb.resize(size_t(argbBytes));
    const int converted
        = SimOLMO_ColorFormatConversion(m_argb.data(), argbBytes, PixelFormat::ARGB32,
            m_packed.data(), int(m_packed.size()), int(frame.pixelFormat()), width, height, false);
    // A conversion that did not fill the whole image is refused, because the rest of m_argb could
    // still hold an earlier frame.
    if (converted != argbBytes)
        return QImage();
    // Points into m_argb, so it is valid only until the next YUV frame is converted.
    return QImage(m_argb.data(), width, height, width * 4, QImage::Format_ARGB32);
}

int MediaFrameConverter::Convert(const QVideoFrame& frame, unsigned char* destination, int capacity)
{
    const QImage image = FrameImage(frame);
    if (image.isNull() || !destination)
        return 0;
    const QImage scaled
        = image.scaled(m_width, m_height, Qt::IgnoreAspectRatio, Qt::FastTransformation)
              .convertToFormat(QImage::Format_ARGB32);
    // scaled() gives a null image when it fails, which this size check catches before the rows are
    // read.
    if (scaled.width() != m_width || scaled.height() != m_height)
        return 0;
    // Copied row by row because scaled() returns the same image when the size already fits, and
    // that one may still have the frame's own line length.
    const size_t line = size_t(m_width) * 4;
    m_scaled.resize(line * size_t(m_height));
    for (int y = 0; y < m_height; ++y)
        std::memcpy(m_scaled.data() + line * size_t(y), scaled.constScanLine(y), line);
    // ARGB32 words are bytes B, G, R, A in memory: red first for RGB24 needs the swap.
    return SimOLMO_ColorFormatConversion(destination, capacity, m_outputFormat, m_scaled.data(),
        int(m_scaled.size()), PixelFormat::ARGB32, m_width, m_height,
        m_outputFormat == PixelFormat::RGB24);
}
