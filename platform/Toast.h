#pragma once

#include <QByteArray>
#include <functional>

// Short on-screen notices ("toasts") of the Android activity. On the desktop the notice goes to
// the standard error stream; tests install a sink that records it. Any thread.
namespace QorvPlatform {

// text: one byte per UTF-16 code unit (units from 256 up as 0); duration passed through.
void ShowToast(const QByteArray& text, int duration);

// Test double: every later toast goes to the sink; an empty sink restores the default.
using ToastSink = std::function<void(const QByteArray& text, int duration)>;
void SetToastSinkForTests(ToastSink sink);

} // namespace QorvPlatform
