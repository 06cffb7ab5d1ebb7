#pragma once

#include <QTextBlockFormat>
#include <QTextCharFormat>

#include <optional>
#include <string>
#include <string_view>

namespace tavrik {

/// Apply one control word to a format; false when the word is not about that kind of format.
bool applyCharWord(QTextCharFormat& format, std::string_view word, std::optional<int> number);
bool applyParagraphWord(QTextBlockFormat& format, std::string_view word, int number);

/// The underline word of a kind that Qt draws as a single line, such as "uldb", kept for the save.
inline constexpr int underlineWordProperty = QTextFormat::UserProperty + 2;

/// The control words for a font's size and effects, with the raising and underline of its format, and for a
/// paragraph's layout.
std::string charWords(const QFont& font, const QTextCharFormat& format);
std::string paragraphWords(const QTextBlockFormat& format);

} // namespace tavrik
