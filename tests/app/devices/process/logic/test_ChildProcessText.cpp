// The texts of a child process: its arguments and the search paths of its environment.
#include "app/devices/process/logic/ChildProcessText.h"

#include <gtest/gtest.h>

namespace {

// Pins down how a child's argument text and search paths are taken apart and joined. Empty parts
// vanish in both: an argument list never gains an empty string, and a path list never gains an
// empty entry, which a Unix search path reads as the current folder.
TEST(ChildProcessArguments, areSplitAtTheSeparatorWithoutEmptyParts)
{
    EXPECT_EQ(ChildProcessText::SplitArguments("a;;b", ';'), (QStringList { "a", "b" }));
    EXPECT_EQ(ChildProcessText::SplitArguments(";x,y;", ';'), (QStringList { "x,y" }));
    EXPECT_TRUE(ChildProcessText::SplitArguments("", ';').isEmpty());
}

struct PathCase
{
    const char* name;
    const char* extra;
    // Splits only the extra text; the old value and the result use colons.
    char separator;
    const char* old;
    const char* expected;
};

class SearchPaths : public testing::TestWithParam<PathCase>
{
};

TEST_P(SearchPaths, joinOnlyNonEmptyParts)
{
    const PathCase& c = GetParam();
    // The extra paths come first, so they're searched before the old ones.
    EXPECT_EQ(ChildProcessText::PrependSearchPaths(c.extra, c.separator, c.old), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Paths, SearchPaths,
    testing::Values(
        PathCase { "inFrontOfTheOldValue", "/x;/y", ';', "/usr/bin:/bin", "/x:/y:/usr/bin:/bin" },
        PathCase { "unsetOldValueAddsNoEmptyEntry", "/x;/y", ';', "", "/x:/y" },
        PathCase { "emptyPartsOfTheTextAreDropped", ";/x;;/y;", ';', "/bin", "/x:/y:/bin" },
        PathCase { "emptyEntriesOfTheOldValueAreDropped", "/x", ';', ":/bin::", "/x:/bin" },
        PathCase { "colonsInTheTextSeparateToo", "/a:/b,/c", ',', "", "/a:/b:/c" },
        PathCase { "nothingExtraKeepsTheOldValue", "", ';', "/bin", "/bin" }),
    [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

} // namespace
