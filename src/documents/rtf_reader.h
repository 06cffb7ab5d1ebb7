#pragma once

#include "documents/rich_content.h"

#include <map>
#include <string>
#include <string_view>

namespace tavrik {

/// Reads a piece of RTF. It needs no header, its groups need not be closed, and unknown words are passed over.
RichContent readRtf(std::string_view rtf);

/// What a reader could neither show nor keep for the save, with how many of each kind.
using LeftOut = std::map<std::string, std::size_t>;

/// Reads a whole file, whose last paragraph end does not open another paragraph.
RichContent readRtfDocument(std::string_view rtf, const LoadProgress& progress = {}, LeftOut* leftOut = nullptr);

/// "2 comments and 1 drawing shape", or empty when nothing was left out.
std::string describeLeftOut(const LeftOut& leftOut);

} // namespace tavrik
