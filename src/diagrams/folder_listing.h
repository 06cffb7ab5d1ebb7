/// The contents of folders as entries of a document.
#pragma once

#include "elements/element.h"

#include <string>
#include <string_view>

namespace tavrik {

constexpr ElemType listedFileType{0x39};
constexpr ElemType listedFolderType{0x50};
/// The flag of the entries that head a Maps tree.
constexpr auto openEntry = Flags<ElemFlag>::fromRaw(0x1);
/// What the listings of one document may add, so that it still fits into the element table.
constexpr int maxListedEntries = 30000;

std::string mapsEntryLine(ElemType type, std::string_view title, Flags<ElemFlag> flags = {});

/// Lists under `parent` a folder's sub-folders and those of its files whose extension the filter ("py csv", "*")
/// names. `room` is the number of entries that may still be made.
void listFilteredFolder(NodeId parent, const std::string& folder, std::string_view filter, int& room);

/// Inserts the group of the desktop's items after a node.
void listDesktopFolder(NodeId after);

} // namespace tavrik
