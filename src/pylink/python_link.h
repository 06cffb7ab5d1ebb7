#pragma once

// The workbench's link to its Python interpreters. The frame owns one for as long as it lives, and a test's shell its
// own; the routines of the link reach it through `shell().pythonLink()`.

#include "pylink/channel.h"
#include "pylink/interpreters.h"
#include "pylink/line_queue.h"

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace tavrik {

struct RequestPipe; // pylink/request_pipe.h

/// The runs in progress, each started by an operation of the one before. The GUI thread runs one chain of nested
/// scripts at a time, whichever view or operation began it.
struct RunsInProgress {
    int scripts = 0; ///< of them, the scripts
    /// Set when the scripts have started one another too deep, until the outermost ends.
    bool chainStopped = false;
    /// While the shell brings what changed outside Python up to date, which may run statements of its own.
    bool catchingUp = false;
};

struct PythonLink {
    PythonLink();
    ~PythonLink();
    PythonLink(const PythonLink&) = delete;
    PythonLink& operator=(const PythonLink&) = delete;

    /// Record 0 is the embedded interpreter, the others are bridges. Filled by `beginPythonLink`.
    std::vector<InterpreterRec> interpreters;
    /// Shared with whoever is in an exchange, which a restart must not pull the map from under.
    std::array<std::shared_ptr<Channel>, maxInterpreters> channels;
    ExchangeLimits limits;
    /// The socket on which `tr` calls arrive, opened at the start of the link and closed at its end.
    std::unique_ptr<RequestPipe> requestPipe;
    /// Operation lines, oldest first. `runScript` runs them after each pause point and at the end of a script.
    std::deque<QueuedLine> lineQueue;
    /// The bytes of one BMP file for each queued "bitmap" line, oldest first.
    std::deque<std::string> bitmapRing;
    RunsInProgress runs;
};

/// The installed shell's link.
PythonLink& pythonLink();

} // namespace tavrik
