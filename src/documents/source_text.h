#pragma once

#include "documents/source_colors.h"

#include <optional>

namespace tavrik {

/// Turns text copied from a Python or IPython console into source: prompts go, output lines become comments, and
/// typographic quotes become straight ones.
std::string cleanTranscript(std::string_view text);

/// Source as the interpreter wants it: every line ended by a line feed, and no empty lines, each of which would end a
/// block. Those inside triple-quoted strings stay.
std::string runnableSource(std::string_view source);

/// The number of blanks that a line begins with.
int indentOf(QStringView line);

/// Whether the line ends with a colon outside brackets, strings and comments.
bool opensBlock(const QTextBlock& line);

/// The statement or block that ends with this line; nothing when a bracket, a string or a backslash leaves it open.
std::optional<QTextCursor> statementEndingAt(const QTextBlock& line, Language language);

/// Whether a line at the left margin still belongs to the Python statement before it, as "else:" does.
bool continuesCompound(std::string_view line);

} // namespace tavrik
