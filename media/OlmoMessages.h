#pragma once

#include "common/SimDisplayMsg.h"
#include "media/olmo_global.h"

#include <QString>

// The multimedia library's message hook. The handler word is an atomic: the application sets
// it on the GUI thread while model code may already call the image functions.
extern "C" OLMO_EXPORT void SimOLMO_SetSimDisplayMsgCallBack(SimDisplayMsgFunc callback);

// Reports prefix + "Size: " + count + " :" + the bytes in lower-case hex at level 2. Exported
// under its C++ name since it takes a Qt string.
OLMO_EXPORT void SimOLMO_DisplayData(
    const unsigned char* bytes, int count, const QString& prefix, unsigned char suppressRepeat);
