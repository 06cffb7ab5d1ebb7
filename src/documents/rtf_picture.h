#pragma once

#include "documents/embedded.h"
#include "documents/rtf_tokens.h"

namespace tavrik {

/// Reads the rest of a `\pict` or `\object` group that opened at `groupStart`.
Embedded readRtfPicture(RtfTokenizer& tokens, std::size_t groupStart);

/// The `\pict` group of a visible record.
std::string pictureToRtf(const Embedded& record);

} // namespace tavrik
