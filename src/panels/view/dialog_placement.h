#pragma once

class QWidget;

namespace tavrik {

/// Moves a dialog next to the active view.
void placeConfirm(QWidget& dialog);

/// Moves a picker next to the selected panel element, or near the frame's corner when another view is active.
void placeDialog(QWidget& dialog);

} // namespace tavrik
