/*
 * Works the push button, switch, slider and rotary controls with simulated clicks, keys and drags,
 * and compares what reaches the model variable with what the value field shows. A fixture test
 * calls Record, fills the record with the setter of its kind, calls Bind and then builds the
 * control. Child widgets are found by object name, so renaming one in a control breaks the tests
 * here. The reset tests also set m_widget by hand, because ResetData reaches the control through
 * it. The table suites build a record of their own and bind it only when the written value
 * matters.
 */
#include "ControlTestSupport.h"
#include "app/views/controls/PushButtonControl.h"
#include "app/views/controls/RotatorySwitchControl.h"
#include "app/views/controls/SliderControl.h"
#include "app/views/controls/SwitchControl.h"

#include <QDial>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

// One control on a float32 model variable; every value written reaches `written`.
class ControlFixture : public testing::Test
{
protected:
    // Replaces the fixture's item and record, so it has to come before Bind and before a control
    // is built on the record. The id 1 given to the item is the one Model and SetMarker use;
    // change them together.
    ControlData& Record(int blockType, QVector<float> reals = {}, QVector<int32_t> ints = {})
    {
        m_item = MakeItem(blockType, 3, reals, ints, 1, "Drive");
        m_record = std::make_unique<ControlData>(&m_item, MakeRun());
        return *m_record;
    }
    void Bind()
    {
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(m_record->Bind(m_memory.Lookup()));
        m_baseline = Model();
    }
    float Model() const { return m_memory.As<float>(1); }
    // A value no control here writes: it stays until a write replaces it.
    void SetMarker() { m_memory.Set<float>(1, kMarker); }
    // 32 is exact as a float, so it can be compared with EXPECT_EQ.
    static constexpr float kMarker = 32.0f;

    // Types `text` into the value field as a user would and presses Return.
    static void TypeAndReturn(QWidget* control, const QString& text)
    {
        auto* field = control->findChild<QLineEdit*>("value");
        // Without the selection the typed characters would be added to the text already there
        // instead of replacing it.
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // Clicks a radio button on its indicator, where a user would.
    static void ClickRadio(QRadioButton* button)
    {
        // A radio button reacts only on its indicator and label. These buttons are stretched well
        // beyond that, so a click in the centre could miss.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }
    // Reports a missing child by name but still returns null: ASSERT_NE cannot be used in a
    // function that returns a value, so a caller that goes on to use the pointer will crash after
    // the message.
    template <typename W> static W* Child(QWidget* control, const char* name)
    {
        auto* child = control->findChild<W*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    static QString Field(QWidget* control) { return Child<QLineEdit>(control, "value")->text(); }

    UI_PNL_ITEM_STRUCT m_item;
    // Controls are locals of the test bodies, so they are destroyed before the record and the
    // memory they refer to.
    std::unique_ptr<ControlData> m_record;
    FakeModelMemory m_memory;
    float m_baseline = 0.0f;
};

using PushButton = ControlFixture;

TEST_F(PushButton, pressWritesThePushValueAndReleaseTheNormalValue)
{
    Record(51, { 5, 1 }).SetPushButtonData(5, 1);
    Bind();
    PushButtonControl control(m_record.get(), nullptr);
    control.show();
    auto* button = Child<QPushButton>(&control, "pushButton");
    // The field starts with the normal value, 1, and not the push value 5.
    EXPECT_EQ(Field(&control), "1");
    EXPECT_EQ(control.size(), QSize(420, 450));
    // 252 by 270 is 60 percent of the form's 420 by 450.
    EXPECT_EQ(button->size(), QSize(252, 270));

    // Press and release are sent apart, so the push value can be seen in the model before the
    // release replaces it.
    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_EQ(Model(), 5.0f);
    EXPECT_EQ(Field(&control), "5");
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_EQ(Model(), 1.0f);
    EXPECT_EQ(Field(&control), "1");
    EXPECT_EQ(Child<QLabel>(&control, "title")->text(), "Drive");
    EXPECT_EQ(Child<QLabel>(&control, "title")->toolTip(), "Push Value: 5\nNormal Value: 1");
}

TEST_F(PushButton, typedValueIsWrittenAndUneditedFieldWritesZero)
{
    Record(51).SetPushButtonData(5, 1);
    Bind();
    PushButtonControl control(m_record.get(), nullptr);
    // The field shows the normal value as built, yet Return writes 0: what counts is text that has
    // been edited in, not what the field displays.
    QTest::keyClick(Child<QLineEdit>(&control, "value"), Qt::Key_Return);
    EXPECT_EQ(Model(), 0.0f) << "nothing typed yet reads as 0";
    TypeAndReturn(&control, "2.75");
    EXPECT_EQ(Model(), 2.75f);
    // Text that is no number reads as 0. The model held 2.75 before, so the 0 is a fresh write.
    TypeAndReturn(&control, "abc");
    EXPECT_EQ(Model(), 0.0f);
}

using Switch = ControlFixture;

TEST_F(Switch, clicksWriteTheirValuesAgainAndAgain)
{
    Record(52).SetSwitchData(5, 0, 1);
    Bind();
    SwitchControl control(m_record.get(), nullptr);
    control.show();
    auto* on = Child<QRadioButton>(&control, "on_pb");
    auto* off = Child<QRadioButton>(&control, "off_pb");
    EXPECT_TRUE(on->isChecked());
    EXPECT_EQ(Field(&control), "5");
    // Half the form's width of 420 and 30 percent of its height of 450.
    EXPECT_EQ(on->size(), QSize(210, 135));

    ClickRadio(off);
    EXPECT_EQ(Model(), 0.0f);
    EXPECT_TRUE(off->isChecked());
    ClickRadio(on);
    EXPECT_EQ(Model(), 5.0f);
    SetMarker(); // clicking the already checked "On" writes again
    // The button's checked state does not change on this click, so a handler for the toggled
    // signal would stay silent and leave 32 in the model. The write has to hang on the click
    // itself.
    ClickRadio(on);
    EXPECT_EQ(Model(), 5.0f);
}

TEST_F(Switch, defaultStateTwoShowsOffButResetsToOn)
{
    // State 2 is neither of the plain states 0 and 1. Building the control shows it as off, while
    // the reset takes it as on and writes 5, so the two readings cannot be merged without changing
    // one of these results.
    Record(52).SetSwitchData(5, 0, 2);
    Bind();
    SwitchControl control(m_record.get(), nullptr);
    m_record->m_widget = &control;
    EXPECT_TRUE(Child<QRadioButton>(&control, "off_pb")->isChecked());
    EXPECT_EQ(Field(&control), "0");
    m_record->ResetData();
    EXPECT_TRUE(Child<QRadioButton>(&control, "on_pb")->isChecked());
    EXPECT_EQ(Model(), 5.0f);
}

TEST_F(Switch, typedValueChecksTheNearerPositionAndATieGoesOff)
{
    Record(52).SetSwitchData(5, 0, 0);
    Bind();
    SwitchControl control(m_record.get(), nullptr);
    // 4.9 lies 0.1 from the "on" value 5 and 4.9 from the "off" value 0, so "on" is checked. The
    // model keeps the typed number and is not pulled to 5.
    TypeAndReturn(&control, "4.9");
    EXPECT_FLOAT_EQ(Model(), 4.9f);
    EXPECT_TRUE(Child<QRadioButton>(&control, "on_pb")->isChecked());
    // 2.5 is equally far from 0 and 5, and a tie goes to "off".
    TypeAndReturn(&control, "2.5");
    EXPECT_FLOAT_EQ(Model(), 2.5f) << "checking a radio button writes nothing further";
    EXPECT_TRUE(Child<QRadioButton>(&control, "off_pb")->isChecked());
}

using Slider = ControlFixture;

TEST_F(Slider, elevenPositionsForZeroToOneByATenth)
{
    // A range of 1 in steps of 0.1 gives 10 steps and so positions 0 to 10. The float 0.1 is
    // slightly above a tenth, so the quotient in double is just under 10, and cutting it off would
    // lose the last position.
    Record(54).SetSliderData(0, 1, 0.1f, 0);
    Bind();
    SliderControl control(m_record.get(), nullptr);
    auto* slider = Child<QSlider>(&control, "slider");
    EXPECT_EQ(slider->minimum(), 0);
    EXPECT_EQ(slider->maximum(), 10);
    EXPECT_EQ(slider->pageStep(), 1);
    EXPECT_EQ(Child<QLabel>(&control, "max_label")->text(), "1");
    slider->setValue(10);
    EXPECT_EQ(Model(), 1.0f);
    EXPECT_EQ(Field(&control), "1");
}

TEST_F(Slider, dragIsHeldBackAndWrittenOnceOnRelease)
{
    Record(54).SetSliderData(0, 10, 1, 2);
    Bind();
    SliderControl control(m_record.get(), nullptr);
    control.show();
    auto* slider = Child<QSlider>(&control, "slider");
    ASSERT_EQ(slider->value(), 2);
    int writes = 0;
    float last = Model();
    // Qt calls slots in the order they were connected. This one comes after those the control made
    // while it was built, so it sees the model as they left it.
    QObject::connect(slider, &QSlider::valueChanged, [&] {
        if (Model() != last)
            ++writes;
        last = Model();
    });

    // Stands for the mouse press on the handle. Each setValue in the loop still emits
    // valueChanged, which lets the field follow to 7 while the model stays at 2.
    slider->setSliderDown(true); // the user takes the handle
    for (int p = 3; p <= 7; ++p)
        slider->setValue(p);
    EXPECT_EQ(Model(), 2.0f) << "nothing written while the handle is held";
    EXPECT_EQ(Field(&control), "7");
    slider->setSliderDown(false);
    EXPECT_EQ(Model(), 7.0f);
    // The release does not move the slider, so valueChanged is not emitted and the counter misses
    // the write of 7. A count above 0 would mean a write during the drag.
    EXPECT_EQ(writes, 0);
}

TEST_F(Slider, realMouseDragWritesOnlyOnRelease)
{
    Record(54).SetSliderData(0, 10, 1, 0);
    Bind();
    SliderControl control(m_record.get(), nullptr);
    control.show();
    // The points below are computed from the slider's size, which is settled only once the window
    // has been laid out and shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
    auto* slider = Child<QSlider>(&control, "slider");
    SetMarker();
    // Position 0 of an upright slider is at the bottom, so the handle is to be found just above
    // the lower edge.
    const QPoint bottom(slider->width() / 2, slider->height() - 8);
    const QPoint middle(slider->width() / 2, slider->height() / 2);
    QTest::mousePress(slider, Qt::LeftButton, {}, bottom);
    // The move carries the left button as held, as in a real drag.
    QMouseEvent move(QEvent::MouseMove, middle, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(slider, &move);
    // Where the handle sits and how it is grabbed depends on the platform's style, so a missed
    // grab skips the test instead of failing it.
    if (!slider->isSliderDown())
        GTEST_SKIP() << "this style does not take the handle at its bottom";
    EXPECT_GT(slider->value(), 0);
    EXPECT_EQ(Model(), kMarker) << "written while dragging";
    QTest::mouseRelease(slider, Qt::LeftButton, {}, middle);
    EXPECT_EQ(Model(), float(slider->value()));
}

TEST_F(Slider, upButtonAtTheTopWritesNothingNew)
{
    Record(54).SetSliderData(0, 4, 1, 4);
    Bind();
    SliderControl control(m_record.get(), nullptr);
    control.show();
    SetMarker();
    // The slider is already at its maximum of 4, so its value does not change and the marker
    // stays.
    QTest::mouseClick(Child<QPushButton>(&control, "inc_pb"), Qt::LeftButton);
    EXPECT_EQ(Model(), kMarker);
    // Writes 3, one step below the slider's own position of 4; the marker 32 in the model plays no
    // part in it.
    QTest::mouseClick(Child<QPushButton>(&control, "dec_pb"), Qt::LeftButton);
    EXPECT_EQ(Model(), 3.0f);
}

TEST_F(Slider, typedValueIsWrittenAndTheSliderMovesWithoutWriting)
{
    Record(54).SetSliderData(0, 1, 0.1f, 0);
    Bind();
    SliderControl control(m_record.get(), nullptr);
    // 0.55 falls between positions 5 and 6. If the slider's move to 5 were written back, the model
    // and the field would show 0.5 instead of the typed value.
    TypeAndReturn(&control, "0.55");
    EXPECT_FLOAT_EQ(Model(), 0.55f);
    EXPECT_EQ(Child<QSlider>(&control, "slider")->value(), 5);
    EXPECT_EQ(Field(&control), "0.55");
    // Far above the maximum of 1: the model takes 7 as typed, while the slider stops at its last
    // position, 10.
    TypeAndReturn(&control, "7");
    EXPECT_EQ(Model(), 7.0f) << "no range check";
    EXPECT_EQ(Child<QSlider>(&control, "slider")->value(), 10);
}

TEST_F(Slider, resetWritesTheInitialValue)
{
    Record(54).SetSliderData(-5, 5, 0.5f, 1.5f);
    Bind();
    SliderControl control(m_record.get(), nullptr);
    m_record->m_widget = &control;
    // Moves away from the initial value first, so that the reset has something to change.
    Child<QSlider>(&control, "slider")->setValue(0);
    EXPECT_EQ(Model(), -5.0f);
    m_record->ResetData();
    EXPECT_EQ(Model(), 1.5f);
    // (1.5 - -5) / 0.5 = 13.
    EXPECT_EQ(Child<QSlider>(&control, "slider")->value(), 13);
}

// The value field shows a slider position's value rounded to the places its step and minimum
// show: the example's force (-5 to 5 by 0.1) reads 0 at its default and -0.1 one step below.
struct ShownCase
{
    const char* name;
    float minimum, maximum, step, initial;
    int position; // -1: as built
    const char* shown;
};

class SliderShownValue : public testing::TestWithParam<ShownCase>
{
};

TEST_P(SliderShownValue, isRoundedForReading)
{
    const ShownCase& c = GetParam();
    UI_PNL_ITEM_STRUCT item = MakeItem(54, 3);
    ControlData record(&item, MakeRun());
    record.SetSliderData(c.minimum, c.maximum, c.step, c.initial);
    // The record is not bound: the text of the value field does not depend on a model variable.
    SliderControl control(&record, nullptr);
    if (c.position >= 0)
        control.findChild<QSlider*>("slider")->setValue(c.position);
    EXPECT_EQ(control.findChild<QLineEdit*>("value")->text(), c.shown);
}

// The value is minimum + position * step, rounded. Position 49 of the force gives -5 + 49 * 0.1,
// which in floating point is only close to -0.1. For the minimum 0.05 with step 0.1, position 2 is
// 0.25: the minimum's two places are used, since the step's single place would lose the 5.
INSTANTIATE_TEST_SUITE_P(Sliders, SliderShownValue,
    testing::Values(ShownCase { "forceAtDefault", -5, 5, 0.1f, 0, -1, "0" },
        ShownCase { "forceOneStepDown", -5, 5, 0.1f, 0, 49, "-0.1" },
        ShownCase { "forceOneStepUp", -5, 5, 0.1f, 0, 51, "0.1" },
        ShownCase { "forceAtBottom", -5, 5, 0.1f, 0, 0, "-5" },
        ShownCase { "tenthsFromZero", 0, 1, 0.1f, 0, 3, "0.3" },
        ShownCase { "quarters", 0, 5, 0.25f, 0, 7, "1.75" },
        ShownCase { "minimumWithMorePlaces", 0.05f, 1, 0.1f, 0.05f, 2, "0.25" },
        ShownCase { "smallSteps", 0, 1e-5f, 1e-6f, 0, 3, "3e-06" },
        ShownCase { "wholeSteps", -10, 10, 2, 0, 3, "-4" }),
    [](const testing::TestParamInfo<ShownCase>& info) { return std::string(info.param.name); });

struct PageCase
{
    const char* name;
    float maximum;
    int page;
};

class SliderPageStep : public testing::TestWithParam<PageCase>
{
};

TEST_P(SliderPageStep, followsTheRange)
{
    UI_PNL_ITEM_STRUCT item = MakeItem(54, 3);
    ControlData record(&item, MakeRun());
    // With a minimum of 0 and a step of 1 the maximum is also the highest position: 100 positions
    // up give a page of 10, and an empty range still gives 1, not 0.
    record.SetSliderData(0, GetParam().maximum, 1, 0);
    SliderControl control(&record, nullptr);
    EXPECT_EQ(control.findChild<QSlider*>("slider")->pageStep(), GetParam().page);
}

INSTANTIATE_TEST_SUITE_P(Ranges, SliderPageStep,
    testing::Values(PageCase { "hundred", 100, 10 }, PageCase { "seven", 7, 1 },
        PageCase { "four", 4, 2 }, PageCase { "one", 1, 1 }, PageCase { "none", 0, 1 }),
    [](const testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

struct BadStepCase
{
    const char* name;
    float step;
};

class SliderBadStep : public testing::TestWithParam<BadStepCase>
{
};

TEST_P(SliderBadStep, keepsOnePositionAndStillWrites)
{
    UI_PNL_ITEM_STRUCT item = MakeItem(54, 3, {}, {}, 1);
    ControlData record(&item, MakeRun());
    // No number of positions can be worked out from such a step, so the slider has to stay on the
    // single position 0, and GetPresentStep must answer 0 for any value asked here.
    record.SetSliderData(0, 1, GetParam().step, 0.5f);
    FakeModelMemory memory;
    ASSERT_TRUE(record.Bind(memory.Lookup()));
    SliderControl control(&record, nullptr);
    auto* slider = control.findChild<QSlider*>("slider");
    EXPECT_EQ(slider->maximum(), 0);
    EXPECT_EQ(control.GetPresentStep(0.7), 0);
    // Has no position to move to; the test then types a value to show that the field still writes.
    QTest::mouseClick(control.findChild<QPushButton*>("inc_pb"), Qt::LeftButton);
    auto* field = control.findChild<QLineEdit*>("value");
    field->selectAll();
    QTest::keyClicks(field, "0.25");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(memory.As<float>(1), 0.25f);
}

// NaN needs its own case because comparisons such as step <= 0 are false for it.
INSTANTIATE_TEST_SUITE_P(Steps, SliderBadStep,
    testing::Values(BadStepCase { "zero", 0.0f }, BadStepCase { "negative", -0.1f },
        BadStepCase { "notANumber", std::numeric_limits<float>::quiet_NaN() }),
    [](const testing::TestParamInfo<BadStepCase>& info) { return std::string(info.param.name); });

using Rotary = ControlFixture;

TEST_F(Rotary, typedValueTurnsToThePositionAtOrAboveIt)
{
    const float positions[] = { 0, 10, 20 };
    Record(53).SetDialData(3, positions, 0);
    Bind();
    RotatorySwitchControl control(m_record.get(), nullptr);
    auto* dial = Child<QDial>(&control, "dial");
    EXPECT_EQ(dial->maximum(), 2);
    EXPECT_EQ(Child<QLabel>(&control, "title")->toolTip(), "0, 10, 20");

    // Lies between 10 and 20, so the dial turns to the first position that is not below it, index
    // 2, while the model and the field keep 12.
    TypeAndReturn(&control, "12");
    EXPECT_EQ(Model(), 12.0f) << "the dial's move to 20 writes nothing";
    EXPECT_EQ(dial->value(), 2);
    EXPECT_EQ(Field(&control), "12");
    TypeAndReturn(&control, "25");
    EXPECT_EQ(Model(), 25.0f);
    EXPECT_EQ(dial->value(), 2) << "the last position";
    // Exceeds 10 by 0.00005, less than the tolerance, so it counts as 10. Without the tolerance
    // the dial would turn on to 20.
    TypeAndReturn(&control, "10.00005");
    EXPECT_EQ(dial->value(), 1) << "within 0.0001 of 10";
    EXPECT_EQ(control.CurrentIndex(), 1);
}

TEST_F(Rotary, turnWritesThePositionValueButADragOnlyOnRelease)
{
    // Uneven spacing keeps values and indexes apart: index 2 stands for 4 and index 3 for 8.
    const float positions[] = { 1, 2, 4, 8 };
    Record(53).SetDialData(4, positions, 0);
    Bind();
    RotatorySwitchControl control(m_record.get(), nullptr);
    auto* dial = Child<QDial>(&control, "dial");
    dial->setValue(2);
    EXPECT_EQ(Model(), 4.0f);
    dial->setSliderDown(true);
    dial->setValue(3);
    EXPECT_EQ(Model(), 4.0f);
    // During the drag the field runs ahead of the model, showing 8 while the model still holds 4.
    EXPECT_EQ(Field(&control), "8");
    dial->setSliderDown(false);
    EXPECT_EQ(Model(), 8.0f);
}

struct DefaultCase
{
    const char* name;
    int index;
    int expectedIndex;
};

class RotaryDefault : public testing::TestWithParam<DefaultCase>
{
};

TEST_P(RotaryDefault, resetTurnsToTheClampedDefault)
{
    UI_PNL_ITEM_STRUCT item = MakeItem(53, 3, {}, {}, 1);
    ControlData record(&item, MakeRun());
    const float positions[] = { 0, 10, 20 };
    // The index may lie outside the three positions: -3 is clamped to 0 and 7 to 2, and the reset
    // writes that position's value, 0 or 20.
    record.SetDialData(3, positions, GetParam().index);
    FakeModelMemory memory;
    ASSERT_TRUE(record.Bind(memory.Lookup()));
    RotatorySwitchControl control(&record, nullptr);
    record.m_widget = &control;
    record.ResetData();
    EXPECT_EQ(control.findChild<QDial*>("dial")->value(), GetParam().expectedIndex);
    EXPECT_EQ(memory.As<float>(1), positions[GetParam().expectedIndex]);
}

INSTANTIATE_TEST_SUITE_P(Indexes, RotaryDefault,
    testing::Values(DefaultCase { "belowTheFirst", -3, 0 }, DefaultCase { "pastTheLast", 7, 2 },
        DefaultCase { "inside", 1, 1 }),
    [](const testing::TestParamInfo<DefaultCase>& info) { return std::string(info.param.name); });

TEST_F(Rotary, withoutPositionsShowsNothingAndNeverWrites)
{
    Record(53).SetDialData(0, nullptr, 0);
    Bind();
    // Set before the control is built, so a write made while building it would be noticed as well.
    SetMarker();
    RotatorySwitchControl control(m_record.get(), nullptr);
    m_record->m_widget = &control;
    EXPECT_EQ(Field(&control), "");
    Child<QDial>(&control, "dial")->setValue(5);
    TypeAndReturn(&control, "3");
    m_record->ResetData();
    EXPECT_EQ(Model(), kMarker);
}

} // namespace
