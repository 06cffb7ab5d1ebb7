/// The built-ins that load a page and step through the nodes that a path selects.
#pragma once

#include "automata/run_state.h"

#include <string>

namespace tavrik {

/// Loads a file ("/path", or "_:name" in the current folder), a web address, or the address that a value holds.
AutoResult biSrcFile(RuleRun& run, int row, const std::string& source);

/// Whether a text names a page file on this machine: "_:" and a path under the current folder, or a drive path.
bool namesLocalPage(std::string_view text);

/// Loads a page like biSrcFile, or yields the next node of a query each time it runs and then fails once.
/// "/path" queries the page, and any other text the list of that name in the settings.
AutoResult biXPath(RuleRun& run, int row, const std::string& text);

/// Adds the node of the value "qentry" to the element's own list, whose number becomes the value `name`.
AutoResult storeQueryEntry(RuleRun& run, int row, const std::string& name);

/// Frees the lists of the last run's queries, so that each starts over.
void endQueries(RuleRun& run);

/// Whether a number is that of a node in one of the loaded documents.
bool isDocumentNode(NodeId node);
/// Clears the run's page node when its document has been closed or read again.
void forgetReleasedPageNode(RuleRun& run);

} // namespace tavrik
