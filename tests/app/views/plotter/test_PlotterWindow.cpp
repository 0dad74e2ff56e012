/*
 * Drives a whole PlotterWindow with its panes, legend, menu and redraw timer, through the same
 * calls and mouse events a user's actions lead to. WindowFixture::Make fills the channels, adds
 * them to the window, builds one shared pane or one per channel, and shows the window. The tests
 * then act on the window and read the outcome from the panes' scenes, the legend or the channels'
 * flags. Redrawing runs on a timer, so QTest::qWait has to run the event loop before anything
 * drawn or laid out is checked. The last tests cover hidden tabs and snapshot files.
 */
#include "PlotterFixture.h"
#include "app/views/plotter/PlotterItem.h"
#include "app/views/plotter/PlotterLabelBar.h"
#include "app/views/plotter/PlotterScene.h"
#include "app/views/plotter/PlotterView.h"
#include "app/views/plotter/PlotterWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QImageReader>
#include <QKeyEvent>
#include <QMenu>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class WindowFixture : public testing::Test
{
protected:
    // Called by each test rather than from SetUp, since the number of channels and the split mode
    // differ. The name tables hold four entries, so count must not exceed 4.
    void Make(int count, bool split = false)
    {
        const char* names[] = { "u", "i", "p", "q" };
        const char* units[] = { "V", "A", "W", "var" };
        for (int c = 0; c < count; ++c) {
            channels.push_back(MakeChannel(200, 1000000, names[c], units[c], c));
            std::vector<float> values;
            // A sawtooth of period 20 whose height grows with the channel: the first runs from 0
            // to 19, the second from 0 to 38. Only 100 of the 200 slots are filled.
            for (int i = 0; i < 100; ++i)
                values.push_back(float(c + 1) * float(i % 20));
            FeedValues(*channels.back(), 1000000, values);
        }
        window = std::make_unique<PlotterWindow>("/tmp", "snap", 20, nullptr);
        for (auto& channel : channels)
            window->AddPlot(channel.get());
        // Either call builds the panes, so it comes after the last AddPlot.
        if (split)
            window->SplitChannelsAct(true);
        else
            window->ResetPlots();
        window->resize(800, 500);
        window->show();
        // Lets the show and resize events arrive, so that panes and legend entries have their
        // final geometry before a test clicks on them.
        QTest::qWait(30);
    }

    // Declared before the window and so destroyed after it, because the window is given raw
    // pointers to the channels.
    std::vector<std::unique_ptr<PlotData>> channels;
    std::unique_ptr<PlotterWindow> window;
};

TEST_F(WindowFixture, splitMakesOnePanePerChannel_allVisible)
{
    Make(3);
    // A curve hidden before the split has to come back, or its pane would stay empty.
    channels[1]->m_visible = 0;
    window->SplitChannelsAct(true);
    ASSERT_EQ(window->Views().size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(window->Views()[i]->Scene()->Channels(), QList<PlotData*> { channels[i].get() });
        EXPECT_EQ(channels[i]->m_visible.load(), 1);
    }
    window->SplitChannelsAct(false);
    EXPECT_EQ(window->Views().size(), 1);
}

// Adding a channel also updates those added before it: the first lists the two that came later,
// the last the two that came earlier, and none lists itself.
TEST_F(WindowFixture, channelsArePeersBothWays)
{
    Make(3);
    EXPECT_EQ(channels[0]->m_peers, (QList<PlotData*> { channels[1].get(), channels[2].get() }));
    EXPECT_EQ(channels[2]->m_peers, (QList<PlotData*> { channels[0].get(), channels[1].get() }));
}

TEST_F(WindowFixture, fourthChannelIsCyan_onCurveAndSwatch)
{
    Make(4);
    EXPECT_EQ(
        QColor(channels[3]->m_red, channels[3]->m_green, channels[3]->m_blue), QColor(0, 255, 255));
    // Legend entry 0 is the time, so channel 3 has entry 4.
    EXPECT_EQ(window->LegendBar()->SwatchColour(4), QColor(0, 255, 255));
}

TEST_F(WindowFixture, legendCaptionsAndEmptyValueFields)
{
    Make(2);
    PlotterLabelBar* legend = window->LegendBar();
    ASSERT_EQ(legend->EntryCount(), 3);
    EXPECT_EQ(legend->CaptionText(0), QString("Time(sec):"));
    EXPECT_EQ(legend->CaptionText(1), QString("u(V):"));
    EXPECT_EQ(legend->CaptionText(2), QString("i(A):"));
    // A separate bar with no time entry, so its first label has index 0; it shows the five blanks
    // a value field holds before its first update.
    PlotterLabelBar fresh(nullptr);
    fresh.AddLabel(channels[0].get(), Qt::red, "u(V)");
    EXPECT_EQ(fresh.ValueText(0), QString("     ")); // until the first update
    // Shown with six significant digits: 3.14159274 becomes 3.14159.
    legend->UpdateValue(1, 3.14159274f, true);
    EXPECT_EQ(legend->ValueText(1), QString("3.14159"));
    legend->UpdateValue(1, 3.0f, false);
    EXPECT_EQ(legend->ValueText(1), QString("  "));
    // A hidden curve blanks its value even when the update asks for it to be shown.
    channels[0]->m_visible = 0;
    legend->UpdateValue(1, 3.0f, true);
    EXPECT_EQ(legend->ValueText(1), QString("  "));
}

TEST_F(WindowFixture, clickOnEntryTogglesItsCurve_timeEntryDoesNothing)
{
    Make(2);
    PlotterLabelBar* legend = window->LegendBar();
    QWidget* entry = legend->EntryFrame(2);
    ASSERT_NE(entry, nullptr);
    const QPoint at = entry->geometry().center();
    // The click is sent to the legend itself, not to the entry's frame, so the legend has to find
    // the entry from the position.
    QTest::mouseClick(legend, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(channels[1]->m_visible.load(), 0);
    QTest::mouseClick(legend, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(channels[1]->m_visible.load(), 1);
    // Entry 0 has no curve; channel 0 staying visible shows that the click was not taken for the
    // first curve.
    QTest::mouseClick(
        legend, Qt::LeftButton, Qt::NoModifier, legend->EntryFrame(0)->geometry().center());
    EXPECT_EQ(channels[0]->m_visible.load(), 1);
}

// A click in one pane sets the line in both. Its position is kept in viewport pixels, so after the
// window grows it is still at 400 and not moved along with the time under it.
TEST_F(WindowFixture, clickedMeasurementLineSurvivesResize_inEveryPane)
{
    Make(2, true);
    PlotterView* pane = window->Views()[0];
    // A graphics view receives its mouse events through its viewport, so the click goes there.
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(400, 60));
    for (PlotterView* view : window->Views())
        EXPECT_TRUE(view->Scene()->IsMeasurementShown());
    window->resize(900, 600);
    QTest::qWait(30);
    for (PlotterView* view : window->Views()) {
        EXPECT_TRUE(view->Scene()->IsMeasurementShown());
        EXPECT_EQ(view->Scene()->MeasurementX(), 400);
    }
}

// Counterpart of the test above: a resize may restore a line that was set, but must not create
// one.
TEST_F(WindowFixture, neverClicked_noMeasurementLineAfterResize)
{
    Make(1);
    window->resize(900, 600);
    QTest::qWait(30);
    EXPECT_FALSE(window->Views()[0]->Scene()->IsMeasurementShown());
}

TEST_F(WindowFixture, verticalPanStaysInItsPane_horizontalMovesAll)
{
    Make(2, true);
    // Both panes start from the same window, 200 wide and 50 high, away from the edges, so that
    // the pan is not refused and any difference afterwards comes from the pan alone.
    for (PlotterView* view : window->Views())
        view->Scene()->SetZoomWindow(100, 300, 50, 100);
    window->Translate(-10, -10, window->Views()[0]);
    const QRectF a = window->Views()[0]->Scene()->ZoomWindow();
    const QRectF b = window->Views()[1]->Scene()->ZoomWindow();
    EXPECT_LT(a.left(), 100.0);
    EXPECT_EQ(a.left(), b.left());
    EXPECT_NE(a.top(), 50.0);
    EXPECT_EQ(b.top(), 50.0);
}

// Vertical zoom is off in a new window: the factor 0.5 is passed for both directions, yet only the
// width halves. Resetting the zoom then restores the first window exactly.
TEST_F(WindowFixture, verticalZoomOff_wheelChangesOnlyX)
{
    Make(1);
    PlotterView* pane = window->Views()[0];
    const QRectF before = pane->Scene()->ZoomWindow();
    const QRectF area = pane->Scene()->PlotArea();
    window->Zoom(area.center().x(), area.center().y(), 0.5, 0.5, pane);
    const QRectF after = pane->Scene()->ZoomWindow();
    EXPECT_NEAR(after.width(), before.width() / 2, 1e-6);
    EXPECT_EQ(after.height(), before.height());
    window->ResetZoomAct();
    EXPECT_EQ(pane->Scene()->ZoomWindow(), before);
}

TEST_F(WindowFixture, closeIsRefused)
{
    Make(1);
    QCloseEvent event;
    // sendEvent returns after the handler has run, so the flag can be read at once. A QCloseEvent
    // starts out accepted; false means the window ignored it.
    QApplication::sendEvent(window.get(), &event);
    EXPECT_FALSE(event.isAccepted());
}

TEST_F(WindowFixture, zcdSyncSetsEveryChannelsFlag)
{
    Make(2);
    window->ZcdSyncAct(true);
    EXPECT_EQ(channels[0]->m_zcdSync.load(), 1);
    EXPECT_EQ(channels[1]->m_zcdSync.load(), 1);
    window->ZcdSyncAct(false);
    EXPECT_EQ(channels[1]->m_zcdSync.load(), 0);
}

// A re-run empties the channels (clearing their sync flags) and then resets the windows: a
// checked "Sync. With Zcd" holds for the new run too.
TEST_F(WindowFixture, zcdSyncHoldsAcrossARerun)
{
    Make(2);
    QAction* zcd = window->ZcdSyncAction();
    ASSERT_NE(zcd, nullptr);
    zcd->trigger();
    ASSERT_TRUE(zcd->isChecked());
    for (auto& channel : channels) {
        channel->ResetData();
        EXPECT_EQ(channel->m_zcdSync.load(), 0);
    }
    // ResetData cleared the flags but not the menu's check mark; ResetPlots sets the flags again
    // from that mark.
    window->ResetPlots();
    EXPECT_TRUE(zcd->isChecked());
    EXPECT_EQ(channels[0]->m_zcdSync.load(), 1);
    EXPECT_EQ(channels[1]->m_zcdSync.load(), 1);
    zcd->trigger();
    window->ResetPlots();
    EXPECT_EQ(channels[0]->m_zcdSync.load(), 0);
}

TEST_F(WindowFixture, menuHoldsTheActionsInOrder)
{
    Make(1);
    QStringList texts;
    // Separators are actions too, with no text, and are listed as a dash so that the grouping is
    // checked along with the order.
    for (QAction* action : window->GetMenu()->actions())
        texts << (action->isSeparator() ? "-" : action->text());
    EXPECT_EQ(texts,
        (QStringList { "Split Channels", "Sync. With Zcd", "-", "Zoom Horizontal", "Zoom Vertical",
            "Reset Zoom", "-", "Save To Image File", "Export To CSV File" }));
    // The five switches show their icons; the two file actions have none.
    QStringList withIcons;
    for (QAction* action : window->GetMenu()->actions())
        if (!action->icon().isNull())
            withIcons << action->text();
    EXPECT_EQ(withIcons,
        (QStringList { "Split Channels", "Sync. With Zcd", "Zoom Horizontal", "Zoom Vertical",
            "Reset Zoom" }));
}

// No redraw is asked for here; the path of more than 50 elements has to come from the timer
// reading the 100 samples.
TEST_F(WindowFixture, timerDrawsCurvesFromTheRings)
{
    Make(1);
    QTest::qWait(60);
    // The cast relies on the scene holding nothing but curves.
    for (QGraphicsItem* item : window->Views()[0]->Scene()->items())
        EXPECT_GT(static_cast<PlotterItem*>(item)->path().elementCount(), 50);
}

// Counts the paint events of the widget it watches.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        // The base class returns false, so the paint event still reaches the watched widget and
        // counting does not stop the drawing.
        return QObject::eventFilter(watched, event);
    }
};

// A plotter on a tab that is not shown draws nothing, however its rings fill; shown, it draws
// the new samples at once, and while nothing changes it draws nothing again.
TEST(PlotterHidden, paneOnAHiddenTabPaintsNothing_showingItRedraws)
{
    auto channel = MakeChannel(200, 1000000);
    QTabWidget tabs;
    tabs.addTab(new QWidget, "front");
    auto* window = new PlotterWindow("/tmp", "back", 10, nullptr);
    window->AddPlot(channel.get());
    window->ResetPlots();
    // The tab widget takes ownership of the window, and the channel, declared before the tabs,
    // outlives both.
    tabs.addTab(window, "back");
    tabs.resize(800, 500);
    tabs.show();
    QTest::qWait(30);
    PlotterView* pane = window->Views().first();
    auto* curve = static_cast<PlotterItem*>(pane->Scene()->items().first());
    PaintCounter counter;
    // Installed after the first wait, so that paint events from showing the tabs are not counted.
    pane->viewport()->installEventFilter(&counter);
    std::vector<float> values;
    for (int i = 0; i < 100; ++i)
        values.push_back(float(i % 10));
    FeedValues(*channel, 1000000, values);
    QTest::qWait(120); // a dozen timer periods
    EXPECT_EQ(counter.paints, 0);
    // The samples are in the ring but the curve has not fetched them: hidden, the pane skips that
    // work as well as the painting.
    EXPECT_TRUE(curve->Points().empty());

    tabs.setCurrentIndex(1);
    QTest::qWait(60);
    EXPECT_GT(counter.paints, 0);
    EXPECT_GT(curve->Points().size(), 50u);

    counter.paints = 0;
    QTest::qWait(120); // the rings stand still
    EXPECT_EQ(counter.paints, 0);
    // Continues the time axis: the samples before it ran from 0 to 99 ms, so this one is at 100
    // ms. A single new sample is enough to cause a redraw.
    Feed(*channel, 100 * 1000000, 5.0f);
    QTest::qWait(60);
    EXPECT_GT(counter.paints, 0);
}

// Numbers are counted per prefix: snap_0 and snap_1 exist, so the next is snap_2, while the prefix
// other still starts at 0. Empty files are enough, as only the names matter.
TEST(PlotterSnapshot, nameTakesTheFirstFreeNumber)
{
    QTemporaryDir dir;
    for (const char* name : { "snap_0.png", "snap_1.png" }) {
        QFile file(dir.path() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(PlotterWindow::NextSnapshotName(dir.path(), "snap"), dir.path() + "/snap_2.png");
    EXPECT_EQ(PlotterWindow::NextSnapshotName(dir.path(), "other"), dir.path() + "/other_0.png");
}

TEST_F(WindowFixture, snapshotIsAPngOfTheWindowsSize)
{
    Make(2);
    QTemporaryDir dir;
    const QString name = window->SaveSnapshot(dir.path());
    ASSERT_EQ(name, dir.path() + "/snap_0.png");
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The eight bytes that open every PNG file.
    EXPECT_TRUE(file.read(8).startsWith("\x89PNG\r\n\x1a\n"));
    file.close();
    // An independent decoder: Python's standard zlib and struct over the PNG chunks.
    const QString script = "import struct,sys,zlib\n"
                           "d=open(sys.argv[1],'rb').read()\n"
                           "p=8;w=h=0;idat=b''\n"
                           "while p<len(d):\n"
                           " n,t=struct.unpack('>I4s',d[p:p+8]);body=d[p+8:p+8+n]\n"
                           " if t==b'IHDR': w,h=struct.unpack('>II',body[:8])\n"
                           " if t==b'IDAT': idat+=body\n"
                           " p+=12+n\n"
                           "zlib.decompress(idat)\n"
                           "print(w,h)\n";
    QProcess python;
    python.start("python3", { "-c", script, name });
    // The exit code and the output are complete only once the process has ended; the assertion
    // also stops the test if python3 cannot be started.
    ASSERT_TRUE(python.waitForFinished(20000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(QString(python.readAllStandardOutput()).trimmed(),
        QString("%1 %2").arg(window->width()).arg(window->height()));
}

} // namespace
