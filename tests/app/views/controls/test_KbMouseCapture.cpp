/*
 * Sends key, mouse and wheel events to an ordinary widget and checks what the application's
 * KbMouseCapture writes into the input blocks of armed keyboard controls. MakeControl binds a
 * record to a test block, builds a KBControl on it and, unless told otherwise, arms it by clicking
 * its button. Arming is the moment a control takes its block pointer, so binding has to come
 * first. From then on each event sent through Key, Mouse or Wheel changes words of that block.
 * CountingWidget receives the same events, to show that they still arrive.
 */
#include "ControlTestSupport.h"
#include "app/views/controls/KBControl.h"
#include "app/views/controls/KbMouseCapture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>
#include <array>
#include <gtest/gtest.h>

namespace {

// A widget that counts what reaches it, to show that the capture consumes nothing. It ignores
// wheel turns, so Qt hands them on to its parent as it does in a real window.
class CountingWidget : public QWidget
{
public:
    using QWidget::QWidget;
    int keys = 0;
    int mouse = 0;
    int wheels = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++keys; }
    void keyReleaseEvent(QKeyEvent*) override { ++keys; }
    void mousePressEvent(QMouseEvent*) override { ++mouse; }
    void mouseReleaseEvent(QMouseEvent*) override { ++mouse; }
    void mouseMoveEvent(QMouseEvent*) override { ++mouse; }
    void wheelEvent(QWheelEvent* event) override
    {
        ++wheels;
        event->ignore();
    }
};

// One armed keyboard control per input block (260 words, each block between guard words).
struct InputBlock
{
    // The words as the control sees them: 0 to 255 hold key states, 256 the sum of the button
    // bits, 257 and 258 the pointer's x and y, 259 the wheel. With one guard word on each side
    // that makes 262, and index i is found at words[i + 1].
    std::array<int32_t, 262> words {};
    int32_t* Block() { return words.data() + 1; }
    int32_t Word(int index) const { return words[size_t(index) + 1]; }
};

class KbCapture : public testing::Test
{
protected:
    void SetUp() override
    {
        // Runs before every test, yet there is one capture per application, so repeated calls
        // return the same object.
        m_capture = KbMouseCapture::Install();
        ASSERT_NE(m_capture, nullptr);
        m_parent.resize(200, 200);
        // Owned by m_parent through Qt's parent-child rule; it is not to be deleted here.
        m_target = new CountingWidget(&m_parent);
    }

    std::unique_ptr<KBControl> MakeControl(InputBlock& block, unsigned id, bool arm = true)
    {
        // Items and records are held by pointer so that their addresses stay valid when the
        // vectors grow.
        m_items.push_back(
            std::make_unique<UI_PNL_ITEM_STRUCT>(MakeItem(55, 7, {}, {}, id, "Keys")));
        m_records.push_back(std::make_unique<ControlData>(m_items.back().get(), MakeRun()));
        ControlData* record = m_records.back().get();
        // The callback keeps a reference to the block, so a test has to declare its block before
        // the control and let it live longer.
        EXPECT_TRUE(
            record->Bind([&block](unsigned, float, bool, int) -> void* { return block.Block(); }));
        auto control = std::make_unique<KBControl>(record, nullptr);
        record->m_widget = control.get();
        if (arm)
            Button(control.get())->click();
        return control;
    }
    static QPushButton* Button(KBControl* control)
    {
        return control->findChild<QPushButton*>("pushButton");
    }

    void Key(QEvent::Type type, quint32 nativeVirtualKey)
    {
        // The Qt key and the scan code are the same for every event; tests vary only the native
        // virtual key, the value that picks the word.
        QKeyEvent event(type, Qt::Key_A, Qt::NoModifier, 38, nativeVirtualKey, 0);
        QApplication::sendEvent(m_target, &event);
    }
    void Mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
        QPointF screen = QPointF(10, 10))
    {
        // The local position stays at (5, 5) and differs from the screen position, so using the
        // wrong one would show in the result.
        QMouseEvent event(type, QPointF(5, 5), QPointF(5, 5), screen, button, held, Qt::NoModifier);
        QApplication::sendEvent(m_target, &event);
    }
    void Wheel(QPoint angle)
    {
        QWheelEvent event(QPointF(5, 5), QPointF(50, 50), QPoint(), angle, Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        // Each turn gets a later time, which sets a new turn apart from the same turn passed on to
        // a parent.
        event.setTimestamp(++m_time);
        QApplication::sendEvent(m_target, &event);
    }

    KbMouseCapture* m_capture = nullptr;
    QWidget m_parent;
    CountingWidget* m_target = nullptr;
    std::vector<std::unique_ptr<UI_PNL_ITEM_STRUCT>> m_items;
    std::vector<std::unique_ptr<ControlData>> m_records;
    ulong m_time = 1000;
};

TEST_F(KbCapture, formTitleAndSizes)
{
    InputBlock block;
    auto control = MakeControl(block, 1, false);
    EXPECT_EQ(control->size(), QSize(420, 450));
    EXPECT_EQ(Button(control.get())->size(), QSize(252, 270));
    EXPECT_TRUE(Button(control.get())->isCheckable());
    EXPECT_FALSE(Button(control.get())->icon().isNull());
    EXPECT_EQ(control->findChild<QLabel*>("title")->text(), "Keys");
    EXPECT_EQ(control->Type(), 55);
    EXPECT_FALSE(control->IsArmed());
    // The record is bound by now, so the null shows that building the control does not take the
    // block yet.
    EXPECT_EQ(control->InputBlock(), nullptr);
}

TEST_F(KbCapture, keyStateFollowsTheLowByteOfTheNativeVirtualKey)
{
    InputBlock block;
    auto control = MakeControl(block, 1);
    // 0x141 and 0x41 share the low byte 0x41, and 0xFF51 below ends in 0x51, so each lands within
    // the 256 key words.
    Key(QEvent::KeyPress, 0x141);
    EXPECT_EQ(block.Word(0x41), 1);
    Key(QEvent::KeyPress, 0xFF51); // an X keysym: Left
    EXPECT_EQ(block.Word(0x51), 1);
    Key(QEvent::KeyRelease, 0x141);
    EXPECT_EQ(block.Word(0x41), 0);
    EXPECT_EQ(block.Word(0x51), 1);
    // Guard words: a key index that ran off either end of the block would show here.
    EXPECT_EQ(block.words.front(), 0);
    EXPECT_EQ(block.words.back(), 0);
}

TEST_F(KbCapture, buttonBitsAreHeldAsTheirSum)
{
    InputBlock block;
    auto control = MakeControl(block, 1);
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(block.Word(256), 1);
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(block.Word(256), 3);
    // The held buttons passed here leave out the middle one, and still the sum becomes 1 + 2 + 4 =
    // 7: the changed button is added to the sum kept so far.
    Mouse(QEvent::MouseButtonPress, Qt::MiddleButton, Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(block.Word(256), 7);
    // Takes only the left button's 1 away: 7 - 1 = 6.
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::RightButton | Qt::MiddleButton);
    EXPECT_EQ(block.Word(256), 6);
    Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(block.Word(256), 6) << "double clicks change nothing";
}

TEST_F(KbCapture, pointerIsWrittenInScreenCoordinatesRoundedHalfUp)
{
    InputBlock block;
    auto control = MakeControl(block, 1);
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPointF(640.5, 399.4));
    EXPECT_EQ(block.Word(257), 641);
    EXPECT_EQ(block.Word(258), 399);
    // A half goes upward also below zero: -2.5 becomes -2, where rounding away from zero would
    // give -3.
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPointF(-2.5, 12.5));
    EXPECT_EQ(block.Word(257), -2);
    EXPECT_EQ(block.Word(258), 13);
}

TEST_F(KbCapture, wheelAddsAndSubtractsTwentiethsOfTheAngle)
{
    InputBlock block;
    auto control = MakeControl(block, 1);
    Wheel(QPoint(0, 120));
    EXPECT_EQ(block.Word(259), 6);
    Wheel(QPoint(0, -120));
    EXPECT_EQ(block.Word(259), 0);
    // The sizes of both axes are summed, (120 + 120) / 20 = 12, and with these mixed signs the
    // result is added, not cancelled out.
    Wheel(QPoint(120, -120));
    EXPECT_EQ(block.Word(259), 12);
    // 10 / 20 is 0 in whole numbers.
    Wheel(QPoint(0, 10));
    EXPECT_EQ(block.Word(259), 12) << "a fine step below 20 changes nothing";
    Wheel(QPoint(-60, 0));
    EXPECT_EQ(block.Word(259), 9);
}

TEST_F(KbCapture, oneWheelTurnHandedToParentsCountsOnce)
{
    InputBlock block;
    auto control = MakeControl(block, 1);
    // The target ignores the turn, so Qt delivers it to the parent as well. Counting each delivery
    // would give 12 instead of 6.
    Wheel(QPoint(0, 120));
    EXPECT_GE(m_target->wheels, 1);
    EXPECT_EQ(block.Word(259), 6);
    Wheel(QPoint(0, 120)); // the next turn, later
    EXPECT_EQ(block.Word(259), 12);
}

TEST_F(KbCapture, everyArmedControlGetsEveryChangeAndADisarmedOneNothing)
{
    InputBlock first, second, idle;
    auto a = MakeControl(first, 1);
    auto b = MakeControl(second, 2);
    auto c = MakeControl(idle, 3, false);
    Key(QEvent::KeyPress, 0x20);
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPointF(3, 4));
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPointF(7, 8));
    Wheel(QPoint(0, 240));
    for (InputBlock* block : { &first, &second }) {
        EXPECT_EQ(block->Word(0x20), 1);
        EXPECT_EQ(block->Word(256), 1);
        EXPECT_EQ(block->Word(257), 7);
        EXPECT_EQ(block->Word(258), 8);
        EXPECT_EQ(block->Word(259), 12);
    }
    // Compares all 262 words with a fresh block, guard words included.
    EXPECT_EQ(idle.words, InputBlock().words);
}

TEST_F(KbCapture, eventsStillReachTheirWidget)
{
    InputBlock block;
    auto control = MakeControl(block, 1);
    Key(QEvent::KeyPress, 0x41);
    Key(QEvent::KeyRelease, 0x41);
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(m_target->keys, 2);
    EXPECT_EQ(m_target->mouse, 2);
}

TEST_F(KbCapture, armedBeforeBindingWritesNothingUntilArmedAgain)
{
    InputBlock block;
    auto item = MakeItem(55, 7, {}, {}, 4, "Keys");
    ControlData record(&item, MakeRun());
    KBControl control(&record, nullptr);
    record.m_widget = &control;
    // Arms the control while its record has no variable yet, so it holds a null block, and the key
    // press that follows must get by without one.
    Button(&control)->click();
    EXPECT_TRUE(control.IsArmed());
    Key(QEvent::KeyPress, 0x41);
    ASSERT_TRUE(
        record.Bind([&block](unsigned, float, bool, int) -> void* { return block.Block(); }));
    Key(QEvent::KeyPress, 0x42);
    EXPECT_EQ(block.Word(0x42), 0) << "still the null block of the first arming";
    // The first click disarms and the second arms again, which is when the block bound in the
    // meantime is picked up.
    Button(&control)->click();
    Button(&control)->click();
    Key(QEvent::KeyPress, 0x42);
    EXPECT_EQ(block.Word(0x42), 1);
}

TEST_F(KbCapture, resetDisarmsAndTheButtonLooksDisarmed)
{
    InputBlock block;
    auto control = MakeControl(block, 1);
    ASSERT_TRUE(Button(control.get())->isChecked());
    m_records.back()->ResetData();
    EXPECT_FALSE(control->IsArmed());
    EXPECT_FALSE(Button(control.get())->isChecked());
    Key(QEvent::KeyPress, 0x41);
    EXPECT_EQ(block.Word(0x41), 0);
    // This works only because the reset also unchecked the button. Had it stayed checked, this
    // click would have unchecked it and left the control disarmed.
    Button(control.get())->click(); // one click arms it again
    EXPECT_TRUE(control->IsArmed());
    Key(QEvent::KeyPress, 0x41);
    EXPECT_EQ(block.Word(0x41), 1);
}

TEST_F(KbCapture, controlsRegisterAndLeaveTheCapture)
{
    InputBlock block;
    // Counted relative to the start, because the capture outlives a single test.
    const int before = m_capture->Controls().size();
    {
        auto control = MakeControl(block, 1, false);
        EXPECT_EQ(m_capture->Controls().size(), before + 1);
        // The inner scope destroys the control, which has to take itself off this list; otherwise
        // the capture would keep a pointer to a dead control.
        EXPECT_EQ(m_capture->Controls().last(), control.get());
    }
    EXPECT_EQ(m_capture->Controls().size(), before);
    EXPECT_EQ(KbMouseCapture::Install(), m_capture) << "one capture per application";
}

} // namespace
