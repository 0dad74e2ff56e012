#include "app/startup/MainWindowShow.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The main window opens as the activity's does on the device: over the whole available screen,
// not at the 960 x 500 it is built with; a later resize by the user holds.
TEST(MainWindowShow, fillsTheAvailableScreenMaximised)
{
    QMainWindow window;
    window.resize(960, 500);
    PlaceOnTheAvailableScreen(window);
    window.show(); // the second start-up stage shows it before the end of start-up
    EXPECT_EQ(window.size(), QGuiApplication::primaryScreen()->availableGeometry().size());
    ShowFillingTheScreen(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(window.isMaximized());
    EXPECT_TRUE(window.frameGeometry().contains(available) || window.geometry() == available)
        << "frame " << window.frameGeometry().width() << "x" << window.frameGeometry().height()
        << ", screen " << available.width() << "x" << available.height();
    window.showNormal();
    window.resize(640, 400);
    QTest::qWait(20);
    EXPECT_EQ(window.size(), QSize(640, 400));
}

} // namespace
