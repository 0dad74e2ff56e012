/*
 * Checks the path helpers in two ways: text-only functions run through one table of input and
 * expected output, and GetAbsolutePath runs against real files in a temporary tree. The table
 * holds a callable per row, so a single test body serves every text function. The file-based tests
 * write their files first and then look them up through a list of candidate folders.
 */
#include "TempTree.h"
#include "common/PathHelpers.h"

#include <QDir>
#include <functional>

namespace {

// `function` is only the label shown on failure; `apply` is what the test calls, so the two must
// be kept in step by hand.
struct PathCase
{
    const char* function;
    std::function<QString(const QString&)> apply;
    const char* input;
    const char* expected;
};

void PrintTo(const PathCase& c, std::ostream* os)
{
    *os << c.function << "(\"" << c.input << "\")";
}

class PathText : public testing::TestWithParam<PathCase>
{
};

TEST_P(PathText, givesTheExpectedPart)
{
    const PathCase& c = GetParam();
    EXPECT_EQ(c.apply(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected));
}

// The lambdas bring helpers with different signatures to the one-argument form that PathCase
// stores; extra arguments such as the base folder or the keep-folder flag are fixed here.
const auto kFilePath = [](const QString& p) { return ExtractFilePath(p); };
const auto kFileName = [](const QString& p) { return ExtractFileName(p); };
const auto kParent = [](const QString& p) { return ExtractParentPath(p); };
const auto kEndFolder = [](const QString& p) { return ExtractEndFolder(p); };
const auto kExtension = [](const QString& p) { return ExtractFileExtension(p); };
const auto kBare = [](const QString& p) { return ExtractFileNameWithoutExtension(p, false); };
const auto kBareWithFolder
    = [](const QString& p) { return ExtractFileNameWithoutExtension(p, true); };
// The base is tried with and without its trailing slash, since both forms must strip the same
// leading folder.
const auto kRelativeToP = [](const QString& p) { return GetRelativePath("/p", p); };
const auto kRelativeToPSlash = [](const QString& p) { return GetRelativePath("/p/", p); };

// The folder part comes without its final slash, so "/a.txt" gives an empty text rather than "/".
// ExtractFileName returns the whole input when nothing follows the last slash, as for "/data/".
// Only the last dot of the file name starts an extension: "a.tar.gz" gives "gz" and keeps "a.tar",
// and the dot in the folder "d.x" is ignored. With the folder kept, a leading "./" or "../" is
// still dropped.
INSTANTIATE_TEST_SUITE_P(Cases, PathText,
    testing::Values(PathCase { "ExtractFilePath", kFilePath, "/data/a.txt", "/data" },
        PathCase { "ExtractFilePath", kFilePath, "a.txt", "" },
        PathCase { "ExtractFilePath", kFilePath, "/a.txt", "" },
        PathCase { "ExtractFilePath", kFilePath, "assets:/x/y.cfg", "assets:/x" },
        PathCase { "ExtractParentPath", kParent, "/data/sub", "/data" },
        PathCase { "ExtractFileName", kFileName, "/data/a.txt", "a.txt" },
        PathCase { "ExtractFileName", kFileName, "/data/", "/data/" },
        PathCase { "ExtractFileName", kFileName, "a.txt", "a.txt" },
        PathCase { "ExtractEndFolder", kEndFolder, "/data/Logs", "Logs" },
        PathCase { "ExtractFileExtension", kExtension, "/d.x/a.tar.gz", "gz" },
        PathCase { "ExtractFileExtension", kExtension, "/d.x/README", "" },
        PathCase { "ExtractFileNameWithoutExtension", kBare, "/d/a.tar.gz", "a.tar" },
        PathCase { "ExtractFileNameWithoutExtension", kBare, "noext", "noext" },
        PathCase { "ExtractFileNameWithoutExtension", kBareWithFolder, "/d/a.tar.gz", "/d/a.tar" },
        PathCase { "ExtractFileNameWithoutExtension", kBareWithFolder, "./a.txt", "a" },
        PathCase { "ExtractFileNameWithoutExtension", kBareWithFolder, "../a.txt", "a" },
        PathCase { "ExtractFileNameWithoutExtension", kBareWithFolder, "a.txt", "a" },
        PathCase { "GetRelativePath", kRelativeToP, "/p/q/r", "q/r" },
        PathCase { "GetRelativePath", kRelativeToP, "/p", "" },
        // The base counts only as a whole leading folder, never inside or as a name prefix.
        PathCase { "GetRelativePath", kRelativeToP, "/pq/r", "/pq/r" },
        PathCase { "GetRelativePath", kRelativeToP, "/x/p/r", "/x/p/r" },
        PathCase { "GetRelativePath", kRelativeToP, "/p/p/q", "p/q" },
        PathCase { "GetRelativePath", kRelativeToPSlash, "/p/q", "q" },
        PathCase { "GetRelativePath", kRelativeToP, "other", "other" }));

TEST(PathChecks, absoluteAndPathPresent)
{
    EXPECT_TRUE(IsAbsolutePath("assets:/x"));
    EXPECT_TRUE(IsAbsolutePath("/x"));
    // A drive letter with its colon is enough, whereas a lone "/" does not count as absolute.
    EXPECT_TRUE(IsAbsolutePath("C:"));
    EXPECT_FALSE(IsAbsolutePath("x/y"));
    EXPECT_FALSE(IsAbsolutePath("/"));
    EXPECT_FALSE(IsAbsolutePath(""));

    // Either kind of slash marks a path.
    EXPECT_TRUE(IsPathPresent("a/b"));
    EXPECT_TRUE(IsPathPresent("a\\b"));
    EXPECT_FALSE(IsPathPresent("ab"));
}

class AbsolutePath : public TempTree
{
};

TEST_F(AbsolutePath, takesTheFirstFolderWhereThePathExists)
{
    // Nothing is written to folder a, and both b and c hold the file, so the result shows that a
    // is passed over and that b wins by its place in the list.
    Write("b/f.cfg", "x");
    Write("c/f.cfg", "x");
    const QStringList folders { Path("a"), Path("b"), Path("c") };
    EXPECT_EQ(GetAbsolutePath(folders, "f.cfg"), Path("b/f.cfg"));
    // Without a match the path comes back as it was given, so the result alone does not prove that
    // a file exists.
    EXPECT_EQ(GetAbsolutePath(folders, "missing.cfg"), "missing.cfg");
    EXPECT_EQ(GetAbsolutePath(folders, "/abs/f.cfg"), "/abs/f.cfg");
    // An empty path names the first folder that exists.
    EXPECT_EQ(GetAbsolutePath(folders, ""), Path("b"));
}

TEST_F(AbsolutePath, resolvesAssetsFoldersThroughThePlatformLayer)
{
    Write("f.cfg", "x");
    // The variable points the "assets:" folder at the temporary tree. The result keeps the
    // "assets:" prefix instead of the real folder.
    qputenv("QORV_ASSETS", Root().toUtf8());
    EXPECT_EQ(GetAbsolutePath({ "assets:" }, "f.cfg"), "assets:/f.cfg");
    // The environment belongs to the whole process, so it is cleared for later tests; a failed
    // EXPECT does not leave the function, and this line still runs.
    qunsetenv("QORV_ASSETS");
}

} // namespace
