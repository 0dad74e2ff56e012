/*
 * Checks how ErrorListDlg sorts, numbers and logs the entries it collects. AddError only gathers
 * them; Show fills the list widget, appends the same lines to the log file if a path was given,
 * and opens the dialog unless the last constructor argument is true.
 */
#include "CoreTestSupport.h"
#include "app/core/ErrorListDlg.h"

#include <QListWidget>
#include <QTimer>

using namespace CoreTest;

namespace {

TEST(ErrorListDlg, entriesAreNumberedErrorsFirstThenWarningsThenInformation)
{
    ErrorListDlg dlg("Title", "Caption", QString(), true);
    // Levels 0 and 1 both print as Error, 2 as Warning and 3 as Information. The entry with empty
    // text is dropped, so five calls give four rows.
    dlg.AddError(3, "info");
    dlg.AddError(2, "warn");
    dlg.AddError(0, "zero");
    dlg.AddError(1, "one");
    dlg.AddError(2, "");
    EXPECT_TRUE(dlg.IsErrorsPresent() && dlg.IsWarningPresent() && dlg.IsInfoPresent());
    dlg.Show();
    ASSERT_EQ(dlg.ListWidget()->count(), 4);
    EXPECT_EQ(dlg.ListWidget()->item(0)->text(), "1. Error: zero");
    EXPECT_EQ(dlg.ListWidget()->item(1)->text(), "2. Error: one");
    EXPECT_EQ(dlg.ListWidget()->item(2)->text(), "3. Warning: warn");
    EXPECT_EQ(dlg.ListWidget()->item(3)->text(), "4. Information: info");
    dlg.ResetData();
    EXPECT_TRUE(dlg.IsListEmpty());
    EXPECT_EQ(dlg.ListWidget()->count(), 0);
}

TEST(ErrorListDlg, showAppendsAHeaderAndTheLinesToTheLog)
{
    QTemporaryDir dir;
    const QString log = dir.filePath("errors.log");
    WriteFile(log, "before\n");
    ErrorListDlg dlg("Load", "Panel file", log, true);
    dlg.AddError(1, "bad");
    dlg.Show();
    const QStringList lines = QString::fromUtf8(ReadFile(log)).split('\n');
    // Splitting also counts the text after the last newline, hence five parts: the old line, a
    // blank one, the header, the entry and the remainder.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "before");
    EXPECT_EQ(lines[1], "");
    EXPECT_TRUE(
        QRegExp(R"(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d: Load: Panel file)").exactMatch(lines[2]))
        << lines[2].toStdString();
    EXPECT_EQ(lines[3], "1. Error: bad");
}

TEST(ErrorListDlg, unwritableLogStillShowsTheDialog)
{
    ErrorListDlg dlg("T", "C", "/nonexistent-folder/x.log", false);
    dlg.AddError(2, "w");
    bool shown = false;
    // Show blocks until the dialog is closed. The timer fires inside its event loop, notes that
    // the dialog is visible and accepts it; without that the test would hang.
    QTimer::singleShot(0, &dlg, [&] {
        shown = dlg.isVisible();
        dlg.accept();
    });
    dlg.Show();
    EXPECT_TRUE(shown);
    EXPECT_EQ(dlg.size(), QSize(600, 300));
}

} // namespace
