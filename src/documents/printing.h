#pragma once

#include "documents/document.h"

class QPagedPaintDevice;

namespace tavrik {

/// Prints the selection, or the whole document when nothing is selected.
void printPages(const Document& document, QPagedPaintDevice& printer);

} // namespace tavrik
