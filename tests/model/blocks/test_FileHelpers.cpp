/*
 * Checks a folder lister and a file wrapper against real files in a scratch folder that is made
 * before a test and deleted after it. The listing tests build a small tree with Touch and Folder,
 * then go through List, which calls GetDirFileNames and cuts the root off the paths, so that
 * expectations need not know the random folder name. The file tests take a SimFileData object
 * through opening, writing, reopening and reading under the same root. The last test needs no
 * folder and checks character replacement in place.
 */
#include "model/blocks/FileHelpers.h"
#include "model/blocks/SimFileData.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A scratch folder under /tmp, removed with everything in it at the end.
class ScratchFolder : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the X characters with the name it chose, so this must be a writable
        // array.
        char pattern[] = "/tmp/qorv_blocks_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
    }
    void TearDown() override { ASSERT_EQ(std::system(("rm -rf '" + m_root + "'").c_str()), 0); }

    // The temporary stream closes at the end of the statement, so the file is on disk when the
    // call returns. Its parent folder must exist.
    void Touch(const std::string& relative) const { std::ofstream(m_root + "/" + relative) << "x"; }
    // mkdir makes one level only, so "sub" has to be created before "sub/deeper".
    void Folder(const std::string& relative) const
    {
        ASSERT_EQ(mkdir((m_root + "/" + relative).c_str(), 0700), 0);
    }

    std::set<std::string> List(const std::vector<std::string>& extensionList, int capacity,
        bool recursive, int* count = nullptr) const
    {
        // Holds at most four extensions. The zero fill matters because std::string::copy writes no
        // terminator.
        char extensions[4][SIM_FILE_EXT_LEN] = {};
        for (size_t i = 0; i < extensionList.size(); ++i)
            extensionList[i].copy(extensions[i], SIM_FILE_EXT_LEN - 1);
        // At least one slot, so a capacity of 0 still passes a valid pointer and tests the limit
        // itself.
        std::vector<char> table(static_cast<size_t>(std::max(capacity, 1)) * SIM_FILE_PATH_LEN, 0);
        auto* results = reinterpret_cast<char(*)[SIM_FILE_PATH_LEN]>(table.data());
        const int n = GetDirFileNames(m_root.c_str(), extensions,
            static_cast<int>(extensionList.size()), results, capacity, recursive);
        if (count != nullptr)
            *count = n;
        // A set, because directory order is not fixed. The raw number is handed out through count,
        // since a set would hide repeated paths.
        std::set<std::string> names;
        for (int i = 0; i < n; ++i)
            names.insert(std::string(results[i]).substr(m_root.size()));
        return names;
    }

    std::string m_root;
};

using GetDirFileNamesTest = ScratchFolder;

TEST_F(GetDirFileNamesTest, filtersByTheTextAfterTheFirstDot)
{
    Touch("a.csv");
    Touch("b.tar.csv");
    Touch(".hidden.csv");
    Touch("plain");
    Touch("c.txt");
    // The extension starts at the first dot, so b.tar.csv counts as "tar.csv" and is not matched
    // by "csv".
    EXPECT_EQ(List({ "csv" }, 10, false), (std::set<std::string> { "/a.csv" }));
    EXPECT_EQ(
        List({ "csv", "tar.csv" }, 10, false), (std::set<std::string> { "/a.csv", "/b.tar.csv" }));
    // An empty list turns the filter off, yet names without a dot or with a leading dot stay out.
    EXPECT_EQ(List({}, 10, false), (std::set<std::string> { "/a.csv", "/b.tar.csv", "/c.txt" }));
}

TEST_F(GetDirFileNamesTest, capacityBoundsTheEntriesWritten)
{
    Touch("a.csv");
    Touch("b.csv");
    Touch("c.csv");
    int count = -1;
    EXPECT_TRUE(List({}, 0, false, &count).empty());
    EXPECT_EQ(count, 0);
    // Which two of the three files are returned depends on directory order, so only the number is
    // checked.
    EXPECT_EQ(List({}, 2, false, &count).size(), 2u);
    EXPECT_EQ(count, 2);
}

TEST_F(GetDirFileNamesTest, recursionEntersDotlessFoldersOnly)
{
    Folder("sub");
    Folder("sub/deeper");
    Folder("dotted.dir");
    Touch("sub/x.csv");
    Touch("sub/deeper/y.csv");
    Touch("dotted.dir/z.csv");
    EXPECT_EQ(
        List({ "csv" }, 10, true), (std::set<std::string> { "/sub/x.csv", "/sub/deeper/y.csv" }));
    EXPECT_TRUE(List({ "csv" }, 10, false).empty());
}

TEST_F(GetDirFileNamesTest, symlinkCyclesAreNotFollowed)
{
    Folder("sub");
    Touch("sub/x.csv");
    // The target is relative to the link's own folder, so sub/up leads back to the root, as does
    // self below.
    ASSERT_EQ(symlink("..", (m_root + "/sub/up").c_str()), 0);
    ASSERT_EQ(symlink(".", (m_root + "/self").c_str()), 0);
    int count = 0;
    // A capacity of 1000 leaves room for repeats such as /self/sub/x.csv, so a followed link would
    // show in both names and count.
    const std::set<std::string> names = List({ "csv" }, 1000, true, &count);
    EXPECT_EQ(names, (std::set<std::string> { "/sub/x.csv" }));
    EXPECT_EQ(count, 1);
}

TEST_F(GetDirFileNamesTest, pathsLongerThanASlotAreLeftOut)
{
    std::string deep;
    for (int level = 0; level < 4; ++level) {
        // Four levels of 251 characters make 1004; with the 23 of the root and the 8 of "/far.csv"
        // the path has 1035. One name of 250 stays below the usual limit of 255.
        deep += "/" + std::string(250, char('a' + level));
        Folder(deep.substr(1));
    }
    Touch(deep.substr(1) + "/far.csv"); // well past 1023 characters
    Touch("near.csv");
    EXPECT_EQ(List({ "csv" }, 10, true), (std::set<std::string> { "/near.csv" }));
}

TEST_F(GetDirFileNamesTest, missingFolderGivesZero)
{
    char results[1][SIM_FILE_PATH_LEN];
    // The null extension table goes with a count of 0, so there is no entry to read.
    EXPECT_EQ(GetDirFileNames((m_root + "/none").c_str(), nullptr, 0, results, 1, true), 0);
}

using SimFileDataTest = ScratchFolder;

TEST_F(SimFileDataTest, closedObjectAnswersZero)
{
    SimFileData file;
    char buffer[4];
    EXPECT_EQ(file.Read(buffer, 4), 0u);
    EXPECT_EQ(file.Write(buffer, 4), 0u);
    EXPECT_EQ(file.GetFileSize(), 0);
    EXPECT_EQ(file.Seek(1), 0);
    EXPECT_EQ(file.SeekToEof(), 0);
    EXPECT_EQ(file.Close(), 0);
    EXPECT_FALSE(file.Open((m_root + "/missing.bin").c_str(), SimFileData::ModeRead));
}

TEST_F(SimFileDataTest, writeAppendReadAndSize)
{
    const std::string path = m_root + "/data.bin";
    SimFileData file;
    ASSERT_TRUE(file.Open(path.c_str(), SimFileData::ModeWrite));
    EXPECT_EQ(file.Write("abcdef", 6), 6u);
    EXPECT_EQ(file.Close(), 0);
    ASSERT_TRUE(file.Open(path.c_str(), SimFileData::ModeAppend));
    EXPECT_EQ(file.Write("gh", 2), 2u);
    file.Close();
    ASSERT_TRUE(file.Open(path.c_str(), 99)); // unknown modes read
    // Zero-filled and then reused: the second read overwrites "abc" from the start of the buffer.
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, 3), 3u);
    EXPECT_EQ(file.GetFileSize(), 8);
    EXPECT_EQ(file.Read(buffer, 8), 5u); // the position stayed after "abc"
    EXPECT_EQ(std::string(buffer, 5), "defgh");
    EXPECT_EQ(file.Seek(1), 0);
    EXPECT_EQ(file.Read(buffer, 1), 1u);
    EXPECT_EQ(buffer[0], 'b');
    // The offset does not fit a signed 64-bit file position, so the seek must report failure.
    EXPECT_EQ(file.Seek(UINT64_MAX), -1);
}

// The count includes "." and ".." and the descriptor opendir itself holds. These extras are the
// same in each call, so only differences between two calls mean anything.
int OpenDescriptors()
{
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir) != nullptr)
            ++count;
        closedir(dir);
    }
    return count;
}

TEST_F(SimFileDataTest, reopeningClosesTheEarlierStream)
{
    const std::string path = m_root + "/data.bin";
    Touch("data.bin");
    SimFileData file;
    ASSERT_TRUE(file.Open(path.c_str(), SimFileData::ModeRead));
    // Taken with one stream already open, so five reopenings must leave the number as it is;
    // streams left open would raise it by up to five.
    const int before = OpenDescriptors();
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(file.Open(path.c_str(), SimFileData::ModeReadUpdate));
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST(ReplaceCharInString, replacesEveryOccurrence)
{
    // An array, not a pointer to a literal, because the text is changed in place.
    char text[] = "a\\b\\c";
    ReplaceCharInString(text, '\\', '/');
    EXPECT_STREQ(text, "a/b/c");
    ReplaceCharInString(nullptr, 'a', 'b');
}

} // namespace
