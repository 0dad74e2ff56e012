#include "common/StringHelpers.h"

#include <cmath>
#include <limits>

namespace {

const QString kForbiddenInNames = QStringLiteral("/\\:*?\"<>|.%;'#$^");

bool IsLetter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

bool IsDigit(QChar c)
{
    const ushort u = c.unicode();
    return u >= '0' && u <= '9';
}

bool IsHexDigit(QChar c)
{
    const ushort u = c.unicode();
    return IsDigit(c) || (u >= 'A' && u <= 'F') || (u >= 'a' && u <= 'f');
}

template <typename Predicate> bool AllCharacters(const QString& text, Predicate isAllowed)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (!isAllowed(c))
            return false;
    }
    return true;
}

bool PassesNumericTest(const QString& text)
{
    return text == QLatin1String("0") || text.toLongLong() != 0
        || std::fabs(text.toDouble()) >= 0.0001;
}

// Counts a run of decimal digits up by one, without a width limit; leading zeros go.
QString IncrementDigits(const QString& digits)
{
    QString number = digits;
    while (number.size() > 1 && number.startsWith('0'))
        number.remove(0, 1);
    if (number.isEmpty())
        number = QStringLiteral("0");
    int i = number.size() - 1;
    while (i >= 0 && number[i] == '9')
        number[i--] = '0';
    if (i < 0)
        number.prepend('1');
    else
        number[i] = QChar(number[i].unicode() + 1);
    return number;
}

// Step 2 of IncrString: the text read as a decimal integer (0 when it is none), plus one.
QString IncrementNumber(const QString& text)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (ok && value < std::numeric_limits<qlonglong>::max())
        return QString::number(value + 1);
    if (ok || AllCharacters(text, IsDigit))
        return IncrementDigits(ok ? QString::number(value) : text);
    return QStringLiteral("1");
}

bool ContainsReport(const QString& text, const QString& word)
{
    if (text.contains(word + ':', Qt::CaseInsensitive))
        return true;
    if (!text.contains(word + ' ', Qt::CaseInsensitive))
        return false;
    if (text.contains(word + QLatin1String(" ="), Qt::CaseInsensitive))
        return false;
    int at = text.indexOf(word);
    // Our choice when the word appears only in another letter case: judge that occurrence.
    if (at < 0)
        at = text.indexOf(word, 0, Qt::CaseInsensitive);
    if (at == 0)
        return true;
    return !IsStringAlphaNumeric(text.mid(at - 1, 1), true);
}

void MovePointRight(QString& text)
{
    const int point = text.indexOf('.');
    text.remove(point, 1);
    text.insert(point + 1, '.');
    if (text.endsWith('.'))
        text.append('0');
    if (text.startsWith('0'))
        text.remove(0, 1);
}

void MovePointLeft(QString& text)
{
    const int point = text.indexOf('.');
    text.remove(point, 1);
    text.insert(point - 1, '.');
    if (text.startsWith('.'))
        text.prepend('0');
    if (text.endsWith('0'))
        text.chop(1);
}

} // namespace

bool IsStringValid(const QString& text, const QString& forbidden)
{
    return AllCharacters(text,
        [&forbidden](QChar c) { return !kForbiddenInNames.contains(c) && !forbidden.contains(c); });
}

bool IsStringNumeric(const QString& text, bool negativeAllowed)
{
    if (text.isEmpty() || (text.startsWith('-') && !negativeAllowed))
        return false;
    return PassesNumericTest(text);
}

bool IsStringRealNumber(const QString& text)
{
    return !text.isEmpty() && PassesNumericTest(text) && text.contains('.');
}

bool IsStringAlphabets(const QString& text)
{
    return AllCharacters(text, IsLetter);
}

bool IsStringHexNumber(const QString& text)
{
    return AllCharacters(text, IsHexDigit);
}

bool IsStringAlphaNumeric(const QString& text, bool negativeAllowed)
{
    return IsStringAlphabets(text) || IsStringNumeric(text, negativeAllowed);
}

bool IsStringContainsError(const QString& text)
{
    return ContainsReport(text, QStringLiteral("error"));
}

bool IsStringContainsWarning(const QString& text)
{
    return ContainsReport(text, QStringLiteral("warning"));
}

QString TrimString(QString text, QChar character, bool leading, bool trailing)
{
    if (leading) {
        int count = 0;
        while (count < text.size() && text[count] == character)
            ++count;
        text.remove(0, count);
    }
    if (trailing) {
        while (text.endsWith(character))
            text.chop(1);
    }
    return text;
}

QString EnsureNumber(QString text)
{
    text = text.trimmed();
    if (text.isEmpty() || !PassesNumericTest(text))
        return QStringLiteral("0");
    return text;
}

QString IncrString(const QString& text)
{
    if (text.isEmpty())
        return text;
    if (!text.startsWith('-') && PassesNumericTest(text))
        return IncrementNumber(text);
    if (IsDigit(text.back())) {
        int runStart = text.size();
        while (runStart > 0 && IsDigit(text[runStart - 1]))
            --runStart;
        if (runStart == 0)
            return text;
        return text.left(runStart) + IncrementDigits(text.mid(runStart));
    }
    int digits = 0;
    while (digits < text.size() && IsDigit(text[digits]))
        ++digits;
    return IncrementDigits(text.left(digits)) + text.mid(digits);
}

QString ShiftDecimal(bool right, int places, QString text)
{
    if (places <= 0)
        return text;
    if (!text.contains('.'))
        text.append(QLatin1String(".0"));
    else if (text.startsWith('.'))
        text.prepend('0');
    else if (text.endsWith('.'))
        text.append('0');
    for (int i = 0; i < places; ++i) {
        if (right)
            MovePointRight(text);
        else
            MovePointLeft(text);
    }
    return text;
}

QString GetLineWithMatchingKeyString(const QString& text, const QString& key)
{
    if (key.isEmpty())
        return QString();
    const int at = text.indexOf(key);
    if (at < 0)
        return QString();
    const int end = text.indexOf(QLatin1String("\r\n"), at + key.size());
    return end < 0 ? text.mid(at) : text.mid(at, end - at);
}

QString GetKeyValue(const QString& key, const QString& separator, const QString& text)
{
    const QString line = GetLineWithMatchingKeyString(text, key);
    const int at = line.indexOf(separator);
    if (at >= 0)
        return line.mid(at + separator.size());
    return line.right(line.size() + 1 - separator.size());
}

QString ExtractPlatformText(const QString& text)
{
    if (text.isEmpty())
        return QString();
    const QStringList parts = text.split(QStringLiteral(" $$ "), Qt::KeepEmptyParts);
    QString linuxPart = parts.size() >= 2 ? parts[1] : parts[0];
    return linuxPart.replace(QLatin1String("_*"), QLatin1String("_lnx")).trimmed();
}

void GetStringsBetweenCharacters(
    const QString& text, const QString& open, const QString& close, QStringList& list)
{
    if (open.isEmpty() || close.isEmpty())
        return;
    int from = 0;
    while (true) {
        const int start = text.indexOf(open, from);
        if (start < 0)
            return;
        const int inside = start + open.size();
        const int end = text.indexOf(close, inside);
        if (end < 0) {
            from = inside;
            continue;
        }
        list.append(text.mid(inside, end - inside));
        from = end + close.size();
    }
}
