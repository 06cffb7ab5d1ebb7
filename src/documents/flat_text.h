#pragma once

#include <QTextCursor>

#include <string>

namespace tavrik {

/// The selected text as a passage stores it: buttons spelled out as marker text, a blank for each picture, a carriage
/// return for each paragraph end and a vertical tab for each line break.
std::string flatText(const QTextCursor& range);

/// The selected text as it reads: line feeds for all line ends, and nothing for pictures and buttons.
std::string visibleText(const QTextCursor& range, bool asSource = false);

} // namespace tavrik
