#include "pylink/line_queue.h"

#include "pylink/link.h"
#include "pylink/python_link.h"
#include "shell/shell.h"

#include <utility>

namespace tavrik {

void runQueuedLines()
{
    // An operation may run a script of its own, which must not find the lines that come after that operation.
    std::deque<QueuedLine>& lineQueue = pythonLink().lineQueue;
    while (!lineQueue.empty() && !scriptChainStopped()) {
        for (const QueuedLine& queued : std::exchange(lineQueue, {})) {
            if (scriptChainStopped())
                break;
            shell().operations().execVqzt(queued.line, queued.run);
        }
    }
}

} // namespace tavrik
