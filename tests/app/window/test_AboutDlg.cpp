/*
 * Checks the about dialog by looking up its child widgets by object name and comparing their
 * contents, and by closing it through its button. The static MainText is also tested alone,
 * without a dialog.
 */
#include "app/window/AboutDlg.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(AboutDlg, showsTitleVersionsNoticeAndLink)
{
    AboutDlg dlg(nullptr, {});
    EXPECT_EQ(dlg.objectName(), "AboutDlg");
    EXPECT_EQ(dlg.windowTitle(), "About QORV Simulation Panel");
    auto* text = dlg.findChild<QLabel*>("eb_text");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->text().startsWith("Morvidel (QORV)\n\nProduct Version: 0.9.10.4"));
    EXPECT_TRUE(text->text().contains("\n\nFile Name: Tavrel.exe"));
    EXPECT_TRUE(text->text().contains("\n\nFile Version: 0.9.10.0"));
    EXPECT_TRUE(text->text().endsWith(QString("\n\n") + AboutDlg::kOwnershipNotice));
    auto* address = dlg.findChild<QLabel*>("eb_address");
    ASSERT_NE(address, nullptr);
    EXPECT_TRUE(address->text().startsWith("Website: "));
    EXPECT_TRUE(address->text().contains(AboutDlg::kWebAddress));
    EXPECT_TRUE(address->openExternalLinks());
    auto* image = dlg.findChild<QLabel*>("eb_image");
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->pixmap(Qt::ReturnByValue).isNull());
}

TEST(AboutDlg, extraLines_appendedInOrderWithoutEmptyOnes)
{
    // An empty entry must not add its separator either, or a wider gap would appear between
    // "first" and "second".
    const QString text = AboutDlg::MainText({ "first", "", "second" });
    EXPECT_TRUE(text.endsWith(QString(AboutDlg::kOwnershipNotice) + "\n\nfirst\n\nsecond"));
}

TEST(AboutDlg, closeButton_acceptsTheModalDialog)
{
    AboutDlg dlg(nullptr, {});
    // exec() blocks, so the click is queued first and runs once the dialog's event loop has
    // started. With dlg as the context, the call is dropped if the dialog goes first.
    QTimer::singleShot(0, &dlg, [&dlg] { dlg.findChild<QPushButton*>("pb_close")->click(); });
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
}

} // namespace
