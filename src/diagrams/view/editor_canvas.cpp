/*
 * Turns Qt's mouse, key, wheel, input method and size events into actions on the Interaction and
 * CanvasGeometry that the derived canvas supplies. Presses, moves and wheel turns first note the
 * mouse position there, and the button and move handlers are then given that same state. Keys pass
 * through up to three stages, the last of which edits text and runs only while the caret is not 0.
 * A caret of 0 means that no text is being edited.
 */
#include "diagrams/view/editor_canvas.h"

#include "data/view/sheet_scrolling.h"
#include "diagrams/branches.h"
#include "diagrams/edit_buffer.h"
#include "diagrams/edit_commands.h"
#include "diagrams/element_edit.h"
#include "diagrams/interaction.h"
#include "diagrams/layout.h"
#include "diagrams/page_extents.h"
#include "diagrams/view/cursors.h"
#include "diagrams/view/mouse_buttons.h"
#include "diagrams/view/mouse_moves.h"
#include "elements/element_rows.h"
#include "panels/view/edit_keys.h"
#include "shell/flag_words.h"
#include "shell/shell.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

namespace tavrik {
namespace {

constexpr int linesLeftInView = 2; ///< The end of a scrolled text never leaves its box.

void noteMouse(Interaction& interaction, const QSinglePointEvent& event)
{
    const QPoint at = event.position().toPoint();
    interaction.mouse.x = at.x();
    interaction.mouse.y = at.y();
}

} // namespace

bool inSheetMode()
{
    return canvasView().has(CanvasFlag::SheetMode);
}

void redrawActiveCanvas()
{
    shell().redraw(inSheetMode() ? Pane::Sheet : Pane::Diagram);
}

bool isEnterKey(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

// Qt reports Shift+Tab as Key_Backtab, so both codes are needed.
bool isTabKey(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab;
}

EditorCanvas::EditorCanvas(QWidget* parent) : Canvas(parent)
{
    setAttribute(Qt::WA_InputMethodEnabled); // for dead keys and compose sequences
    // With this policy Qt delivers right clicks as ordinary mouse events, which rightPress and
    // rightRelease depend on.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

EditBuffer& EditorCanvas::editBuffer()
{
    return interaction().edit;
}

void EditorCanvas::redraw()
{
    // Both flags must be on. Printing switches them off, so redraws asked for during its temporary
    // layout have no effect.
    if (paintFlags().hasAll({ViewFlag::ScreenLayout, ViewFlag::Overlays}))
        Canvas::redraw();
}

void EditorCanvas::publishSize()
{
    CanvasGeometry& shown = canvasGeometry();
    shown.canvasClient = shown.canvasRect = clientRect();
}

void EditorCanvas::fitExtents()
{
    // The size goes first, because setPageExtents is handed the geometry that it updates.
    publishSize();
    setPageExtents(canvasGeometry());
    redraw();
}

void EditorCanvas::resizeEvent(QResizeEvent*)
{
    // A hidden canvas skips this; showEvent fits it when it appears.
    if (isVisible())
        fitExtents();
}

void EditorCanvas::showEvent(QShowEvent*)
{
    fitExtents();
}

void EditorCanvas::keyPressEvent(QKeyEvent* event)
{
    // The derived canvas has first refusal, then the common keys, then the text. A letter typed
    // with the caret at 0 is taken by neither shared stage and, if handleKey declines it too, is
    // ignored, so that Qt offers it to the parent widget.
    if (!handleKey(*event) && !handleCommonKey(event->key()) && !(editBuffer().caret != 0 && handleEditingKey(*event)))
        event->ignore();
}

void EditorCanvas::inputMethodEvent(QInputMethodEvent* event)
{
    // Only committed text is inserted; a composition still in progress leaves the buffer alone.
    if (editBuffer().caret != 0 && !event->commitString().isEmpty() &&
        editBuffer().insertText(event->commitString().toStdString()))
        showEditedText();
}

// A listed key counts as handled even when it changes nothing, such as Page Up outside a dataset
// view, and so never reaches the text stage.
bool EditorCanvas::handleCommonKey(int key)
{
    switch (key) {
    case Qt::Key_Escape:
        escape();
        break;
    case Qt::Key_Insert:
        editBuffer().overwrite = !editBuffer().overwrite;
        break;
    case Qt::Key_F3:
        showNextFoundElement(interaction().markCursor);
        layoutElems();
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        scrollTextLines(key == Qt::Key_Up ? -1 : 1);
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (isDatasetView(shownView()))
            pageSheet(key == Qt::Key_PageUp ? -1 : 1);
        break;
    case Qt::Key_Home:
        goHome();
        break;
    case Qt::Key_End:
        editBuffer().caretToEnd();
        break;
    case Qt::Key_Left:
        editBuffer().caretLeft();
        break;
    case Qt::Key_Right:
        editBuffer().caretRight();
        break;
    default:
        return false;
    }
    redraw();
    return true;
}

bool EditorCanvas::handleEditingKey(const QKeyEvent& event)
{
    const std::u32string typed = typedCharacters(event);
    // Shortcuts are tried before characters, so a key that could be both acts as the shortcut.
    // Delete, Backspace and Enter also come before the typed text, so that Enter gives a '\n'
    // whatever character the event carries.
    if (runEditShortcut(interaction().edit, event)) {
        showEditedText();
        return true;
    }
    if (event.key() == Qt::Key_Delete) {
        editBuffer().deleteForward();
    } else if (event.key() == Qt::Key_Backspace) {
        editBuffer().backspace();
    } else if (isEnterKey(event)) {
        editBuffer().insertChar('\n');
    } else if (!typed.empty()) {
        for (const char32_t character : typed)
            editBuffer().insertChar(character);
    } else {
        return false;
    }
    showEditedText();
    return true;
}

void EditorCanvas::escape()
{
    // Pending mouse work is cancelled only if there was no element edit to end. The current
    // element is cleared in the shell's interaction, which need not be this canvas's own.
    if (!endElementEdit())
        interaction().cancelPending();
    shell().interaction().curElement = 0;
    if (!inSheetMode())
        layoutElems();
}

void EditorCanvas::goHome()
{
    // Position 1 is the start of the text, as 0 would mean that editing is off.
    if (editBuffer().caret != 0)
        editBuffer().placeCaret(1);
    if (isDatasetView(shownView()))
        scrollSheetToRow(0);
}

void EditorCanvas::scrollTextLines(int lines)
{
    Element& element = elem(shell().interaction().curElement);
    int& firstLine = element.pnl6;
    if (shell().interaction().curElement != 0 &&
        (lines < 0 ? firstLine > 0 : firstLine < element.lineCount - linesLeftInView))
        firstLine += lines;
}

void EditorCanvas::mousePressEvent(QMouseEvent* event)
{
    noteMouse(interaction(), *event);
    setFocus();
    const Click click{*this, event->modifiers().testFlag(Qt::ControlModifier)};
    if (event->button() == Qt::LeftButton)
        leftPress(click);
    else if (event->button() == Qt::RightButton)
        rightPress(click);
}

void EditorCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        leftRelease(interaction());
        refreshUndoControls();
    } else if (event->button() == Qt::RightButton) {
        rightRelease(interaction());
    }
}

void EditorCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends a double click in place of the second press, so a quick second right click would be
    // lost if it were not passed on as a press.
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    noteMouse(interaction(), *event);
    doubleClick(interaction());
}

void EditorCanvas::mouseMoveEvent(QMouseEvent* event)
{
    noteMouse(interaction(), *event);
    // Declared before the call so that it lives until mouseMoved has returned.
    const CursorUpdate update;
    mouseMoved(interaction(), event->buttons().testFlag(Qt::LeftButton));
}

/// The mouse has gone to another view, which keeps a hover of its own. A menu that opens over the canvas leaves the
/// hover as it was.
void EditorCanvas::leaveEvent(QEvent*)
{
    if (QApplication::activePopupWidget() == nullptr)
        interaction().hover.element = 0;
}

void EditorCanvas::wheelEvent(QWheelEvent* event)
{
    noteMouse(interaction(), *event);
    // Small turns add up to whole notches of 120: three turns of 50 give 150, which is one notch
    // with 30 left over. Division and remainder both round towards zero, so -130 gives -1 and
    // leaves -10. The sign is flipped for wheelTurned, which gets a positive count when the wheel
    // turns towards the user.
    wheelRest_ += event->angleDelta().y();
    const int notchesUp = wheelRest_ / QWheelEvent::DefaultDeltasPerStep;
    wheelRest_ %= QWheelEvent::DefaultDeltasPerStep;
    if (notchesUp != 0)
        wheelTurned(interaction(), -notchesUp);
}

} // namespace tavrik
