#pragma once

#include <QString>

// A soft check for GUI code: when the condition fails, the check reports it with file and line
// as an error in the message window (kept until one exists) and runs the given action, usually
// `return` or `return false`, instead of crashing the panel.
//
//     QORV_CHECK(record, return);
//     QORV_CHECK(index < m_windows.size(), return nullptr);
//
// Use it for broken preconditions of the application's own code; bad input from files, frames or
// the model gets its own message instead. Any thread.
// One statement: the inner else keeps a following else with the caller's own if.
#define QORV_CHECK(condition, action)                                                              \
    if (Q_UNLIKELY(!(condition))) {                                                                \
        QorvSoftCheck::Report(#condition, __FILE__, __LINE__);                                     \
        action;                                                                                    \
    } else                                                                                         \
        ((void)0)

namespace QorvSoftCheck {

// The text a failed check reports: "Check failed: <condition> (<file>:<line>)", the file
// without its folders.
QString Text(const char* condition, const char* file, int line);
// Reports a failed check at level 3 through DataSingleton::PostMessage.
void Report(const char* condition, const char* file, int line);

} // namespace QorvSoftCheck
