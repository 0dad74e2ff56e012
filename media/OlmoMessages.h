#pragma once

#include "common/SimDisplayMsg.h"
#include "media/olmo_global.h"

#include <QString>
#include <atomic>

// The multimedia library's message hook: the application's handler, null until
// SimOLMO_SetSimDisplayMsgCallBack sets it. An exported data word of one pointer (the atomic has
// the plain pointer's size and layout): the application sets it on the GUI thread while model
// code may already call the library.
extern "C" OLMO_EXPORT std::atomic<SimDisplayMsgFunc> SimOLMO_DisplayMsg;

extern "C" OLMO_EXPORT void SimOLMO_SetSimDisplayMsgCallBack(SimDisplayMsgFunc callback);

// Reports prefix + "Size: " + count + " :" + the bytes in lower-case hex at level 2. Exported
// under its C++ name since it takes a Qt string.
OLMO_EXPORT void SimOLMO_DisplayData(
    const unsigned char* bytes, int count, const QString& prefix, unsigned char suppressRepeat);
