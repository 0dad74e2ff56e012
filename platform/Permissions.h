#pragma once

#include <QString>

// Android run-time permissions. On the desktop every permission is granted; tests switch the
// answer to "refused" to drive the denied paths. The answer word is shared by all threads.
namespace QorvPlatform {

// True when the permission (for example "android.permission.INTERNET") is granted now.
bool CheckPermission(const QString& name);

// Asks for the permission and waits up to timeoutMs for the answer; true when granted.
bool RequestPermission(const QString& name, int timeoutMs);

// Test double: every later check and request answers `granted`.
void SetPermissionAnswerForTests(bool granted);

} // namespace QorvPlatform
