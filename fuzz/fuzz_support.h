#pragma once

#include "elements/types.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavrik::fuzz {

/// Once a process: a temporary home, Qt without a display, and a shell that keeps no messages.
void startFuzzing();

/// Opens the document "doc" anew for the readers to build, in a store that is emptied every few hundred calls.
NodeId freshDocument();

/// The tag table that the HTML reader follows, read from the source tree into document slot 1 unless it is there.
void loadHtmlTable();

/// Writes the bytes to a file of that name in the home and reads it, by its extension, into document slot 1 as the
/// program opens a document, then expands it. False when the reader refused it.
bool openAsDocument(std::string_view bytes, const std::string& fileName);

inline std::string_view bytesOf(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace tavrik::fuzz
