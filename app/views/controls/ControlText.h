#pragma once

#include <QLocale>
#include <QString>

// Numbers in control fields, labels and tool tips: 'g' with 6 significant digits.
inline QString ControlNumber(double value)
{
    return QString::number(value, 'g', 6);
}

// A typed number with a decimal point whatever the user's locale; anything else reads as 0.
inline double TypedNumber(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? value : 0.0;
}
