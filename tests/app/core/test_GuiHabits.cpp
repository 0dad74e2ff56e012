/*
 * Checks two small helpers for GUI code: QORV_CHECK, which logs a failed condition and runs a
 * given action, and Guard with GuardLocker, which marks a stretch of code as locked. The check
 * tests read the message back from a LogWnd registered in DataSingleton. The guard tests use a
 * real slider to show why the lock matters when a widget and a model value update each other.
 */
#include "CoreTestSupport.h"
#include "app/core/Guard.h"
#include "app/core/LogWnd.h"
#include "app/core/PlainTextEdit.h"
#include "app/core/SoftCheck.h"

#include <QSlider>
#include <QTemporaryDir>

namespace {

// The action is a return statement, so a failed check leaves this function with -1 and never sets
// reached.
int CheckedIndex(int index, int size, bool* reached)
{
    QORV_CHECK(index >= 0 && index < size, return -1);
    *reached = true;
    return index;
}

TEST(SoftCheck, failedCheck_reportsConditionFileAndLineAndRunsTheAction)
{
    CoreTest::MainWindow();
    QTemporaryDir dir;
    LogWnd window(dir.path());
    DataSingleton::Inst()->SetLogWnd(&window);
    bool reached = false;
    EXPECT_EQ(CheckedIndex(5, 3, &reached), -1);
    EXPECT_FALSE(reached);
    EXPECT_EQ(CheckedIndex(1, 3, &reached), 1);
    EXPECT_TRUE(reached);
    // No event loop runs here, so the timer handler is called by hand before the text is read.
    window.Timer100();
    // The window is a local object, so the singleton must let go of it before it is destroyed.
    DataSingleton::Inst()->ForgetLogWnd(&window);
    const QString text = window.TextView()->toPlainText();
    // Only the call with index 5 is logged; the passing check adds nothing.
    EXPECT_EQ(text.count("Check failed"), 1) << text.toStdString();
    EXPECT_TRUE(text.contains("Check failed: index >= 0 && index < size (test_GuiHabits.cpp:"))
        << text.toStdString();
}

TEST(SoftCheck, textNamesTheFileWithoutItsFolders)
{
    EXPECT_EQ(QorvSoftCheck::Text("p != nullptr", "/a/b/PlotterWindow.cpp", 42),
        "Check failed: p != nullptr (PlotterWindow.cpp:42)");
}

TEST(SoftCheck, checkIsOneStatement_elseBindsToTheOuterIf)
{
    bool elseTaken = false;
    const bool condition = false;
    // The missing braces are the point of the test. If the macro expanded to a bare if, the else
    // would bind to it and elseTaken would stay false.
    if (condition)
        QORV_CHECK(true, return );
    else
        elseTaken = true;
    EXPECT_TRUE(elseTaken);
}

// A control and its model value: showing the value sets the widget, whose changed signal must
// not write the shown value back to the model.
class SliderBinding
{
public:
    SliderBinding()
    {
        QObject::connect(&m_slider, &QSlider::valueChanged, [this](int value) {
            if (m_guard.IsLocked())
                return;
            m_written << value;
        });
    }
    void ShowValue(int value)
    {
        // The lock must come before setValue, because valueChanged runs the connected lambda
        // during that call.
        GuardLocker lock(m_guard);
        m_slider.setValue(value);
    }

    QSlider m_slider;
    Guard m_guard;
    QList<int> m_written;
};

TEST(Guard, valueShownFromTheModel_isNotWrittenBack_userChangeIs)
{
    SliderBinding binding;
    binding.ShowValue(40);
    EXPECT_EQ(binding.m_slider.value(), 40);
    EXPECT_TRUE(binding.m_written.isEmpty());
    // 55 differs from the value shown, which it must, since QSlider emits valueChanged only on a
    // change.
    binding.m_slider.setValue(55); // as a user's drag would
    EXPECT_EQ(binding.m_written, QList<int>({ 55 }));
    EXPECT_FALSE(binding.m_guard.IsLocked());
}

TEST(Guard, nestedLockers_keepTheGuardLockedUntilTheOutermostGoes)
{
    Guard guard;
    {
        GuardLocker outer(guard);
        // WasLocked tells the state found on construction, so the outer locker reports false and
        // the inner one true.
        EXPECT_FALSE(outer.WasLocked());
        {
            GuardLocker inner(guard);
            EXPECT_TRUE(inner.WasLocked());
        }
        // The end of the inner locker must not unlock the guard, as the outer one is still in
        // force.
        EXPECT_TRUE(guard.IsLocked());
    }
    EXPECT_FALSE(guard.IsLocked());
}

} // namespace
