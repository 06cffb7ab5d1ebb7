/*
 * Prints by copying the chosen text into a temporary document and printing that copy.
 */
#include "documents/printing.h"

#include <QTextDocumentFragment>

namespace tavrik {

void printPages(const Document& document, QPagedPaintDevice& printer, PrintedText part)
{
    const QTextCursor selection = part == PrintedText::Selection ? document.selection() : QTextCursor();
    Document pages;
    // A fragment doesn't carry its document's defaults, so they are set on the copy separately.
    pages.setDefaultFont(document.defaultFont());
    pages.setDefaultTextOption(document.defaultTextOption());
    QTextCursor(&pages).insertFragment(
        (!selection.isNull() && selection.hasSelection() ? selection : document.wholeRange()).selection());
    pages.print(&printer);
}

} // namespace tavrik
