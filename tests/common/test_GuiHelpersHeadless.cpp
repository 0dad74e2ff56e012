// The I/O runtime's copy of the screen helpers, and the file copy that relies on it.
#include "TempTree.h"
#include "common/FileHelpers.h"
#include "common/GuiHelpers.h"

namespace {

TEST(QueltScreenHelpers, answerNoWithoutShowingAnything)
{
    EXPECT_FALSE(ConfirmUserAction(nullptr, "Replace?", true));
    EXPECT_FALSE(ConfirmUserAction(nullptr, "", false));
    EXPECT_EQ(GetDirectoryFromUser(nullptr, "/tmp", "Folder"), "");
    EXPECT_FALSE(IsGlMultiSamplingSupported());
}

class QueltCopyFile : public TempTree
{
};

TEST_F(QueltCopyFile, askingKeepsTheExistingFile)
{
    Write("src/a.txt", "new");
    Write("dst/a.txt", "old");
    EXPECT_FALSE(CopyFileHelper(Path("src/a.txt"), Path("dst"), false, true, nullptr));
    EXPECT_EQ(Read("dst/a.txt"), "old");
    EXPECT_TRUE(CopyFileHelper(Path("src/a.txt"), Path("dst"), true, true, nullptr));
    EXPECT_EQ(Read("dst/a.txt"), "new");
}

} // namespace
