/// The text form of an automaton image: one C array of 16-bit words.
#pragma once

#include "automata/automaton_tables.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

/// The file text of a finished build.
std::string renderAutoImage(const AutomatonTables& tables);

/// The words of an image file, checked against its header: sizes, offsets and state index. Prints why a damaged
/// image is refused.
std::optional<std::vector<std::uint16_t>> parseAutoImage(std::string_view text, std::string_view name);

} // namespace tavrik
