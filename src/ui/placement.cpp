/*
 * Keeps a framed window inside the usable part of a screen. The margins, the window's own or else
 * the main window's, are first added to its size, and the wanted corner is then clamped against
 * that larger rectangle.
 */
#include "ui/placement.h"

#include "ui/views.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace tavrik {

namespace {

QMargins knownFrameMargins(const QWidget* window)
{
    const QWindow* const handle = window ? window->windowHandle() : nullptr;
    return handle && handle->isVisible() ? handle->frameMargins() : QMargins();
}

} // namespace

QMargins frameMarginsOf(const QWidget& window)
{
    const QMargins own = knownFrameMargins(&window);
    return own.isNull() ? knownFrameMargins(views().frame) : own;
}

void moveOnScreen(QWidget& window, QPoint wanted)
{
    // A window that was never sized would be placed by Qt's default size, which it does not keep.
    if (!window.testAttribute(Qt::WA_Resized))
        window.adjustSize();
    const QMargins frame = frameMarginsOf(window);
    const QSize size = window.size().expandedTo(window.minimumSizeHint()).grownBy(frame);
    const QScreen* screen = QGuiApplication::screenAt(wanted);
    if (!screen)
        screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    QPoint place = wanted;
    if (screen) {
        const QRect room = screen->availableGeometry();
        // The inner min pulls the window back from the right edge and the outer max has the last
        // word, so a window wider than the screen keeps its left edge visible. With room from 0 to
        // 1920 and a framed width of 500, a wanted x of 1800 becomes 1420.
        place.setX(std::max(std::min(wanted.x(), room.x() + room.width() - size.width()), room.x()));
        place.setY(std::max(std::min(wanted.y(), room.y() + room.height() - size.height()), room.y()));
    }
    window.move(place);
}

} // namespace tavrik
