#pragma once

#include <QString>
#include <functional>

// The desktop's stand-in for what the device shows on its screen: message boxes and the
// message window's warnings and errors are also written, one line each, to the standard error
// stream, so a panel run without a screen (under xvfb-run) still says why it waits or fails.
// Tests install a sink that records the lines. Any thread.
namespace QorvPlatform {

// Writes the line as it stands (callers start it with "QORV").
void WriteConsoleLine(const QString& line);

// Test double: every later line goes to the sink; an empty sink restores the default.
using ConsoleSink = std::function<void(const QString& line)>;
void SetConsoleSinkForTests(ConsoleSink sink);

} // namespace QorvPlatform
