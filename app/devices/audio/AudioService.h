#pragma once

#include "app/devices/DeviceKind.h"
#include "app/devices/audio/AudioPort.h"

#include <memory>
#include <optional>

struct AudioBlockFormat;
class AudioThread;
class BlockParameters;
class QObject;
class QString;

// The audio kind: at most one audio source (code 10062) and one audio sink (code 10063), and the
// audio callbacks. A block's parameters (group 0, entries 1 to 4: channels, sample bits, sample
// rate, interval in ms) are checked before anything is made; a refused block or a machine
// without the device is said in the message window, and the callbacks then answer 0. The source
// and the sink live on the audio thread, which the first of them starts.
//
// Threads: source and sink are set on the GUI thread while the panel is built, before the model
// thread starts; GetData and SetData run on the model thread. Owns both and the audio thread,
// which outlives them.
class AudioService : public DeviceKind
{
public:
    AudioService();
    ~AudioService() override;

    void InstallFactories(OtherBlockTable& table) override;

    // Panel building: only while there is none; false (and nothing kept) otherwise.
    bool SetSource(std::unique_ptr<AudioSourcePort> source);
    bool SetSink(std::unique_ptr<AudioSinkPort> sink);
    bool HasSource() const { return m_source != nullptr; }
    bool HasSink() const { return m_sink != nullptr; }
    // The audio device of one block from its parameters, moved to the audio thread and started;
    // false when one exists already or the block is refused.
    bool BuildSource(uint32_t blockId, const BlockParameters& parameters);
    bool BuildSink(uint32_t blockId, const BlockParameters& parameters);

    // Model thread: 0 while the panel has no source or sink.
    int GetData(unsigned char* buffer, int size);
    int SetData(const unsigned char* buffer, int size);

private:
    // The block's checked format, or a message and nothing.
    static std::optional<AudioBlockFormat> ReadFormat(
        int code, uint32_t blockId, const BlockParameters& parameters);
    static void ReportRefused(int level, int code, uint32_t blockId, const QString& why);
    void MoveToAudioThread(QObject* device);

    std::unique_ptr<AudioThread> m_thread; // before the devices: it goes after them
    std::unique_ptr<AudioSourcePort> m_source;
    std::unique_ptr<AudioSinkPort> m_sink;
};
