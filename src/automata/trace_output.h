#pragma once

#include "shell/settings.h"

namespace tavrik {

/// Whether a run of the engine and the calculator shows its trace when the user has turned that on. A rule run hides
/// the trace of the formulas that its elements hold.
enum class TraceOutput : bool { Hidden, Shown };

/// Whether a run with this output traces the detail that a switch of the second flag word turns on.
inline bool tracesDetail(TraceOutput output, Sys2 detail)
{
    return output == TraceOutput::Shown && settings().sys2Flags.has(detail);
}

} // namespace tavrik
