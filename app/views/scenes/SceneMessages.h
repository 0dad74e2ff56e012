#pragma once

#include <QString>

// Where the 2-D scenes report what they refused or cut (level 2) and anything else: the message
// window, with time 0 and repeats not suppressed. Any thread.
void ReportSceneMessage(int level, const QString& text);
