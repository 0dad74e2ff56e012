/*
 * Turns database records into an XML document and back. Write puts out the fields of each record
 * in a fixed order, with Join making one text of each array. Read walks the document token by
 * token and hands each child of a record to ReadField, which uses Split to undo Join. Read
 * collects records in a list of its own and passes them on only when the whole text has parsed, so
 * an error leaves the caller's list unchanged.
 */
#include "tools/projfile/DataBaseText.h"

#include "app/core/SimDataBaseRecord.h"
#include "app/core/XmlFieldText.h"

#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>
#include <memory>

namespace {

// Nine significant digits for float and 17 for double are enough to read back the same binary
// value. A uint8_t is promoted to int, so 65 is written as "65" and not as a letter. An empty
// array gives an empty text.
template <typename T> QString Join(const std::vector<T>& values)
{
    QStringList parts;
    for (T v : values) {
        if constexpr (std::is_floating_point_v<T>) {
            // Qt writes -0.0 as "0": the sign is kept by hand, so the round trip stays exact.
            if (v == T(0) && std::signbit(v))
                parts.append(QStringLiteral("-0"));
            else
                parts.append(QString::number(double(v), 'g', std::is_same_v<T, float> ? 9 : 17));
        } else
            parts.append(QString::number(v));
    }
    return parts.join('|');
}

// Parses "|"-joined numbers; an empty text is an empty array.
template <typename T> bool Split(const QString& text, std::vector<T>& out)
{
    out.clear();
    // Splitting an empty text would give one empty part, which fails as a number, so the empty
    // array is handled first. An empty part between others, as in "1||2", is still refused.
    if (text.trimmed().isEmpty())
        return true;
    for (const QString& part : text.split('|')) {
        bool ok = false;
        const QString p = part.trimmed();
        if constexpr (std::is_same_v<T, float>)
            out.push_back(XmlFieldText::ToFloat(p.toDouble(&ok)));
        else if constexpr (std::is_same_v<T, double>)
            out.push_back(p.toDouble(&ok));
        else if constexpr (std::is_same_v<T, uint8_t>) {
            // Parsed in a wider type so that the range can be checked before narrowing: 256 would
            // otherwise be stored as 0.
            const uint v = p.toUInt(&ok);
            ok = ok && v <= 255;
            out.push_back(uint8_t(v));
        } else if constexpr (std::is_same_v<T, int32_t>)
            out.push_back(p.toInt(&ok));
        else
            out.push_back(p.toLongLong(&ok));
        // The values read so far, the failed one included, stay in out; Read discards the whole
        // record in that case.
        if (!ok)
            return false;
    }
    return true;
}

bool ReadField(QXmlStreamReader& xml, SIM_DATA_BASE_STRUCT& r)
{
    const QStringRef name = xml.name();
    // This reads past the end tag of the field, so the loop in Read does not meet that tag. An
    // element nested in the field makes the reader raise an error of its own.
    const QString text = xml.readElementText();
    // Stays true for a name that no branch knows, so unknown fields are skipped. An empty number
    // field fails, while an empty array field is valid.
    bool ok = true;
    if (name == QLatin1String("key1"))
        r.key1 = text.trimmed().toLongLong(&ok);
    else if (name == QLatin1String("key2"))
        r.key2 = text.trimmed().toLongLong(&ok);
    else if (name == QLatin1String("type"))
        r.type = text.trimmed().toInt(&ok);
    else if (name == QLatin1String("key3"))
        r.key3 = text.trimmed().toInt(&ok);
    else if (name == QLatin1String("count"))
        r.count = text.trimmed().toInt(&ok);
    else if (name == QLatin1String("uint8"))
        ok = Split(text, r.uint8_data);
    else if (name == QLatin1String("int32"))
        ok = Split(text, r.int32_data);
    else if (name == QLatin1String("int64"))
        ok = Split(text, r.int64_data);
    else if (name == QLatin1String("float"))
        ok = Split(text, r.float_data);
    else if (name == QLatin1String("double"))
        ok = Split(text, r.double_data);
    return ok;
}

} // namespace

namespace DataBaseText {

// The records are only read and stay with the caller; the list must hold no null pointers.
QByteArray Write(const QList<SIM_DATA_BASE_STRUCT*>& records)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement("sim_db");
    for (const SIM_DATA_BASE_STRUCT* r : records) {
        xml.writeStartElement("record");
        // The element names here must match those in ReadField: one changed on this side only
        // would be skipped on reading without an error.
        xml.writeTextElement("key1", QString::number(r->key1));
        xml.writeTextElement("key2", QString::number(r->key2));
        xml.writeTextElement("type", QString::number(r->type));
        xml.writeTextElement("key3", QString::number(r->key3));
        xml.writeTextElement("count", QString::number(r->count));
        xml.writeTextElement("uint8", Join(r->uint8_data));
        xml.writeTextElement("int32", Join(r->int32_data));
        xml.writeTextElement("int64", Join(r->int64_data));
        xml.writeTextElement("float", Join(r->float_data));
        xml.writeTextElement("double", Join(r->double_data));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

// The caller owns the appended records and must delete them. The reason is written only on
// failure, and must not be null then.
bool Read(const QByteArray& text, QList<SIM_DATA_BASE_STRUCT*>& records, QString* reason)
{
    QXmlStreamReader xml(text);
    QList<SIM_DATA_BASE_STRUCT*> parsed;
    std::unique_ptr<SIM_DATA_BASE_STRUCT> current;
    bool rootSeen = false;
    while (!xml.atEnd() && !xml.hasError()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (!rootSeen) {
                rootSeen = xml.name() == QLatin1String("sim_db");
                if (!rootSeen)
                    xml.raiseError("the root element must be sim_db");
            } else if (xml.name() == QLatin1String("record")) {
                current = std::make_unique<SIM_DATA_BASE_STRUCT>();
            } else if (!current) {
                // Each raiseError ends the loop at its next check.
                xml.raiseError("unexpected element " + xml.name().toString());
            } else if (!ReadField(xml, *current) && !xml.hasError()) {
                // The hasError test before this keeps an error raised by the reader from being
                // overwritten. Finished records are counted, so after two of them the message
                // names record 3.
                xml.raiseError("a value of record " + QString::number(parsed.size() + 1)
                    + " is not a number of its type");
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("record") && current) {
            // Handing over the pointer also leaves current null, so an element between two records
            // is refused as unexpected.
            parsed.append(current.release());
        }
    }
    if (xml.hasError() || !rootSeen) {
        *reason = xml.hasError()
            ? QString("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString())
            : QString("empty document");
        // The finished records are raw pointers and are freed here; an unfinished one is freed by
        // current.
        qDeleteAll(parsed);
        return false;
    }
    records.append(parsed);
    return true;
}

} // namespace DataBaseText
