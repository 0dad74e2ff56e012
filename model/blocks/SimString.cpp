/*
 * Converts between text and numbers and searches, splits, compares and copies character buffers.
 * The number conversions pick a type and hand the work to the templates above them. A split runs
 * ForEachToken, which cuts tokens into a small local buffer, and SplitInto, which converts and
 * stores them while there is room. The two reading functions share ReadUpTo and m_readPosition, so
 * successive calls walk through one source and must be given the same text to continue.
 */
#include "model/blocks/SimString.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

namespace {

// Longest token, in characters, that still converts; a longer one reaches the converter as empty
// text and gives 0. "-2147483648" with its sign just fills the 11 of the integer limit.
constexpr int kByteTokenLimit = 3;
constexpr int kIntTokenLimit = 11;
constexpr int kFloatTokenLimit = 19;
// Sizes the token buffer in ForEachToken, so it must stay the largest of the limits; a higher
// limit would let a token run past the buffer.
constexpr int kLongestTokenLimit = kFloatTokenLimit;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int DigitOf(char c)
{
    return c - '0';
}

// The low 16 bits as a signed value, spelled out rather than left to the conversion rules.
int16_t Low16(int32_t value)
{
    const auto bits = static_cast<uint16_t>(static_cast<uint32_t>(value));
    return static_cast<int16_t>(bits >= 0x8000u ? int32_t(bits) - 0x10000 : int32_t(bits));
}

// Decimal text read from its last character to its first: a point discards the digits behind
// it, a sign counts only as the first character, anything else gives 0. Saturates.
template <typename Int> Int ParseInteger(const char* text)
{
    if (text == nullptr || *text == '\0')
        return 0;
    // One more than the maximum, 2147483648 for int32_t, so that the magnitude of the minimum can
    // be held; for int64_t it is 2^63, which still fits uint64_t.
    const uint64_t limit = uint64_t(std::numeric_limits<Int>::max()) + 1; // |min|
    uint64_t magnitude = 0;
    uint64_t place = 1;
    bool placeBeyondLimit = false;
    bool negative = false;
    // In "12.9" the 9 is summed first, the point throws it away, then 2 and 1 times 10 give 12, so
    // a fraction is cut, not rounded.
    for (int i = static_cast<int>(std::strlen(text)) - 1; i >= 0; --i) {
        const char c = text[i];
        if (IsDigit(c)) {
            const auto digit = static_cast<uint64_t>(DigitOf(c));
            if (digit != 0) {
                // Compares by division so that neither product nor sum can overflow. For
                // "3000000000" as int32_t the 3 meets a place of 1000000000, where 2147483648
                // leaves room for 2, so the magnitude saturates.
                if (placeBeyondLimit || digit > (limit - magnitude) / place)
                    magnitude = limit;
                else
                    magnitude += digit * place;
            }
            // The place stops growing before it can overflow; leading zeros beyond it do no harm
            // because only a nonzero digit looks at the flag.
            if (place > limit / 10)
                placeBeyondLimit = true;
            else
                place *= 10;
        } else if (c == '.') {
            magnitude = 0;
            place = 1;
            placeBeyondLimit = false;
        } else if (i == 0 && (c == '+' || c == '-')) {
            negative = c == '-';
        } else {
            return 0;
        }
    }
    // The magnitude of the minimum does not fit the signed type, so that case is answered directly
    // instead of being negated.
    if (negative)
        return magnitude >= limit ? std::numeric_limits<Int>::min()
                                  : static_cast<Int>(-static_cast<Int>(magnitude));
    if (magnitude > uint64_t(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(magnitude);
}

// Integer part right to left, fraction left to right (each place a tenth of the one before,
// formed in double precision); any stray character gives 0.
template <typename Real> Real ParseReal(const char* text)
{
    if (text == nullptr || *text == '\0')
        return 0;
    // The first point splits the text; a second one is a stray character in the fraction, so
    // "1.2.3" gives 0 here but 1 in ParseInteger.
    const char* point = std::strchr(text, '.');
    const int wholeEnd
        = point ? static_cast<int>(point - text) : static_cast<int>(std::strlen(text));
    Real result = 0;
    Real place = 1;
    bool negative = false;
    for (int i = wholeEnd - 1; i >= 0; --i) {
        const char c = text[i];
        if (IsDigit(c)) {
            // Zeros add nothing; skipping them keeps a place that has run to infinity from
            // turning the sum into NaN.
            if (DigitOf(c) != 0)
                result += Real(DigitOf(c)) * place;
            place *= 10;
        } else if (i == 0 && (c == '+' || c == '-')) {
            negative = c == '-';
        } else {
            return 0;
        }
    }
    if (point != nullptr) {
        Real tenth = Real(0.1);
        for (const char* p = point + 1; *p != '\0'; ++p) {
            if (!IsDigit(*p))
                return 0;
            result += Real(DigitOf(*p)) * tenth;
            tenth = Real(double(tenth) * 0.1);
        }
    }
    return negative ? -result : result;
}

// Decimal text of an integer, zero-padded to width characters (sign included). Writes the empty
// text and returns 0 when the text does not fit before the terminator, or when the buffer holds
// 2 bytes or less.
template <typename Int> int IntegerText(Int value, char* buffer, int length, int width)
{
    if (buffer == nullptr || length < 1)
        return 0;
    buffer[0] = '\0';
    if (length <= 2)
        return 0;
    using Unsigned = std::make_unsigned_t<Int>;
    const bool negative = value < 0;
    // Negating in the unsigned type is defined for the minimum too, whose magnitude the signed
    // type cannot hold.
    Unsigned magnitude = negative ? Unsigned(0) - Unsigned(value) : Unsigned(value);
    char digits[24];
    int digitCount = 0;
    do {
        digits[digitCount++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    const int sign = negative ? 1 : 0;
    const int used = sign + digitCount;
    // Too small a width does not cut the number. For -5 and width 4, used is 2 and total is 4,
    // which gives "-005".
    const int total = width > used ? width : used;
    if (total > length - 1)
        return 0;
    int position = 0;
    if (negative)
        buffer[position++] = '-';
    for (int pad = used; pad < total; ++pad)
        buffer[position++] = '0';
    while (digitCount > 0)
        buffer[position++] = digits[--digitCount];
    buffer[position] = '\0';
    return position;
}

// Writes the integer part through IntegerText, then one fraction digit at a time, cutting instead
// of rounding: 1.25 with one decimal gives "1.2". A fraction that does not fit is shortened, but
// an integer part that does not fit returns 0.
template <typename Real, typename Int>
int RealText(Real value, char* buffer, int length, int decimals)
{
    if (buffer == nullptr || length < 1)
        return 0;
    buffer[0] = '\0';
    // Values whose integer part does not fit the integer type, and non-finite ones, have no
    // text here.
    const Real whole = std::trunc(value);
    // A power of two is exact in the real type while the largest integer may not be, so the upper
    // end is tested as below 2^31 or 2^63. NaN fails the comparison, which keeps it from the cast.
    const Real lowest = -std::ldexp(Real(1), std::numeric_limits<Int>::digits);
    if (!(whole >= lowest && whole < -lowest))
        return 0;
    const Int wholeValue = static_cast<Int>(whole);
    int n = 0;
    // Truncation loses the sign of a value such as -0.25, so "-0" is written by hand.
    if (wholeValue == 0 && value < 0 && length >= 3) {
        buffer[n++] = '-';
        buffer[n++] = '0';
        buffer[n] = '\0';
    } else {
        n = IntegerText<Int>(wholeValue, buffer, length, 0);
        if (n == 0)
            return 0;
    }
    if (decimals <= 0 || n + 1 > length - 1)
        return n; // no fraction asked for, or no room for the point
    buffer[n++] = '.';
    Real fraction = std::fabs(value - whole);
    for (int i = 0; i < decimals && length - n >= 2; ++i) {
        fraction *= 10;
        int digit = static_cast<int>(fraction);
        if (digit > 9)
            digit = 9; // a fraction just below 1 can round up to 10 when scaled
        fraction -= Real(digit);
        const int written = IntegerText<int32_t>(digit, buffer + n, length - n, 0);
        if (written == 0)
            break;
        n += written;
    }
    buffer[n] = '\0';
    return n;
}

// Calls store(token) for every separated token; an over-long token comes as the empty text.
// Returns the number of tokens.
template <typename Store> int ForEachToken(const char* text, char separator, int limit, Store store)
{
    if (text == nullptr)
        return 0;
    char token[kLongestTokenLimit + 1];
    int tokens = 0;
    int tokenLength = 0;
    bool overLong = false;
    for (const char* p = text;; ++p) {
        const char c = *p;
        // The terminator closes a token just as a separator does, so "1,,2" has three tokens, "1,"
        // has two and empty text has one.
        if (c == separator || c == '\0') {
            token[overLong ? 0 : tokenLength] = '\0';
            store(token);
            ++tokens;
            tokenLength = 0;
            overLong = false;
            if (c == '\0')
                return tokens;
        } else if (tokenLength < limit) {
            token[tokenLength++] = c;
        } else {
            overLong = true;
        }
    }
}

// Stores converted tokens until the capacity is reached but goes on counting, so the result can
// exceed the number stored; with null values it only counts.
template <typename Value, typename Convert>
int SplitInto(const char* text, char separator, int limit, Value* values, int capacity,
    Convert convert, int* stored)
{
    *stored = 0;
    return ForEachToken(text, separator, limit, [&](const char* token) {
        if (values != nullptr && *stored < capacity)
            values[(*stored)++] = convert(token);
    });
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Shared start of the hexadecimal and bit texts: false when nothing but a terminator fits.
bool StartPrefixedText(char* buffer, int length, char prefix1, char prefix2, int* position)
{
    if (buffer == nullptr || length < 1)
        return false;
    buffer[0] = '\0';
    // Beyond a single prefix character there must be room for one digit and the terminator, beyond
    // a pair for two digits. A prefix of 0 is left out.
    if (length < 3 || (prefix1 != 0 && prefix2 != 0 && length <= 4))
        return false;
    *position = 0;
    if (prefix1 != 0)
        buffer[(*position)++] = prefix1;
    if (prefix2 != 0)
        buffer[(*position)++] = prefix2;
    return true;
}

// Copies from the read position up to and including the delimiter (see the header).
int ReadUpTo(int32_t& readPosition, const char* source, int sourceLength, char* destination,
    int destinationLength, const char* delimiter, int delimiterLength)
{
    // The destination gets no terminator, so the caller has to use the returned length. A result
    // of 0 can mean an empty piece or the end of the source; the read position tells them apart.
    if (destination == nullptr || destinationLength < 1 || source == nullptr)
        return 0;
    for (int i = 0;; ++i) {
        if (readPosition >= sourceLength)
            return i;
        // The delimiter is stored too but left out of the returned length: "ab\n" stores three
        // characters, returns 2 and leaves the read position behind the newline.
        destination[i] = source[readPosition++];
        const int tokenLength = i + 1 - delimiterLength;
        // Testing the tail of what was copied finds a delimiter of several characters wherever it
        // starts. An empty delimiter ends the piece after one character.
        if (tokenLength >= 0
            && (delimiterLength == 0
                || std::memcmp(destination + tokenLength, delimiter, delimiterLength) == 0))
            return tokenLength;
        if (i + 1 == destinationLength)
            return destinationLength;
    }
}

} // namespace

int SimString::GetNextStringUptoCharacters(const char* source, int sourceLength, char* destination,
    int destinationLength, const char* delimiter)
{
    return ReadUpTo(m_readPosition, source, sourceLength, destination, destinationLength, delimiter,
        StrLen(delimiter));
}

int SimString::GetNextLine(
    const char* source, int sourceLength, char* destination, int destinationLength)
{
    const int length
        = ReadUpTo(m_readPosition, source, sourceLength, destination, destinationLength, "\n", 1);
    // The newline is already left out of the length, so a carriage return is now the last
    // character: "ab\r\n" comes back as 3 and is answered as 2.
    if (length >= 2 && destination[length - 1] == '\r')
        return length - 1;
    return length;
}

int SimString::StrLen(const char* text)
{
    return text == nullptr ? 0 : static_cast<int>(std::strlen(text));
}

int SimString::CompareStrings(const char* a, int lengthA, const char* b, int lengthB)
{
    // Length decides before content, so "b" sorts before "aa"; this is not dictionary order.
    if (lengthA != lengthB)
        return lengthA - lengthB;
    for (int i = 0; i < lengthA; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (ca != cb)
            return int(ca) - int(cb);
    }
    return 0;
}

int SimString::CopyString(char* destination, int length, const char* source)
{
    return CopyString(destination, length, source, -1);
}

// A negative sourceLength copies up to the terminator. The result is the number of characters
// copied, but a cut copy returns the buffer length: "abcdef" into 4 bytes leaves "abc" and returns
// 4.
int SimString::CopyString(char* destination, int length, const char* source, int sourceLength)
{
    if (destination == nullptr || length < 1)
        return 0;
    if (source == nullptr || sourceLength == 0) {
        destination[0] = '\0';
        destination[length - 1] = '\0';
        return 0;
    }
    int i = 0;
    for (; (sourceLength < 0 || i < sourceLength) && i < length; ++i) {
        destination[i] = source[i];
        if (source[i] == '\0')
            return i;
    }
    // Touches the last byte even after a short copy, so length must not exceed the real buffer
    // size.
    destination[length - 1] = '\0';
    if (i == length)
        return length; // cut: the buffer was full
    destination[i] = '\0';
    return sourceLength;
}

int SimString::GetCharIndex(char character, const char* data, int endIndex, int startIndex)
{
    for (int i = startIndex < 0 ? 0 : startIndex; i < endIndex; ++i) {
        if (data[i] == character)
            return i;
    }
    return -1;
}

int SimString::GetSubStrIndex(
    const char* pattern, int patternLength, const char* data, int dataLength, int startIndex)
{
    const int start = startIndex < 0 ? 0 : startIndex;
    // The difference is the last position at which the pattern still fits. This test comes first,
    // so an empty pattern is found at start unless start lies beyond dataLength.
    if (dataLength - patternLength < start)
        return -1;
    if (patternLength <= 0)
        return start;
    for (int i = start; i <= dataLength - patternLength; ++i) {
        if (std::memcmp(data + i, pattern, patternLength) == 0)
            return i;
    }
    return -1;
}

int SimString::CharOccurance(const char* text, char character)
{
    int count = 0;
    for (const char* p = text; p != nullptr && *p != '\0'; ++p)
        count += *p == character ? 1 : 0;
    return count;
}

int SimString::ReplaceChar(char* text, char find, char replacement)
{
    if (find == '\0')
        return 0;
    int replaced = 0;
    // Measured before the loop, so a replacement of 0, which shortens the text, does not stop the
    // later matches from being replaced.
    const int length = StrLen(text);
    for (int i = 0; i < length; ++i) {
        if (text[i] == find) {
            text[i] = replacement;
            ++replaced;
        }
    }
    return replaced;
}

bool SimString::IsStringNumeric(const char* text, int length)
{
    if (text == nullptr)
        return false;
    if (length < 0)
        length = StrLen(text);
    if (length <= 0)
        return false;
    bool seenPoint = false;
    for (int i = 0; i < length; ++i) {
        const char c = text[i];
        if (c == '.') {
            if (seenPoint)
                return false;
            seenPoint = true;
        } else if (c == '-') {
            if (i != 0)
                return false;
        } else if (!IsDigit(c)) {
            return false;
        }
    }
    return true;
}

// Copies what lies between the first open and the next close behind it: "a[12]b" has them at 1 and
// 4, which gives 2 characters. The destination needs maxCharacters + 1 bytes, and it stays
// untouched when either mark is missing.
int SimString::ExtractStrBetweenChars(char* destination, int maxCharacters, char open, char close,
    const char* source, int sourceLength, int startIndex)
{
    if (destination == nullptr || maxCharacters < 0 || source == nullptr)
        return 0;
    const int first = GetCharIndex(open, source, sourceLength, startIndex);
    if (first < 0)
        return 0;
    const int last = GetCharIndex(close, source, sourceLength, first + 1);
    if (last < 0)
        return 0;
    int count = last - first - 1;
    if (count > maxCharacters)
        count = maxCharacters;
    std::memcpy(destination, source + first + 1, static_cast<size_t>(count));
    destination[count] = '\0';
    return count;
}

int SimString::SplitStringToBytes(
    const char* text, char separator, uint8_t* values, uint8_t capacity)
{
    int stored = 0;
    // The cast keeps the low 8 bits, so "300" is stored as 44 and "-1" as 255.
    return SplitInto(
        text, separator, kByteTokenLimit, values, capacity,
        [](const char* t) { return static_cast<uint8_t>(AtoI(t)); }, &stored);
}

int SimString::SplitStringToInts(const char* text, char separator, int16_t* values, int capacity)
{
    int stored = 0;
    return SplitInto(
        text, separator, kIntTokenLimit, values, capacity,
        [](const char* t) { return Low16(AtoI(t)); }, &stored);
}

int SimString::SplitStringToInts(const char* text, char separator, int32_t* values, int capacity)
{
    int stored = 0;
    return SplitInto(
        text, separator, kIntTokenLimit, values, capacity, [](const char* t) { return AtoI(t); },
        &stored);
}

int SimString::SplitStringToInts(const char* text, char separator, int64_t* values, int capacity)
{
    // The platform's decimal conversion: leading spaces, a sign, digits up to the first other
    // character (strtoll is atol with defined overflow).
    int stored = 0;
    // Unlike AtoI, strtoll keeps the digits before a stray character: "12x" gives 12 here and 0 in
    // the 32-bit form.
    return SplitInto(
        text, separator, kIntTokenLimit, values, capacity,
        [](const char* t) { return static_cast<int64_t>(std::strtoll(t, nullptr, 10)); }, &stored);
}

int SimString::SplitStringToFloats(const char* text, char separator, float* values, int capacity)
{
    int stored = 0;
    SplitInto(
        text, separator, kFloatTokenLimit, values, capacity, [](const char* t) { return AtoF(t); },
        &stored);
    // The number of values stored, not of tokens as in the integer splits: five tokens with a
    // capacity of 3 return 3.
    return stored;
}

int32_t SimString::AtoI(const char* text)
{
    return ParseInteger<int32_t>(text);
}

int64_t SimString::AtoLL(const char* text)
{
    return ParseInteger<int64_t>(text);
}

// Exponents are not understood: the e in "1e3" is a stray character, so the result is 0.
float SimString::AtoF(const char* text)
{
    return ParseReal<float>(text);
}

double SimString::AtoD(const char* text)
{
    return ParseReal<double>(text);
}

int SimString::ItoA(int32_t value, char* buffer, int length, int width)
{
    return IntegerText<int32_t>(value, buffer, length, width);
}

int SimString::ItoA(int64_t value, char* buffer, int length, int width)
{
    return IntegerText<int64_t>(value, buffer, length, width);
}

int SimString::LLtoA(int64_t value, char* buffer, int length, int width)
{
    return IntegerText<int64_t>(value, buffer, length, width);
}

// Writes two digits per byte, high half first: 0x1F, 0xA0 with the prefixes '0' and 'x' gives
// "0x1FA0". A full buffer cuts the text, possibly in the middle of a byte.
int SimString::ItoHexA(
    const uint8_t* data, int count, char* buffer, int length, char prefix1, char prefix2)
{
    int position = 0;
    if (!StartPrefixedText(buffer, length, prefix1, prefix2, &position))
        return 0;
    for (int i = 0; data != nullptr && i < count && position < length - 1; ++i) {
        buffer[position++] = kHexDigits[data[i] >> 4];
        if (position < length - 1)
            buffer[position++] = kHexDigits[data[i] & 0x0F];
    }
    buffer[position] = '\0';
    return position;
}

// Writes the lowest bit of each byte first, so 0x01 becomes "10000000".
int SimString::ItoBitA(
    const uint8_t* data, int count, char* buffer, int length, char prefix1, char prefix2)
{
    int position = 0;
    if (!StartPrefixedText(buffer, length, prefix1, prefix2, &position))
        return 0;
    const int64_t bits = data != nullptr && count > 0 ? int64_t(count) * 8 : 0;
    for (int64_t k = 0; k < bits && position < length - 1; ++k)
        buffer[position++] = (data[k / 8] >> (k % 8)) & 1 ? '1' : '0';
    buffer[position] = '\0';
    return position;
}

// The integer part has to fit int32_t here, so 3e9 gives empty text and 0, while the double form
// goes through int64_t and can write it.
int SimString::FtoA(float value, char* buffer, int length, int decimals)
{
    return RealText<float, int32_t>(value, buffer, length, decimals);
}

int SimString::FtoA(double value, char* buffer, int length, int decimals)
{
    return RealText<double, int64_t>(value, buffer, length, decimals);
}

int SimString::DtoA(double value, char* buffer, int length, int decimals)
{
    return RealText<double, int64_t>(value, buffer, length, decimals);
}
