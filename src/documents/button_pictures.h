#pragma once

#include "documents/marker.h"

#include <QImage>

namespace tavrik {

inline constexpr QSize buttonSize{60, 32};

/// The face of a button; null for the unassigned kinds. An Operator's button shows its caption, the Operator's name,
/// and is as wide as that takes.
QImage buttonPicture(ButtonKind kind, std::string_view caption = {});

/// The face of a collapsed passage; null unless its caption begins with "Process" or "Actuate".
QImage passagePicture(std::string_view caption);

/// What stands in for a picture that cannot be drawn.
QImage placeholderPicture();

} // namespace tavrik
