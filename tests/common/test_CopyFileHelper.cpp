/*
 * Checks how a file copy treats an existing target and how the confirmation box behind it looks
 * and answers. A BoxAnswerer is set up before each call that may ask, because the call blocks
 * while a box is open. The tests then compare the result, the number of boxes and the file
 * contents left on disk. Tables of cases drive the flag and button combinations, and separate
 * tests cover new names, self-copies and failures.
 */
#include "BoxAnswerer.h"
#include "TempTree.h"
#include "common/FileHelpers.h"
#include "common/GuiHelpers.h"

namespace {

struct CopyCase
{
    // Also becomes the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* what;
    bool targetExists;
    bool replace;
    bool ask;
    // In rows that expect no box this is the answer that would spoil the result: No where the copy
    // should succeed, Yes in "noFlags" where the old file should stay.
    QMessageBox::StandardButton answer;
    int expectAsked;
    bool expectResult;
    const char* expectTarget;
};

class CopyFile : public TempTree, public testing::WithParamInterface<CopyCase>
{
};

TEST_P(CopyFile, replacesOnlyWithTheFlagOrTheUsersYes)
{
    const CopyCase& c = GetParam();
    Write("src/a.txt", "new");
    if (c.targetExists)
        Write("dst/a.txt", "old");
    else
        QDir().mkpath(Path("dst"));

    BoxAnswerer answerer(c.answer);
    EXPECT_EQ(
        CopyFileHelper(Path("src/a.txt"), Path("dst"), c.replace, c.ask, nullptr), c.expectResult);
    EXPECT_EQ(answerer.m_asked, c.expectAsked);
    // The source holds "new" and an existing target "old", so the content tells which file won.
    EXPECT_EQ(Read("dst/a.txt"), c.expectTarget);
    // With no box shown the recorded fields still have their initial values, so there is nothing
    // to compare.
    if (c.expectAsked) {
        EXPECT_EQ(answerer.m_title, "QORV");
        EXPECT_EQ(answerer.m_text,
            "a.txt already exists in destination directory. Do you want to replace it?");
        EXPECT_EQ(answerer.m_buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_FALSE(answerer.m_hadDefaultButton);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CopyFile,
    testing::Values(CopyCase { "newTarget", false, false, false, QMessageBox::No, 0, true, "new" },
        CopyCase { "newTargetNeverAsks", false, false, true, QMessageBox::No, 0, true, "new" },
        CopyCase { "replaceFlag", true, true, false, QMessageBox::No, 0, true, "new" },
        CopyCase { "replaceFlagDoesNotAsk", true, true, true, QMessageBox::No, 0, true, "new" },
        CopyCase { "askedYes", true, false, true, QMessageBox::Yes, 1, true, "new" },
        CopyCase { "askedNo", true, false, true, QMessageBox::No, 1, false, "old" },
        // Neither flag: the existing file is kept.
        CopyCase { "noFlags", true, false, false, QMessageBox::Yes, 0, false, "old" }),
    [](const testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.what); });

// TEST_F on the parameterized fixture runs once, outside the table; GetParam() can't be used here.
TEST_F(CopyFile, underAnotherNameAndIntoTheSameFile)
{
    Write("src/a.txt", "new");
    EXPECT_TRUE(CopyFileHelper(Path("src/a.txt"), Path("src"), "b.txt", false, false, nullptr));
    EXPECT_EQ(Read("src/b.txt"), "new");
    // Copying a file over itself leaves it whole.
    EXPECT_TRUE(CopyFileHelper(Path("src/a.txt"), Path("src"), true, false, nullptr));
    EXPECT_EQ(Read("src/a.txt"), "new");
}

TEST_F(CopyFile, failedCopyKeepsTheOldTarget)
{
    // Only the target is written, so the source is missing. With the replace flag set, the old
    // file survives only if it isn't removed ahead of a successful copy.
    Write("dst/a.txt", "old");
    EXPECT_FALSE(CopyFileHelper(Path("src/a.txt"), Path("dst"), true, false, nullptr));
    EXPECT_EQ(Read("dst/a.txt"), "old");
}

struct ConfirmCase
{
    const char* what;
    const char* text;
    // Chooses the button pair: Yes and No when true, OK and Cancel when false.
    bool yesNo;
    QMessageBox::StandardButton answer;
    // Differs from the given text when that is empty, as the box then shows a standard prompt.
    const char* expectText;
    QMessageBox::StandardButtons expectButtons;
    bool expectResult;
};

class Confirm : public testing::TestWithParam<ConfirmCase>
{
};

TEST_P(Confirm, showsAWarningBoxAndGivesTheAnswer)
{
    const ConfirmCase& c = GetParam();
    BoxAnswerer answerer(c.answer);
    EXPECT_EQ(ConfirmUserAction(nullptr, c.text, c.yesNo), c.expectResult);
    // Exactly one box per call; a second one would be answered as well and show up in this count.
    EXPECT_EQ(answerer.m_asked, 1);
    EXPECT_EQ(answerer.m_title, "QORV");
    EXPECT_EQ(answerer.m_text, c.expectText);
    EXPECT_EQ(answerer.m_buttons, c.expectButtons);
    EXPECT_FALSE(answerer.m_hadDefaultButton);
    EXPECT_TRUE(answerer.m_warningIcon);
}

INSTANTIATE_TEST_SUITE_P(Cases, Confirm,
    testing::Values(ConfirmCase { "yesNoAnsweredYes", "Delete?", true, QMessageBox::Yes, "Delete?",
                        QMessageBox::Yes | QMessageBox::No, true },
        ConfirmCase { "yesNoAnsweredNo", "Delete?", true, QMessageBox::No, "Delete?",
            QMessageBox::Yes | QMessageBox::No, false },
        ConfirmCase { "emptyTextAnsweredOk", "", false, QMessageBox::Ok,
            "Press OK to confirm your action.", QMessageBox::Ok | QMessageBox::Cancel, true },
        ConfirmCase { "okCancelAnsweredCancel", "Go", false, QMessageBox::Cancel, "Go",
            QMessageBox::Ok | QMessageBox::Cancel, false }),
    [](const testing::TestParamInfo<ConfirmCase>& info) { return std::string(info.param.what); });

} // namespace
