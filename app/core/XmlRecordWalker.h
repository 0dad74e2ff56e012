#pragma once

#include <QXmlStreamReader>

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

    QXmlStreamReader& m_xml;
};
