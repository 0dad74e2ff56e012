#include "app/core/ErrorList.h"

void ErrorList::AddError(int level, const QString& text)
{
    if (text.isEmpty())
        return;
    if (level == kInformation)
        m_information.append("Information: " + text);
    else if (level == kWarning)
        m_warnings.append("Warning: " + text);
    else
        m_errors.append("Error: " + text);
}

bool ErrorList::IsListEmpty() const
{
    return m_errors.isEmpty() && m_warnings.isEmpty() && m_information.isEmpty();
}

void ErrorList::ResetData()
{
    m_errors.clear();
    m_warnings.clear();
    m_information.clear();
}

QStringList ErrorList::NumberedLines() const
{
    QStringList lines;
    int number = 1;
    for (const QStringList* list : { &m_errors, &m_warnings, &m_information }) {
        for (const QString& entry : *list)
            lines.append(QString::number(number++) + ". " + entry);
    }
    return lines;
}
