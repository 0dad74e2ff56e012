#include "app/devices/speech/SpeechService.h"

#include "app/core/DataSingleton.h"
#include "app/core/UiPnlData.h"
#include "app/devices/BlockParameters.h"
#include "app/devices/OtherBlockTable.h"
#include "app/devices/speech/TextToSpeech.h"

#include <QMainWindow>

namespace {

QObject* EngineParent(QWidget* window)
{
    auto* mainWindow = qobject_cast<QMainWindow*>(window);
    return mainWindow && mainWindow->centralWidget() ? mainWindow->centralWidget() : window;
}

} // namespace

SpeechService::SpeechService(QWidget* window)
    : m_window(window)
{
}

void SpeechService::InstallFactories(OtherBlockTable& table)
{
    table.SetFactory(
        kSpeechBlock, [this](const UI_PNL_OTH_BLK_STRUCT& block, const PARA_DLG_DATA& data) {
            const BlockParameters parameters(data);
            return BuildBlock(block.blk_id, parameters);
        });
}

bool SpeechService::BuildBlock(uint32_t blockId, const BlockParameters& parameters)
{
    const QString missing = parameters.FirstMissing(0, 5);
    if (!missing.isEmpty()) {
        DataSingleton::PostMessage(3,
            QString("Speech block %1: its parameters lack %2; the block says nothing")
                .arg(blockId)
                .arg(missing));
        return false;
    }
    auto speech = std::make_unique<TextToSpeech>(blockId, parameters.Int(0, 1),
        parameters.Int(0, 2), parameters.Int(0, 3), parameters.Number(0, 4), parameters.Int(0, 5),
        EngineParent(m_window));
    if (!speech->HasEngine() && !m_noEngineReported) {
        m_noEngineReported = true;
        DataSingleton::PostMessage(2,
            QString("Speech block %1: this machine has no speech engine; the model's texts are "
                    "not spoken")
                .arg(blockId));
    }
    AddBlock(blockId, std::move(speech));
    return true;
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
