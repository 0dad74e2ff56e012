#pragma once

#include <QObject>
#include <functional>

// The platform asking the application to finish, as the system does with an activity. On the
// desktop that is SIGTERM, SIGINT or SIGHUP: the signal is turned into a call of `onRequest` on
// the thread of `context` (from its event loop), so the application can close its window the
// ordinary way. Install once, on the GUI thread.
namespace QorvPlatform {

void OnFinishRequest(QObject* context, std::function<void()> onRequest);

// True once a finish request has arrived (also before its call has run).
bool FinishRequested();

// Test double: behaves as if the platform had asked now.
void RequestFinishForTests();

} // namespace QorvPlatform
