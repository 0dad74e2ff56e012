/*
 * Loads a project file into memory under a byte cap, undoes its scramble and compression, and
 * scans decoded XML for attributes. ReadRegularFile checks the path and hands the opened file to
 * ReadOpenedFile; DecodeProjectData then works in place on bytes read that way. Nothing is kept
 * between calls, and the readers and the decoder report failure by false with a reason.
 */
#include "app/core/ProjectFileRead.h"

#include "app/core/EncodeDecodeData.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>

bool ReadRegularFile(const QString& path, int64_t maxBytes, QByteArray& bytes, QString& reason)
{
    bytes.clear();
    const QFileInfo info(path);
    // A path that does not exist passes this test, so that open() fails and supplies the error
    // text.
    if (info.exists() && !info.isFile()) {
        reason = "not a regular file";
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = file.errorString();
        return false;
    }
    return ReadOpenedFile(file, maxBytes, bytes, reason);
}

bool ReadOpenedFile(QFile& file, int64_t maxBytes, QByteArray& bytes, QString& reason)
{
    bytes.clear();
    const int64_t size = file.size();
    if (size > maxBytes) {
        reason = "larger than the " + SizeLimitText(maxBytes) + " limit";
        return false;
    }
    // One byte more than the size found: a file that grew meanwhile still stops at the limit,
    // and nothing larger than the file is allocated.
    bytes = file.read(size + 1);
    // Getting the extra byte means the file grew after size() was taken. With size 100 and a limit
    // of 1000, 101 bytes at the end of the file are accepted; if more follow, the buffer would
    // hold only part of the file, so it is refused.
    if (bytes.size() > size && (bytes.size() > maxBytes || !file.atEnd())) {
        bytes.clear();
        reason = "larger than the " + SizeLimitText(maxBytes) + " limit";
        return false;
    }
    if (file.error() != QFileDevice::NoError) {
        bytes.clear();
        reason = file.errorString();
        return false;
    }
    return true;
}

QString SizeLimitText(int64_t bytes)
{
    constexpr int64_t kKiB = 1024;
    // Only exact multiples get a larger unit: 65536 gives "64 KiB", but 1536 stays "1536 bytes".
    if (bytes >= kKiB * kKiB && bytes % (kKiB * kKiB) == 0)
        return QString::number(bytes / (kKiB * kKiB)) + " MiB";
    if (bytes >= kKiB && bytes % kKiB == 0)
        return QString::number(bytes / kKiB) + " KiB";
    return QString::number(bytes) + " bytes";
}

bool DecodeProjectData(QByteArray& data, int kind, int64_t maxBytes, QString& reason)
{
    if (data.isEmpty()) {
        reason = "the file is empty";
        return false;
    }
    // Unscrambles in place and first, because the scramble lies over the compressed form.
    ScrambleBytes(data, false, kind);
    if (data.size() == 4 && data == QByteArray(4, '\0')) {
        data.clear(); // the encoding of an empty buffer
        return true;
    }
    UncompressFault fault = UncompressFault::None;
    data = UncompressBounded(data, maxBytes, &fault);
    if (fault == UncompressFault::None)
        return true;
    reason = fault == UncompressFault::TooLarge
        ? "the decoded file is larger than the " + SizeLimitText(maxBytes) + " limit"
        : QString("the file cannot be decoded (damaged, truncated or not scrambled as this kind "
                  "of project file)");
    return false;
}

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Index just past the first occurrence of end at or after from, or size when there is none.
int SkipPast(const QByteArray& xml, int from, const char* end)
{
    // Returning the size for a missing terminator ends the caller's loop, so an unclosed comment
    // ends the scan.
    const int at = xml.indexOf(end, from);
    return at < 0 ? xml.size() : at + int(std::strlen(end));
}

} // namespace

int FirstTagWithAttributes(const QByteArray& xml)
{
    const int size = xml.size();
    const char* bytes = xml.constData();
    int line = 1;
    // Newlines are counted only once a tag is to be reported; a document without attributes never
    // pays for it.
    int lineCountedTo = 0;
    int i = 0;
    while (i < size) {
        const int open = xml.indexOf('<', i);
        if (open < 0 || open + 1 >= size)
            return 0;
        const char next = bytes[open + 1];
        if (next == '/' || next == '?') {
            i = next == '?' ? SkipPast(xml, open, "?>") : open + 2;
            continue;
        }
        if (next == '!') {
            // The search starts behind the opening characters, so the dashes of "<!-->" do not
            // also count as its end.
            if (xml.mid(open, 4) == "<!--")
                i = SkipPast(xml, open + 4, "-->");
            else if (xml.mid(open, 9) == "<![CDATA[")
                i = SkipPast(xml, open + 9, "]]>");
            else
                i = SkipPast(xml, open, ">");
            continue;
        }
        int at = open + 1;
        while (at < size && !IsSpace(bytes[at]) && bytes[at] != '>' && bytes[at] != '/')
            ++at;
        while (at < size && IsSpace(bytes[at]))
            ++at;
        // After the name and white space, any other character starts an attribute: "<a b='1'>"
        // stops at b and is reported, "<a />" stops at the slash and is not.
        if (at < size && bytes[at] != '>' && bytes[at] != '/') {
            for (; lineCountedTo < open; ++lineCountedTo)
                line += bytes[lineCountedTo] == '\n' ? 1 : 0;
            return line;
        }
        i = at;
    }
    return 0;
}
