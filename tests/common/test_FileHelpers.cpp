/*
 * Exercises the file and folder helpers against real temporary trees: listing, copying, deleting,
 * searching, reading, writing, renaming, checksums and modification times. Each fixture builds on
 * TempTree, and expected paths are made with the same Path() that created the entries. Some tests
 * change state shared by the whole process, such as the working folder, environment variables, the
 * time zone or the file-size limit. They put that value back before they end, since later tests in
 * the same process would otherwise see it.
 */
#include "TempTree.h"
#include "common/FileHelpers.h"

#include <QDateTime>
#include <QDir>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>

namespace {

// root/b.txt, root/a2.log, root/A/c.txt, root/A/B/d.txt, plus links that listings leave out.
class Listing : public TempTree
{
protected:
    void SetUp() override
    {
        Write("b.txt", "b");
        Write("a2.log", "a");
        Write("A/c.txt", "c");
        Write("A/B/d.txt", "d");
        // Both link targets are absolute, so the links resolve wherever the test is run from.
        Link(Path("A"), "linkdir");
        Link(Path("b.txt"), "linkfile.txt");
    }
};

TEST_F(Listing, recursiveFilesListSubFoldersFirstWithFullPaths)
{
    // The last two arguments ask for full paths and for recursion. At every level the files of sub
    // folders come before the level's own files, hence A/B/d.txt ahead of A/c.txt.
    QStringList names;
    GetDirectoryFileNames(Root(), names, true, true);
    EXPECT_EQ(
        names, QStringList({ Path("A/B/d.txt"), Path("A/c.txt"), Path("a2.log"), Path("b.txt") }));
}

TEST_F(Listing, filtersAndNamesOnly)
{
    // The entry already in the list shows that results are appended and the caller's list is not
    // cleared.
    QStringList names { "kept" };
    GetDirectoryFileNames(Root(), { "*.txt" }, names, false, false);
    EXPECT_EQ(names, QStringList({ "kept", "b.txt" }));

    names.clear();
    // Names only, but recursive: d.txt and c.txt lose their folders, while their order still
    // follows the depth. The filter drops a2.log.
    GetDirectoryFileNames(Root(), { "*.txt" }, names, false, true);
    EXPECT_EQ(names, QStringList({ "d.txt", "c.txt", "b.txt" }));
}

TEST_F(Listing, subFoldersLeaveOutLinksAndRecurseFirst)
{
    QStringList names;
    // linkdir points to a folder and is still left out, so A is the single result.
    GetDirectorySubDirNames(Root(), names, false, false);
    EXPECT_EQ(names, QStringList({ "A" }));

    names.clear();
    GetDirectorySubDirNames(Root(), names, true, true);
    // The deepest folder comes first, so a caller that removes folders in list order meets A/B
    // before A.
    EXPECT_EQ(names, QStringList({ Path("A/B"), Path("A") }));
}

TEST_F(Listing, emptyFolderPathListsNothing)
{
    // QDir takes an empty path as the current folder, so without a special case these calls would
    // list whatever the test was started in.
    QStringList names;
    GetDirectoryFileNames("", names, true, true);
    GetDirectorySubDirNames("", names, true, true);
    EXPECT_TRUE(names.isEmpty());
}

TEST_F(Listing, sortsByNameIgnoringCase)
{
    Write("sort/B.txt", "");
    Write("sort/a.txt", "");
    Write("sort/c.txt", "");
    QStringList names;
    GetDirectoryFileNames(Path("sort"), names, false, false);
    // A plain byte comparison would put "B.txt" first, because 'B' is 0x42 and 'a' is 0x61.
    EXPECT_EQ(names, QStringList({ "a.txt", "B.txt", "c.txt" }));
}

TEST_F(Listing, assetsFolderListsWithTheAssetsPrefix)
{
    // Points the assets: prefix at the temporary folder. The variable is removed again before the
    // check, so a failed expectation can't leave it set.
    qputenv("QORV_ASSETS", Root().toUtf8());
    QStringList names;
    GetDirectoryFileNames("assets:", { "*.log" }, names, true, false);
    qunsetenv("QORV_ASSETS");
    EXPECT_EQ(names, QStringList({ "assets:/a2.log" }));
}

class CopyTree : public TempTree
{
};

TEST_F(CopyTree, copiesFilesAndFoldersAndKeepsExistingFiles)
{
    Write("src/b.txt", "new");
    Write("src/A/c.txt", "c");
    Write("dst/b.txt", "old");
    CopyDirectory(Path("src"), Path("dst"));
    EXPECT_EQ(Read("dst/A/c.txt"), "c");
    // dst/b.txt existed before the copy, so its "old" stays although the source has "new".
    EXPECT_EQ(Read("dst/b.txt"), "old");
}

TEST_F(CopyTree, folderLinkCycleEndsAndOtherLinksAreFollowed)
{
    Write("src/A/c.txt", "c");
    Write("outside/e.txt", "e");
    Link(Path("src"), "src/A/loop"); // back to the top: a cycle
    Link(Path("outside"), "src/ext"); // to another tree: copied
    // Neither dst nor dst/deep exists yet, so the copy also has to create the missing parent.
    CopyDirectory(Path("src"), Path("dst/deep"));
    EXPECT_EQ(Read("dst/deep/A/c.txt"), "c");
    EXPECT_EQ(Read("dst/deep/ext/e.txt"), "e");
    // The link back to the top is left out altogether, not copied as an empty folder or as a link.
    EXPECT_FALSE(QFileInfo::exists(Path("dst/deep/A/loop")));
}

TEST_F(CopyTree, destinationInsideTheSourceIsNotCopiedIntoItself)
{
    Write("src/b.txt", "b");
    Write("src/A/c.txt", "c");
    // The new folder is itself an entry of the source. If it were listed as one, the copy would go
    // down into backup/backup and on without end.
    CopyDirectory(Path("src"), "backup"); // relative: inside the source
    EXPECT_EQ(Read("src/backup/b.txt"), "b");
    EXPECT_EQ(Read("src/backup/A/c.txt"), "c");
    EXPECT_FALSE(QFileInfo::exists(Path("src/backup/backup")));
}

TEST_F(CopyTree, missingSourceCreatesNothing)
{
    CopyDirectory(Path("none"), Path("dst"));
    EXPECT_FALSE(QFileInfo::exists(Path("dst")));
}

class Folders : public TempTree
{
};

TEST_F(Folders, makeDeleteAndPresence)
{
    MakeDir(Root(), "one");
    MakePath(Root(), "two/three/four");
    EXPECT_TRUE(IsFolderPresent(Path("one")));
    EXPECT_TRUE(IsFolderPresent(Root(), "two"));
    EXPECT_TRUE(IsFolderPresent(Path("two/three/four")));
    EXPECT_FALSE(IsFolderPresent(Path("five")));
    // A trailing slash gives false even though the folder "one" exists.
    EXPECT_FALSE(IsFolderPresent(Path("one/")));

    Write("two/three/f.txt", "x");
    EXPECT_TRUE(DeleteDirectoryContents(Path("two")));
    // Deleting the contents removes nested folders too but keeps "two" itself; the next call
    // removes that.
    EXPECT_TRUE(QDir(Path("two")).isEmpty());
    EXPECT_TRUE(DeleteDirectory(Path("two")));
    EXPECT_FALSE(QFileInfo::exists(Path("two")));
}

TEST_F(Folders, rootEntriesAreLookedUpInTheRootFolder)
{
    // The working folder belongs to the whole process, so it is saved here and restored at the
    // end.
    const QString previous = QDir::currentPath();
    MakeDir(Root(), "onlyHere");
    QDir::setCurrent(Root());
    // With the current folder set to Root(), a lookup that took the parent of "/onlyHere" as an
    // empty path would find the folder here and wrongly answer true.
    EXPECT_FALSE(IsFolderPresent("/onlyHere"));
    EXPECT_TRUE(IsFolderPresent("onlyHere"));
    EXPECT_TRUE(IsFolderPresent("/usr"));
    QDir::setCurrent(previous);
}

TEST_F(Folders, missingOrEmptyFolderIsNotDeletedOrCreated)
{
    EXPECT_FALSE(DeleteDirectoryContents(Path("missing")));
    // The failed call must not create the folder as a side effect.
    EXPECT_FALSE(QFileInfo::exists(Path("missing")));

    // An empty path must not take the current folder with it.
    Write("cwd/keep.txt", "k");
    const QString previous = QDir::currentPath();
    // Makes the current folder a disposable one: if an empty path were taken as ".", keep.txt
    // would vanish and the last check would fail.
    QDir::setCurrent(Path("cwd"));
    EXPECT_FALSE(DeleteDirectory(""));
    EXPECT_FALSE(DeleteDirectoryContents(""));
    QDir::setCurrent(previous);
    EXPECT_EQ(Read("cwd/keep.txt"), "k");
}

TEST_F(Folders, findFilePathMatchesTheWholeFileName)
{
    Write("x/data.txt", ""); // "data.txt" contains "a.txt" and is listed first
    Write("y/a.txt", "");
    Write("z/README", "");
    // The result is the folder that holds the file, not the path of the file itself.
    EXPECT_EQ(FindFilePath(Root(), "a.txt"), Path("y"));
    // A search text with a folder part has to match whole path components as well, and still gives
    // the folder.
    EXPECT_EQ(FindFilePath(Root(), "y/a.txt"), Path("y"));
    EXPECT_EQ(FindFilePath(Root(), "README"), Path("z"));
    EXPECT_EQ(FindFilePath(Root(), "b.txt"), "");
    // The match is case-sensitive, so "A.TXT" does not find "a.txt".
    EXPECT_EQ(FindFilePath(Root(), "A.TXT"), "");
}

class Files : public TempTree
{
};

TEST_F(Files, writeReadSizeAndDelete)
{
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end. Three raw bytes and the eight of " payload" make 11.
    const QByteArray bytes("\x00\x01\xff payload", 11);
    EXPECT_TRUE(CreateNewFile(Path("f.bin"), bytes));
    QByteArray read;
    EXPECT_TRUE(GetFileData(Path("f.bin"), read));
    EXPECT_EQ(read, bytes);
    EXPECT_EQ(GetFileSizeInBytes(Path("f.bin")), 11);

    EXPECT_TRUE(CreateNewFile(Path("f.bin"), "ab")); // truncates the longer old content
    EXPECT_EQ(Read("f.bin"), "ab");

    EXPECT_TRUE(IsFilePresent(Path("f.bin")));
    EXPECT_TRUE(DeleteFile(Path("f.bin")));
    EXPECT_FALSE(IsFilePresent(Path("f.bin")));
    // A missing file counts as size 0, so the size alone can't tell it from an empty file.
    EXPECT_EQ(GetFileSizeInBytes(Path("f.bin")), 0);
    EXPECT_FALSE(DeleteFile(Path("f.bin")));
}

TEST_F(Files, unreadableOrUnwritablePathsReportFalse)
{
    QByteArray data("unchanged");
    EXPECT_FALSE(GetFileData(Path("missing"), data));
    // A folder can't be read as a file; this must be a reported failure, not empty data.
    EXPECT_FALSE(GetFileData(Root(), data));
    // On failure the caller's buffer is left as it was.
    EXPECT_EQ(data, "unchanged");
    EXPECT_FALSE(CreateNewFile(Path("no/such/folder/f"), "x"));
}

TEST_F(Files, failedWriteReportsFalseAndKeepsTheOldFile)
{
    Write("f.bin", "old");
    // A file-size limit makes the write fail part way, as a full disk would.
    std::signal(SIGXFSZ, SIG_IGN);
    // The default action of SIGXFSZ ends the process. With the signal ignored, the write returns
    // an error that the helper can report.
    rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again without special rights. The 65,536
    // bytes written below go well past 1,024.
    small.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = CreateNewFile(Path("f.bin"), QByteArray(64 * 1024, 'n'));
    // The limit is restored before any check, so that it can't affect what the test framework
    // writes.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(written);
    EXPECT_EQ(Read("f.bin"), "old");
}

TEST_F(Files, assetsPathsResolveThroughThePlatformLayer)
{
    qputenv("QORV_ASSETS", Root().toUtf8());
    EXPECT_TRUE(CreateNewFile("assets:/f.cfg", "x"));
    EXPECT_TRUE(IsFilePresent("assets:/f.cfg"));
    QByteArray data;
    EXPECT_TRUE(GetFileData("assets:/f.cfg", data));
    // The result keeps the assets: prefix instead of turning into the real path.
    EXPECT_EQ(RenameFileFolderHelper("assets:/f.cfg", "g.cfg"), "assets:/g.cfg");
    qunsetenv("QORV_ASSETS");
    // Read() goes through the temporary folder directly, which shows that the assets: calls
    // reached the real files there.
    EXPECT_EQ(Read("g.cfg"), "x");
}

TEST_F(Files, renameKeepsTheFolderAndNeverReplaces)
{
    Write("d/a.txt", "a");
    Write("d/b.txt", "b");
    EXPECT_EQ(RenameFileFolderHelper(Path("d/a.txt"), "c.txt"), Path("d/c.txt"));
    EXPECT_EQ(Read("d/c.txt"), "a");
    // An empty result means failure. b.txt already exists, so both files keep their contents.
    EXPECT_EQ(RenameFileFolderHelper(Path("d/c.txt"), "b.txt"), "");
    EXPECT_EQ(Read("d/b.txt"), "b");
    EXPECT_EQ(Read("d/c.txt"), "a");
    // The same helper renames folders, and their contents move along.
    EXPECT_EQ(RenameFileFolderHelper(Path("d"), "e"), Path("e"));
    EXPECT_EQ(Read("e/b.txt"), "b");
    EXPECT_EQ(RenameFileFolderHelper(Path("missing"), "x"), "");
}

struct ChecksumCase
{
    QByteArray content;
    // Number of bytes to add up; zero, a negative value or one beyond the end takes the whole
    // file.
    qint64 limit;
    qint64 expected;
};

// GoogleTest calls this to describe a case; it gives the size so that megabytes of content don't
// land in the log.
void PrintTo(const ChecksumCase& c, std::ostream* os)
{
    *os << c.content.size() << " bytes, limit " << c.limit;
}

class Checksum : public TempTree, public testing::WithParamInterface<ChecksumCase>
{
};

TEST_P(Checksum, addsTheUnsignedBytes)
{
    Write("f.bin", GetParam().content);
    EXPECT_EQ(GetFileDataChecksum(Path("f.bin"), GetParam().limit), GetParam().expected);
}

// The first row adds 255 + 1 + 2 = 258; with signed bytes 0xFF would count as -1 and give 2. A
// limit of 2 stops after 255 + 1 = 256.
INSTANTIATE_TEST_SUITE_P(Cases, Checksum,
    testing::Values(ChecksumCase { QByteArray("\xff\x01\x02", 3), 0, 258 },
        ChecksumCase { QByteArray("\xff\x01\x02", 3), 2, 256 },
        ChecksumCase { QByteArray("\xff\x01\x02", 3), -5, 258 },
        ChecksumCase { QByteArray("\xff\x01\x02", 3), 99, 258 },
        ChecksumCase { QByteArray(), 0, 0 },
        // Spans several 1,000,000-byte blocks; the limit ends inside the second one.
        ChecksumCase { QByteArray(2500001, '\xff'), 0, 2500001LL * 255 },
        ChecksumCase { QByteArray(2500001, '\xff'), 1000001, 1000001LL * 255 }));

TEST_F(Files, checksumOfUnreadableFileIsMinusOne)
{
    // Zero is a valid sum, as the empty file in the table shows, so failure needs a value of its
    // own.
    EXPECT_EQ(GetFileDataChecksum(Path("missing"), 0), -1);
    QFile closed(Path("missing"));
    EXPECT_EQ(GetFileDataChecksum(closed, 0), -1);
}

TEST_F(Files, checksumOfAnOpenFileStartsAtTheBeginning)
{
    Write("f.bin", "\x01\x02\x03");
    QFile file(Path("f.bin"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Reading on from this position would give only 3; the expected 6 is 1 + 2 + 3.
    file.seek(2);
    EXPECT_EQ(GetFileDataChecksum(file, 0), 6);
}

class ModifiedTime : public TempTree
{
protected:
    void SetUp() override
    {
        m_savedTz = qgetenv("TZ");
        // In POSIX TZ strings the sign counts west of UTC, so -2 means two hours ahead of it.
        qputenv("TZ", "XST-2"); // two hours east of UTC, no daylight saving
        // Makes the C library read TZ again after the change.
        tzset();
        Write("f.txt", "x");
        QFile file(Path("f.txt"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::fromMSecsSinceEpoch(1741011200250LL, Qt::UTC),
            QFileDevice::FileModificationTime));
    }
    void TearDown() override
    {
        // Null means that TZ was not set before, which differs from being set to an empty string.
        if (m_savedTz.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_savedTz);
        tzset();
    }
    QByteArray m_savedTz;
};

TEST_F(ModifiedTime, formatsByTheThreeFlags)
{
    // 2025-03-03 14:13:20.250 UTC reads 16:13:20.250 on this clock.
    EXPECT_EQ(GetFileModifiedDateTime(Path("f.txt"), false, true, true), "2025-03-03T16:13:20.250");
    EXPECT_EQ(
        GetFileModifiedDateTime(Path("f.txt"), false, true, false), "2025-03-03T14:13:20.250Z");
    EXPECT_EQ(GetFileModifiedDateTime(Path("f.txt"), true, true, false), "2025-03-03T14:13:20Z");
    // Without the local flag the local reading is labelled UTC as it is.
    EXPECT_EQ(
        GetFileModifiedDateTime(Path("f.txt"), false, false, true), "2025-03-03T16:13:20.250Z");
    EXPECT_EQ(GetFileModifiedDateTime(Path("f.txt"), true, false, false), "2025-03-03T16:13:20Z");
    EXPECT_EQ(GetFileModifiedDateTime(Path("missing"), true, true, true), "");
}

} // namespace
