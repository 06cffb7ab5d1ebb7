/// What the interpreter shares with the built-in functions that it calls.
#pragma once

#include "automata/auto_input.h"
#include "automata/trace_output.h"
#include "elements/element.h"
#include "platform/flags.h"

#include <chrono>
#include <cstdint>
#include <set>

namespace tavrik {

enum class AutoResult { Failed, Matched, Aborted };

enum class AutoRunFlag : std::uint32_t {
    Running = 0x1,
    StartMinimised = 0x2, ///< the windows that this run opens
};

/// What a rule run reads and changes as it goes from element to element. A timer or a link that starts a rule while
/// one runs joins it, and a run that waits at a panel keeps it for when it goes on.
struct RuleRun {
    /// The outcome of the last step. A step without one of its own passes it on.
    AutoResult result = AutoResult::Failed;
    AutoInput input;
    /// The current node of the page being read, or none.
    NodeId node = noNode;
    /// Whether this run has found or started a browser.
    bool browserReached = false;
    /// Set by "_browser": the next web link of this run opens a window of its own.
    bool newBrowser = false;
    Flags<AutoRunFlag> flags;
    /// The slot rows that the queries of the run have taken, even those that selected nothing.
    std::set<int> heldSlots;
    /// True while pauseRun serves the window. No other run may start then.
    bool paused = false;
};

constexpr AutoResult matchedIf(bool condition)
{
    return condition ? AutoResult::Matched : AutoResult::Failed;
}

/// The outcome of a step that cannot fail: it matches when there is somewhere to go on to.
inline AutoResult resultByPass(int row)
{
    return matchedIf(elem(row).pass != 0);
}

void setTextRegister(std::string_view name, std::string_view text);

/// Hands an element's cp text, if it has one, to the calculator, which may set the run's input; `output` says
/// whether the calculator shows its trace.
void runElementFormula(RuleRun& run, int row, TraceOutput output = TraceOutput::Shown);

enum class PauseEnd { TimeUp, Readable, Halted };

/// Keeps the window alive until the time is up or the descriptor is readable. "Halt Rule Test" ends the pause, and so
/// does a change of the diagram under the run.
PauseEnd pauseRun(RuleRun& run, std::chrono::milliseconds duration, int descriptor = -1);

} // namespace tavrik
