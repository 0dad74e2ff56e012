#pragma once

#include "app/devices/DeviceKind.h"
#include "app/devices/speech/SpeechPort.h"

#include <cstdint>
#include <memory>
#include <vector>

// The speech kind: the speech blocks of the panel (code 10065) in block order, the speech
// callback by block id and the speech output of the refresh cycle. This build has no speech
// class: a speech block is reported once as not available and the callback leaves its result
// untouched.
//
// Threads: the list is filled on the GUI thread while the panel is built, before the model thread
// starts; SetData runs on the model thread, Refresh on the GUI thread. Owns the blocks.
class SpeechService : public DeviceKind
{
public:
    void InstallFactories(OtherBlockTable& table) override;
    // The refresh cycle: one tick of every speech block.
    void Refresh() override;

    // Panel building: keeps the speech object of a block.
    void AddBlock(uint32_t blockId, std::unique_ptr<SpeechPort> block);
    int BlockCount() const { return int(m_blocks.size()); }

    // Model thread: the first block with the id sets *result; untouched when none matches.
    void SetData(uint32_t blockId, int volume, int rate, int pitch, const char* text, int* result);

private:
    struct Block
    {
        uint32_t id;
        std::unique_ptr<SpeechPort> port;
    };
    std::vector<Block> m_blocks;
};
