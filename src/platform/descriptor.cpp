/*
 * Waits on descriptors with poll, starting again with the full time-out when a signal interrupts;
 * hang-ups and errors count as readable too.
 */
#include "platform/descriptor.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace tavrik {

bool waitReadable(std::initializer_list<int> descriptors, std::chrono::milliseconds timeout)
{
    std::vector<pollfd> polled;
    for (const int descriptor : descriptors)
        polled.push_back({descriptor, POLLIN, 0});
    return TEMP_FAILURE_RETRY(::poll(polled.data(), polled.size(), static_cast<int>(timeout.count()))) > 0;
}

} // namespace tavrik
