#pragma once

#include "ui/painter.h"

/// The small marks on connector lines.
namespace tavrik {

enum class EndGlyph { GreenBall, BlueBall, RedBall, ArrowLeft, ArrowRight, CapsuleLeft, Capsule };

void drawEndGlyph(Painter& painter, Point centre, EndGlyph glyph);

/// A succeed or a jump without a text: a stretch of line with an arrow icon.
void drawSucceedMark(Painter& painter, int left, int right, int y);
void drawJumpMark(Painter& painter, int left, int right, int y);

/// Opens a gap in each bar that a line from `left` to `right` crosses, when link marks are on.
void drawLinkMarks(Painter& painter, int left, int right, int y);

} // namespace tavrik
