/*
 * Plays a media file and gives the model its newest video frame and audio block on request. Init
 * checks the file and builds the player, the capture surface, the audio probe and the frame slots.
 * The model thread's Start and Stop reach the player through Queue and RunCommand, as the player
 * is used on the GUI thread only. GrabFrame and GrabAudio copy what the last request brought and
 * arm the next one; DeliverFrame and audioReady fill the slots and end the requests. Init must
 * have succeeded first: until then m_failed or missing parts turn the calls away.
 */
#include "app/devices/mediafile/SimAVFileRead.h"

#include "app/core/DataSingleton.h"
#include "app/core/handover/FrameSlot.h"
#include "app/devices/GuiThreadWake.h"
#include "app/devices/mediafile/AvFileCaptureSurface.h"
#include "app/devices/mediafile/MediaFrameConverter.h"
#include "app/devices/mediafile/logic/MediaMetaDataText.h"
#include "media/image/PixelFormat.h"
#include "platform/Assets.h"

#include <QAudioBuffer>
#include <QAudioProbe>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QWidget>
#include <algorithm>

namespace {

struct OutputFormat
{
    int code;
    int bytesPerPixel;
};

// The block's pixel type: 0 Y8, 1 RGB555, 2 RGB24, 3 ARGB32; any other no format (-1) of one
// byte per pixel.
OutputFormat OutputFormatOf(int pixelType)
{
    switch (pixelType) {
    case 0:
        return { PixelFormat::Y8, 1 };
    case 1:
        return { PixelFormat::RGB555, 2 };
    case 2:
        return { PixelFormat::RGB24, 3 };
    case 3:
        return { PixelFormat::ARGB32, 4 };
    // One byte per pixel keeps the frame size above zero for an unknown type.
    default:
        return { -1, 1 };
    }
}

bool Loaded(QMediaPlayer::MediaStatus status)
{
    switch (status) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::BufferedMedia:
    case QMediaPlayer::StalledMedia:
    // A file that has played to its end was decoded, so it counts as loaded as well.
    case QMediaPlayer::EndOfMedia:
        return true;
    default:
        return false;
    }
}

QString Prefix(uint32_t blockId)
{
    return QString("BlockID: %1:").arg(blockId);
}

} // namespace

SimAVFileRead::SimAVFileRead(QWidget* parent)
    : m_guiThread(std::this_thread::get_id())
    , m_parent(parent)
{
}

SimAVFileRead::~SimAVFileRead()
{
    DeletePlayer();
}

// Can run repeatedly: each pointer is set to null after its delete. Init uses it before building
// and after a failed load, the destructor for the last clean-up.
void SimAVFileRead::DeletePlayer()
{
    // The player stops first (its streaming thread presents into the surface and feeds the
    // probe), and goes before the surface it draws on.
    if (m_probe)
        m_probe->setSource(static_cast<QMediaObject*>(nullptr));
    if (m_player)
        m_player->stop();
    delete m_probe;
    m_probe = nullptr;
    delete m_player;
    m_player = nullptr;
    delete m_surface;
    m_surface = nullptr;
}

bool SimAVFileRead::Init(unsigned blockId, const char* fileName, int video, int audio, int width,
    int height, int colourOrder, int pixelType, int a, int b, int c, int d)
{
    DeletePlayer();
    m_blockId = blockId;
    m_video = video;
    m_audio = audio;
    m_width = width;
    m_height = height;
    m_colourOrder = colourOrder;
    const OutputFormat output = OutputFormatOf(pixelType);
    m_outputFormat = output.code;
    m_bytesPerPixel = output.bytesPerPixel;
    m_unused[0] = a, m_unused[1] = b, m_unused[2] = c, m_unused[3] = d;
    m_videoRequested.store(false, std::memory_order_release);
    m_audioRequested.store(false, std::memory_order_release);
    m_audioLength.store(0, std::memory_order_relaxed);
    m_audioBytes = 0;
    m_reported = false;
    m_reportWaits = false;
    // Stays true through each early return below and is cleared only at the end, so a reader whose
    // Init failed ignores Start, Stop, Pause and the grabs.
    m_failed = true;

    const QString name = fileName ? QString::fromLatin1(fileName) : QString();
    if (name.isEmpty()) {
        DataSingleton::PostMessage(3, Prefix(blockId) + " Media file name is empty.");
        return false;
    }
    if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide) {
        DataSingleton::PostMessage(3,
            Prefix(blockId)
                + QString(" Media frame size %1 x %2 is not usable.").arg(width).arg(height));
        return false;
    }
    // GrabFrame returns this size until a first frame has been copied and replaces it.
    m_frameBytes = NominalFrameBytes();
    // The project folder may be the package's "assets:" folder.
    QString path = QorvPlatform::ResolveAssetsPath(name);
    // The name is tried as it stands first, and only then below the project folder.
    if (!QFileInfo::exists(path))
        path = QorvPlatform::ResolveAssetsPath(DataSingleton::ProjectPath() + "/" + name);
    if (!QFileInfo::exists(path)) {
        DataSingleton::PostMessage(
            3, Prefix(blockId) + QString(" Media file %1 cannot be found.").arg(name));
        return false;
    }

    m_frames = std::make_unique<FrameSlot>(size_t(NominalFrameBytes()));
    // With audio switched off the slot has no room, and audioReady returns before it would
    // publish.
    m_audioBlocks = std::make_unique<FrameSlot>(audio ? size_t(kAudioCapacity) : 0);
    m_converter = std::make_unique<MediaFrameConverter>(width, height, m_outputFormat);
    // Made once and kept over a repeated Init, unlike the player parts.
    if (!m_wake)
        m_wake = new GuiThreadWake([this] { RunCommand(); }, this);

    m_surface = new AvFileCaptureSurface(this, m_parent);
    m_player = new QMediaPlayer(m_parent, QMediaPlayer::VideoSurface);
    m_probe = new QAudioProbe(m_parent);
    // A copy of the player's state for the model thread, which must not ask the player itself. The
    // connection below keeps it up to date.
    m_playerState.store(int(m_player->state()), std::memory_order_release);
    connect(m_player, &QMediaPlayer::stateChanged, this, [this](QMediaPlayer::State state) {
        m_playerState.store(int(state), std::memory_order_release);
    });
    // Completes a report that ReportOnce put off because the file was still loading.
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this] {
        if (m_reportWaits)
            ReportOnce();
    });
    m_player->setVideoOutput(m_surface);
    // A player that cannot be probed leaves m_probe null: GrabAudio then returns 0, while video
    // still works.
    if (!m_probe->setSource(m_player)) {
        delete m_probe;
        m_probe = nullptr;
    } else {
        connect(m_probe, &QAudioProbe::audioBufferProbed, this, &SimAVFileRead::audioReady);
    }
    // Set after the output, the probe and the signals are in place, so that no status change
    // during loading is missed.
    m_player->setMedia(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    m_player->setVolume(100);

    // LoadingMedia passes here: the load may go on after Init returned, and ReportOnce deals with
    // its outcome.
    const QMediaPlayer::MediaStatus status = m_player->mediaStatus();
    if (status == QMediaPlayer::UnknownMediaStatus || status == QMediaPlayer::NoMedia
        || status == QMediaPlayer::InvalidMedia) {
        DataSingleton::PostMessage(3,
            Prefix(blockId)
                + QString(" Unknown error occured while loading media file %1.").arg(name));
        DeletePlayer();
        return false;
    }
    m_failed = false;
    return true;
}

// Holds one command, the latest. A Stop followed by a Start before the GUI thread gets to run
// leaves only the Start. The command is stored before the wake, so that RunCommand finds it.
void SimAVFileRead::Queue(Command command)
{
    m_command.store(command, std::memory_order_release);
    if (m_wake)
        m_wake->Wake();
}

void SimAVFileRead::RunCommand()
{
    // Taking the command also clears it, so a second wake for the same command does nothing.
    switch (m_command.exchange(kNoCommand, std::memory_order_acq_rel)) {
    case kStartCommand:
        StartPlayer();
        break;
    case kStopCommand:
        StopPlayer();
        break;
    default:
        break;
    }
}

void SimAVFileRead::Start()
{
    if (m_failed)
        return;
    if (OnGuiThread())
        StartPlayer();
    else
        Queue(kStartCommand);
}

void SimAVFileRead::Stop()
{
    if (m_failed)
        return;
    if (OnGuiThread())
        StopPlayer();
    else
        Queue(kStopCommand);
}

void SimAVFileRead::Pause()
{
    // Runs on the GUI thread and therefore asks the player directly. Only a playing file is
    // paused, a stopped one stays stopped.
    if (!m_failed && m_player->state() == QMediaPlayer::PlayingState)
        m_player->pause();
}

void SimAVFileRead::StartPlayer()
{
    // Tested again because a queued Start may arrive after a later Init has failed and deleted the
    // player.
    if (m_failed)
        return;
    if (m_player->state() != QMediaPlayer::PlayingState)
        m_player->play();
    ReportOnce();
}

void SimAVFileRead::StopPlayer()
{
    if (!m_failed && m_player->state() != QMediaPlayer::StoppedState)
        m_player->stop();
}

void SimAVFileRead::ReportOnce()
{
    if (m_reported)
        return;
    // A file still loading is neither playable nor not yet: the report waits for the answer.
    m_reportWaits = m_player->mediaStatus() == QMediaPlayer::LoadingMedia;
    if (!m_reportWaits)
        ReportMedia();
}

void SimAVFileRead::ReportMedia()
{
    m_reported = true;
    if (!Loaded(m_player->mediaStatus())) {
        DataSingleton::PostMessage(
            1, Prefix(m_blockId) + " Cannot find suitable codec to play the file.");
        return;
    }
    QString report = Prefix(m_blockId);
    // The list ends at the first entry that AppendEntry refuses; what was gathered up to then is
    // still posted.
    for (const QString& key : m_player->availableMetaData())
        if (!MediaMetaDataText::AppendEntry(report, key, m_player->metaData(key)))
            break;
    DataSingleton::PostMessage(1, report);
}

int SimAVFileRead::GrabFrame(unsigned char* buffer, int length)
{
    // A grab also starts a player that is paused or stopped, so a file that has reached its end
    // plays again while the model keeps asking.
    if (m_playerState.load(std::memory_order_acquire) != QMediaPlayer::PlayingState)
        Start();
    if (!m_video || !m_surface || m_failed || m_videoRequested.load(std::memory_order_acquire))
        return 0;
    // Copied before the next request is armed, since DeliverFrame may write into the slot after
    // that. Without a new frame the buffer is left alone and the previous byte count is returned
    // again.
    if (m_frames->HasNewFrame())
        m_frameBytes = int(m_frames->CopyLatest(buffer, length > 0 ? size_t(length) : 0));
    // The request is set before the surface is armed, so an armed surface finds the request
    // already in place.
    m_videoRequested.store(true, std::memory_order_release);
    m_surface->GrabFrame();
    return m_frameBytes;
}

void SimAVFileRead::DeliverFrame(const QVideoFrame& frame)
{
    // Converts straight into the slot's own buffer, with its capacity limited to what an int can
    // hold.
    const int bytes = m_converter->Convert(
        frame, m_frames->WriteBuffer(), int(std::min<size_t>(m_frames->Capacity(), INT32_MAX)));
    // A failed conversion is published with 0 bytes, and the request ends all the same; if it
    // stayed set, GrabFrame would return 0 from then on.
    m_frames->Publish(size_t(std::max(bytes, 0)));
    m_videoRequested.store(false, std::memory_order_release);
}

// Ends a pending request without a frame; the argument is not used.
void SimAVFileRead::frameReady(const QVariant&)
{
    m_videoRequested.store(false, std::memory_order_release);
}

int SimAVFileRead::GrabAudio(unsigned char* buffer, int length)
{
    if (m_playerState.load(std::memory_order_acquire) != QMediaPlayer::PlayingState)
        Start();
    if (!m_audio || !m_probe || m_failed || m_audioRequested.load(std::memory_order_acquire))
        return 0;
    if (m_audioBlocks->HasNewFrame())
        m_audioBytes = int(m_audioBlocks->CopyLatest(buffer, length > 0 ? size_t(length) : 0));
    // The length is stored before the request is released, so audioReady, which reads the request
    // with acquire, sees the length that belongs to it. A negative length counts as 0.
    m_audioLength.store(std::max(length, 0), std::memory_order_relaxed);
    m_audioRequested.store(true, std::memory_order_release);
    return m_audioBytes;
}

void SimAVFileRead::audioReady(const QAudioBuffer& buffer)
{
    if (!buffer.isValid())
        return;
    // Shares m_reported with ReportMedia: once either message has been posted, neither is posted
    // again until the next Init. The format is posted even when the block has audio switched off.
    if (!m_reported) {
        const QAudioFormat format = buffer.format();
        DataSingleton::PostMessage(1,
            Prefix(m_blockId)
                + QString(" Audio Format: Channels:%1, BitPerSample:%2, SampleRate:%3, DataType:%4")
                      .arg(format.channelCount())
                      .arg(format.sampleSize())
                      .arg(format.sampleRate())
                      .arg(int(format.sampleType())));
        m_reported = true;
    }
    // Buffers that arrive without a request are dropped, so the model gets single blocks and not
    // an unbroken stream.
    if (!m_audio || !m_audioRequested.load(std::memory_order_acquire))
        return;
    // The smallest limit wins: for a buffer of 8192 bytes, a requested length of 4096 and a slot
    // with room for both, 4096 bytes are kept and the rest is dropped.
    const int bytes = std::min({ buffer.byteCount(), m_audioLength.load(std::memory_order_relaxed),
        int(m_audioBlocks->Capacity()) });
    m_audioBlocks->Publish(buffer.constData(), size_t(std::max(bytes, 0)));
    // Cleared after the publish, so the model thread does not ask for the next block before this
    // one is complete.
    m_audioRequested.store(false, std::memory_order_release);
}

// Counts from the current slot, which Init replaces, and is 0 before there is one.
uint64_t SimAVFileRead::FramesDelivered() const
{
    return m_frames ? m_frames->PublishedCount() : 0;
}

uint64_t SimAVFileRead::FramesPresented() const
{
    // The count lives in the surface, so it starts again with each new one and reads 0 after
    // DeletePlayer.
    return m_surface ? m_surface->FramesPresented() : 0;
}

uint64_t SimAVFileRead::AudioBlocksDelivered() const
{
    return m_audioBlocks ? m_audioBlocks->PublishedCount() : 0;
}
