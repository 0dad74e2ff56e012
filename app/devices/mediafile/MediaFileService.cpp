/*
 * Keeps the media-file readers of a panel and routes calls to them by block id. The factory set by
 * InstallFactories calls BuildReader for a block, which stores the reader only when its Init
 * succeeds. The later calls walk m_readers without a lock, so the list must be complete before the
 * model thread starts.
 */
#include "app/devices/mediafile/MediaFileService.h"

#include "app/core/UiPnlData.h"
#include "app/devices/BlockParameters.h"
#include "app/devices/OtherBlockTable.h"
#include "app/devices/mediafile/SimAVFileRead.h"

#include <QMainWindow>

MediaFileService::MediaFileService(QWidget* window)
    : m_window(window)
{
}

MediaFileService::~MediaFileService() = default;

void MediaFileService::InstallFactories(OtherBlockTable& table)
{
    // The factory holds a plain pointer to this service, which must therefore outlive the table's
    // use of it.
    table.SetFactory(kMediaFileBlock,
        [this](const UI_PNL_OTH_BLK_STRUCT& block, const PARA_DLG_DATA& parameters) {
            return BuildReader(block, parameters);
        });
}

QWidget* MediaFileService::Parent() const
{
    auto* mainWindow = qobject_cast<QMainWindow*>(m_window);
    return mainWindow && mainWindow->centralWidget() ? mainWindow->centralWidget() : m_window;
}

bool MediaFileService::BuildReader(
    const UI_PNL_OTH_BLK_STRUCT& block, const PARA_DLG_DATA& parameters)
{
    const BlockParameters p(parameters);
    auto reader = std::make_unique<SimAVFileRead>(Parent());
    // Group 0 holds the file name and the video and audio switches, group 1 the width, height and
    // pixel type, group 2 four numbers the reader only stores. A missing name or size reads as
    // empty or 0, which Init refuses.
    const QByteArray fileName = p.Text(0, 0).toLatin1();
    if (!reader->Init(uint32_t(block.blk_id), fileName.constData(), p.Number(0, 1), p.Number(0, 2),
            p.Int(1, 0), p.Int(1, 1), 0, p.Number(1, 2), p.Int(2, 0), p.Int(2, 1), p.Int(2, 2),
            p.Int(2, 3)))
        return false;
    AddReader(uint32_t(block.blk_id), std::move(reader));
    return true;
}

SimAVFileRead* MediaFileService::FileReader(uint32_t blockId) const
{
    // Only the first reader with the id is looked at: if it is of another type the result is null,
    // even when a later one would fit.
    return dynamic_cast<SimAVFileRead*>(First(blockId));
}

void MediaFileService::Pause()
{
    for (const Reader& reader : m_readers)
        reader.port->Pause();
}

void MediaFileService::AddReader(uint32_t blockId, std::unique_ptr<MediaFilePort> reader)
{
    // A null reader is left out, so the loops can use each port without a test.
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
