/// Link elements: what their text names is opened, run, shown or indexed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

/// Opens the link text of an element row.
void openWebLink(int row);

/// The address that a link text holds, from its scheme (or "www.") to the first blank; empty when none.
std::string webAddressIn(std::string_view text);

/// Records a text in a history document; nothing when no history of that name is loaded. A dated entry goes into a
/// group of its own at the front; a text that the history already holds moves there with the new time.
void addHistoryEntry(std::string_view history, std::string_view text, bool dated);

/// The words of a page with their share of it in percent, as lines for the frequency listing; none for a page
/// without words.
std::vector<std::string> frequencyListing(std::string_view text);

/// Fetches the web page whose address follows `marker` in the text, and loads it as a new document.
void addLinkPage(std::string_view marker, std::string_view text);

} // namespace tavrik
