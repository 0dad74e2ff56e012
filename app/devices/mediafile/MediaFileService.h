#pragma once

#include "app/devices/DeviceKind.h"
#include "app/devices/mediafile/MediaFilePort.h"

#include <cstdint>
#include <memory>
#include <vector>

class QWidget;
class SimAVFileRead;
struct PARA_DLG_DATA;
struct UI_PNL_OTH_BLK_STRUCT;

// The media-file kind: the readers of the panel's media-file blocks (code 10066, each a
// SimAVFileRead) in block order, the media-file callbacks by block id and the pause of every
// reader. A block whose file cannot be had is reported by its reader and dropped.
//
// Threads: the list is filled on the GUI thread while the panel is built, before the model thread
// starts; the Start, Stop and Grab calls run on the model thread, Pause on the GUI thread. Owns
// the readers; `window` (the main window, whose central widget parents the players) is borrowed.
class MediaFileService : public DeviceKind
{
public:
    explicit MediaFileService(QWidget* window = nullptr);
    ~MediaFileService() override;

    void InstallFactories(OtherBlockTable& table) override;
    // Panel building: the reader of one block; false when its Init failed.
    bool BuildReader(const UI_PNL_OTH_BLK_STRUCT& block, const PARA_DLG_DATA& parameters);
    // The first reader of the block id that is a SimAVFileRead, or null.
    SimAVFileRead* FileReader(uint32_t blockId) const;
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
    QWidget* Parent() const;

    struct Reader
    {
        uint32_t blockId;
        std::unique_ptr<MediaFilePort> port;
    };
    QWidget* m_window = nullptr;
    std::vector<Reader> m_readers;
};
