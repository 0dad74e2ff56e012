/*
 * Carries one XML document between a file and an in-memory buffer. Writing streams into the
 * buffer, then encodes it if asked and puts it on disk in one write and a commit; reading loads,
 * decodes and screens the whole file before an XML reader sees it. A refusal during loading waits
 * in m_contentFault and is reported by CloseReadStream, so an open that returned a stream needs
 * its matching close. ReadDocument and WriteDocument make these calls in order around a caller's
 * function. Both directions share m_buffer, so one object must not read and write at the same
 * time.
 */
#include "app/core/AbstractFileHandling.h"

#include "app/core/CriticalBox.h"
#include "app/core/EncodeDecodeData.h"
#include "app/core/ErrorList.h"
#include "app/core/ProjectFileLimits.h"
#include "app/core/ProjectFileRead.h"
#include "platform/Assets.h"

#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <memory>

// The file name is not used here, as each open call takes its own path. The document cap starts at
// the panel limit, which a derived class can replace through SetDocumentLimit.
AbstractFileHandling::AbstractFileHandling(const QString&, ErrorList* errorList, bool quiet,
    bool scrambleOnWrite, bool unscrambleOnRead, int scrambleKind, QObject* parent)
    : QObject(parent)
    , m_errorList(errorList)
    , m_quiet(quiet)
    , m_scrambleKind(scrambleKind)
    , m_scrambleOnWrite(scrambleOnWrite)
    , m_unscrambleOnRead(unscrambleOnRead)
    , m_documentLimit(ProjectFileLimits::kPanelBytes)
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

// The read flag takes effect in OpenReadStream and the write flag only in CloseWriteStream, so set
// both before opening.
void AbstractFileHandling::SetScrambling(bool scrambleOnWrite, bool unscrambleOnRead)
{
    m_scrambleOnWrite = scrambleOnWrite;
    m_unscrambleOnRead = unscrambleOnRead;
}

QXmlStreamWriter* AbstractFileHandling::OpenWriteStream(const QString& path, const QString& title)
{
    // A second open drops an unfinished document, both its writer and its temporary file.
    delete m_writer;
    m_writer = nullptr;
    if (m_saveFile.isOpen())
        m_saveFile.cancelWriting();
    // Empty strings clear the failure of an earlier call.
    NoteFailure(QString(), QString());
    m_saveFile.setFileName(QorvPlatform::ResolveAssetsPath(path));
    // Unbuffered, so a short write is seen at once (see AtomicFileWrite.h).
    if (!m_saveFile.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        NoteFailure(m_saveFile.fileName(), m_saveFile.errorString());
        ReportFailure(
            "Cannot write file: " + FileNameOnly(path) + " " + m_saveFile.errorString(), title);
        return nullptr;
    }
    m_writeTitle = title;
    m_buffer.clear();
    // The writer keeps a pointer to m_buffer and nothing reaches the disk until CloseWriteStream.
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
    // Encoding changes the finished document in place, so it comes after writeEndDocument and
    // before the size comparison.
    if (m_scrambleOnWrite)
        EncodeDecodeData(m_buffer, true, m_scrambleKind);
    const bool written = m_saveFile.write(m_buffer) == m_buffer.size();
    const bool committed = written && m_saveFile.commit();
    if (!committed) {
        const QString reason = m_saveFile.errorString();
        // A failed commit has already closed the file; after a short write it is still open and
        // must be cancelled.
        if (m_saveFile.isOpen())
            m_saveFile.cancelWriting();
        NoteFailure(m_saveFile.fileName(), reason);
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
    m_contentFault.clear();
    NoteFailure(QString(), QString());
    const QString resolved = QorvPlatform::ResolveAssetsPath(path);
    m_file.setFileName(resolved);
    QString reason;
    // Checked before opening: opening a FIFO for reading blocks until a writer comes.
    if (QFileInfo::exists(resolved) && !QFileInfo(resolved).isFile()) {
        reason = "not a regular file";
    } else if (!m_file.open(QIODevice::ReadOnly)) {
        reason = m_file.errorString();
    }
    if (!reason.isEmpty()) {
        NoteFailure(resolved, reason);
        ReportFailure("Cannot open file: " + resolved + " " + reason, title);
        return nullptr;
    }
    if (!LoadDocumentBytes())
        m_buffer.clear(); // the reader sees nothing; CloseReadStream reports the fault
    m_file.seek(0);
    delete m_reader;
    m_reader = new QXmlStreamReader(m_buffer);
    return m_reader;
}

bool AbstractFileHandling::LoadDocumentBytes()
{
    // The file was opened; the size is checked before anything is read.
    const int64_t storedLimit = m_unscrambleOnRead ? m_documentLimit + 4 * 1024 : m_documentLimit;
    QString reason;
    // A scrambled file may exceed the document cap by 4096 bytes: with a cap of 1,000,000 the
    // stored limit is 1,004,096. The decoded size is held to the cap itself by DecodeProjectData.
    if (!ReadOpenedFile(m_file, storedLimit, m_buffer, reason)) {
        // The wording of the reason picks the sentence, so a reason for an oversized file has to
        // keep starting with "larger".
        m_contentFault = reason.startsWith("larger") ? "the file is " + reason
                                                     : "the file cannot be read: " + reason;
        return false;
    }
    if (m_unscrambleOnRead
        && !DecodeProjectData(m_buffer, m_scrambleKind, m_documentLimit, m_contentFault))
        return false;
    // The result is the line of the first such tag, with 0 for none. The check needs readable text
    // and so follows the decoding.
    if (const int line = FirstTagWithAttributes(m_buffer)) {
        m_contentFault
            = QString("start tag with attributes at line %1 (the file holds elements only)")
                  .arg(line);
        return false;
    }
    return true;
}

bool AbstractFileHandling::CloseReadStream(const QString& path, const QString& title)
{
    if (!m_reader)
        return true;
    bool ok = true;
    // A loading fault takes precedence, because the reader then had an empty buffer and its own
    // error would hide the cause.
    QString reason = m_contentFault;
    if (reason.isEmpty() && m_reader->hasError())
        reason = QString("%1 (line %2, column %3)")
                     .arg(m_reader->errorString())
                     .arg(m_reader->lineNumber())
                     .arg(m_reader->columnNumber());
    if (!reason.isEmpty()) {
        NoteFailure(QorvPlatform::ResolveAssetsPath(path), reason);
        ReportFailure(FileNameOnly(path) + ": File Loading Error: " + reason, title);
        ok = false;
    }
    m_contentFault.clear();
    m_reader->clear();
    delete m_reader;
    m_reader = nullptr;
    m_file.close();
    m_buffer.clear();
    return ok;
}

void AbstractFileHandling::NoteFailure(const QString& path, const QString& reason)
{
    m_lastFailurePath = path;
    m_lastFailureReason = reason;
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
        // The inner block restores the cursor before CloseReadStream, which may show an error box.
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
    // Held until the return, so encoding and writing to disk also run under the busy cursor.
    std::unique_ptr<BusyCursor> busy(busyCursor ? new BusyCursor : nullptr);
    write(*xml);
    return CloseWriteStream();
}

void AbstractFileHandling::ReportFailure(const QString& message, const QString& title)
{
    // Quiet mode holds back only the box; the error list still gets the message.
    if (m_errorList)
        m_errorList->AddError(ErrorList::kError, message);
    if (!m_quiet)
        ShowCriticalBox(nullptr, title, message);
}

BusyCursor::BusyCursor()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Override cursors stack, so m_set lets the destructor pop only what this object pushed.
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
