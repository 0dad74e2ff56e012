// Fuzz target: the stream-mode receive path. The first byte sets the piece size in which the
// rest is fed to the frame assembler (as a stream client hands over what it received); every
// frame cut out is decoded as the camera decodes it, after the same header size check. A small
// frame limit reaches the drop path.
#include "media/camera/JpegStreamAssembler.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <opencv2/imgcodecs.hpp>

namespace {

// The camera's limit, scaled down so the fuzzer stays within its memory limit.
constexpr int MaxSide = 2048;

void Decode(QByteArray& jpeg)
{
    const cv::Size size = JpegStreamAssembler::FrameSize(jpeg);
    if (size.width < 1 || size.height < 1 || size.width > MaxSide || size.height > MaxSide)
        return;
    try {
        const cv::Mat bytes(1, jpeg.size(), CV_8UC1, jpeg.data());
        const cv::Mat frame = cv::imdecode(bytes, cv::IMREAD_COLOR);
        (void)frame;
    } catch (const cv::Exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const size_t piece = 1 + data[0] % 97;
    JpegStreamAssembler assembler(4096);
    for (size_t at = 1; at < size; at += piece) {
        const size_t count = std::min(piece, size - at);
        assembler.Feed(reinterpret_cast<const char*>(data + at), int(count));
        QByteArray jpeg = assembler.TakeFrame();
        if (!jpeg.isEmpty())
            Decode(jpeg);
    }
    return 0;
}
