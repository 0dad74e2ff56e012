#pragma once

#include "app/devices/DeviceKind.h"
#include "app/devices/audio/AudioPort.h"

#include <memory>

// The audio kind: at most one audio source (code 10062) and one audio sink (code 10063), and the
// audio callbacks. This build has no audio classes: an audio block is reported once as not
// available and the callbacks answer 0.
//
// Threads: source and sink are set on the GUI thread while the panel is built, before the model
// thread starts; GetData and SetData run on the model thread. Owns both.
class AudioService : public DeviceKind
{
public:
    void InstallFactories(OtherBlockTable& table) override;

    // Panel building: only while there is none; false (and nothing kept) otherwise.
    bool SetSource(std::unique_ptr<AudioSourcePort> source);
    bool SetSink(std::unique_ptr<AudioSinkPort> sink);
    bool HasSource() const { return m_source != nullptr; }
    bool HasSink() const { return m_sink != nullptr; }

    // Model thread: 0 while the panel has no source or sink.
    int GetData(unsigned char* buffer, int size);
    int SetData(const unsigned char* buffer, int size);

private:
    std::unique_ptr<AudioSourcePort> m_source;
    std::unique_ptr<AudioSinkPort> m_sink;
};
