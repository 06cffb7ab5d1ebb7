/// Runs rule diagrams directly over their element rows, without compiling them.
#pragma once

#include "automata/run_state.h"

#include <memory>
#include <string>
#include <string_view>

namespace tavrik {

/// The program's rule interpreter: a run that waits at a panel outlives the call that started it, and whatever starts
/// a rule while one runs joins it. The frame owns one, and a test's shell its own; the routines below reach it through
/// `shell().ruleInterpreter()`.
struct RuleInterpreter {
    struct Engine; ///< its steps and its run, which only the interpreter knows
    /// Made by the first run. It is shared, so that a shell of a floor below needs none of the interpreter's code.
    std::shared_ptr<Engine> engine;
};

/// The run of the program's rule interpreter. There is one: whatever starts a rule while it runs joins it, and what a
/// run that waits at a panel left is there when it goes on. A web link reads from it whether a rule runs.
RuleRun& programRuleRun();

/// Runs from a row over an input text, for at most 2048 steps, and returns the row at which the run stopped.
/// With 0 it resumes the run that waits at a panel, if there is one.
int runAutomaton(int start, std::string_view input = {});
/// Whether a rule run waits at a panel, so that Halt Rule Test has one to halt.
bool ruleRunIsPaused();

/// Runs the first rule of that name and returns its head; 0 when there is none.
int callRuleByName(std::string_view name, std::string_view input = {});

/// What the last run consumed of its input.
std::string consumedInput();

} // namespace tavrik
