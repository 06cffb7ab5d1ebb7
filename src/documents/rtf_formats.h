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
/// A paragraph's tab stops as the file gave them, `\tqr\tx3402` and the others, kept for the save: the view shows
/// their kinds and places, but not their leaders or bars.
inline constexpr int tabWordsProperty = QTextFormat::UserProperty + 16;

/// The control words for a font's size and effects, with the raising and underline of its format, and for a
/// paragraph's layout.
std::string charWords(const QFont& font, const QTextCharFormat& format);
std::string paragraphWords(const QTextBlockFormat& format);

} // namespace tavrik
