#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace tavrik {

// Both replace the file in one step, so that a failure leaves the older file as it was, and both report a failure.

/// Writes a text file.
bool writeSz(std::string_view text, const std::string& path);
/// Writes a binary file.
bool writeBuf(std::string_view bytes, const std::string& path);

/// Prints, in red, which file could not be saved and why.
void reportSaveFailure(std::string_view path, std::error_code error);

} // namespace tavrik
