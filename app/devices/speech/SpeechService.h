#pragma once

#include "app/devices/DeviceKind.h"
#include "app/devices/speech/SpeechPort.h"

#include <cstdint>
#include <memory>
#include <vector>

class BlockParameters;
class QWidget;

// The speech kind: the speech blocks of the panel (code 10065) in block order, the speech
// callback by block id and the speech output of the refresh cycle. A block's parameters (group
// 0, entries 1 to 5: engine, locale and voice indexes, wait flag, repeat interval in ms) make a
// TextToSpeech whose engine is a child of the main window's central widget; a machine without a
// speech engine is said once, and its blocks stay mute.
//
// Threads: the list is filled on the GUI thread while the panel is built, before the model thread
// starts; SetData runs on the model thread, Refresh on the GUI thread. Owns the blocks; `window`
// (the main window, or null in tests) outlives them.
class SpeechService : public DeviceKind
{
public:
    explicit SpeechService(QWidget* window = nullptr);

    void InstallFactories(OtherBlockTable& table) override;
    // The refresh cycle: one tick of every speech block.
    void Refresh() override;

    // Panel building: keeps the speech object of a block.
    void AddBlock(uint32_t blockId, std::unique_ptr<SpeechPort> block);
    // The speech object of one block from its parameters; false when the block is refused.
    bool BuildBlock(uint32_t blockId, const BlockParameters& parameters);
    int BlockCount() const { return int(m_blocks.size()); }
    SpeechPort* BlockAt(int index) const { return m_blocks[size_t(index)].port.get(); }

    // Model thread: the first block with the id sets *result; untouched when none matches.
    void SetData(uint32_t blockId, int volume, int rate, int pitch, const char* text, int* result);

private:
    struct Block
    {
        uint32_t id;
        std::unique_ptr<SpeechPort> port;
    };
    QWidget* m_window;
    std::vector<Block> m_blocks;
    bool m_noEngineReported = false;
};
