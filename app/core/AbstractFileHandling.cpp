#include "app/core/AbstractFileHandling.h"

#include "app/core/CriticalBox.h"
#include "app/core/EncodeDecodeData.h"
#include "app/core/ErrorListDlg.h"
#include "platform/Assets.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <memory>

AbstractFileHandling::AbstractFileHandling(const QString&, ErrorListDlg* errorList, bool quiet,
    bool scrambleOnWrite, bool unscrambleOnRead, int scrambleKind, QObject* parent)
    : QObject(parent)
    , m_errorList(errorList)
    , m_quiet(quiet)
    , m_scrambleKind(scrambleKind)
    , m_scrambleOnWrite(scrambleOnWrite)
    , m_unscrambleOnRead(unscrambleOnRead)
{
}

AbstractFileHandling::~AbstractFileHandling()
{
    delete m_writer;
    delete m_reader;
    // An unfinished save never reaches the target.
    if (m_saveFile.isOpen())
        m_saveFile.cancelWriting();
}

void AbstractFileHandling::SetScrambling(bool scrambleOnWrite, bool unscrambleOnRead)
{
    m_scrambleOnWrite = scrambleOnWrite;
    m_unscrambleOnRead = unscrambleOnRead;
}

QXmlStreamWriter* AbstractFileHandling::OpenWriteStream(const QString& path, const QString& title)
{
    delete m_writer;
    m_writer = nullptr;
    if (m_saveFile.isOpen())
        m_saveFile.cancelWriting();
    m_saveFile.setFileName(QorvPlatform::ResolveAssetsPath(path));
    // Unbuffered, so a short write is seen at once (see AtomicFileWrite.h).
    if (!m_saveFile.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        ReportFailure(
            "Cannot write file: " + FileNameOnly(path) + " " + m_saveFile.errorString(), title);
        return nullptr;
    }
    m_writeTitle = title;
    m_buffer.clear();
    m_writer = new QXmlStreamWriter(&m_buffer);
    m_writer->setAutoFormatting(true);
    m_writer->writeStartDocument();
    return m_writer;
}

bool AbstractFileHandling::CloseWriteStream()
{
    if (!m_writer)
        return true;
    m_writer->writeEndDocument();
    if (m_scrambleOnWrite)
        EncodeDecodeData(m_buffer, true, m_scrambleKind);
    const bool written = m_saveFile.write(m_buffer) == m_buffer.size();
    const bool committed = written && m_saveFile.commit();
    if (!committed) {
        const QString reason = m_saveFile.errorString();
        if (m_saveFile.isOpen())
            m_saveFile.cancelWriting();
        ReportFailure("Cannot write file: " + FileNameOnly(m_saveFile.fileName()) + " " + reason,
            m_writeTitle);
    }
    delete m_writer;
    m_writer = nullptr;
    m_buffer.clear();
    return committed;
}

QXmlStreamReader* AbstractFileHandling::OpenReadStream(const QString& path, const QString& title)
{
    m_file.close();
    m_file.setFileName(QorvPlatform::ResolveAssetsPath(path));
    if (!m_file.open(QIODevice::ReadOnly)) {
        ReportFailure("Cannot open file: " + path + " " + m_file.errorString(), title);
        return nullptr;
    }
    m_buffer = m_file.readAll();
    if (m_unscrambleOnRead)
        EncodeDecodeData(m_buffer, false, m_scrambleKind);
    m_file.seek(0);
    delete m_reader;
    m_reader = new QXmlStreamReader(m_buffer);
    return m_reader;
}

bool AbstractFileHandling::CloseReadStream(const QString& path, const QString& title)
{
    if (!m_reader)
        return true;
    bool ok = true;
    if (m_reader->hasError()) {
        ReportFailure(
            FileNameOnly(path) + ": File Loading Error: " + m_reader->errorString(), title);
        ok = false;
    }
    m_reader->clear();
    delete m_reader;
    m_reader = nullptr;
    m_file.close();
    m_buffer.clear();
    return ok;
}

void AbstractFileHandling::CloseFile()
{
    m_file.close();
}

bool AbstractFileHandling::ReadDocument(const QString& path, const QString& title, bool busyCursor,
    const std::function<void(QXmlStreamReader&)>& read)
{
    QXmlStreamReader* xml = OpenReadStream(path, title);
    if (!xml)
        return false;
    {
        std::unique_ptr<BusyCursor> busy(busyCursor ? new BusyCursor : nullptr);
        read(*xml);
    }
    return CloseReadStream(path, title);
}

bool AbstractFileHandling::WriteDocument(const QString& path, const QString& title, bool busyCursor,
    const std::function<void(QXmlStreamWriter&)>& write)
{
    QXmlStreamWriter* xml = OpenWriteStream(path, title);
    if (!xml)
        return false;
    std::unique_ptr<BusyCursor> busy(busyCursor ? new BusyCursor : nullptr);
    write(*xml);
    return CloseWriteStream();
}

void AbstractFileHandling::ReportFailure(const QString& message, const QString& title)
{
    if (m_errorList)
        m_errorList->AddError(ErrorListDlg::kError, message);
    if (!m_quiet)
        ShowCriticalBox(nullptr, title, message);
}

BusyCursor::BusyCursor()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_set = true;
    }
}

BusyCursor::~BusyCursor()
{
    if (m_set)
        QGuiApplication::restoreOverrideCursor();
}

QString FileNameOnly(const QString& path)
{
    return QFileInfo(path).fileName();
}
