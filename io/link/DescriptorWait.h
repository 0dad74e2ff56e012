#pragma once

#include <QtGlobal>

// Waits up to timeoutMs (0 when negative) for a socket descriptor to have something to read,
// with the system's own wait, so a link thread sleeps instead of spinning. Returns false only
// when the wait ran out; an error or a closed descriptor returns true, so the caller's next
// receive finds out what happened.
bool WaitDescriptorReadable(qintptr descriptor, int timeoutMs);
