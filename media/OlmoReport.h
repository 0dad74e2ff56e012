#pragma once
// Internal to the multimedia library: hands one warning to the application's message handler
// (level 2, repeats of the last message suppressed); nothing happens while no handler is set.

namespace OlmoReport {

void Warning(const char* text);

} // namespace OlmoReport
