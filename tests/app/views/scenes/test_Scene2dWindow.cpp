// The scene window: size hint, the drawing's size at zoom 1, the wheel zoom and its scroll, the
// bound of the zoom and the refused close.

#include "SceneTestSupport.h"
#include "app/core/SimPanelParam.h"
#include "app/views/BaseSubWindow.h"
#include "app/views/scenes/Scene2dWindow.h"
#include "app/views/scenes/logic/SceneLimits.h"

#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace SceneTest;

namespace {

// Shows a real scene window and sends it wheel events. The tests read back the zoom factor, the
// size of the drawing and the two scroll bar values.
class SceneWindowFixture : public testing::Test
{
protected:
    SceneWindowFixture()
        : m_item(Item({ 5, 5, 0, 10, 0, 10 }))
        , m_window(std::make_unique<Scene2dWindow>(
              m_item.get(), "/project", "Track - Scene", SIM_PANEL_PARAM(), nullptr))
    {
        // The window is shown first and then resized; the short wait runs the event loop, so
        // pending show and layout events are handled before a test reads a size.
        m_window->show();
        m_window->resize(600, 400);
        QTest::qWait(1);
    }
    // One wheel step at `pos`, the delta and modifiers as given.
    void Wheel(const QPointF& pos, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The pixel delta stays empty and the step travels in the vertical angle delta, where 120
        // stands for one notch of an ordinary wheel.
        QWheelEvent event(pos, m_window->mapToGlobal(pos.toPoint()), QPoint(), QPoint(0, delta),
            Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        // sendEvent delivers before it returns, so a test can check the zoom right after Wheel().
        // The viewport is the target because a scroll area gets its wheel events there.
        QCoreApplication::sendEvent(m_window->viewport(), &event);
    }
    QSize Drawing() const { return m_window->Drawing()->size(); }
    int Horizontal() const { return m_window->horizontalScrollBar()->value(); }
    int Vertical() const { return m_window->verticalScrollBar()->value(); }

    // Declared before the window, which was given a raw pointer to the item: members are destroyed
    // in reverse order, so the window goes first.
    std::unique_ptr<UI_PNL_ITEM_STRUCT> m_item;
    std::unique_ptr<Scene2dWindow> m_window;
};

TEST_F(SceneWindowFixture, sizeHintAndZoomOneFillTheWindow)
{
    EXPECT_EQ(m_window->sizeHint(), QSize(700, 300));
    EXPECT_EQ(m_window->wnd_class, BaseSubWindow::kScene2dWindow);
    EXPECT_EQ(m_window->BlockId(), 100u);
    EXPECT_FLOAT_EQ(m_window->ZoomFactor(), 1);
    EXPECT_EQ(Drawing(), QSize(600, 400));
    EXPECT_FALSE(m_window->horizontalScrollBar()->isVisible()) << "nothing is covered at zoom 1";
    EXPECT_FALSE(m_window->verticalScrollBar()->isVisible());
}

// One wheel step and the state expected after it: the zoom factor, the drawing's size and the two
// scroll bar values.
struct WheelCase
{
    const char* name;
    Qt::KeyboardModifiers modifiers;
    int delta;
    float zoom;
    QSize drawing;
    int horizontal, vertical;
};

class WheelZoom : public SceneWindowFixture, public testing::WithParamInterface<WheelCase>
{
};

// One step over (100, 50) in a 600 x 400 window from zoom 1, both scroll bars at 0.
TEST_P(WheelZoom, zoomsAndScrollsTowardsThePointer)
{
    const WheelCase& c = GetParam();
    Wheel(QPointF(100, 50), c.delta, c.modifiers);
    EXPECT_FLOAT_EQ(m_window->ZoomFactor(), c.zoom);
    EXPECT_EQ(Drawing(), c.drawing);
    EXPECT_EQ(Horizontal(), c.horizontal);
    EXPECT_EQ(Vertical(), c.vertical);
}

// Shift doubles the step to 0.1: 600 x 1.1 = 660 wide, scrolled by 0.1 x 110 = 11 and 0.1 x 55 =
// 5.5, cut to 5. With Ctrl held as well the plain step applies. A delta of 0 counts as up, and a
// step down at zoom 1 keeps the factor at 1.
INSTANTIATE_TEST_SUITE_P(Scene, WheelZoom,
    testing::Values(
        // 0.05 x 105 = 5.25 and 0.05 x 52.5 = 2.625, truncated after adding.
        WheelCase { "up", Qt::NoModifier, 120, 1.05f, QSize(630, 420), 5, 2 },
        WheelCase { "upWithShift", Qt::ShiftModifier, 120, 1.1f, QSize(660, 440), 11, 5 },
        WheelCase { "upWithShiftAndCtrl", Qt::ShiftModifier | Qt::ControlModifier, 120, 1.05f,
            QSize(630, 420), 5, 2 },
        WheelCase { "zeroDeltaZoomsIn", Qt::NoModifier, 0, 1.05f, QSize(630, 420), 5, 2 },
        WheelCase { "downAtOne", Qt::NoModifier, -120, 1, QSize(598, 398), 0, 0 }),
    [](const testing::TestParamInfo<WheelCase>& info) { return std::string(info.param.name); });

TEST_F(SceneWindowFixture, downAfterUpComesBackToExactlyOne)
{
    Wheel(QPointF(100, 50), 120);
    Wheel(QPointF(100, 50), -120);
    EXPECT_FLOAT_EQ(m_window->ZoomFactor(), 1);
    EXPECT_EQ(Drawing(), QSize(598, 398));
    // After the step down the drawing is 2 pixels short of 600 x 400 each way; the resize must not
    // carry that difference on.
    m_window->resize(500, 300);
    EXPECT_EQ(Drawing(), QSize(500, 300)) << "a resize at zoom 1 fills the window again";
}

TEST_F(SceneWindowFixture, resizeKeepsTheZoom)
{
    Wheel(QPointF(0, 0), 120, Qt::ShiftModifier);
    m_window->resize(300, 200);
    // The new size is the window times the kept factor: 300 x 1.1 = 330 and 200 x 1.1 = 220.
    EXPECT_EQ(Drawing(), QSize(330, 220));
    m_window->ResetScenes();
    EXPECT_FLOAT_EQ(m_window->ZoomFactor(), 1.1f) << "a re-run keeps the zoom";
}

// However far the wheel goes, the drawing stays a valid widget size within the drawing bound.
TEST_F(SceneWindowFixture, zoomHasAnUpperBound)
{
    for (int i = 0; i < 400; ++i)
        Wheel(QPointF(10, 10), 120, Qt::ShiftModifier);
    const float zoom = m_window->ZoomFactor();
    EXPECT_TRUE(std::isfinite(zoom));
    EXPECT_LE(Drawing().width(), SceneLimits::kMaxDrawingSide);
    // The width must also end within one pixel of the bound, so a zoom that stops far too early
    // fails here.
    EXPECT_GE(Drawing().width(), SceneLimits::kMaxDrawingSide - 1);
    // Ties the factor to the drawing: the zoom itself has to stop, not just the widget's size, or
    // the two would drift apart.
    EXPECT_EQ(Drawing().width(), qRound(double(zoom) * 600));
    QTest::qWait(1); // the visible part repaints
    EXPECT_LE(m_window->Drawing()->StaticPaints(), 400);
}

TEST_F(SceneWindowFixture, closeIsRefused)
{
    // close() returns false when the window ignores its close event.
    EXPECT_FALSE(m_window->close());
    EXPECT_TRUE(m_window->isVisible());
}

} // namespace
