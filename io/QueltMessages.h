#pragma once

#include "common/SimDisplayMsg.h"
#include "io/quelt_global.h"

#include <QString>
#include <atomic>

// The I/O runtime's one way of reporting: the application registers its message handler once
// after the model runtime has started; until then messages are dropped. The handler is held in
// the exported data word Quelt_DisplayMsg, null until set: one pointer (the atomic has the plain
// pointer's size and layout), since board tasks report from their own threads.
extern "C" QUELT_EXPORT std::atomic<SimDisplayMsgFunc> Quelt_DisplayMsg;

extern "C" QUELT_EXPORT void Quelt_SetSimDisplayMsgCallBack(SimDisplayMsgFunc callback);

namespace QueltMessages {

// Hands a message to the registered handler (Latin-1 text, time 0); dropped when none is set.
void Display(const QString& text, int level, bool suppressRepeat = false);
bool HasHandler();

} // namespace QueltMessages
