#pragma once

#include "shell/hit_zone.h"

namespace tavrik {

/// Where a run writes what its program prints and shows.
enum class RunOutput { Trace, Report };

/// A program run from an element's title icon writes to the Report.
constexpr RunOutput runOutputFor(HitZone zone)
{
    return zone == HitZone::TitleIcon ? RunOutput::Report : RunOutput::Trace;
}

} // namespace tavrik
