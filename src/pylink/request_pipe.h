#pragma once

// The workbench's end of the `tr` calls. Requests are served on the GUI thread: from the event loop, and from the
// wait for an interpreter's reply.

#include "platform/local_socket.h"
#include "shell/run_output.h"

#include <QSocketNotifier>

#include <string_view>

namespace tavrik {

/// The socket on which the `tr` calls of every interpreter arrive.
struct RequestPipe {
    LocalServer server;
    QSocketNotifier arrivals{server.descriptor(), QSocketNotifier::Read};
};

/// Opens the pipe and names it in the environment, where the extension module looks. `beginPythonLink` calls it.
bool openRequestPipe();
void closeRequestPipe();

/// Readable while a request waits; -1 when the pipe is closed.
int requestPipeDescriptor();

/// Answers the requests that have arrived, which come from the run that waits for its interpreter meanwhile.
void servePipeRequests(const RunTarget& run);

} // namespace tavrik
