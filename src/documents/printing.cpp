#include "documents/printing.h"

#include <QTextDocumentFragment>

namespace tavrik {

void printPages(const Document& document, QPagedPaintDevice& printer)
{
    const QTextCursor selection = document.selection();
    Document pages;
    pages.setDefaultFont(document.defaultFont());
    pages.setDefaultTextOption(document.defaultTextOption());
    QTextCursor(&pages).insertFragment((selection.hasSelection() ? selection : document.wholeRange()).selection());
    pages.print(&printer);
}

} // namespace tavrik
