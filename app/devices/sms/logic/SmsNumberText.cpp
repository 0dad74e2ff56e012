/*
 * Reads numbers from text without a locale, masks phone numbers and compares a candidate with a
 * secret. WholeNumber and ClampedInteger want the whole text to be a number, while LeadingInt and
 * LeadingFloat take the one at its front and ignore the rest. Values out of range are held at the
 * nearest limit, except in WholeNumber, which refuses them.
 */
#include "app/devices/sms/logic/SmsNumberText.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace SmsNumberText {

namespace {

// std::isspace would depend on the C locale and has no defined result for a negative char.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// value * 10 + digit, held at `limit` (at most 2^63) without overflowing on the way.
uint64_t AddDigit(uint64_t value, unsigned digit, uint64_t limit)
{
    // The division tests for overflow without causing it. With the limit 2147483648 and the value
    // 214748364, digit 8 gives exactly the limit, and digit 9 exceeds it and is held there.
    return value > (limit - digit) / 10 ? limit : value * 10 + digit;
}

// The decimal digits from `i` on, held at `limit`; `i` ends after the last digit.
uint64_t ReadDigits(const QByteArray& text, int& i, uint64_t limit)
{
    uint64_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        value = AddDigit(value, unsigned(text[i] - '0'), limit);
    return value;
}

// The parts of a decimal number at the start of `text` (after white space and a sign): its
// digits and point as written, and its exponent held within +-100000.
struct DecimalPrefix
{
    std::string mantissa; // digits with an optional ".", no sign
    int64_t exponent = 0;
    bool negative = false;
    bool any = false; // at least one mantissa digit
};

DecimalPrefix ReadDecimal(const QByteArray& text)
{
    DecimalPrefix number;
    int i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        number.negative = text[i++] == '-';
    bool point = false;
    // A second point ends the number, so "1.2.3" reads as 1.2.
    for (; i < text.size() && (IsDigit(text[i]) || (text[i] == '.' && !point)); ++i) {
        point = point || text[i] == '.';
        number.any = number.any || IsDigit(text[i]);
        number.mantissa += text[i];
    }
    if (!number.any || i >= text.size() || (text[i] != 'e' && text[i] != 'E'))
        return number;
    int e = i + 1;
    bool negativeExponent = false;
    if (e < text.size() && (text[e] == '+' || text[e] == '-'))
        negativeExponent = text[e++] == '-';
    if (e >= text.size() || !IsDigit(text[e]))
        return number; // "1e" reads as 1
    // The cap is still far beyond a double's range and keeps the sum in TooLarge from overflowing.
    const int64_t exponent = int64_t(ReadDigits(text, e, 100000));
    number.exponent = negativeExponent ? -exponent : exponent;
    return number;
}

// Whether a value that did not fit a double was too large (else too small): the power of ten
// of its first significant digit.
bool TooLarge(const DecimalPrefix& number)
{
    const size_t point = std::min(number.mantissa.find('.'), number.mantissa.size());
    const size_t first = number.mantissa.find_first_not_of("0.");
    if (first == std::string::npos)
        return false;
    // "12.5" has its first significant digit at place 1 and "0.005" at place -3. The sign of place
    // plus exponent is enough, because only values far from 1 fail to fit a double.
    const int64_t place = first < point ? int64_t(point - first) - 1 : -int64_t(first - point);
    return place + number.exponent > 0;
}

} // namespace

std::optional<int32_t> WholeNumber(const QString& text)
{
    const int start = text.startsWith('+') ? 1 : 0;
    // Ten digits fit easily in 64 bits, so one range check at the end suffices. Leading zeros
    // count towards the ten.
    if (text.size() <= start || text.size() - start > 10)
        return std::nullopt;
    int64_t value = 0;
    for (int i = start; i < text.size(); ++i) {
        const ushort c = text[i].unicode();
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return int32_t(value);
}

int32_t LeadingInt(const QByteArray& text)
{
    int i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // 2^31 is the magnitude of the lowest int32_t, so "-2147483648" is reached exactly; a positive
    // number is held one lower below.
    const uint64_t magnitude = ReadDigits(text, i, uint64_t(1) << 31);
    if (negative)
        return int32_t(-int64_t(magnitude));
    return int32_t(std::min<uint64_t>(magnitude, uint64_t(std::numeric_limits<int32_t>::max())));
}

float LeadingFloat(const QByteArray& text)
{
    const DecimalPrefix number = ReadDecimal(text);
    if (!number.any)
        return 0.0f;
    // from_chars accepts neither leading white space nor "+", so it gets the cleaned parts: "
    // +2.5e1x" arrives as "2.5e1".
    const std::string written
        = number.mantissa + "e" + QByteArray::number(qlonglong(number.exponent)).toStdString();
    double value = 0.0;
    const auto [end, error] = std::from_chars(
        written.data(), written.data() + written.size(), value, std::chars_format::general);
    (void)end;
    // On a range error from_chars leaves the value unchanged, so the digits themselves must tell
    // which end was passed.
    if (error == std::errc::result_out_of_range)
        value = TooLarge(number) ? std::numeric_limits<double>::infinity() : 0.0;
    else if (error != std::errc())
        value = 0.0;
    // Clamped before the cast, since converting a double beyond float's range is undefined: "1e50"
    // gives FLT_MAX.
    value = std::clamp(value, -double(FLT_MAX), double(FLT_MAX));
    return float(number.negative ? -value : value);
}

int64_t ClampedInteger(const QString& text, int64_t min, int64_t max)
{
    const QString trimmed = text.trimmed();
    const int start = trimmed.startsWith('+') || trimmed.startsWith('-') ? 1 : 0;
    // Text that is no number gives 0 without clamping, even when 0 lies outside min to max.
    if (trimmed.size() <= start)
        return 0;
    uint64_t magnitude = 0;
    constexpr uint64_t kLimit = uint64_t(1) << 63;
    for (int i = start; i < trimmed.size(); ++i) {
        const ushort c = trimmed[i].unicode();
        if (c < '0' || c > '9')
            return 0;
        magnitude = AddDigit(magnitude, unsigned(c - '0'), kLimit);
    }
    const bool negative = trimmed[0] == '-';
    // -2^63 is the one magnitude of 2^63 that fits.
    const int64_t value = negative
        ? (magnitude >= kLimit ? std::numeric_limits<int64_t>::min() : -int64_t(magnitude))
        : int64_t(std::min<uint64_t>(magnitude, kLimit - 1));
    return std::clamp(value, min, max);
}

QString MaskedNumber(const QString& number)
{
    // A number of kShownDigits characters or fewer is masked whole, as its tail would reveal all
    // of it.
    const int shown = number.size() > kShownDigits ? kShownDigits : 0;
    return QString(number.size() - shown, QChar('*')) + number.right(shown);
}

bool ConstantTimeEquals(const QString& candidate, const QString& secret)
{
    const int n = candidate.size();
    const int m = secret.size();
    // Differing lengths set a bit here already, so "1212" fails against "12" although every
    // repeated character matches.
    unsigned difference = unsigned(n ^ m);
    // The loop runs over the whole candidate without an early exit, so the number of steps does
    // not show where the first difference lies. The test on m avoids a modulo by zero.
    for (int i = 0; i < n; ++i) {
        const ushort expected = m > 0 ? secret[i % m].unicode() : 0;
        difference |= unsigned(candidate[i].unicode() ^ expected);
    }
    return difference == 0;
}

} // namespace SmsNumberText
