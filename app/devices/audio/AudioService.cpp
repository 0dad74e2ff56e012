#include "app/devices/audio/AudioService.h"

#include "app/devices/OtherBlockTable.h"

void AudioService::InstallFactories(OtherBlockTable& table)
{
    for (int code : { kAudioSourceBlock, kAudioSinkBlock })
        table.SetFactory(code, [&table, code](const UI_PNL_OTH_BLK_STRUCT&, const PARA_DLG_DATA&) {
            table.ReportNotAvailable(code);
            return false;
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

int AudioService::GetData(unsigned char* buffer, int size)
{
    return m_source ? m_source->GetData(buffer, size) : 0;
}

int AudioService::SetData(const unsigned char* buffer, int size)
{
    return m_sink ? m_sink->SetData(buffer, size) : 0;
}
