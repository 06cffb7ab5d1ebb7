#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

/// The words by which a text is indexed, in lower case and in their order. Round brackets are left out, and a word
/// that holds any other sign does not count.
std::vector<std::string> indexWords(std::string_view text);

} // namespace tavrik
