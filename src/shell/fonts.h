#pragma once

#include <QFont>

#include <string_view>

namespace tavrik {

/// The fonts of the canvases and panels.
enum class FontSlot {
    Label = 0,       ///< sans 16
    Mono = 1,        ///< mono 12; the user may replace it
    Small = 2,       ///< sans 13
    Underlined = 3,  ///< mono 14
    Tilted = 4,      ///< mono 14, turned by 30 degrees
    Italic = 5,      ///< sans 14
    SmallItalic = 6, ///< sans 13
    Vertical = 7,    ///< mono 14, turned by 90 degrees
};

inline constexpr std::string_view sansFace = "DejaVu Sans";
inline constexpr std::string_view monoFace = "DejaVu Sans Mono";

/// The installed face that stands in for one that documents and settings name, such as Verdana.
std::string_view substituteFace(std::string_view face);

/// The font as the font database knows it: a family that is installed, and the style of that family that matches the
/// weight and slant, so that a font dialog starts from it and not from the family's first style.
QFont fontInUse(QFont font);

/// A font whose lines are `cellHeight` pixels high, or as near below as the face allows.
QFont fontOfCellHeight(std::string_view face, int cellHeight);

const QFont& slotFont(FontSlot slot);
void setSlotFont(FontSlot slot, const QFont& font);

/// The angle, anticlockwise in degrees, at which the slot's text runs.
int slotAngle(FontSlot slot);

struct CharMetrics {
    int charWidth;  ///< the average character's width plus 1
    int charHeight; ///< the cell height
    int lineHeight; ///< charHeight plus 2
};

CharMetrics slotMetrics(FontSlot slot);

/// The width of one line of text in pixels. It is cached, and needs no painter.
int textWidth(FontSlot slot, std::string_view text);

} // namespace tavrik
