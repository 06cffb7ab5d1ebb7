#pragma once

#include "elements/tree.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tavrik {

struct DocSlot; // elements/documents.h

// The readers add to the document that they are given, under its root entry (see Documents::init). They report a file
// that cannot be opened, and leave expanding and painting to the caller.

/// DocSlot::addNode, counted in the document's `nodesRead`; none and nothing added past its `readLimit`.
NodeId addReadNode(DocSlot& document, std::string_view line, int level, NodeKind kind);

/// Reads an element file, or any other XML. Returns the node made last (none when it made none); nothing when the file
/// cannot be opened.
std::optional<NodeId> readElemFile(DocSlot& document, const std::string& path);
/// The same from memory; control characters in the text are ignored.
NodeId readElemText(DocSlot& document, std::string_view text);

/// Reads a dataset file as root, header and rows. `openRoot` is asked for the node to put them under, once the file
/// has been read.
bool readElemFileAt(const std::string& path, const std::function<NodeId()>& openRoot);
void readElemTextAt(std::string_view text, NodeId root);

/// Reads the element trees that the button markers of an RTF document carry. Returns the node made first.
std::optional<NodeId> readRtfNode(DocSlot& document, const std::string& path);

/// Reads an HTML page or any tag soup, guided by the tag table under "/tavrik/html".
bool readHtml(DocSlot& document, const std::string& path);
void readHtmlText(DocSlot& document, std::string_view page);

} // namespace tavrik
