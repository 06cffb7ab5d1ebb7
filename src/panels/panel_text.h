#pragma once

#include "panels/element_text.h"

namespace tavrik {

/// Whether a row's text is only a hint: a comment, or the reference of an empty field.
bool showsHint(int row);

/// The room that a row's icon takes before its text.
int rowIconRoom(int row);

/// What a row shows, broken into lines no wider than `lineLimit`. The width includes the icon's room.
/// The result is kept, so asking again costs little until the text or the limit changes.
const MeasuredText& wrapPanelText(int row, int lineLimit);

/// A row's text as the last layout wrapped it.
const MeasuredText& wrappedText(int row);

} // namespace tavrik
