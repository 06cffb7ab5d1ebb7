/*
 * Turns cursor kinds into Qt cursors and sets them on the windows of a family. A CursorUpdate
 * takes the shell's show callback away for the length of a mouse move, so kinds set meanwhile are
 * recorded but not shown until its destructor runs.
 */
#include "diagrams/view/cursors.h"

#include "data/view/sheet_canvas.h"
#include "diagrams/view/diagram_canvas.h"
#include "documents/view/pad_window.h"
#include "panels/view/panel_view.h"
#include "shell/shell.h"
#include "ui/icons.h"
#include "ui/views.h"

#include <QMainWindow>

#include <utility>

namespace tavrik {
namespace {

QCursor pictureCursor(std::string_view name)
{
    constexpr QPoint hotSpot{0, 10};
    const QImage& picture = namedImage(name);
    // A picture that is missing gives the default cursor, which is the arrow.
    return picture.isNull() ? QCursor() : QCursor(QPixmap::fromImage(picture), hotSpot.x(), hotSpot.y());
}

QCursor cursorOf(CursorKind kind)
{
    switch (kind) {
    case CursorKind::NoDrop:
        return pictureCursor("cursor_no_drop");
    case CursorKind::Drop:
        return pictureCursor("cursor_drop");
    case CursorKind::Replace:
        return pictureCursor("cursor_replace");
    case CursorKind::Carry:
        return pictureCursor("cursor_carry");
    case CursorKind::Cross:
        return Qt::CrossCursor;
    case CursorKind::IBeam:
        return Qt::IBeamCursor;
    case CursorKind::Busy:
        return Qt::BusyCursor;
    case CursorKind::Hand:
        return Qt::PointingHandCursor;
    default:
        return Qt::ArrowCursor;
    }
}

std::vector<QWidget*> windowsOf(CursorFamily family)
{
    const Views& all = views();
    switch (family) {
    case CursorFamily::Canvas:
        return {all.diagram, all.sheet, all.panel};
    case CursorFamily::Pad:
        // A text editor shows the cursor of its viewport, not of its outer widget.
        return {all.pads[0] ? all.pads[0]->viewport() : nullptr};
    default:
        return {all.frame};
    }
}

} // namespace

void showCursorKind(CursorFamily family, CursorKind kind)
{
    // Over a pad the default is the text cursor instead of the arrow.
    const bool overText = family == CursorFamily::Pad && kind == CursorKind::Default;
    const QCursor cursor = cursorOf(overText ? CursorKind::IBeam : kind);
    for (QWidget* window : windowsOf(family)) {
        if (window)
            window->setCursor(cursor);
    }
}

CursorUpdate::CursorUpdate() : show_(std::exchange(shell().frameState().cursors.show, nullptr)), before_(cursorKind())
{
    // Busy outlasts a mouse move unless the move sets another kind.
    if (before_ != CursorKind::Busy)
        setCursorKind(CursorKind::Arrow);
}

CursorUpdate::~CursorUpdate()
{
    // The callback has to be back in place before setCursorKind, or the final kind would not be
    // shown. An unchanged kind is not set again.
    shell().frameState().cursors.show = std::move(show_);
    if (cursorKind() != before_)
        setCursorKind(cursorKind());
}

} // namespace tavrik
