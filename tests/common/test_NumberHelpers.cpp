/*
 * Checks number helpers against tables of cases, plus a few tests that compare several calls with
 * each other. CalVersionInt is expected to weigh three parts as major * 1,000,000 + minor * 1,000
 * + patch, so plain integer comparison orders versions. GenerateRandomNumber is held to a
 * half-open range: the lower bound can come up, the upper one cannot. CopyByteArray is checked for
 * both directions and for calls that must write nothing.
 */
#include "common/NumberHelpers.h"

#include <array>
#include <gtest/gtest.h>
#include <set>

namespace {

struct VersionCase
{
    const char* version;
    int partCount;
    quint32 expected;
};

// gtest finds PrintTo through the argument's namespace, so it has to stay next to its type;
// failures then name the case in readable form.
void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << '"' << c.version << "\" parts " << c.partCount;
}

class Version : public testing::TestWithParam<VersionCase>
{
};

TEST_P(Version, weighsEachPart)
{
    EXPECT_EQ(CalVersionInt(GetParam().version, GetParam().partCount), GetParam().expected);
}

// A part count of 0 or 4 gives all three weights, while 1 and 2 drop the later parts. A part that
// is not a number, or is negative, counts as 0: "1.x.3" gives 1000003. Parts are capped so they
// cannot spill into the next weight or past 32 bits: "1.2000.3" gives 1,000,000 + 999,000 + 3, and
// a major of 9999 becomes 4294.
INSTANTIATE_TEST_SUITE_P(Cases, Version,
    testing::Values(VersionCase { "1.2.3", 0, 1002003 }, VersionCase { "1.2.3", 1, 1000000 },
        VersionCase { "1.2.3", 2, 1002000 }, VersionCase { "1.2.3", 4, 1002003 },
        VersionCase { "1.2.3.4", 0, 1002003 }, VersionCase { "0.9.10", 0, 9010 },
        VersionCase { "5", 0, 5000000 }, VersionCase { "1.x.3", 0, 1000003 },
        VersionCase { "", 0, 0 }, VersionCase { "-1.2.3", 0, 2003 },
        VersionCase { "1.2000.3", 0, 1999003 }, VersionCase { "9999.0.0", 0, 4294000000u }));

TEST(Version, ordersLikeTheVersions)
{
    // Compared as text, "1.10.0" would come before "1.9.0"; as weights it is 1009000 against
    // 1010000.
    EXPECT_LT(CalVersionInt("1.9.0", 0), CalVersionInt("1.10.0", 0));
    EXPECT_LT(CalVersionInt("1.10.0", 0), CalVersionInt("2.0.0", 0));
    EXPECT_LT(CalVersionInt("1.2.99", 0), CalVersionInt("1.3.0", 0));
    EXPECT_LT(CalVersionInt("0.9.10", 0), CalVersionInt("0.10.0", 0));
}

struct RangeCase
{
    quint32 low;
    quint32 high;
    quint32 expectFrom;
    quint32 expectTo; // inclusive
};

void PrintTo(const RangeCase& c, std::ostream* os)
{
    *os << c.low << ".." << c.high;
}

class RandomRange : public testing::TestWithParam<RangeCase>
{
};

TEST_P(RandomRange, staysInsideTheBounds)
{
    const RangeCase& c = GetParam();
    for (int i = 0; i < 20000; ++i) {
        const quint32 r = GenerateRandomNumber(c.low, c.high);
        ASSERT_GE(r, c.expectFrom);
        ASSERT_LE(r, c.expectTo);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RandomRange,
    testing::Values(RangeCase { 10, 20, 10, 19 }, RangeCase { 1, 2, 1, 1 },
        RangeCase { 0, 0xFFFFFFFFu, 0, 0xFFFFFFFEu },
        RangeCase { 0xFFFFFFF0u, 0xFFFFFFFFu, 0xFFFFFFF0u, 0xFFFFFFFEu },
        RangeCase { 0x7FFFFFF0u, 0x80000010u, 0x7FFFFFF0u, 0x8000000Fu }, // across the int range
        // Swapped bounds: the same range as the right way round, never a wrapped value.
        RangeCase { 20, 10, 10, 19 }, RangeCase { 0xFFFFFFFFu, 0, 0, 0xFFFFFFFEu }));

TEST(RandomRange, coversASmallRangeAndEqualBoundsGiveAnyNumber)
{
    std::set<quint32> seen;
    // With 2000 draws over four values, a uniform generator practically cannot miss one, so the
    // set must match exactly.
    for (int i = 0; i < 2000; ++i)
        seen.insert(GenerateRandomNumber(0, 4));
    EXPECT_EQ(seen, (std::set<quint32> { 0, 1, 2, 3 }));

    // Equal bounds leave an empty range, and the result is then unrestricted. More than 40
    // distinct values in 50 draws rules out a constant 7 yet tolerates a few repeats.
    std::set<quint32> any;
    for (int i = 0; i < 50; ++i)
        any.insert(GenerateRandomNumber(7, 7));
    EXPECT_GT(any.size(), 40u);
}

TEST(ByteCopy, forwardReversedAndNothing)
{
    const std::array<unsigned char, 4> source { 1, 2, 3, 4 };
    std::array<unsigned char, 4> target {};
    EXPECT_EQ(CopyByteArray(target.data(), source.data(), 4, false), target.data());
    EXPECT_EQ(target, (std::array<unsigned char, 4> { 1, 2, 3, 4 }));
    CopyByteArray(target.data(), source.data(), 4, true);
    EXPECT_EQ(target, (std::array<unsigned char, 4> { 4, 3, 2, 1 }));
    // Only the first three source bytes are reversed; the last 1 is left over from the full
    // reversal before it.
    CopyByteArray(target.data(), source.data(), 3, true);
    EXPECT_EQ(target, (std::array<unsigned char, 4> { 3, 2, 1, 1 }));

    // The nines show any stray write: a zero count, a negative count and a null source must all
    // leave the target as it is.
    target = { 9, 9, 9, 9 };
    CopyByteArray(target.data(), source.data(), 0, false);
    CopyByteArray(target.data(), source.data(), -3, true);
    CopyByteArray(target.data(), nullptr, 4, false);
    EXPECT_EQ(target, (std::array<unsigned char, 4> { 9, 9, 9, 9 }));
}

} // namespace
