#pragma once

#include "documents/document.h"

class QPagedPaintDevice;

namespace tavrik {

enum class PrintedText { Selection, Whole };

/// Prints the selection, or the whole document when that is asked for or nothing is selected.
void printPages(const Document& document, QPagedPaintDevice& printer, PrintedText part = PrintedText::Selection);

} // namespace tavrik
