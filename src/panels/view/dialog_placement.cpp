/*
 * Finds a place for a dialog beside the view it concerns and moves it there. An offset in the
 * coordinates of an anchor widget is mapped to the screen and handed to moveOnScreen. The place
 * depends on the view shown at the time of the call and is not updated later.
 */
#include "panels/view/dialog_placement.h"

#include "documents/view/report_window.h"
#include "documents/view/trace_window.h"
#include "elements/element.h"
#include "panels/view/panel_canvas.h"
#include "panels/view/panel_view.h"
#include "shell/interaction.h"
#include "shell/shell.h"
#include "shell/view_kind.h"
#include "ui/placement.h"
#include "ui/tab_strip.h"
#include "ui/views.h"

#include <QMainWindow>

namespace tavrik {
namespace {

void moveWithinScreen(QWidget& dialog, const QWidget& anchor, QPoint offset)
{
    // The size is settled before the move, since a place that fits another size could leave part
    // of the dialog off the screen.
    dialog.adjustSize();
    moveOnScreen(dialog, anchor.mapToGlobal(offset));
}

/// The view that a question is about, and where in it the dialog stands.
std::pair<QWidget*, QPoint> confirmPlace()
{
    constexpr QPoint inPanel{10, 26};
    constexpr QPoint inSheet{55, 40};
    constexpr QPoint inDocument{15, 15};
    constexpr QPoint belowTabs{15, 40};
    const Views& all = views();
    switch (shownView()) {
    case ViewKind::Panel:
        return {&all.panel->canvas(), inPanel};
    case ViewKind::Dataset:
        return {all.sheetTabs, inSheet};
    case ViewKind::Trace:
        return {all.trace, inDocument};
    case ViewKind::Report:
        return {all.report, inDocument};
    case ViewKind::Diagram:
        return {all.venueTabs, belowTabs};
    default:
        return {all.padTabs, belowTabs};
    }
}

} // namespace

void placeConfirm(QWidget& dialog)
{
    // Without a visible anchor the dialog stays where it is.
    if (const auto [anchor, offset] = confirmPlace(); anchor && anchor->isVisible())
        moveWithinScreen(dialog, *anchor, offset);
}

void placeDialog(QWidget& dialog)
{
    constexpr QPoint belowElement{2, 34};
    constexpr QPoint inFrame{20, 130};
    if (shownView() == ViewKind::Panel) {
        PanelCanvas& canvas = views().panel->canvas();
        const Element& selected = elem(canvas.state().selection.element);
        // An element at (100, 50) puts the dialog at (102, 84) in the canvas.
        moveWithinScreen(dialog, canvas, QPoint(selected.left, selected.top) + belowElement);
    } else {
        moveWithinScreen(dialog, *views().frame, inFrame);
    }
}

void placeNearView(QWidget& dialog)
{
    Interaction& interaction = shell().interaction();
    constexpr QPoint inset{6, 38};
    const QPoint corner = views().panel->mapToGlobal(inset);
    // The dialog is centred on the mouse but not above the corner: at a height of 200, a mouse at
    // 300 gives 200, and one at 60 gives 0 instead of -40.
    moveOnScreen(dialog, corner + QPoint(0, std::max(interaction.mouse.y - dialog.frameSize().height() / 2, 0)));
}

} // namespace tavrik
