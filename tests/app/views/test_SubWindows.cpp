/*
 * Checks the behaviour of sub-windows inside a UIGroup: resizing by the bottom-right corner,
 * refusing to close, ignoring the wheel over empty space, and building a control window from item
 * descriptions. The first fixture shows a real area and sends mouse events straight to the
 * viewport, so a drag is a press, a move and a release in that order. The second lets
 * ControlRecords build the window and compares the records, the widgets and the layout, which have
 * to agree in order.
 */
#include "app/core/UiPnlData.h"
#include "app/views/BaseSubWindow.h"
#include "app/views/ControlWindow.h"
#include "app/views/FlowLayout.h"
#include "app/views/UIGroup.h"
#include "app/views/controls/BaseControl.h"
#include "app/views/controls/ControlData.h"
#include "app/views/controls/ControlRecords.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// A sub-window in a group area, as panel building places it.
class SubWindowFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        m_area.resize(800, 600);
        m_window = new BaseSubWindow("Inputs", &m_area);
        m_frame = m_area.addSubWindow(m_window);
        m_frame->resize(300, 200);
        m_area.show();
        // The tests measure from the window's actual size, so the area has to be on screen and
        // laid out before they run.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_area));
    }
    // Gives a point by its distance from the right and bottom edges, so the tests need not know
    // how much of the frame's 300 x 200 the window receives.
    QPoint FromCorner(int dx, int dy) const
    {
        return QPoint(m_window->width() - dx, m_window->height() - dy);
    }
    // Mouse events reach a scroll area through its viewport, as they do from a real pointer.
    void Press(Qt::MouseButtons buttons, QPoint at)
    {
        QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(m_window->viewport(), &press);
    }
    void Move(QPoint at)
    {
        // A move reports no button of its own, but the left one as held, which is how Qt describes
        // a drag.
        QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_window->viewport(), &move);
    }
    void Release(QPoint at)
    {
        QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, {}, Qt::NoModifier);
        QApplication::sendEvent(m_window->viewport(), &release);
    }

    UIGroup m_area { "/project", nullptr };
    BaseSubWindow* m_window = nullptr;
    QMdiSubWindow* m_frame = nullptr;
};

using BaseSubWindowGrip = SubWindowFixture;

TEST_F(BaseSubWindowGrip, startsOnlyWhenBothDistancesAreBelowTheGripSize)
{
    // The limit is 30 and lies outside the grip: 29 on both axes starts a drag, and 30 on either
    // one does not. No release is sent in between, so a left press outside the corner also has to
    // end the drag that was active.
    Press(Qt::LeftButton, FromCorner(29, 29));
    EXPECT_TRUE(m_window->IsGripDragActive());
    Press(Qt::LeftButton, FromCorner(30, 29));
    EXPECT_FALSE(m_window->IsGripDragActive());
    Press(Qt::LeftButton, FromCorner(29, 30));
    EXPECT_FALSE(m_window->IsGripDragActive());
}

TEST_F(BaseSubWindowGrip, dragResizesTheFrameAndReleaseEndsIt)
{
    Press(Qt::LeftButton, FromCorner(5, 5));
    Move(QPoint(400, 250));
    // The frame takes the pointer's position in the window as its new size, so the 5-pixel offset
    // of the press from the corner is not added back.
    EXPECT_EQ(m_frame->size(), QSize(400, 250));
    Release(QPoint(400, 250));
    EXPECT_FALSE(m_window->IsGripDragActive());
    // Without an active drag the same kind of move must change nothing, even though it still
    // reports the left button as held.
    Move(QPoint(500, 300));
    EXPECT_EQ(m_frame->size(), QSize(400, 250));
}

TEST_F(BaseSubWindowGrip, moveAfterAPressOutsideTheCornerLeavesTheSize)
{
    const QSize before = m_frame->size();
    Press(Qt::LeftButton, QPoint(10, 10));
    Move(QPoint(500, 300));
    EXPECT_EQ(m_frame->size(), before);
}

TEST_F(BaseSubWindowGrip, rightButtonPressKeepsADragUnderWay)
{
    Press(Qt::LeftButton, FromCorner(3, 3));
    Press(Qt::RightButton, QPoint(10, 10));
    EXPECT_TRUE(m_window->IsGripDragActive());
}

TEST_F(SubWindowFixture, closeRequestOnTheFrameLeavesTheWindowOpen)
{
    EXPECT_EQ(m_window->wnd_class, -1);
    EXPECT_TRUE(m_window->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_FALSE(m_window->windowIcon().isNull());
    EXPECT_FALSE(m_frame->close());
    // The window has WA_DeleteOnClose set, so an accepted close would destroy it. Running the
    // event loop briefly gives a pending deletion the chance to happen before the checks.
    QTest::qWait(1);
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(m_area.subWindowList().size(), 1);
}

TEST(UIGroup, wheelOverAnEmptyPartDoesNotScroll)
{
    UIGroup area("/project", nullptr);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area.resize(300, 200);
    auto* window = new BaseSubWindow("Far", &area);
    // Placed at y = 600 in an area 200 high, the window gives the area something to scroll to
    // while its visible part stays empty.
    area.addSubWindow(window)->setGeometry(0, 600, 200, 100);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    QScrollBar* bar = area.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the area must be scrollable for the check to mean anything";
    const int before = bar->value();
    // An angle delta of -120 is one notch of a common wheel towards the user, which would normally
    // scroll down. The point (20, 20) is far from the window.
    QWheelEvent wheel(QPointF(20, 20), area.mapToGlobal(QPoint(20, 20)), QPoint(), QPoint(0, -120),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area.viewport(), &wheel);
    EXPECT_EQ(bar->value(), before);
    EXPECT_EQ(area.Text(), "/project");
}

UI_PNL_ITEM_STRUCT* Item(UI_PNL_SUB_WND_STRUCT& sub, int type, QVector<float> reals,
    QVector<int32_t> ints = {}, bool enabled = true)
{
    auto* item = new UI_PNL_ITEM_STRUCT;
    item->blk_type = type;
    // Taken before the append, so ids and titles count from 1 in the order of the calls, with
    // disabled items included.
    item->blk_id = uint32_t(sub.items.size() + 1);
    item->data_type = 2;
    item->blk_title = QString("Item %1").arg(sub.items.size() + 1);
    item->blk_en = enabled;
    item->rdata = reals;
    item->idata = ints;
    sub.items.append(item);
    return item;
}

class ControlWindowBuild : public testing::Test
{
protected:
    // The items are deleted in the destructor body, while m_records, which was built from them,
    // still exists.
    ~ControlWindowBuild() override { qDeleteAll(m_sub.items); }

    UIGroup m_area { "/project", nullptr };
    UI_PNL_SUB_WND_STRUCT m_sub;
    ControlRecords m_records { "/project" };
};

TEST_F(ControlWindowBuild, makesOneWidgetPerInputItemInOrderAndListsTheRest)
{
    m_sub.name = "Inputs";
    m_sub.type = 1;
    Item(m_sub, 54, { 0, 1, 0.1f, 0 });
    Item(m_sub, 51, { 1, 0 });
    Item(m_sub, 52, { 1, 0 }, { 0 }, false); // disabled: nothing anywhere
    Item(m_sub, 101, { 0 }, { 1 });
    Item(m_sub, 53, { 0, 5 }, { 2, 0 });
    Item(m_sub, 52, { 1, 0 }, { 1 });
    ControlWindow* window = m_records.BuildWindow(&m_area, &m_sub, SIM_PANEL_PARAM());

    EXPECT_EQ(window->wnd_class, 0);
    EXPECT_EQ(window->windowTitle(), "Inputs");
    EXPECT_EQ(window->sizeHint(), QSize(450, 350));
    ASSERT_EQ(m_records.Records().size(), 5);
    ASSERT_EQ(window->Records(), m_records.Records());
    const int expectedTypes[] = { 54, 51, 101, 53, 52 };
    int widgetIndex = 0;
    for (int i = 0; i < 5; ++i) {
        ControlData* record = m_records.Records()[i];
        EXPECT_EQ(record->m_blockType, expectedTypes[i]);
        // An item of type 101 gets a record but no widget, so record and layout positions drift
        // apart after it: record 3, of type 53, sits at layout index 2. That is why widgetIndex
        // advances just for records that have a widget.
        if (record->m_blockType == 101) {
            EXPECT_EQ(record->m_widget, nullptr) << "a plot item gets no widget";
            continue;
        }
        ASSERT_NE(record->m_widget, nullptr) << i;
        EXPECT_EQ(record->m_widget->Type(), record->m_blockType);
        EXPECT_EQ(window->Layout()->itemAt(widgetIndex++)->widget(), record->m_widget);
    }
    // Of six items one is disabled, which leaves five records, and the plot item takes no place in
    // the layout, which leaves four.
    EXPECT_EQ(window->Layout()->count(), 4);
    EXPECT_EQ(m_area.subWindowList().size(), 1);
}

TEST_F(ControlWindowBuild, narrowWindowWrapsIntoAColumnThatScrolls)
{
    m_sub.name = "Inputs";
    Item(m_sub, 51, { 1, 0 });
    Item(m_sub, 51, { 1, 0 });
    // The area is made larger than the 1000 x 600 that the window gets below.
    m_area.resize(1200, 900);
    ControlWindow* window = m_records.BuildWindow(&m_area, &m_sub, SIM_PANEL_PARAM());
    m_area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_area));
    QWidget* first = m_records.Records()[0]->m_widget;
    QWidget* second = m_records.Records()[1]->m_widget;

    // The parent widget is the MDI frame around the control window, so the resize goes there and
    // the window follows.
    window->parentWidget()->resize(1000, 600);
    QTest::qWait(1);
    EXPECT_EQ(second->y(), first->y()) << "side by side while wide enough";

    window->parentWidget()->resize(600, 600);
    // The wait lets posted layout work finish before positions are read.
    QTest::qWait(1);
    EXPECT_EQ(second->x(), first->x());
    // The second control starts below the first with a gap of one pixel, the layout's vertical
    // spacing.
    EXPECT_EQ(second->y(), first->y() + first->height() + 1);
    EXPECT_GT(window->verticalScrollBar()->maximum(), 0);
}

TEST_F(ControlWindowBuild, closeIsRefused)
{
    ControlWindow* window = m_records.BuildWindow(&m_area, &m_sub, SIM_PANEL_PARAM());
    m_area.show();
    EXPECT_FALSE(window->close());
    // A new event starts out accepted, so finding it not accepted shows that the window itself
    // ignored it. This covers a close event delivered directly, besides the call to close().
    QCloseEvent event;
    QApplication::sendEvent(window, &event);
    EXPECT_FALSE(event.isAccepted());
}

} // namespace
