/*
 * Connects the diagram window to the drawing, key, command and hover code. Painting goes to the
 * diagram or the sheet depending on the mode, commands go to runCanvasCommand, and a timer drives
 * whatever depends on the mouse resting or leaving. The canvas also installs the shell's cursor
 * callback for as long as it lives.
 */
#include "diagrams/view/diagram_canvas.h"

#include "data/view/cell_editor.h"
#include "data/view/sheet_painter.h"
#include "diagrams/edit_commands.h"
#include "diagrams/element_edit.h"
#include "diagrams/hover.h"
#include "diagrams/layout.h"
#include "diagrams/view/canvas_commands.h"
#include "diagrams/view/cursors.h"
#include "diagrams/view/diagram_painter.h"
#include "diagrams/view/editor_input.h"
#include "elements/element_rows.h"
#include "elements/fixed_rows.h"
#include "panels/frame_items.h"
#include "panels/venue_expansion.h"
#include "shell/edit_buffer.h"
#include "shell/flag_words.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "ui/views.h"

#include <QApplication>
#include <QKeyEvent>

namespace tavrik {
namespace {

constexpr std::chrono::milliseconds hoverTick{200};

/// Comments and programs run over several lines; anything else takes a line break only with a modifier.
bool enterCommits(const QKeyEvent& event)
{
    const Element& edited = elem(shell().interaction().edit.row);
    // Edit fields commit on Enter even with Shift or Control held.
    if (isEditField(edited))
        return true;
    return !(event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) && !edited.is(ElemType::Comment) &&
           !edited.is(ElemType::Operator);
}

// Moves one stage per tick, so at 200 ms a tick a change settles after two ticks, 200 to 400 ms
// later. The redraw happens once, on settling.
void advanceHoverStage(Hover& hover)
{
    if (hover.stage == HoverStage::Changed) {
        hover.stage = HoverStage::Waiting;
    } else if (hover.stage == HoverStage::Waiting) {
        hover.stage = HoverStage::Settled;
        views().diagram->redraw();
    }
}

/// Of the windows under the cursor, only the workbench's own can be raised.
void raiseWindowUnderCursor()
{
    constexpr int titleBarZone = 50;
    const QWidget* active = QApplication::activeWindow();
    QWidget* under = QApplication::topLevelAt(QCursor::pos());
    if (!under || under == active || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return;
    // Nothing is raised while the cursor is in the top zone of the active window: with its frame
    // at 100, y has to pass 150. With no active window the zone does not count.
    if (!active || QCursor::pos().y() > active->frameGeometry().top() + titleBarZone) {
        under->raise();
        under->activateWindow();
    }
}

} // namespace

DiagramCanvas::DiagramCanvas(QWidget* parent) : EditorCanvas(parent, editorInput())
{
    shell().frameState().cursors.show = showCursorKind;
    connect(&hoverTimer_, &QTimer::timeout, this, [this] { hoverTimerProc(); });
    hoverTimer_.start(hoverTick);
}

DiagramCanvas::~DiagramCanvas()
{
    // showCursorKind must not be called through the shell once the canvas is gone.
    shell().frameState().cursors.show = nullptr;
}

bool DiagramCanvas::command(Cmd id, const CommandArgument& argument)
{
    return runCanvasCommand(id, argument);
}

void DiagramCanvas::draw(Painter& painter)
{
    if (!inSheetMode()) {
        publishSize();
        // The size is published before painting, in both modes.
        paintDiagram(painter, interaction_, geometry_);
    } else if (isVisible()) {
        publishSize();
        paintSheet(painter, size());
    }
}

bool DiagramCanvas::handleKey(const QKeyEvent& event)
{
    // Enter that should break the line falls through to the false at the end, which leaves the key
    // unhandled here.
    if (isEnterKey(event) && interaction_.edit.caret != 0 && enterCommits(event)) {
        endElementEdit();
        relayoutVenue();
    } else if (isTabKey(event) && interaction_.edit.row == fixedRow::cellEditor) {
        // Qt reports Shift+Tab as a key of its own, so any tab key other than Key_Tab steps left.
        stepCellEditor(event.key() == Qt::Key_Tab ? CellStep::Right : CellStep::Left);
    } else if (event.key() == Qt::Key_Left && interaction_.edit.row == 0 &&
               interaction_.curElement >= levelFirst[curLevel]) {
        beginElementEdit(interaction_.curElement);
    } else {
        return false;
    }
    return true;
}

void DiagramCanvas::showEditedText()
{
    // Fixed rows are not part of the document layout, so for them a redraw is enough.
    if (shell().interaction().edit.row >= firstDocumentRow)
        layoutElems(shell().interaction().edit.row);
    redraw();
}

void DiagramCanvas::hoverTimerProc()
{
    if (settings().sys1Flags.has(Sys1::RaiseUnderCursor))
        raiseWindowUnderCursor();
    // While the mouse is over the canvas only the hover stage advances; what follows is for a
    // mouse that is elsewhere.
    if (underMouse()) {
        advanceHoverStage(interaction_.hover);
        return;
    }
    // An edit in the overlay box ends once the mouse is off the canvas.
    if (interaction_.edit.row == fixedRow::overlayBox) {
        endElementEdit();
        redraw();
    }
    if (interaction_.learn == LearnState::Started)
        interaction_.learn = LearnState::Recording;
}

} // namespace tavrik
