#pragma once

#include "documents/embedded.h"
#include "documents/layout_budget.h"
#include "documents/rtf_tokens.h"

namespace tavrik {

/// Reads the rest of a `\pict` or `\object` group that opened at `groupStart`. A picture for which the allowance has no
/// room stays as it was written and is shown as a placeholder.
Embedded readRtfPicture(RtfTokenizer& tokens, std::size_t groupStart, PictureAllowance& allowance);

/// The `\pict` group of a visible record.
std::string pictureToRtf(const Embedded& record);

} // namespace tavrik
