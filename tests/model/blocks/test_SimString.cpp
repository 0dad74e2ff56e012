/*
 * Checks text helpers that parse, format, split, copy, compare and search character buffers of
 * stated lengths. Most are static; the two reading functions are called on an object, which
 * remembers its position in the source from one call to the next. Formatting tests write into a
 * buffer with guard bytes, so a stray write just outside the given length is noticed. The tables
 * concentrate on the edges: text that does not fit, numbers beyond the type, empty tokens and
 * missing delimiters. Return values matter as much as the text, since they tell a cut or empty
 * result from a complete one.
 */
#include "model/blocks/SimString.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A buffer with guard bytes on both sides, to catch any write outside the given length.
class GuardedBuffer
{
public:
    // Lays out guard, usable bytes and guard, with the fill character throughout. A length of 0 is
    // allowed and leaves the two guards side by side.
    explicit GuardedBuffer(int length)
        : m_bytes(static_cast<size_t>(length) + 2 * kGuard, kFill)
        , m_length(length)
    {
    }
    char* data() { return m_bytes.data() + kGuard; }
    // Needs a terminator inside the buffer, or the read runs on through the guard and past the
    // vector. Callers skip it for length 0, where there is no room for one.
    std::string text() const { return std::string(m_bytes.data() + kGuard); }
    // Compares with the fill character, so a stray write of # itself would go unnoticed.
    bool guardsIntact() const
    {
        for (int i = 0; i < kGuard; ++i) {
            if (m_bytes[i] != kFill || m_bytes[kGuard + m_length + i] != kFill)
                return false;
        }
        return true;
    }

private:
    static constexpr int kGuard = 8;
    static constexpr char kFill = '#';
    std::vector<char> m_bytes;
    int m_length;
};

struct ParseCase
{
    const char* text;
    int32_t expected;
};

void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class SimStringAtoI : public testing::TestWithParam<ParseCase>
{
};

TEST_P(SimStringAtoI, readsTheText)
{
    EXPECT_EQ(SimString::AtoI(GetParam().text), GetParam().expected) << GetParam().text;
}

// Reading stops at the point, but a sign with no digits, a trailing minus or a leading space gives
// 0. The long row of zeros before 12 shows that overflow is judged by the value and not by the
// number of digits.
INSTANTIATE_TEST_SUITE_P(Texts, SimStringAtoI,
    testing::Values(ParseCase { "12.34", 12 }, ParseCase { "1.2.3", 1 }, ParseCase { "-7", -7 },
        ParseCase { "7-", 0 }, ParseCase { " 7", 0 }, ParseCase { "+", 0 }, ParseCase { "", 0 },
        ParseCase { "2147483647", INT32_MAX }, ParseCase { "-2147483648", INT32_MIN },
        // beyond the type: saturated, not undefined
        ParseCase { "2147483648", INT32_MAX }, ParseCase { "99999999999999999999", INT32_MAX },
        ParseCase { "-99999999999999999999", INT32_MIN },
        ParseCase { "000000000000000000000000012", 12 }));

TEST(SimStringAtoLL, saturatesBeyondSixtyFourBits)
{
    EXPECT_EQ(SimString::AtoLL("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(SimString::AtoLL("9223372036854775808"), INT64_MAX);
    // The lowest value has no positive counterpart in 64 bits, so it must come out right without
    // passing through one.
    EXPECT_EQ(SimString::AtoLL("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(SimString::AtoLL("-123.9"), -123);
    EXPECT_EQ(SimString::AtoLL(nullptr), 0);
}

TEST(SimStringAtoF, readsWholeAndFraction)
{
    EXPECT_EQ(SimString::AtoF("-1.25"), -1.25f);
    EXPECT_EQ(SimString::AtoF(".5"), 0.5f);
    EXPECT_EQ(SimString::AtoF("5."), 5.0f);
    // A second point makes the whole text invalid here, while AtoI reads the same text as 1.
    // Exponents are not read either: 1e5 gives 0.
    EXPECT_EQ(SimString::AtoF("1.2.3"), 0.0f);
    EXPECT_EQ(SimString::AtoD("-1.25"), -1.25);
    EXPECT_EQ(SimString::AtoD("1e5"), 0.0);
    EXPECT_NEAR(SimString::AtoD("3.14159"), 3.14159, 1e-12);
}

TEST(SimStringSplit, storesUpToTheCapacityAndCountsEveryToken)
{
    // The 9s mark slots that the split must not touch.
    int32_t values[8] = { 9, 9, 9, 9, 9, 9, 9, 9 };
    EXPECT_EQ(SimString::SplitStringToInts("1,,3", ',', values, 8), 3);
    EXPECT_EQ(values[0], 1);
    // The empty token between the commas is counted and stored as 0.
    EXPECT_EQ(values[1], 0);
    EXPECT_EQ(values[2], 3);
    EXPECT_EQ(values[3], 9);
    int32_t two[3] = { 9, 9, 9 };
    // The result can exceed the capacity: two values are stored, yet all three tokens are counted.
    // A caller must not use it unchecked as the number of valid entries.
    EXPECT_EQ(SimString::SplitStringToInts("1,,3", ',', two, 2), 3);
    EXPECT_EQ(two[2], 9);
    // A null destination only counts. The cast names the element type, which a bare nullptr would
    // leave open.
    EXPECT_EQ(SimString::SplitStringToInts("1,,3", ',', static_cast<int32_t*>(nullptr), 8), 3);
    float floats[2] = { 9, 9 };
    // The float version answers 1 at capacity 1 although the text holds two tokens, unlike the
    // integer version above.
    EXPECT_EQ(SimString::SplitStringToFloats("1.5;2", ';', floats, 1), 1);
    EXPECT_EQ(floats[0], 1.5f);
    EXPECT_EQ(floats[1], 9.0f);
}

TEST(SimStringSplit, narrowTypesKeepTheLowBits)
{
    uint8_t bytes[2] = {};
    EXPECT_EQ(SimString::SplitStringToBytes("300;-12", ';', bytes, 2), 2);
    // 300 - 256 = 44, and -12 becomes 256 - 12 = 244.
    EXPECT_EQ(bytes[0], 44);
    EXPECT_EQ(bytes[1], 244);
    int16_t shorts[1] = {};
    SimString::SplitStringToInts("70000", ',', shorts, 1);
    EXPECT_EQ(shorts[0], 70000 - 65536);
    int64_t longs[2] = {};
    // A leading space and trailing letters are accepted inside a token, though AtoI gives 0 for a
    // leading space.
    EXPECT_EQ(SimString::SplitStringToInts(" -42x,7", ',', longs, 2), 2);
    EXPECT_EQ(longs[0], -42);
    EXPECT_EQ(longs[1], 7);
}

TEST(SimStringSplit, overLongTokenStoresZeroAndLeavesTheRestInPlace)
{
    uint8_t bytes[3] = { 1, 1, 1 };
    // 1234 is too long for a byte token and stores 0, while the three characters of 300 are
    // accepted and wrap. The entry keeps its slot, so 5 still lands at index 2.
    EXPECT_EQ(SimString::SplitStringToBytes("12,1234,5", ',', bytes, 3), 3);
    EXPECT_EQ(bytes[0], 12);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 5);
    float floats[2] = {};
    EXPECT_EQ(SimString::SplitStringToFloats("1.00000000000000000001;2", ';', floats, 2), 2);
    EXPECT_EQ(floats[0], 0.0f);
    EXPECT_EQ(floats[1], 2.0f);
}

struct ItoACase
{
    int64_t value;
    // Size of the buffer in bytes, terminator included.
    int length;
    // Least number of characters, reached by padding with zeros after the sign; the sign counts,
    // so -5 at width 4 is -005.
    int width;
    const char* text;
    int result;
};

void PrintTo(const ItoACase& c, std::ostream* os)
{
    *os << c.value << " in " << c.length << " width " << c.width;
}

class SimStringItoA : public testing::TestWithParam<ItoACase>
{
};

TEST_P(SimStringItoA, writesWithinTheBuffer)
{
    const ItoACase& c = GetParam();
    // Values that fit 32 bits go through ItoA and then LLtoA and must give the same text. Larger
    // ones use LLtoA in both rounds, because the cast to int32_t would change them.
    for (bool wide : { false, true }) {
        GuardedBuffer buffer(c.length);
        const int n = wide || c.value < INT32_MIN || c.value > INT32_MAX
            ? SimString::LLtoA(c.value, buffer.data(), c.length, c.width)
            : SimString::ItoA(static_cast<int32_t>(c.value), buffer.data(), c.length, c.width);
        EXPECT_EQ(n, c.result) << c.value;
        if (c.length > 0)
            EXPECT_EQ(buffer.text(), c.text) << c.value;
        EXPECT_TRUE(buffer.guardsIntact()) << c.value;
    }
}

// The two minimum values cannot be negated within their own types. A text that does not fit gives
// an empty string and 0, never a shortened number; 7 is refused in two bytes, while 0 is written
// in three.
INSTANTIATE_TEST_SUITE_P(Values, SimStringItoA,
    testing::Values(ItoACase { -5, 10, 4, "-005", 4 }, ItoACase { 0, 3, 0, "0", 1 },
        ItoACase { 7, 2, 0, "", 0 }, ItoACase { INT32_MIN, 16, 0, "-2147483648", 11 },
        ItoACase { INT64_MIN, 24, 0, "-9223372036854775808", 20 },
        // too long for the buffer: no digit is dropped, the text stays empty
        ItoACase { 987, 3, 0, "", 0 }, ItoACase { -123, 4, 0, "", 0 }, ItoACase { 12, 4, 5, "", 0 },
        ItoACase { 5, 0, 0, "", 0 }));

TEST(SimStringHex, prefixesAndCuts)
{
    const uint8_t data[] = { 0x1A, 0x2B };
    char text[16];
    EXPECT_EQ(SimString::ItoHexA(data, 2, text, 16, '0', 'x'), 6);
    EXPECT_STREQ(text, "0x1A2B");
    // With a prefix, a buffer of four gives nothing at all; without one, the digits are cut to
    // three and a terminator.
    EXPECT_EQ(SimString::ItoHexA(data, 2, text, 4, '0', 'x'), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(SimString::ItoHexA(data, 2, text, 4, 0, 0), 3);
    EXPECT_STREQ(text, "1A2");
    const uint16_t word = 0x1234;
    // Bytes are written in memory order, so the expected 3412 holds on a little-endian machine.
    SimString::ItoHexA(reinterpret_cast<const uint8_t*>(&word), 2, text, 16, 0, 0);
    EXPECT_STREQ(text, "3412");
}

TEST(SimStringBits, leastSignificantBitFirst)
{
    const uint8_t one[] = { 0x01 };
    const uint8_t two[] = { 0x00, 0x80 };
    char text[32];
    EXPECT_EQ(SimString::ItoBitA(one, 1, text, 32, 0, 0), 8);
    EXPECT_STREQ(text, "10000000");
    EXPECT_EQ(SimString::ItoBitA(two, 2, text, 32, 0, 0), 16);
    // Bit 7 of the second byte is the last bit of the sequence, so its 1 comes at the very end.
    EXPECT_STREQ(text, "0000000000000001");
    GuardedBuffer small(5);
    // A zero prefix character is left out. Five bytes hold b, three bits and the terminator; the
    // bits are cut even with a prefix, where the hex version gives an empty text.
    EXPECT_EQ(SimString::ItoBitA(two, 2, small.data(), 5, 'b', 0), 4);
    EXPECT_EQ(small.text(), "b000");
    EXPECT_TRUE(small.guardsIntact());
}

struct FtoACase
{
    double value;
    int length;
    int decimals;
    const char* text;
    int result;
};

void PrintTo(const FtoACase& c, std::ostream* os)
{
    *os << c.value << " in " << c.length << " decimals " << c.decimals;
}

class SimStringFtoA : public testing::TestWithParam<FtoACase>
{
};

TEST_P(SimStringFtoA, cutsFractionDigitsToTheBuffer)
{
    const FtoACase& c = GetParam();
    // The same expectations serve float and double, so a row's value must cut to the same digits
    // in both types.
    GuardedBuffer f(c.length);
    EXPECT_EQ(
        SimString::FtoA(static_cast<float>(c.value), f.data(), c.length, c.decimals), c.result);
    if (c.length > 0)
        EXPECT_EQ(f.text(), c.text);
    EXPECT_TRUE(f.guardsIntact());
    GuardedBuffer d(c.length);
    EXPECT_EQ(SimString::DtoA(c.value, d.data(), c.length, c.decimals), c.result);
    if (c.length > 0)
        EXPECT_EQ(d.text(), c.text);
    EXPECT_TRUE(d.guardsIntact());
}

// Digits are cut, not rounded: 3.99 with one decimal is 3.9. As the buffer shrinks, the fraction
// goes first, then the point: 123 gives 123. in five bytes and 123 in four. The minus survives an
// integer part of zero, as in -0.
INSTANTIATE_TEST_SUITE_P(Values, SimStringFtoA,
    testing::Values(FtoACase { 2.5, 16, 2, "2.50", 4 }, FtoACase { 1.5, 5, 3, "1.5", 3 },
        FtoACase { -0.5, 16, 1, "-0.5", 4 }, FtoACase { 3.99, 16, 1, "3.9", 3 },
        FtoACase { 123, 5, 2, "123.", 4 }, FtoACase { 7, 16, 0, "7", 1 },
        // the point has no room: the integer text stands alone
        FtoACase { 123, 4, 2, "123", 3 }, FtoACase { 1.5, 0, 2, "", 0 },
        FtoACase { 1.5, 1, 2, "", 0 }, FtoACase { -0.5, 3, 1, "-0", 2 },
        // no integer text for non-finite values or integer parts beyond the type
        FtoACase { 1e30, 64, 2, "", 0 }, FtoACase { NAN, 16, 2, "", 0 },
        FtoACase { -INFINITY, 16, 2, "", 0 }));

TEST(SimStringReading, linesAndDelimitedTokens)
{
    SimString reader;
    const char lines[] = { 'a', 'b', '\r', '\n', 'c', 'd' };
    char out[16];
    // The same source and full length are passed each time; the reader object moves on by itself.
    // The carriage return and line feed end one line together, the end of the data ends the last,
    // and after that the answer is 0.
    EXPECT_EQ(reader.GetNextLine(lines, 6, out, 16), 2);
    EXPECT_EQ(std::string(out, 2), "ab");
    EXPECT_EQ(reader.GetNextLine(lines, 6, out, 16), 2);
    EXPECT_EQ(std::string(out, 2), "cd");
    EXPECT_EQ(reader.GetNextLine(lines, 6, out, 16), 0);

    // A fresh object, since the first one has already moved through its source.
    SimString tokens;
    // The delimiter is matched as a whole; taken one colon at a time, it would leave an empty
    // token in between.
    EXPECT_EQ(tokens.GetNextStringUptoCharacters("a::b", 4, out, 16, "::"), 1);
    EXPECT_EQ(out[0], 'a');
    EXPECT_EQ(tokens.GetNextStringUptoCharacters("a::b", 4, out, 16, "::"), 1);
    EXPECT_EQ(out[0], 'b');
    EXPECT_EQ(tokens.GetNextStringUptoCharacters("a::b", 4, out, 16, "::"), 0);
}

TEST(SimStringReading, fullDestinationReturnsItsLengthAndWritesNoFurther)
{
    SimString reader;
    GuardedBuffer out(3);
    // A result equal to the given length means that the destination filled up before the line
    // ended.
    EXPECT_EQ(reader.GetNextLine("abcdef\n", 7, out.data(), 3), 3);
    EXPECT_TRUE(out.guardsIntact());
    // A destination of size 0 also answers 0, the same as the end of the data.
    EXPECT_EQ(reader.GetNextLine("abcdef\n", 7, out.data(), 0), 0);
}

TEST(SimStringCopy, cutsAndMarksTheCut)
{
    char out[8];
    // A cut copy returns the buffer size, one more than the three characters kept. A complete copy
    // returns its character count, so result == size marks the cut.
    EXPECT_EQ(SimString::CopyString(out, 4, "hello"), 4);
    EXPECT_STREQ(out, "hel");
    EXPECT_EQ(SimString::CopyString(out, 8, "hi"), 2);
    EXPECT_EQ(SimString::CopyString(out, 8, "hello", 3), 3);
    EXPECT_STREQ(out, "hel");
    EXPECT_EQ(SimString::CopyString(out, 8, "hello", 0), 0);
    EXPECT_STREQ(out, "");
}

TEST(SimStringCopy, sizeZeroOrOneNeverWritesPastTheBuffer)
{
    for (int length : { 0, 1 }) {
        GuardedBuffer a(length);
        // At size 1 the result 1 still marks the cut, and only a terminator fits.
        EXPECT_EQ(SimString::CopyString(a.data(), length, "hello"), length);
        EXPECT_TRUE(a.guardsIntact());
        GuardedBuffer b(length);
        EXPECT_EQ(SimString::CopyString(b.data(), length, "hello", 0), 0);
        EXPECT_TRUE(b.guardsIntact());
    }
}

TEST(SimStringCompareAndSearch, followsBytesAndLengths)
{
    EXPECT_EQ(SimString::CompareStrings("abc", 3, "abd", 3), -1);
    EXPECT_EQ(SimString::CompareStrings("ab", 2, "abc", 3), -1);
    // As signed char, 0xff would be -1 and sort before a.
    EXPECT_GT(SimString::CompareStrings("\xff", 1, "a", 1), 0); // unsigned bytes
    // The index counts from the start of the text, not from the search position 3.
    EXPECT_EQ(SimString::GetCharIndex('c', "abcabc", 6, 3), 5);
    EXPECT_EQ(SimString::GetCharIndex('c', "abcabc", 2, 0), -1);
    EXPECT_EQ(SimString::GetSubStrIndex("bc", 2, "abcabc", 6, 2), 4);
    EXPECT_EQ(SimString::GetSubStrIndex("bc", 2, "abcabc", 6, 5), -1);
    // An empty search text is found right at the start position.
    EXPECT_EQ(SimString::GetSubStrIndex("", 0, "abc", 3, 1), 1);
    EXPECT_EQ(SimString::CharOccurance("a,b,c", ','), 2);
}

TEST(SimStringReplaceChar, replacingWithTheTerminatorKeepsScanning)
{
    // A writable array, because the function changes the text in place.
    char text[] = "a,b,c";
    EXPECT_EQ(SimString::ReplaceChar(text, ',', '\0'), 2);
    EXPECT_EQ(text[1], '\0');
    EXPECT_EQ(text[3], '\0');
    // The terminator is never a match. The search ends at the first one, now at index 1.
    EXPECT_EQ(SimString::ReplaceChar(text, '\0', 'x'), 0);
}

TEST(SimStringNumeric, digitsPointAndLeadingMinus)
{
    EXPECT_TRUE(SimString::IsStringNumeric("-12.5", -1));
    // No digit is required, so a true result does not promise that there is a number to read.
    EXPECT_TRUE(SimString::IsStringNumeric("-", -1));
    EXPECT_TRUE(SimString::IsStringNumeric("-.", -1));
    EXPECT_FALSE(SimString::IsStringNumeric("1-2", -1));
    EXPECT_FALSE(SimString::IsStringNumeric("+1", -1));
    EXPECT_FALSE(SimString::IsStringNumeric("1.2.", -1));
    EXPECT_FALSE(SimString::IsStringNumeric("", -1));
    EXPECT_FALSE(SimString::IsStringNumeric(nullptr, -1));
    // A length of -1 reads up to the terminator; here 2 limits the check to the digits.
    EXPECT_TRUE(SimString::IsStringNumeric("12x", 2));
}

TEST(SimStringExtract, betweenOpenAndClose)
{
    char out[8];
    EXPECT_EQ(SimString::ExtractStrBetweenChars(out, 7, '[', ']', "x[abc]y", 7, 0), 3);
    EXPECT_STREQ(out, "abc");
    EXPECT_EQ(SimString::ExtractStrBetweenChars(out, 7, '[', ']', "x[]y", 4, 0), 0);
    EXPECT_STREQ(out, "");
    std::strcpy(out, "keep");
    // With no closing character the answer is 0 and the destination keeps its old text, while an
    // empty pair of brackets also answers 0 but clears it.
    EXPECT_EQ(SimString::ExtractStrBetweenChars(out, 7, '[', ']', "x[abc", 5, 0), 0);
    EXPECT_STREQ(out, "keep");
    // The capacity counts characters without the terminator: 2 gives he and a terminator in the
    // third byte. The destination therefore needs one byte more than the number passed, as with 7
    // and the 8 bytes of out. Open and close may be the same character.
    EXPECT_EQ(SimString::ExtractStrBetweenChars(out, 2, '"', '"', "say \"hello\"", 11, 0), 2);
    EXPECT_STREQ(out, "he");
}

} // namespace
