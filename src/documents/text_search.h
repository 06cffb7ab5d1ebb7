#pragma once

#include "documents/document.h"

namespace tavrik {

enum class SearchFrom { Top, SelectionStart, SelectionEnd, BeforeSelection };

struct TextSearch {
    QString text;
    bool matchCase = false;
    bool wholeWord = false;
};

/// Selects the match, if there is one. The search does not wrap around.
bool findText(Document& document, const TextSearch& search, SearchFrom from);

/// Replaces the selection, if there is one, and selects the next match.
void replaceSelection(Document& document, const TextSearch& search, const QString& replacement);

} // namespace tavrik
