#pragma once

// The workbench's end of the `tr` calls. Requests are served on the GUI thread: from the event loop, and from the
// wait for an interpreter's reply.

#include "shell/run_output.h"

#include <string_view>

namespace tavrik {

/// Opens the pipe and names it in the environment, where the extension module looks. `beginPythonLink` calls it.
bool openRequestPipe();
void closeRequestPipe();

/// Readable while a request waits; -1 when the pipe is closed.
int requestPipeDescriptor();

/// Answers the requests that have arrived, which come from the run that waits for its interpreter meanwhile.
void servePipeRequests(const RunTarget& run);

/// Sends a text to the caller whose request is being served. False when there is none.
bool sendCmdPipe(std::string_view text);

} // namespace tavrik
