#pragma once

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QSaveFile>
#include <cstdint>
#include <functional>

class ErrorList;
class QXmlStreamReader;
class QXmlStreamWriter;

// Base of the XML project-file readers and writers: opens the file, runs an XML stream writer or
// reader over an in-memory buffer, optionally compresses and scrambles that buffer
// (EncodeDecodeData) and reports open, write and parse failures in one wording. One object per
// load or save, on the GUI thread; it owns its writer and reader.
//
// Saves are atomic: the document goes to a temporary file next to the target, which replaces
// the target only once every byte is written; a failed save leaves the old file as it was.
class AbstractFileHandling : public QObject
{
    Q_OBJECT
public:
    AbstractFileHandling(const QString& fileName, ErrorList* errorList, bool quiet,
        bool scrambleOnWrite, bool unscrambleOnRead, int scrambleKind, QObject* parent);
    ~AbstractFileHandling() override;

    // Null when the file cannot be opened (reported).
    QXmlStreamWriter* OpenWriteStream(const QString& path, const QString& title);
    // Ends the document, encodes it and commits the file; false (reported, old file kept) when
    // the write or the rename fails. True when no writer is open.
    bool CloseWriteStream();
    // Null when the file cannot be opened (reported).
    QXmlStreamReader* OpenReadStream(const QString& path, const QString& title);
    // False (reported) when the reader met an XML error; true when no reader is open.
    bool CloseReadStream(const QString& path, const QString& title);
    void CloseFile();

    // Lets the project-file tool write and read the readable (unscrambled) form with the same
    // classes.
    void SetScrambling(bool scrambleOnWrite, bool unscrambleOnRead);

    // The last failure: the resolved path of its file and the reason alone (the error string,
    // the decoding fault, the XML reader's message with its line and column). Empty after a
    // success. Lets a caller that loads quietly say in the message window what went wrong.
    QString LastFailurePath() const { return m_lastFailurePath; }
    QString LastFailureReason() const { return m_lastFailureReason; }

protected:
    // Opens, runs read over the whole document (under the busy cursor when asked) and closes;
    // false when the file could not be opened or held an XML error (both reported).
    bool ReadDocument(const QString& path, const QString& title, bool busyCursor,
        const std::function<void(QXmlStreamReader&)>& read);
    // Opens, runs write, then encodes and commits; false when any step failed (reported).
    bool WriteDocument(const QString& path, const QString& title, bool busyCursor,
        const std::function<void(QXmlStreamWriter&)>& write);
    void ReportFailure(const QString& message, const QString& title);
    // The cap on the decoded document (the file itself when it is not scrambled).
    void SetDocumentLimit(int64_t maxBytes) { m_documentLimit = maxBytes; }

private:
    ErrorList* m_errorList = nullptr;
    bool m_quiet = false;
    int m_scrambleKind = 0;
    QFile m_file;
    QSaveFile m_saveFile;
    QByteArray m_buffer;
    bool m_scrambleOnWrite = false;
    bool m_unscrambleOnRead = false;
    QXmlStreamWriter* m_writer = nullptr;
    QXmlStreamReader* m_reader = nullptr;
    QString m_writeTitle;
    int64_t m_documentLimit = 0;
    // Why the document was refused before the XML reader saw it (empty when it was not).
    QString m_contentFault;
    QString m_lastFailurePath;
    QString m_lastFailureReason;

    void NoteFailure(const QString& path, const QString& reason);
    // Reads, decodes and screens the document into m_buffer; false with m_contentFault set when
    // it was refused.
    bool LoadDocumentBytes();
};

// Holds Qt's wait cursor as the application's override cursor for its lifetime, when there is a
// GUI application (the command-line tool has none).
class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool m_set = false;
};

// The file name without its folder, as the failure messages show it.
QString FileNameOnly(const QString& path);
