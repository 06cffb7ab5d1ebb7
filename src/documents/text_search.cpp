#include "documents/text_search.h"

namespace tavrik {

bool findText(Document& document, const TextSearch& search, SearchFrom from)
{
    QTextDocument::FindFlags flags;
    flags.setFlag(QTextDocument::FindCaseSensitively, search.matchCase);
    flags.setFlag(QTextDocument::FindWholeWords, search.wholeWord);
    flags.setFlag(QTextDocument::FindBackward, from == SearchFrom::BeforeSelection);

    const QTextCursor selection = document.selection();
    const int start = from == SearchFrom::Top            ? 0
                      : from == SearchFrom::SelectionEnd ? selection.selectionEnd()
                                                         : selection.selectionStart();
    const QTextCursor match = document.find(search.text, start, flags);
    if (!match.isNull())
        document.select(match);
    return !match.isNull();
}

void replaceSelection(Document& document, const TextSearch& search, const QString& replacement)
{
    if (!document.selection().hasSelection())
        return;
    document.insertPlain(replacement.toStdString());
    findText(document, search, SearchFrom::SelectionEnd);
}

} // namespace tavrik
