#pragma once

#include "elements/types.h"

#include <optional>
#include <string>

namespace tavrik {

struct DocSlot; // elements/documents.h

/// While it is not 0, every element file that is saved is reported; nothing lowers it.
constexpr int verboseLevel = 10;

enum class SaveScope {
    Everything,
    MapsIndex, ///< only the database and map entries, as the Maps view saves them
};

/// The text of an element file for the document under a root entry. Foreign markup is written as it was read.
std::string renderXml(NodeId rootEntry, SaveScope scope = SaveScope::Everything);
/// The attribute line with which renderXml writes the root of a file of ours: a root that says nothing in one form.
std::string rootLine(NodeId root);
/// A node and its descendants as they are, in the form of an element file.
std::string renderSubtree(NodeId node);

/// The levels and lines of the nodes below `root`, without what the user doesn't think of as content: undo ids, the
/// unique part of labels, and the flags that showing a diagram or pointing at it changes, with its root as a file gets
/// it.
std::string contentOf(NodeId root);

/// Writes a document; one without a tree says so. On failure a message is printed and an older file stays as it was.
/// A save of the whole document to its own file marks its history saved.
bool saveXml(const std::string& path, DocSlot& document, SaveScope scope = SaveScope::Everything);

/// Prints the source of a markup element. Returns the row that was shown, 0 when it is no markup.
int copyXmlSubtree(int row);

enum class XPathStyle { Names, WithIdAndClass };

/// Prints the path of a markup element and returns it, for the caller to put on the clipboard.
std::optional<std::string> copyXPath(int row, XPathStyle style);

} // namespace tavrik
