// The media-file reader playing the generated clip: its frames, in every pixel type, are the
// clip's frames as OpenCV decodes them on its own; they reach the model one call late and only
// through the model's call; pause stops them; the model thread's start and stop reach the player
// on the GUI thread; and the file, codec and metadata reports read as described.
#include "MediaTestSupport.h"
#include "app/devices/mediafile/SimAVFileRead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QTemporaryDir>
#include <QWidget>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace MediaTest;

namespace {

constexpr uint32_t kBlockId = 7;

class MediaFile : public testing::Test
{
protected:
    MediaFile()
    {
        CoreTest::MainWindow();
        Messages();
    }

    SimAVFileRead& Reader(int width = 320, int height = 240, int pixelType = 2,
        const char* file = Clip(), int video = 1, int audio = 0)
    {
        m_reader = std::make_unique<SimAVFileRead>(&m_parent);
        EXPECT_TRUE(
            m_reader->Init(kBlockId, file, video, audio, width, height, 0, pixelType, 0, 0, 0, 0));
        return *m_reader;
    }

    // The next frame through the model's call, once the request it made has been served.
    int NextFrame(SimAVFileRead& reader, std::vector<unsigned char>& buffer)
    {
        const uint64_t before = reader.FramesDelivered();
        reader.GrabFrame(buffer.data(), int(buffer.size()));
        EXPECT_TRUE(WaitFor([&] { return reader.FramesDelivered() > before; }));
        return reader.GrabFrame(buffer.data(), int(buffer.size()));
    }

    QWidget m_parent;
    std::unique_ptr<SimAVFileRead> m_reader;
};

struct PixelCase
{
    const char* name;
    int pixelType;
    int width, height;
    double tolerance; // mean absolute difference per sample (the two decoders give about 0.7)
};

class MediaFrames : public MediaFile, public testing::WithParamInterface<PixelCase>
{
};

TEST_P(MediaFrames, matchOpenCvsOwnDecodeOfTheSameFrame)
{
    const PixelCase& c = GetParam();
    ASSERT_GE(ReferenceFrames().size(), 50u) << "OpenCV decodes the clip";
    SimAVFileRead& reader = Reader(c.width, c.height, c.pixelType);
    const int bytes = c.width * c.height * BytesPerPixel(c.pixelType);
    ASSERT_EQ(reader.NominalFrameBytes(), bytes);
    std::vector<unsigned char> buffer(bytes, 0xab);
    // Before any frame: the nominal size, and nothing in the buffer; a second call asks nothing.
    EXPECT_EQ(reader.GrabFrame(buffer.data(), bytes), bytes);
    EXPECT_EQ(reader.GrabFrame(buffer.data(), bytes), 0);
    ASSERT_TRUE(WaitFor([&] { return reader.FramesDelivered() == 1; }));
    EXPECT_EQ(buffer, std::vector<unsigned char>(bytes, 0xab)) << "only the model's call writes";
    std::vector<int> indexes;
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(reader.GrabFrame(buffer.data(), bytes), bytes);
        const Match match = ClosestReference(buffer.data(), c.width, c.height, c.pixelType);
        EXPECT_LE(match.meanDifference, c.tolerance) << "frame " << match.index;
        indexes.push_back(match.index);
        const uint64_t delivered = reader.FramesDelivered();
        ASSERT_TRUE(WaitFor([&] { return reader.FramesDelivered() > delivered; }));
        QTest::qWait(30);
    }
    // The clip plays forward (its first frame may be shown twice, before and after it starts).
    EXPECT_TRUE(std::is_sorted(indexes.begin(), indexes.end()));
    EXPECT_GT(indexes.back(), indexes.front());
}

INSTANTIATE_TEST_SUITE_P(PixelTypes, MediaFrames,
    testing::Values(PixelCase { "Y8", 0, 320, 240, 1.5 }, PixelCase { "RGB555", 1, 320, 240, 2.0 },
        PixelCase { "RGB24", 2, 320, 240, 1.5 }, PixelCase { "ARGB32", 3, 320, 240, 1.5 },
        PixelCase { "RGB24ScaledToHalf", 2, 160, 120, 1.5 }),
    [](const testing::TestParamInfo<PixelCase>& info) { return std::string(info.param.name); });

TEST_F(MediaFile, pauseStopsTheFrames)
{
    SimAVFileRead& reader = Reader();
    reader.Start();
    ASSERT_TRUE(WaitFor([&] { return reader.FramesPresented() > 5; }));
    reader.Pause();
    ASSERT_TRUE(WaitFor([&] { return reader.PlayerState() == QMediaPlayer::PausedState; }));
    QTest::qWait(150); // a frame already on its way may still land
    const uint64_t paused = reader.FramesPresented();
    QTest::qWait(600);
    EXPECT_EQ(reader.FramesPresented(), paused);
    reader.Start();
    EXPECT_TRUE(WaitFor([&] { return reader.FramesPresented() > paused + 3; }));
}

// The model thread asks as fast as it can; it starts the player itself, through the GUI thread,
// and every count it gets is a whole frame of the clip.
TEST_F(MediaFile, theModelThreadAskingAtFullRateGetsWholeFrames)
{
    SimAVFileRead& reader = Reader();
    const int bytes = reader.NominalFrameBytes();
    std::atomic<bool> stop { false };
    std::atomic<int> frames { 0 }, wrongCounts { 0 }, wrongBars { 0 };
    std::thread model([&] {
        std::vector<unsigned char> buffer(bytes);
        bool first = true;
        while (!stop.load(std::memory_order_relaxed)) {
            const int got = reader.GrabFrame(buffer.data(), bytes);
            if (got == 0)
                continue;
            if (first) { // the nominal size before any frame
                first = false;
                continue;
            }
            ++frames;
            if (got != bytes)
                ++wrongCounts;
            // Row 10: the white bar at the left, the blue bar at the right.
            const unsigned char* white = buffer.data() + (10 * 320 + 10) * 3;
            const unsigned char* blue = buffer.data() + (10 * 320 + 310) * 3;
            if (std::abs(white[0] - 191) > 12 || std::abs(white[2] - 191) > 12 || blue[0] > 20
                || std::abs(blue[2] - 191) > 12)
                ++wrongBars;
        }
    });
    const bool enough = WaitFor([&] { return frames.load() >= 20; }, 30000);
    stop = true;
    model.join();
    EXPECT_TRUE(enough) << frames.load() << " frames";
    EXPECT_EQ(reader.PlayerState(), QMediaPlayer::PlayingState);
    EXPECT_EQ(wrongCounts.load(), 0);
    EXPECT_EQ(wrongBars.load(), 0);
}

TEST_F(MediaFile, aStopFromTheModelThreadReachesThePlayer)
{
    SimAVFileRead& reader = Reader();
    std::thread([&] { reader.Start(); }).join();
    ASSERT_TRUE(WaitFor([&] { return reader.PlayerState() == QMediaPlayer::PlayingState; }));
    std::thread([&] { reader.Stop(); }).join();
    EXPECT_TRUE(WaitFor([&] { return reader.PlayerState() == QMediaPlayer::StoppedState; }));
}

TEST_F(MediaFile, startReportsTheFilesMetadataOnceAsOneCleanLine)
{
    SimAVFileRead& reader = Reader();
    reader.Start();
    QStringList reports;
    ASSERT_TRUE(WaitFor([&] {
        reports += Messages().filter("BlockID: 7:");
        return !reports.isEmpty();
    }));
    reader.Stop();
    reader.Start();
    QTest::qWait(200);
    reports += Messages().filter("BlockID: 7:");
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].startsWith("1 BlockID: 7:  ")) << qPrintable(reports[0]);
    EXPECT_TRUE(reports[0].contains("Resolution: 320 x 240")) << qPrintable(reports[0]);
    for (const QChar c : reports[0])
        EXPECT_FALSE(c.category() == QChar::Other_Control) << qPrintable(reports[0]);
}

TEST_F(MediaFile, aFileNoCodecPlaysIsReportedOnceItHasBeenTried)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("notes.mkv");
    CoreTest::WriteFile(path, QByteArray(4096, 'x'));
    SimAVFileRead& reader = Reader(320, 240, 2, path.toLatin1().constData());
    reader.Start();
    EXPECT_TRUE(WaitFor([&] {
        return Messages().contains("1 BlockID: 7: Cannot find suitable codec to play the file.");
    }));
}

TEST_F(MediaFile, aFileFoundOnlyInTheProjectFolderIsPlayed)
{
    QTemporaryDir project;
    const QString name = "project-clip.mkv";
    ASSERT_TRUE(QFile::copy(Clip(), project.filePath(name)));
    ASSERT_FALSE(QFileInfo::exists(name)) << "not found as given";
    CoreTest::FakeMainWindow& window = CoreTest::MainWindow();
    const QString before = window.m_project;
    window.m_project = project.path();
    SimAVFileRead& reader = Reader(320, 240, 2, name.toLatin1().constData());
    window.m_project = before;
    std::vector<unsigned char> buffer(reader.NominalFrameBytes());
    EXPECT_EQ(NextFrame(reader, buffer), reader.NominalFrameBytes());
    EXPECT_EQ(Messages().filter("cannot be found"), QStringList());
}

// A 16-bit mono WAV file whose sample i is i (a ramp that names its own position).
QString RampWav(const QTemporaryDir& folder, int samples)
{
    QByteArray data;
    for (int i = 0; i < samples; ++i) {
        data.append(char(i & 0xff));
        data.append(char((i >> 8) & 0x7f));
    }
    auto le32 = [](QByteArray& to, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            to.append(char((v >> (8 * i)) & 0xff));
    };
    auto le16 = [](QByteArray& to, uint16_t v) {
        to.append(char(v & 0xff));
        to.append(char(v >> 8));
    };
    QByteArray wav("RIFF");
    le32(wav, uint32_t(36 + data.size()));
    wav.append("WAVEfmt ");
    le32(wav, 16);
    le16(wav, 1); // PCM
    le16(wav, 1); // mono
    le32(wav, 8000);
    le32(wav, 16000);
    le16(wav, 2);
    le16(wav, 16);
    wav.append("data");
    le32(wav, uint32_t(data.size()));
    wav.append(data);
    const QString path = folder.filePath("ramp.wav");
    CoreTest::WriteFile(path, wav);
    return path;
}

// Probed audio reaches the model one call late too: each block a run of the file's own samples,
// cut to the request's length.
TEST_F(MediaFile, probedAudioBlocksReachTheModelOneCallLate)
{
    QTemporaryDir folder;
    const QString wav = RampWav(folder, 16000);
    SimAVFileRead& reader = Reader(320, 240, 2, wav.toLatin1().constData(), 0, 1);
    std::vector<unsigned char> buffer(1024, 0xab);
    EXPECT_EQ(reader.GrabFrame(buffer.data(), int(buffer.size())), 0) << "no video wanted";
    EXPECT_EQ(reader.GrabAudio(buffer.data(), int(buffer.size())), 0);
    EXPECT_EQ(reader.GrabAudio(buffer.data(), int(buffer.size())), 0) << "still waiting";
    ASSERT_TRUE(WaitFor([&] { return reader.AudioBlocksDelivered() == 1; }));
    EXPECT_EQ(buffer, std::vector<unsigned char>(1024, 0xab));
    const int bytes = reader.GrabAudio(buffer.data(), int(buffer.size()));
    ASSERT_GT(bytes, 0);
    EXPECT_LE(bytes, 1024);
    EXPECT_EQ(bytes % 2, 0);
    const auto sample = [&](int i) { return buffer[2 * i] | buffer[2 * i + 1] << 8; };
    for (int i = 1; i < bytes / 2; ++i)
        ASSERT_EQ(sample(i), sample(i - 1) + 1) << "sample " << i;
}

struct RefusedCase
{
    const char* name;
    const char* file;
    int width, height;
    const char* message;
};

class RefusedInit : public MediaFile, public testing::WithParamInterface<RefusedCase>
{
};

TEST_P(RefusedInit, saysWhyAndGivesNoFrames)
{
    const RefusedCase& c = GetParam();
    SimAVFileRead reader(&m_parent);
    EXPECT_FALSE(reader.Init(kBlockId, c.file, 1, 1, c.width, c.height, 0, 2, 0, 0, 0, 0));
    EXPECT_EQ(Messages(), QStringList { QString("3 ") + c.message });
    unsigned char buffer[64];
    EXPECT_EQ(reader.GrabFrame(buffer, sizeof buffer), 0);
    EXPECT_EQ(reader.GrabAudio(buffer, sizeof buffer), 0);
    reader.Start();
    reader.Pause();
    reader.Stop();
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedInit,
    testing::Values(
        RefusedCase { "emptyName", "", 320, 240, "BlockID: 7: Media file name is empty." },
        RefusedCase { "nullName", nullptr, 320, 240, "BlockID: 7: Media file name is empty." },
        RefusedCase { "missingFile", "no-such-clip.mkv", 320, 240,
            "BlockID: 7: Media file no-such-clip.mkv cannot be found." },
        RefusedCase { "zeroWidth", QORV_TEST_CLIP, 0, 240,
            "BlockID: 7: Media frame size 0 x 240 is not usable." },
        RefusedCase { "heightAboveTheBound", QORV_TEST_CLIP, 320, SimAVFileRead::kMaxSide + 1,
            "BlockID: 7: Media frame size 320 x 4097 is not usable." }),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

} // namespace
