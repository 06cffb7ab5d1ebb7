/*
 * Constants for a Painter, colours first because pens and brushes below refer to them. A colour
 * has blue in its high byte and red in its low one, the order in which toQColor takes it apart.
 */
#pragma once

#include "ui/painter.h"

/// The colours, pens and brushes of the diagram, which the panel view and the sheet share.
namespace tavrik {

inline constexpr Color colorLabel = 0x333333;
inline constexpr Color colorDim = 0x808080;
inline constexpr Color colorMark = 0x0000C4;
inline constexpr Color colorBlue = 0xE00000;
inline constexpr Color colorGreen = 0x2D5E2D;
// Red 0x05, green 0x7C and blue 0xB4, which makes 5, 124, 180.
inline constexpr Color colorSteel = 0xB47C05;
inline constexpr Color colorMaroon = 0x000080;
inline constexpr Color colorMauve = 0xC1BFD2;
inline constexpr Color colorInfo = 0xE1FFFF; ///< The ground of a tooltip.
inline constexpr Color colorFace = 0xE3E3E3; ///< The face of a button.

// The low byte is red, so the band is drawn in pure red.
inline constexpr Pen penBand{0x0000FF, 1, Pen::Style::Dash};
inline constexpr Pen penDotted{colorBlack, 1, Pen::Style::Dot};
inline constexpr Pen penPageLine{colorDim, 1, Pen::Style::Dash};
// With only a colour given, Pen's defaults make the line solid and one pixel wide.
inline constexpr Pen penBlack{colorBlack};
inline constexpr Pen penSilver{0xDCDCDC};
inline constexpr Pen penMark{colorMark};
inline constexpr Pen penWhite{colorWhite};
inline constexpr Pen penGrey{0xA0A0A0};
inline constexpr Pen penPlace{0x8A8A8A};
inline constexpr Pen penBlue{colorBlue};
inline constexpr Pen penGreen{colorGreen};

inline constexpr Brush brushHatch{0x868686, Brush::Style::CrossHatch};
inline constexpr Brush brushWhite{colorWhite};
inline constexpr Brush brushInfo{colorInfo};
inline constexpr Brush brushPale{0xF8F8F8};
inline constexpr Brush brushSilver{0xD0D0D0};
inline constexpr Brush brushLight{0xF0F0F0};
inline constexpr Brush brushFace{colorFace};
inline constexpr Brush brushGrey{0xB6B6B6};
inline constexpr Brush brushMaroon{colorMaroon};
inline constexpr Brush brushMauve{colorMauve};
inline constexpr Brush brushBack{0xF0F0F0};

} // namespace tavrik
