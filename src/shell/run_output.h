#pragma once

#include "shell/hit_zone.h"

#include <optional>
#include <string>

namespace tavrik {

/// Where a run writes what its program prints and shows.
enum class RunOutput { Trace, Report };

/// A program run from an element's title icon writes to the Report.
constexpr RunOutput runOutputFor(HitZone zone)
{
    return zone == HitZone::TitleIcon ? RunOutput::Report : RunOutput::Trace;
}

/// The button of the Description dialog that started a run; its program asks for it as "tryes" and "trno".
enum class DialogAnswer { None, Yes, No };

/// What a run passes on to what it starts: the operations that its Python queues, the scripts and element programs
/// that those run, and the `tr` calls that it makes.
struct RunTarget {
    RunOutput output = RunOutput::Trace;
    DialogAnswer answer = DialogAnswer::None;
};

/// What a run of an element's program carries from whoever starts it.
struct ProgramOptions {
    std::optional<RunOutput> output; ///< none: that of the operations being run (`Operations::runTarget`)
    bool echo = false;               ///< first prints the Python that the program expands to
    std::string* xFrame = nullptr;   ///< learns the DataFrame that the program's X stood for, when it stood for one
};

} // namespace tavrik
