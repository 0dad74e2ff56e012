#include "app/devices/mediafile/MediaFileService.h"

#include "app/devices/OtherBlockTable.h"

void MediaFileService::InstallFactories(OtherBlockTable& table)
{
    table.SetFactory(kMediaFileBlock, [&table](const UI_PNL_OTH_BLK_STRUCT&, const PARA_DLG_DATA&) {
        table.ReportNotAvailable(kMediaFileBlock);
        return false;
    });
}

void MediaFileService::Pause()
{
    for (const Reader& reader : m_readers)
        reader.port->Pause();
}

void MediaFileService::AddReader(uint32_t blockId, std::unique_ptr<MediaFilePort> reader)
{
    if (reader)
        m_readers.push_back(Reader { blockId, std::move(reader) });
}

void MediaFileService::Start(uint32_t blockId)
{
    for (const Reader& reader : m_readers)
        if (reader.blockId == blockId)
            reader.port->Start();
}

void MediaFileService::Stop(uint32_t blockId)
{
    for (const Reader& reader : m_readers)
        if (reader.blockId == blockId)
            reader.port->Stop();
}

int MediaFileService::GrabFrame(uint32_t blockId, unsigned char* buffer, int length)
{
    MediaFilePort* reader = First(blockId);
    return reader ? reader->GrabFrame(buffer, length) : 0;
}

int MediaFileService::GrabAudio(uint32_t blockId, unsigned char* buffer, int length)
{
    MediaFilePort* reader = First(blockId);
    return reader ? reader->GrabAudio(buffer, length) : 0;
}

MediaFilePort* MediaFileService::First(uint32_t blockId) const
{
    for (const Reader& reader : m_readers)
        if (reader.blockId == blockId)
            return reader.port.get();
    return nullptr;
}
