/// What the interpreter shares with the built-in functions that it calls.
#pragma once

#include "automata/auto_input.h"
#include "elements/element.h"

#include <chrono>

namespace tavrik {

enum class AutoResult { Failed, Matched, Aborted };

/// The outcome of the last step. A step without one of its own passes it on.
inline AutoResult autoResult = AutoResult::Failed;
inline AutoInput autoInput;
/// The current node of the page being read; 0 for none.
inline NodeId autoNode = 0;
/// Whether this run has found or started a browser.
inline bool browserReached = false;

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

/// Hands an element's cp text, if it has one, to the calculator.
void runElementFormula(int row);

/// True while pauseRun serves the window. No other run may start then.
inline bool runIsPaused = false;

enum class PauseEnd { TimeUp, Readable, Halted };

/// Keeps the window alive until the time is up or the descriptor is readable. "Halt Rule Test" ends the pause, and so
/// does a change of the diagram under the run.
PauseEnd pauseRun(std::chrono::milliseconds duration, int descriptor = -1);

} // namespace tavrik
