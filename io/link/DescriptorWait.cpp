/*
 * Waits on a single descriptor with poll.
 */
#include "io/link/DescriptorWait.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>

bool WaitDescriptorReadable(qintptr descriptor, int timeoutMs)
{
    if (descriptor < 0)
        return true;
    pollfd readable { int(descriptor), POLLIN, 0 };
    int ready = 0;
    do {
        ready = ::poll(&readable, 1, std::max(timeoutMs, 0));
    } while (ready < 0 && errno == EINTR);
    // Only 0 means the time ran out; 1 and the error result -1 both count as readable.
    return ready != 0;
}
