/*
 * Checks the text helpers: classifying strings, finding error and warning reports, editing numbers
 * held as text, and picking values out of lines. Most groups pair a small case struct with a
 * parameterised test, so a new case is just another row; PrintTo makes a failing row readable.
 * Numbers stay text throughout, and the expected results therefore fix the exact spelling, such as
 * lost leading zeros or an added ".0".
 */
#include "common/StringHelpers.h"

#include <gtest/gtest.h>

namespace {

// Rows fill these fields by position, and six bools in a row give no compile error when swapped.
struct CheckCase
{
    const char* text;
    bool numeric;
    bool numericNegative;
    bool real;
    bool alphabets;
    bool hex;
    bool alphaNumeric;
};

void PrintTo(const CheckCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class TextChecks : public testing::TestWithParam<CheckCase>
{
};

TEST_P(TextChecks, classifyTheText)
{
    const CheckCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(IsStringNumeric(text, false), c.numeric);
    EXPECT_EQ(IsStringNumeric(text, true), c.numericNegative);
    EXPECT_EQ(IsStringRealNumber(text), c.real);
    EXPECT_EQ(IsStringAlphabets(text), c.alphabets);
    EXPECT_EQ(IsStringHexNumber(text), c.hex);
    EXPECT_EQ(IsStringAlphaNumeric(text, true), c.alphaNumeric);
}

// Numeric refuses needless zeros, as in "00" and "0.0", and also "0.00001", but accepts "1e5".
// Real needs a decimal point, so "15" is not real. Hex takes digits and the letters a to f,
// whatever else the text may be, so "00" passes there. Alphanumeric here means wholly numeric
// (negatives included) or wholly letters: "abc" and "123" pass, the mixed "abc123" does not.
INSTANTIATE_TEST_SUITE_P(Cases, TextChecks,
    testing::Values(
        // text, then numeric, numeric with negatives, real, alphabets, hex, alphanumeric
        CheckCase { "0", true, true, false, false, true, true },
        CheckCase { "00", false, false, false, false, true, false },
        CheckCase { "0.5", true, true, true, false, false, true },
        CheckCase { "0.00001", false, false, false, false, false, false },
        CheckCase { "0.0", false, false, false, false, false, false },
        CheckCase { "1.5", true, true, true, false, false, true },
        CheckCase { "15", true, true, false, false, true, true },
        CheckCase { "-3", false, true, false, false, false, true },
        CheckCase { "1e5", true, true, false, false, true, true },
        CheckCase { "abc", false, false, false, true, true, true },
        CheckCase { "xyz", false, false, false, true, false, true },
        CheckCase { "abc123", false, false, false, false, true, false },
        CheckCase { "123", true, true, false, false, true, true },
        CheckCase { "é", false, false, false, false, false, false },
        CheckCase { "", false, false, false, false, false, false }));

TEST(TextChecks, validNamesRefuseTheSixteenCharactersAndTheGivenOnes)
{
    EXPECT_TRUE(IsStringValid("plot_1 a", ""));
    EXPECT_FALSE(IsStringValid("", ""));
    // The second argument adds characters to refuse: "plot" fails because of its "o".
    EXPECT_FALSE(IsStringValid("plot", "o"));
    for (const QChar c : QStringLiteral("/\\:*?\"<>|.%;'#$^"))
        EXPECT_FALSE(IsStringValid(QStringLiteral("a") + c + "b", "")) << c.toLatin1();
}

struct ReportCase
{
    const char* text;
    bool error;
    bool warning;
};

void PrintTo(const ReportCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class Reports : public testing::TestWithParam<ReportCase>
{
};

TEST_P(Reports, areFoundInCompilerOutput)
{
    EXPECT_EQ(IsStringContainsError(GetParam().text), GetParam().error);
    EXPECT_EQ(IsStringContainsWarning(GetParam().text), GetParam().warning);
}

// The word counts only when it stands alone: a letter or digit before it ("Myerror", "3error") or
// a letter after it ("errors") rules it out, while a hyphen before or a colon after does not.
// "error = 0" is not taken as a report. Letter case makes no difference.
INSTANTIATE_TEST_SUITE_P(Cases, Reports,
    testing::Values(ReportCase { "Syntax error x", true, false },
        ReportCase { "ERROR: x", true, false },
        ReportCase { "main.c:3: Warning: unused", false, true },
        ReportCase { "Myerror x", false, false }, ReportCase { "3error x", false, false },
        ReportCase { "-error x", true, false }, ReportCase { "error x", true, false },
        ReportCase { "error = 0", false, false }, ReportCase { "errors only", false, false },
        ReportCase {
            "Syntax ERROR x", true, false }, // only another letter case: judged the same way
        ReportCase { "a warning here", false, true }, ReportCase { "Mywarning x", false, false },
        ReportCase { "", false, false }));

TEST(TextEdits, trimString)
{
    // The first flag trims the front, the second the end; a text made up only of the trimmed
    // character becomes empty.
    EXPECT_EQ(TrimString("xxabcxx", 'x', true, true), "abc");
    EXPECT_EQ(TrimString("xxabcxx", 'x', true, false), "abcxx");
    EXPECT_EQ(TrimString("xxabcxx", 'x', false, true), "xxabc");
    EXPECT_EQ(TrimString("xxabcxx", 'x', false, false), "xxabcxx");
    EXPECT_EQ(TrimString("xxxx", 'x', true, true), "");
}

TEST(TextEdits, ensureNumber)
{
    EXPECT_EQ(EnsureNumber(" 12 "), "12");
    EXPECT_EQ(EnsureNumber("-2.5"), "-2.5");
    EXPECT_EQ(EnsureNumber("0"), "0");
    EXPECT_EQ(EnsureNumber(""), "0");
    EXPECT_EQ(EnsureNumber("   "), "0");
    EXPECT_EQ(EnsureNumber("abc"), "0");
    // The same text fails the numeric check in the table above, so it falls back to "0" although
    // it reads as a number.
    EXPECT_EQ(EnsureNumber("0.00001"), "0");
}

struct EditCase
{
    const char* input;
    const char* expected;
};

void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << '"' << c.input << '"';
}

class Increment : public testing::TestWithParam<EditCase>
{
};

TEST_P(Increment, countsTheNumberUp)
{
    EXPECT_EQ(IncrString(GetParam().input), GetParam().expected);
}

// Digits at the end are counted first, then digits at the start: "file9" gives "file10", "12abc"
// gives "13abc". Digits in the middle are left alone and a 1 goes in front, as in "1a9b". Leading
// zeros are lost ("v007" gives "v8"), and the minus sign is kept like any prefix, so "-5" moves
// away from zero to "-6". "2.5" restarts at "1", and "00" comes back unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, Increment,
    testing::Values(EditCase { "41", "42" }, EditCase { "2.5", "1" },
        EditCase { "file9", "file10" }, EditCase { "v007", "v8" }, EditCase { "-5", "-6" },
        EditCase { "12abc", "13abc" }, EditCase { "abc", "1abc" }, EditCase { "a9b", "1a9b" },
        EditCase { "00", "00" }, EditCase { "", "" },
        // No width limit: the largest 64-bit value and longer digit runs count up exactly.
        EditCase { "9223372036854775807", "9223372036854775808" },
        EditCase { "file99999999999999999999", "file100000000000000000000" }));

struct ShiftCase
{
    bool right;
    int places;
    const char* input;
    const char* expected;
};

void PrintTo(const ShiftCase& c, std::ostream* os)
{
    *os << '"' << c.input << "\" " << (c.right ? "right " : "left ") << c.places;
}

class Shift : public testing::TestWithParam<ShiftCase>
{
};

TEST_P(Shift, movesTheDecimalPoint)
{
    EXPECT_EQ(
        ShiftDecimal(GetParam().right, GetParam().places, GetParam().input), GetParam().expected);
}

// Missing places are filled with zeros: "1.5" moved right by 2 is "150.0", moved left by 3 it is
// "0.0015". A whole result still ends in ".0", and a bare point as in ".5" or "5." is accepted.
// Zero or negative places return the text as given.
INSTANTIATE_TEST_SUITE_P(Cases, Shift,
    testing::Values(ShiftCase { true, 2, "1.5", "150.0" }, ShiftCase { false, 1, "1.5", "0.15" },
        ShiftCase { false, 2, "12", "0.12" }, ShiftCase { true, 1, "0.5", "5.0" },
        ShiftCase { true, 1, "0.015", "0.15" }, ShiftCase { false, 3, "1.5", "0.0015" },
        ShiftCase { true, 3, "1.25", "1250.0" }, ShiftCase { true, 1, ".5", "5.0" },
        ShiftCase { false, 1, "5.", "0.5" }, ShiftCase { true, 0, "1.5", "1.5" },
        ShiftCase { false, -2, "1.5", "1.5" }));

TEST(KeyLines, lineAndValueOfAKey)
{
    // The last line has no line break, so the end of the text must also end a line.
    const QString text = "a=1\r\nport=5000\r\nlast=9";
    EXPECT_EQ(GetLineWithMatchingKeyString(text, "port"), "port=5000");
    EXPECT_EQ(GetKeyValue("port", "=", text), "5000");
    EXPECT_EQ(GetKeyValue("last", "=", text), "9");
    EXPECT_EQ(GetLineWithMatchingKeyString(text, "none"), "");
    EXPECT_EQ(GetLineWithMatchingKeyString(text, ""), "");
    EXPECT_EQ(GetKeyValue("none", "=", text), "");
    // Without the separator in the line: its last (length + 1 - separator length) characters.
    EXPECT_EQ(GetKeyValue("port", ":", "port 5000"), "port 5000");
    // Here that is 9 + 1 - 2 = 8 characters, so the "p" is lost; with the one-character separator
    // above, all 9 stay.
    EXPECT_EQ(GetKeyValue("port", "::", "port 5000"), "ort 5000");
}

TEST(PlatformText, takesTheLinuxPart)
{
    // The part after the first "$$" is taken, trimmed, and its "*" becomes "lnx". Without a "$$"
    // the whole text is used, and with three parts the middle one wins.
    EXPECT_EQ(ExtractPlatformText("win_*.dll $$  lib_*.so "), "lib_lnx.so");
    EXPECT_EQ(ExtractPlatformText(" only_*.so"), "only_lnx.so");
    EXPECT_EQ(ExtractPlatformText("a $$ b $$ c"), "b");
    EXPECT_EQ(ExtractPlatformText(" $$ "), "");
    EXPECT_EQ(ExtractPlatformText(""), "");
}

} // namespace
