#pragma once

#include "app/core/ProjectFileLimits.h"
#include "app/core/XmlFieldText.h"

#include <QXmlStreamReader>
#include <cstdint>

// Token walk shared by the project-file readers: Next stops at the reader's end or at its first
// error, so every loop over a record ends when the document does. Used on the reading thread.
class XmlRecordWalker
{
public:
    explicit XmlRecordWalker(QXmlStreamReader& xml)
        : m_xml(xml)
    {
    }

protected:
    bool Next()
    {
        if (m_xml.atEnd() || m_xml.hasError())
            return false;
        m_xml.readNext();
        return !m_xml.hasError();
    }
    bool IsEnd(const char* element) const
    {
        return m_xml.isEndElement() && m_xml.name() == QLatin1String(element);
    }
    bool IsStart() const { return m_xml.isStartElement(); }
    bool Is(const char* element) const { return m_xml.name() == QLatin1String(element); }
    QString Text() { return m_xml.readElementText(); }

    // Walks the children of the open `element` record, handing each start element to `field`
    // (which reads it with Is and Text, nested records included). True at the record's end
    // element; false when the document ends or breaks first, so the caller drops the record.
    template <typename Field> bool ReadRecord(const char* element, Field field)
    {
        while (Next()) {
            if (IsEnd(element))
                return true;
            if (IsStart())
                field();
        }
        return false;
    }

    // The text of a "|"-list element, or an empty string with the reader's error raised when the
    // list would pass its entry cap (held counts the entries already read into the record).
    QString ListText(bool keepEmpty, int held = 0)
    {
        const QString name = m_xml.name().toString();
        QString text = m_xml.readElementText();
        if (m_xml.hasError())
            return QString();
        if (int64_t(held) + XmlFieldText::CountParts(text, keepEmpty)
            > ProjectFileLimits::kListEntries) {
            m_xml.raiseError(QString("the list %1 holds more than %2 entries")
                                 .arg(name)
                                 .arg(ProjectFileLimits::kListEntries));
            return QString();
        }
        return text;
    }

    QXmlStreamReader& m_xml;
};
