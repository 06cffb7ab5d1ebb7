#pragma once

// Where dialogs and pickers stand: wholly on the screen, title bar and borders included.

#include <QMargins>
#include <QPoint>

class QWidget;

namespace tavrik {

/// The room that the window manager's frame takes around a window: the window's own once it has one, else that of
/// the main window, which a dialog about to be shown will get the like of.
QMargins frameMarginsOf(const QWidget& window);

/// Moves a top-level window so that the top left corner of its frame is at `wanted`, in screen coordinates, or as near
/// to it as keeps the whole framed window on the screen under that point.
void moveOnScreen(QWidget& window, QPoint wanted);

} // namespace tavrik
