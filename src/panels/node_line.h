#pragma once

#include "elements/types.h"

#include <string_view>

namespace tavrik {

/// Applies a line that is a configuration record (`conf=`, `dir=`, `font=`). False for any other line.
bool parsePanelConf(std::string_view line);

/// Frees a row's texts and resets it for reuse.
void freeElemTexts(int row);

/// A number that differs from every earlier result of this run.
Word uniqueTimeId();

} // namespace tavrik
