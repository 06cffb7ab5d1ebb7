#pragma once

#include "platform/text.h"

#include <string>
#include <string_view>
#include <system_error>

namespace tavrik {

// Both replace the file in one step, so that a failure leaves the older file as it was, and both report a failure.

/// Writes a text file.
bool writeSz(std::string_view text, const std::string& path);
/// Writes a binary file.
bool writeBuf(std::string_view bytes, const std::string& path);
/// Writes text in the encoding of the file that it was read from. Where the form's encoding lacks a
/// character, the file is written in UTF-8, which the form keeps from then on, and a line says so; `what` names what
/// was read in that encoding, such as "the sheet".
bool writeInForm(std::string_view text, const std::string& path, TextForm& form, std::string_view what);

/// Prints, in red, which file could not be saved and why.
void reportSaveFailure(std::string_view path, std::error_code error);

} // namespace tavrik
