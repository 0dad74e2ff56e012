#pragma once

// Breaks the set/changed loop between a control and its model value: the code that sets the
// widget from the value holds a GuardLocker, and the widget's changed slot returns at once while
// the guard is locked, so a value shown is never written back as if the user had changed it.
//
//     void Slider::ShowValue(double v) { GuardLocker lock(m_guard); m_slider->setValue(...); }
//     void Slider::OnValueChanged(int) { if (m_guard.IsLocked()) return; WriteToModel(...); }
//
// Lockers nest: the guard stays locked until the outermost one goes. One thread (the GUI
// thread); a guard is owned by the object whose loop it breaks.
class Guard
{
public:
    Guard() = default;
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

    bool IsLocked() const { return m_lockCount > 0; }

private:
    friend class GuardLocker;
    int m_lockCount = 0;
};

class GuardLocker
{
public:
    explicit GuardLocker(Guard& guard)
        : m_guard(guard)
        , m_wasLocked(guard.IsLocked())
    {
        ++m_guard.m_lockCount;
    }
    ~GuardLocker() { --m_guard.m_lockCount; }

    GuardLocker(const GuardLocker&) = delete;
    GuardLocker& operator=(const GuardLocker&) = delete;

    // Whether the guard was locked already when this locker took it (a nested set).
    bool WasLocked() const { return m_wasLocked; }

private:
    Guard& m_guard;
    const bool m_wasLocked;
};
