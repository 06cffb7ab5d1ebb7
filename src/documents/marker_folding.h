#pragma once

#include "documents/rich_content.h"

namespace tavrik {

/// Makes one object of each marker's hidden head, its picture and its hidden stop. Other hidden text, malformed
/// markers included, becomes an invisible object, so that it is saved back.
Flow foldMarkers(const Flow& flow);

} // namespace tavrik
