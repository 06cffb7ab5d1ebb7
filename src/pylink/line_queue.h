#pragma once

// What Python has asked for through `tr` and the workbench has not yet done.

#include "shell/run_output.h"

#include <deque>
#include <string>

namespace tavrik {

/// An operation line that Python asked for, with the run of the script that asked for it, where it writes.
struct QueuedLine {
    std::string line;
    RunTarget run;
};

/// Operation lines, oldest first. `runScript` runs them after each pause point and at the end of a script.
inline std::deque<QueuedLine> lineQueue;

/// The bytes of one BMP file for each queued "bitmap" line, oldest first.
inline std::deque<std::string> bitmapRing;

/// Runs the queued lines in order.
void runQueuedLines();

} // namespace tavrik
