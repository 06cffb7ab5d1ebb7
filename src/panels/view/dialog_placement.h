#pragma once

class QWidget;

namespace tavrik {

/// Moves a dialog next to the active view.
void placeConfirm(QWidget& dialog);

/// Moves a picker next to the selected panel element, or near the frame's corner when another view is active.
void placeDialog(QWidget& dialog);

/// Moves a dialog to the left edge of the panel view, level with the mouse and within the screen.
void placeNearView(QWidget& dialog);

} // namespace tavrik
