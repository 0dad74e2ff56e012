/*
 * Checks a status bar that joins Qt's message line with a run display of two labels and an
 * optional progress bar. The first constructor argument decides whether the progress bar exists,
 * the second turns it into a busy indicator. Texts, value and visibility then arrive together
 * through UpdateProgressBar.
 */
#include "app/window/StatusBar.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <gtest/gtest.h>

namespace {

TEST(StatusBar, startsWithReadyAndHiddenRunDisplay)
{
    StatusBar bar(true, false);
    EXPECT_EQ(bar.currentMessage(), "Ready");
    EXPECT_FALSE(bar.isSizeGripEnabled());
    EXPECT_EQ(bar.height(), StatusBar::kHeight);
    // isHidden() reports the widget's own state; isVisible() would be false in any case, as the
    // bar itself is not shown.
    EXPECT_TRUE(bar.RunDisplay()->isHidden());
    ASSERT_NE(bar.ProgressBar(), nullptr);
    EXPECT_EQ(bar.ProgressBar()->maximum(), 100);
    EXPECT_EQ(bar.ProgressBar()->value(), 0);
    EXPECT_FALSE(bar.ProgressBar()->isTextVisible());
    EXPECT_EQ(bar.LeftLabel()->font().family(), "Arial");
    EXPECT_EQ(bar.LeftLabel()->font().pointSize(), 15);
}

TEST(StatusBar, busyIndicator_hasMaximumZero)
{
    StatusBar bar(true, true);
    // Qt draws a progress bar as busy when its minimum and maximum are both 0.
    EXPECT_EQ(bar.ProgressBar()->maximum(), 0);
}

TEST(StatusBar, visibleUpdate_setsTextsAndValue)
{
    StatusBar bar(true, false);
    bar.UpdateProgressBar("Running: 1.000/1.000 sec", "right", 42, true);
    EXPECT_FALSE(bar.RunDisplay()->isHidden());
    EXPECT_EQ(bar.LeftLabel()->text(), "Running: 1.000/1.000 sec");
    EXPECT_EQ(bar.RightLabel()->text(), "right");
    EXPECT_EQ(bar.ProgressBar()->value(), 42);
}

TEST(StatusBar, valueAbove100_keepsLastAcceptedValue)
{
    StatusBar bar(true, false);
    bar.UpdateProgressBar("a", "", 99, true);
    // 102 lies above the maximum of 100, so 99 stays, yet the label still changes.
    bar.UpdateProgressBar("b", "", 102, true);
    EXPECT_EQ(bar.ProgressBar()->value(), 99);
    EXPECT_EQ(bar.LeftLabel()->text(), "b");
}

TEST(StatusBar, hiddenUpdate_changesNeitherLabelNorBar)
{
    StatusBar bar(true, false);
    bar.UpdateProgressBar("a", "b", 10, true);
    // With the last argument false the rest is ignored, so the empty texts and the 0 do not wipe
    // what was last shown.
    bar.UpdateProgressBar("", "", 0, false);
    EXPECT_TRUE(bar.RunDisplay()->isHidden());
    EXPECT_EQ(bar.LeftLabel()->text(), "a");
    EXPECT_EQ(bar.RightLabel()->text(), "b");
    EXPECT_EQ(bar.ProgressBar()->value(), 10);
}

TEST(StatusBar, withoutProgressBar_setsOnlyTheLabels)
{
    StatusBar bar(false, false);
    EXPECT_EQ(bar.ProgressBar(), nullptr);
    // The value 50 has nowhere to go here; the call must cope with the null progress bar.
    bar.UpdateProgressBar("left", "right", 50, true);
    EXPECT_EQ(bar.LeftLabel()->text(), "left");
    EXPECT_EQ(bar.RightLabel()->text(), "right");
}

} // namespace
