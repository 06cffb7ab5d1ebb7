#pragma once

#include "elements/types.h"

#include <string>
#include <string_view>

namespace tavrik {

/// Reads an element file as a document that no slot shows, in place of one of that name. Returns its root entry;
/// 0, after a message and with the older document untouched, when there is no such file.
NodeId readLooseDocument(std::string_view name, const std::string& path);

} // namespace tavrik
