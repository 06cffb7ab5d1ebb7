#pragma once

#include "documents/rich_content.h"

#include <string_view>

namespace tavrik {

/// Reads a piece of RTF. It needs no header, its groups need not be closed, and unknown words are passed over.
RichContent readRtf(std::string_view rtf);

/// Reads a whole file, whose last paragraph end does not open another paragraph.
RichContent readRtfDocument(std::string_view rtf, const LoadProgress& progress = {});

} // namespace tavrik
