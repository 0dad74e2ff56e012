#pragma once

#include "app/devices/mediafile/MediaFilePort.h"

#include <QObject>
#include <QPointer>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

class AvFileCaptureSurface;
class FrameSlot;
class GuiThreadWake;
class MediaFrameConverter;
class QAudioBuffer;
class QAudioProbe;
class QMediaPlayer;
class QVariant;
class QVideoFrame;
class QWidget;

// One media-file block: a player of the block's file whose video frames reach the model scaled to
// width x height in the block's pixel type (0 Y8, 1 RGB555, 2 RGB24, 3 ARGB32, as the image
// window shows them), and whose probed audio blocks reach it as they come.
//
// Frames reach the model one call late, as the camera's do: GrabFrame copies the frame that the
// previous request brought into the model's buffer and arms the next one (the first call, before
// any frame, reports the nominal frame size). The player's own side converts the armed frame into
// a frame slot; only the model thread writes the model's buffers. GrabAudio does the same with the
// probed audio blocks, each cut to the length of the request it serves.
//
// Threads: made, initialised, paused and deleted on the GUI thread, where the player lives and
// presents. Start, Stop, GrabFrame and GrabAudio run on the model thread and never block or
// allocate: the player's state is read from a mirror (an atomic the player's state changes
// write), and starting and stopping are handed to the GUI thread (an atomic command and a wake).
// A request flag is set (release) after the request's length is stored and cleared (release)
// only after its frame is in the slot. What Init sets is fixed before the model thread starts.
// The media-file kind owns the reader; the reader owns its player, surface and probe.
class SimAVFileRead : public QObject, public MediaFilePort
{
    Q_OBJECT
public:
    static constexpr int kMaxSide = 4096;
    // The largest audio block handed to the model.
    static constexpr int kAudioCapacity = 256 * 1024;

    explicit SimAVFileRead(QWidget* parent);
    ~SimAVFileRead() override;

    // True when the file exists (as given or in the project folder) and the player took it;
    // otherwise says why at level 3. Playback does not start here. The colour order and the last
    // four integers are carried by the block and not used.
    bool Init(unsigned blockId, const char* fileName, int video, int audio, int width, int height,
        int colourOrder, int pixelType, int, int, int, int);

    // Model thread (any thread: the player is reached on the GUI thread).
    void Start() override;
    void Stop() override;
    int GrabFrame(unsigned char* buffer, int length) override;
    int GrabAudio(unsigned char* buffer, int length) override;
    // GUI thread: pauses a playing player.
    void Pause() override;

    uint32_t BlockId() const { return m_blockId; }
    int NominalFrameBytes() const { return m_width * m_height * m_bytesPerPixel; }
    // The player's state as its mirror holds it (QMediaPlayer::State), any thread.
    int PlayerState() const { return m_playerState.load(std::memory_order_acquire); }
    // Frames converted for the model, and frames the player presented at all (GUI thread).
    uint64_t FramesDelivered() const;
    uint64_t FramesPresented() const;
    uint64_t AudioBlocksDelivered() const;

    // The surface: whether frames are wanted, and the armed frame, mapped (GUI thread).
    bool WantsVideo() const { return m_video != 0; }
    void DeliverFrame(const QVideoFrame& frame);

public slots:
    // Clears the video request; nothing connects it.
    void frameReady(const QVariant& frame);
    // The probe's buffers (GUI thread).
    void audioReady(const QAudioBuffer& buffer);

private:
    enum Command : int { kNoCommand, kStartCommand, kStopCommand };

    bool OnGuiThread() const { return std::this_thread::get_id() == m_guiThread; }
    // GUI thread: what the model thread asked for, and the player control itself.
    void RunCommand();
    void StartPlayer();
    void StopPlayer();
    void Queue(Command command);
    // Once per reader: the file's metadata, or that no codec plays it; waits while the player is
    // still loading the file.
    void ReportOnce();
    void ReportMedia();
    void DeletePlayer();

    const std::thread::id m_guiThread;
    QWidget* m_parent;
    QMediaPlayer* m_player = nullptr;
    AvFileCaptureSurface* m_surface = nullptr;
    QAudioProbe* m_probe = nullptr;
    GuiThreadWake* m_wake = nullptr;
    std::unique_ptr<MediaFrameConverter> m_converter;
    std::unique_ptr<FrameSlot> m_frames;
    std::unique_ptr<FrameSlot> m_audioBlocks;
    uint32_t m_blockId = 0;
    int m_video = 0;
    int m_audio = 0;
    int m_width = 0;
    int m_height = 0;
    int m_colourOrder = 0;
    int m_outputFormat = -1;
    int m_bytesPerPixel = 1;
    int m_unused[4] = { 0, 0, 0, 0 };
    bool m_failed = true;
    bool m_reported = false; // GUI thread; shared by the start-up and the audio-format reports
    bool m_reportWaits = false; // GUI thread: the start-up report waits for the file to load
    int m_frameBytes = 0; // model thread: the last frame handed over (nominal before the first)
    int m_audioBytes = 0; // model thread: the last audio block handed over
    std::atomic<bool> m_videoRequested { false };
    std::atomic<bool> m_audioRequested { false };
    std::atomic<int> m_audioLength { 0 };
    std::atomic<int> m_playerState { 0 };
    std::atomic<int> m_command { kNoCommand };
};
