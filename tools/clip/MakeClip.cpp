// qorv-make-clip <output.mkv> [width height frames]: writes the test clip that the example's
// media-file block plays and the media-file tests decode: colour bars over the top two thirds
// and a white box that crosses the dark band below them, one step per frame, 25 frames a
// second, VP8 in Matroska (decoded by GStreamer's good plugins and by OpenCV alike). The clip is
// made at build time, so no binary is kept in the repository.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>
#include <string>

namespace {

constexpr double kFramesPerSecond = 25.0;

// 75 % bars from left to right, in OpenCV's B, G, R order: white, yellow, cyan, green, magenta,
// red, blue.
const cv::Scalar kBars[] = { { 191, 191, 191 }, { 0, 191, 191 }, { 191, 191, 0 }, { 0, 191, 0 },
    { 191, 0, 191 }, { 0, 0, 191 }, { 191, 0, 0 } };

cv::Mat Frame(int width, int height, int index, int frames)
{
    cv::Mat frame(height, width, CV_8UC3, cv::Scalar(40, 24, 16));
    const int barsHeight = height * 2 / 3;
    for (int i = 0; i < 7; ++i) {
        const int left = i * width / 7;
        const int right = (i + 1) * width / 7;
        cv::rectangle(frame, cv::Rect(left, 0, right - left, barsHeight), kBars[i], cv::FILLED);
    }
    const int box = std::max(4, height / 6);
    const int travel = width - box;
    const int x = frames > 1 ? index * travel / (frames - 1) : 0;
    const int y = barsHeight + (height - barsHeight - box) / 2;
    cv::rectangle(frame, cv::Rect(x, y, box, box), cv::Scalar(255, 255, 255), cv::FILLED);
    return frame;
}

int Argument(int argc, char** argv, int index, int fallback)
{
    return argc > index ? std::atoi(argv[index]) : fallback;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s output.mkv [width height frames]\n", argv[0]);
        return 2;
    }
    const int width = Argument(argc, argv, 2, 320);
    const int height = Argument(argc, argv, 3, 240);
    const int frames = Argument(argc, argv, 4, 100);
    if (width < 16 || height < 16 || width % 2 || height % 2 || frames < 1) {
        std::fprintf(stderr, "%s: even sizes of 16 or more and at least one frame\n", argv[0]);
        return 2;
    }
    const std::string output = argv[1];
    cv::VideoWriter writer(output, cv::CAP_FFMPEG, cv::VideoWriter::fourcc('V', 'P', '8', '0'),
        kFramesPerSecond, cv::Size(width, height));
    if (!writer.isOpened()) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], output.c_str());
        return 1;
    }
    for (int i = 0; i < frames; ++i)
        writer.write(Frame(width, height, i, frames));
    return 0;
}
