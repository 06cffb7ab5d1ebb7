#pragma once

// The codecs that Python reads a source in, by the names that Python knows them by. Text inside is UTF-8.

#include <optional>
#include <string>
#include <string_view>

namespace tavrik {

/// The codec's own name ("iso8859_15" for "Latin-9"), found as Python finds it; "utf_8" for UTF-8. Nothing when Python
/// knows no codec of that name, or none in which a source can be written.
std::optional<std::string> codecName(std::string_view name);

/// The bytes as text; nothing when they are not valid in the codec.
std::optional<std::string> decodeWith(std::string_view codec, std::string_view bytes);

struct Encoded {
    std::optional<std::string> bytes;
    char32_t missing = 0; ///< the first character that the codec has no bytes for, when it has none
};
Encoded encodeWith(std::string_view codec, std::string_view text);

} // namespace tavrik
