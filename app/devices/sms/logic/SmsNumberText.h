#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

// How the SMS service reads the numbers of a message and shows its numbers: whatever the locale,
// without overflow (results held at the ends of their range), and never a secret or a number in
// clear. Stateless; any thread.
namespace SmsNumberText {

// Characters of a phone number that messages and logs show: the last ones.
constexpr int kShownDigits = 3;

// A start index or count of a tag expression: an optional "+" and decimal digits, nothing else,
// at most 2^31 - 1. Nothing for any other text (empty, signs, letters, too large).
std::optional<int32_t> WholeNumber(const QString& text);

// The integer at the start of the text as the C library's atoi reads it (white space, a sign,
// digits, up to the first other character; 0 without digits), held within int32.
int32_t LeadingInt(const QByteArray& text);

// The decimal number at the start of the text as atof reads it (white space, a sign, digits with
// an optional point and exponent; 0 without digits), with a decimal point whatever the locale,
// as a float held within +-FLT_MAX (tiny values become 0).
float LeadingFloat(const QByteArray& text);

// The whole text as a decimal integer (white space around it allowed), held within min..max;
// 0 when it is not one.
int64_t ClampedInteger(const QString& text, int64_t min, int64_t max);

// The number with all but its last kShownDigits characters as "*" (all of a short one).
QString MaskedNumber(const QString& number);

// True when both texts are equal; takes the same time whatever the secret holds or where the
// texts first differ (the time depends on the candidate's length only).
bool ConstantTimeEquals(const QString& candidate, const QString& secret);

} // namespace SmsNumberText
