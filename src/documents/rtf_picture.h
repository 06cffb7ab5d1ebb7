#pragma once

#include "documents/embedded.h"
#include "documents/layout_budget.h"
#include "documents/rtf_tokens.h"

namespace tavrik {

/// Reads the rest of a `\pict` or `\object` group that opened at `groupStart`, and charges it to the budget.
Embedded readRtfPicture(RtfTokenizer& tokens, std::size_t groupStart, LayoutBudget& budget);

/// The `\pict` group of a visible record.
std::string pictureToRtf(const Embedded& record);

} // namespace tavrik
