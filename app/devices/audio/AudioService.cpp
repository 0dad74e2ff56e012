/*
 * Builds the audio source and sink from their blocks and then serves the model's audio calls
 * through them. A factory call wraps the block's tables, ReadFormat checks the four values, and
 * only a device that reports itself usable is moved to the audio thread, started and kept. Until
 * then the device is local to the build method, so a refusal leaves the service as it was. GetData
 * and SetData use the pointers without a lock, which relies on both being set before the model
 * thread starts.
 */
#include "app/devices/audio/AudioService.h"

#include "app/core/DataSingleton.h"
#include "app/core/UiPnlData.h"
#include "app/devices/BlockParameters.h"
#include "app/devices/OtherBlockTable.h"
#include "app/devices/audio/AudioThread.h"
#include "app/devices/audio/SimAudioSink.h"
#include "app/devices/audio/SimAudioSource.h"
#include "app/devices/audio/logic/AudioBlockFormat.h"

AudioService::AudioService() = default;

// The devices close their streams on the audio thread, which still runs; then it ends.
AudioService::~AudioService()
{
    m_source.reset();
    m_sink.reset();
    m_thread.reset();
}

void AudioService::InstallFactories(OtherBlockTable& table)
{
    // The lambda captures this, so the table must not call it once the service is gone.
    table.SetFactory(
        kAudioSourceBlock, [this](const UI_PNL_OTH_BLK_STRUCT& block, const PARA_DLG_DATA& data) {
            const BlockParameters parameters(data);
            return BuildSource(block.blk_id, parameters);
        });
    table.SetFactory(
        kAudioSinkBlock, [this](const UI_PNL_OTH_BLK_STRUCT& block, const PARA_DLG_DATA& data) {
            const BlockParameters parameters(data);
            return BuildSink(block.blk_id, parameters);
        });
}

bool AudioService::SetSource(std::unique_ptr<AudioSourcePort> source)
{
    if (m_source || !source)
        return false;
    m_source = std::move(source);
    return true;
}

bool AudioService::SetSink(std::unique_ptr<AudioSinkPort> sink)
{
    if (m_sink || !sink)
        return false;
    m_sink = std::move(sink);
    return true;
}

bool AudioService::BuildSource(uint32_t blockId, const BlockParameters& parameters)
{
    // Tested before the parameters are read, so a second source block is turned down without a
    // message.
    if (m_source)
        return false;
    const std::optional<AudioBlockFormat> f = ReadFormat(kAudioSourceBlock, blockId, parameters);
    if (!f)
        return false;
    auto source = std::make_unique<SimAudioSource>(
        f->channels, f->sampleBits, f->sampleRate, f->intervalMs);
    if (!source->IsUsable()) {
        ReportRefused(2, kAudioSourceBlock, blockId, source->Problem());
        return false;
    }
    MoveToAudioThread(source.get());
    source->Start();
    return SetSource(std::move(source));
}

bool AudioService::BuildSink(uint32_t blockId, const BlockParameters& parameters)
{
    if (m_sink)
        return false;
    const std::optional<AudioBlockFormat> f = ReadFormat(kAudioSinkBlock, blockId, parameters);
    if (!f)
        return false;
    auto sink
        = std::make_unique<SimAudioSink>(f->channels, f->sampleBits, f->sampleRate, f->intervalMs);
    if (!sink->IsUsable()) {
        ReportRefused(2, kAudioSinkBlock, blockId, sink->Problem());
        return false;
    }
    // The move has to come before Start, which opens the stream on whatever thread the sink lives
    // in; the output and its drain timer are created there and must belong to the audio thread.
    MoveToAudioThread(sink.get());
    sink->Start();
    return SetSink(std::move(sink));
}

int AudioService::GetData(unsigned char* buffer, int size)
{
    return m_source ? m_source->GetData(buffer, size) : 0;
}

int AudioService::SetData(const unsigned char* buffer, int size)
{
    return m_sink ? m_sink->SetData(buffer, size) : 0;
}

std::optional<AudioBlockFormat> AudioService::ReadFormat(
    int code, uint32_t blockId, const BlockParameters& parameters)
{
    const QString missing = parameters.FirstMissing(0, 4);
    if (!missing.isEmpty()) {
        ReportRefused(3, code, blockId, "its parameters lack " + missing);
        return std::nullopt;
    }
    const AudioBlockFormat format { parameters.Int(0, 1), parameters.Int(0, 2),
        parameters.Int(0, 3), parameters.Int(0, 4) };
    const QString problem = format.Problem();
    if (!problem.isEmpty()) {
        ReportRefused(3, code, blockId, "it asks for " + problem);
        return std::nullopt;
    }
    return format;
}

void AudioService::ReportRefused(int level, int code, uint32_t blockId, const QString& why)
{
    // The last arg call fills %3 and %4 together, so a percent sign in a device name inside `why`
    // is not taken for a placeholder.
    DataSingleton::PostMessage(level,
        QString("%1 block %2: %3; the model %4")
            .arg(OtherBlockTable::KindName(code))
            .arg(blockId)
            .arg(why, code == kAudioSourceBlock ? "reads no audio" : "plays no audio"));
}

void AudioService::MoveToAudioThread(QObject* device)
{
    if (!m_thread)
        m_thread = std::make_unique<AudioThread>();
    // Qt moves an object only from the thread it lives in and only when it has no parent, so the
    // devices are made on the calling thread without one.
    device->moveToThread(m_thread->Thread());
}
