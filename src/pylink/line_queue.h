#pragma once

// What Python has asked for through `tr` and the workbench has not yet done. The lines wait in the Python link's
// `lineQueue`, the pictures of "bitmap" lines in its `bitmapRing`.

#include "shell/run_output.h"

#include <string>

namespace tavrik {

/// An operation line that Python asked for, with the run of the script that asked for it, where it writes.
struct QueuedLine {
    std::string line;
    RunTarget run;
};

/// Runs the queued lines in order.
void runQueuedLines();

} // namespace tavrik
