// An audio or speech block's parameters, then the model's speech requests. The input is
// Latin-1 text: up to the first line break, the block's entries ("group%name%text%number",
// separated by '|', as a project file holds them); each further line is one request of the
// model: three bytes (volume, rate and pitch, read as signed) and the text, handed over in a
// heap block of exactly its length plus the NUL, so AddressSanitizer sees any read past it.

#include "app/core/ParaDlgData.h"
#include "app/devices/BlockParameters.h"
#include "app/devices/audio/logic/AudioBlockFormat.h"
#include "app/devices/speech/logic/SpeechRequest.h"
#include "app/devices/speech/logic/SpeechSchedule.h"
#include "tests/fuzz/FuzzInput.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// The block's entries grouped by their first field, in order of first appearance.
class Entries
{
public:
    explicit Entries(const QString& line)
    {
        for (const QString& entry : line.split('|')) {
            const QStringList parts = entry.split('%');
            if (parts.size() < 4)
                continue;
            auto entity = std::make_unique<PARA_ENTITY>();
            entity->name = parts[1];
            entity->text = parts[2];
            entity->number = parts[3].toInt(nullptr, 10);
            Group(parts[0])->entities.append(entity.get());
            m_entities.push_back(std::move(entity));
        }
    }
    const PARA_DLG_DATA& Data() const { return m_data; }

private:
    PARA_ENTITY_GROUP* Group(const QString& name)
    {
        for (PARA_ENTITY_GROUP* group : m_data.groups)
            if (group->name == name)
                return group;
        m_groups.push_back(std::make_unique<PARA_ENTITY_GROUP>());
        m_groups.back()->name = name;
        m_data.groups.append(m_groups.back().get());
        return m_groups.back().get();
    }

    PARA_DLG_DATA m_data;
    std::vector<std::unique_ptr<PARA_ENTITY_GROUP>> m_groups;
    std::vector<std::unique_ptr<PARA_ENTITY>> m_entities;
};

// An engine that checks what the tick gives it: volume 0 to 1, rate and pitch -1 to 1, texts
// within the bound.
class CheckedEngine : public SpeechEngineCalls
{
public:
    bool Speaking() const override { return m_speaking; }
    void Say(const QString& text) override
    {
        FuzzCheck(!text.isEmpty() && text.size() <= SpeechRequest::kMaxTextBytes);
        m_speaking = true;
    }
    void Stop() override { m_speaking = false; }
    void SetVolume(double volume) override { FuzzCheck(volume >= 0.0 && volume <= 1.0); }
    void SetRate(double rate) override { FuzzCheck(rate >= -1.0 && rate <= 1.0); }
    void SetPitch(double pitch) override { FuzzCheck(pitch >= -1.0 && pitch <= 1.0); }
    // Speech ends at some ticks, as the input says.
    void Tick(bool ends) { m_speaking = m_speaking && !ends; }

private:
    bool m_speaking = false;
};

void CheckAudioBlock(const BlockParameters& parameters)
{
    if (!parameters.FirstMissing(0, 4).isEmpty()) {
        FuzzCheck(!parameters.Has(0, 4)); // entries are a list: a gap is its end
        return;
    }
    const AudioBlockFormat format { parameters.Int(0, 1), parameters.Int(0, 2),
        parameters.Int(0, 3), parameters.Int(0, 4) };
    if (!format.Problem().isEmpty())
        return;
    // What passes the check sizes every buffer above 0 and within the bound.
    FuzzCheck(format.FrameBytes() > 0);
    FuzzCheck(format.SourceBufferBytes() > 0);
    FuzzCheck(format.SinkBufferBytes() > 0);
    FuzzCheck(format.SourceBufferBytes() <= AudioBlockFormat::kMaxBufferBytes);
    FuzzCheck(format.SinkBufferBytes() <= AudioBlockFormat::kMaxBufferBytes);
}

void RunSpeech(const BlockParameters& parameters, const QList<QByteArray>& requests)
{
    if (!parameters.FirstMissing(0, 5).isEmpty())
        return;
    SpeechSchedule schedule(parameters.Number(0, 4), parameters.Int(0, 5), 0);
    SpeechRequest request;
    CheckedEngine engine;
    int64_t now = 0;
    for (const QByteArray& line : requests) {
        FuzzInput input(reinterpret_cast<const uint8_t*>(line.constData()), size_t(line.size()));
        const int volume = int8_t(input.Byte()) * 2;
        const int rate = int8_t(input.Byte()) * 2;
        const int pitch = int8_t(input.Byte()) * 2;
        const size_t length = input.Left();
        std::unique_ptr<char[]> text(new char[length + 1]);
        std::memcpy(text.get(), input.Take(length), length);
        text[length] = '\0';
        request.Store(volume, rate, pitch, text.get());
        const SpeechRequest::Snapshot taken = request.Take();
        FuzzCheck(taken.text.size() <= SpeechRequest::kMaxTextBytes);
        FuzzCheck(taken.stop == (volume < 0));
        for (int value : { taken.values.volume, taken.values.rate, taken.values.pitch })
            FuzzCheck(value >= 0 && value <= 100);
        now += 10 + (length % 7) * 1000;
        engine.Tick(length % 3 == 0);
        schedule.Tick(taken, engine, now);
        FuzzCheck(schedule.LastText().size() <= SpeechRequest::kMaxTextBytes);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QList<QByteArray> lines = bytes.split('\n');
    const Entries entries(QString::fromLatin1(lines.takeFirst()));
    const BlockParameters parameters(entries.Data());
    CheckAudioBlock(parameters);
    RunSpeech(parameters, lines);
    return 0;
}
