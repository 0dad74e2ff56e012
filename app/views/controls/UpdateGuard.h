#pragma once

// Breaks the set/changed loop between a control and its widget: while a locker lives, the
// control's change handlers know that the program, not the user, moved the widget.
class UpdateGuard
{
public:
    bool IsLocked() const { return m_depth > 0; }

private:
    friend class UpdateGuardLocker;
    int m_depth = 0;
};

class UpdateGuardLocker
{
public:
    explicit UpdateGuardLocker(UpdateGuard& guard)
        : m_guard(guard)
    {
        ++m_guard.m_depth;
    }
    ~UpdateGuardLocker() { --m_guard.m_depth; }
    UpdateGuardLocker(const UpdateGuardLocker&) = delete;
    UpdateGuardLocker& operator=(const UpdateGuardLocker&) = delete;

private:
    UpdateGuard& m_guard;
};
