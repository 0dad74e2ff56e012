// One input: a key and a value (split at the first NUL), read as UTF-8 and as Latin-1, appended
// to a report until it is full. Whatever the bytes, every entry is one line of printable text
// within its bounds and the report never passes its own.
#include "app/devices/mediafile/logic/MediaMetaDataText.h"
#include "tests/fuzz/FuzzInput.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace {

void CheckLine(const QString& text)
{
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        FuzzCheck(c.category() != QChar::Other_Control && c.category() != QChar::Other_Format
            && c.category() != QChar::Separator_Line && c.category() != QChar::Separator_Paragraph);
        if (c.isHighSurrogate())
            FuzzCheck(i + 1 < text.size() && text[++i].isLowSurrogate());
        else
            FuzzCheck(!c.isLowSurrogate());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const int split = bytes.indexOf('\0');
    const QByteArray key = split < 0 ? bytes : bytes.left(split);
    const QByteArray value = split < 0 ? QByteArray() : bytes.mid(split + 1);
    using namespace MediaMetaDataText;
    for (const QString& text : { QString::fromUtf8(value), QString::fromLatin1(value) }) {
        for (int bound : { 3, 10, kMaxValueLength }) {
            const QString line = Clean(text, bound);
            FuzzCheck(line.size() <= bound);
            CheckLine(line);
        }
    }
    QString report = "BlockID: 1:";
    for (int i = 0; i < 64 && AppendEntry(report, QString::fromUtf8(key), QString::fromUtf8(value));
         ++i)
        FuzzCheck(report.size() <= kMaxReportLength);
    FuzzCheck(report.size() <= kMaxReportLength);
    CheckLine(report);
    return 0;
}
