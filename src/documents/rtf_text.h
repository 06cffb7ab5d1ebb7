#pragma once

#include <string>
#include <string_view>

namespace tavrik {

/// UTF-8 text as it stands inside RTF: `\`, `{` and `}` escaped, a line feed as `\line`, a tab as `\tab`, carriage
/// returns dropped, and everything beyond ASCII as `\'hh` or `\uN`.
std::string escapeRtf(std::string_view text);

/// A field that shows `address` and links to it.
std::string rtfHyperlink(std::string_view address);

/// A field that shows a piece of RTF and links to `address`, with the tip that pointing at it shows.
std::string rtfHyperlink(std::string_view address, std::string_view shownRtf, std::string_view tip = {});

} // namespace tavrik
