/// Runs rule diagrams directly over their element rows, without compiling them.
#pragma once

#include "platform/flags.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tavrik {

enum class AutoRunFlag : std::uint32_t {
    Running = 0x1,
    StartMinimised = 0x2, ///< the windows that this run opens
};
inline Flags<AutoRunFlag> autoRunFlags;

/// Set by "_browser": the next web link of this run opens a window of its own.
inline bool autoNewBrowser = false;

/// Runs from a row over an input text, for at most 2048 steps, and returns the row at which the run stopped.
/// With 0 it resumes the run that waits at a panel, if there is one.
int runAutomaton(int start, std::string_view input = {});

/// Runs the first rule of that name and returns its head; 0 when there is none.
int callRuleByName(std::string_view name, std::string_view input = {});

/// What the last run consumed of its input.
std::string consumedInput();

} // namespace tavrik
