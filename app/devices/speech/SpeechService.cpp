#include "app/devices/speech/SpeechService.h"

#include "app/devices/OtherBlockTable.h"

void SpeechService::InstallFactories(OtherBlockTable& table)
{
    table.SetFactory(kSpeechBlock, [&table](const UI_PNL_OTH_BLK_STRUCT&, const PARA_DLG_DATA&) {
        table.ReportNotAvailable(kSpeechBlock);
        return false;
    });
}

void SpeechService::Refresh()
{
    for (const Block& block : m_blocks)
        block.port->Process();
}

void SpeechService::AddBlock(uint32_t blockId, std::unique_ptr<SpeechPort> block)
{
    if (block)
        m_blocks.push_back(Block { blockId, std::move(block) });
}

void SpeechService::SetData(
    uint32_t blockId, int volume, int rate, int pitch, const char* text, int* result)
{
    for (const Block& block : m_blocks) {
        if (block.id != blockId)
            continue;
        const int speaking = block.port->SetData(volume, rate, pitch, text);
        if (result)
            *result = speaking;
        return;
    }
}
