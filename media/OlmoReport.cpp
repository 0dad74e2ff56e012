/*
 * Passes a warning to the installed handler, loading the shared hook once per call.
 */
#include "media/OlmoReport.h"

#include "media/OlmoMessages.h"

namespace OlmoReport {

void Warning(const char* text)
{
    const SimDisplayMsgFunc handler = SimOLMO_DisplayMsg.load(std::memory_order_acquire);
    if (handler && text)
        handler(text, 2, 0, 1);
}

} // namespace OlmoReport
