#pragma once

#include "app/devices/DeviceKind.h"
#include "app/devices/mediafile/MediaFilePort.h"

#include <cstdint>
#include <memory>
#include <vector>

// The media-file kind: the readers of the panel's media-file blocks (code 10066) in block order,
// the media-file callbacks by block id and the pause of every reader. This build has no reader
// class: a media-file block is reported once as not available and the callbacks answer 0.
//
// Threads: the list is filled on the GUI thread while the panel is built, before the model thread
// starts; the Start, Stop and Grab calls run on the model thread, Pause on the GUI thread. Owns
// the readers.
class MediaFileService : public DeviceKind
{
public:
    void InstallFactories(OtherBlockTable& table) override;
    // The pause action: every reader.
    void Pause() override;

    // Panel building: keeps a reader of a block.
    void AddReader(uint32_t blockId, std::unique_ptr<MediaFilePort> reader);
    int ReaderCount() const { return int(m_readers.size()); }

    // Model thread: Start and Stop reach every reader with the block id; the grabs the first, 0
    // when there is none.
    void Start(uint32_t blockId);
    void Stop(uint32_t blockId);
    int GrabFrame(uint32_t blockId, unsigned char* buffer, int length);
    int GrabAudio(uint32_t blockId, unsigned char* buffer, int length);

private:
    MediaFilePort* First(uint32_t blockId) const;

    struct Reader
    {
        uint32_t blockId;
        std::unique_ptr<MediaFilePort> port;
    };
    std::vector<Reader> m_readers;
};
