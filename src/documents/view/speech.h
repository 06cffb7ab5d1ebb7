#pragma once

#include <string_view>

namespace tavrik {

/// Reads a text aloud without waiting, cutting off what is being spoken. It refuses, with a message, a text that
/// holds a button or is too long. Without a speech engine it is silent.
bool vocalize(std::string_view text);

/// Speaks any text and returns when it has been said.
void speakAndWait(std::string_view text);

} // namespace tavrik
