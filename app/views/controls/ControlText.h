#pragma once

#include <QLocale>
#include <QString>
#include <algorithm>
#include <cmath>

// Numbers in control fields, labels and tool tips: 'g' with 6 significant digits.
inline QString ControlNumber(double value)
{
    return QString::number(value, 'g', 6);
}

// Decimal places a setting shows at 6 significant digits: "0.1" one, "5" none, "0.25" two,
// "1e-06" six.
inline int ShownDecimals(double value)
{
    const QString text = ControlNumber(value);
    const int e = text.indexOf('e');
    const QString mantissa = e < 0 ? text : text.left(e);
    const int exponent = e < 0 ? 0 : text.mid(e + 1).toInt();
    const int dot = mantissa.indexOf('.');
    const int decimals = dot < 0 ? 0 : mantissa.size() - dot - 1;
    return std::clamp(decimals - exponent, 0, 15);
}

// A value on the grid minimum + step x position, shown rounded to the places the step and the
// minimum show: single-precision settings widened to double give -5 + 50 x 0.1 as 7.45e-08,
// which reads as 0.
inline QString GridNumber(double value, double minimum, double step)
{
    if (!std::isfinite(value))
        return ControlNumber(value);
    const double scale = std::pow(10.0, std::max(ShownDecimals(minimum), ShownDecimals(step)));
    const double rounded = std::round(value * scale) / scale;
    // A rounded value within 1e15 keeps its digits; adding 0 turns -0 into 0.
    return ControlNumber(std::fabs(value * scale) < 1e15 ? rounded + 0.0 : value);
}

// A typed number with a decimal point whatever the user's locale; anything else reads as 0.
inline double TypedNumber(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? value : 0.0;
}
