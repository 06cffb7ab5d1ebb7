#pragma once

#include <QTextCursor>

#include <optional>
#include <string>

namespace tavrik {

/// The selected text as a passage stores it: buttons spelled out as marker text, a blank for each picture, a carriage
/// return for each paragraph end and a vertical tab for each line break.
std::string flatText(const QTextCursor& range);

/// The selected text as it reads: line feeds for all line ends, and nothing for pictures and buttons.
std::string visibleText(const QTextCursor& range, bool asSource = false);

/// The characters from `start` to `end` of a document as `visibleText` reads them. It needs no cursor, which placed
/// far into a long document would have Qt lay the text out up to there first.
std::string visibleText(const QTextDocument& document, int start, int end, bool asSource = false);

/// The whole text of a document of plain lines, without pictures, buttons, tables or wrap points, as `visibleText`
/// reads it; nothing for any other. It needs no cursor, which would have the text laid out up to its end first.
std::optional<std::string> plainText(const QTextDocument& document, bool asSource = false);

} // namespace tavrik
