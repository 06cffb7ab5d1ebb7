#pragma once

#include "elements/element.h"
#include "shell/fonts.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

/// An element's label, broken into lines and measured.
namespace tavrik {

/// Positions are byte offsets into `text`.
struct MeasuredText {
    std::string text{};
    /// A line begins with the blank, comma, slash or line end at which it was broken.
    std::vector<std::size_t> lineStarts{0};
    /// The widest line, with the room for the element's icon.
    int width = 0;

    FontSlot font = FontSlot::Label;
    bool showsControls = false; ///< Line ends show as pilcrows and other control characters as dots.
    bool showsBlanks = false;   ///< Blanks show as dots.

    int lineBreaks() const { return static_cast<int>(lineStarts.size()) - 1; }
    std::size_t lineEnd(int line) const;
    /// The line on which a caret at that position stands.
    int lineOf(std::size_t position) const;

    /// A part of the text as it is drawn, and its width.
    std::string shown(std::size_t from, std::size_t to) const;
    int extent(std::size_t from, std::size_t to) const;

    /// The position in a line that is nearest to `x`, counted from the start of the line's text.
    std::size_t positionAt(int line, int x) const;
};

/// The text that a row shows: the edit buffer's text while it is edited, else its id with the entities decoded.
std::string elementLabel(int row);

FontSlot labelFont(int row);

/// Whether an icon stands before an element's text.
bool hasIconRoom(const Element& element);

/// Breaks and measures a decoded text as the label of a row.
MeasuredText sizeElementText(FontSlot font, std::string text, int row);

/// The parts of a tag's text, which are coloured apart.
enum class TagPart : char { Name, Separator, Attribute, Equals, Value, AfterValue };

/// The part that each byte belongs to.
std::vector<TagPart> classifyTagText(std::string_view text);

} // namespace tavrik
