/*
 * Turns Qt's mouse, wheel and key events into calls of the EditorInput functions. Press, double
 * click, move and wheel first store the mouse's point in the canvas's Interaction, so that those
 * functions find it there. Keys go to the canvas's own handleKey before the shared ones. A new
 * size is published, then fitted to the page, then drawn.
 */
#include "ui/editor_canvas.h"

#include "shell/canvas_geometry.h"
#include "shell/edit_buffer.h"
#include "shell/flag_words.h"
#include "shell/interaction.h"
#include "shell/shell.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

namespace tavrik {
namespace {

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

bool isTabKey(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab;
}

// Only a reference to `input` is kept, so it must outlive the canvas.
EditorCanvas::EditorCanvas(QWidget* parent, const EditorInput& input) : Canvas(parent), input_(input)
{
    setAttribute(Qt::WA_InputMethodEnabled); // for dead keys and compose sequences
    setContextMenuPolicy(Qt::PreventContextMenu);
}

EditBuffer& EditorCanvas::editBuffer()
{
    return interaction().edit;
}

// Hides Canvas::redraw, which is not virtual: Canvas's own paintEvent still draws without this
// check.
void EditorCanvas::redraw()
{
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
    publishSize();
    input_.fitPage(canvasGeometry());
    redraw();
}

void EditorCanvas::resizeEvent(QResizeEvent*)
{
    // A hidden canvas waits for showEvent, which fits it to the size it then has.
    if (isVisible())
        fitExtents();
}

void EditorCanvas::showEvent(QShowEvent*)
{
    fitExtents();
}

void EditorCanvas::keyPressEvent(QKeyEvent* event)
{
    if (!handleKey(*event) && !input_.key(*this, *event))
        event->ignore();
}

void EditorCanvas::inputMethodEvent(QInputMethodEvent* event)
{
    if (editBuffer().caret != 0 && !event->commitString().isEmpty() &&
        editBuffer().insertText(event->commitString().toStdString()))
        showEditedText();
}

void EditorCanvas::mousePressEvent(QMouseEvent* event)
{
    noteMouse(interaction(), *event);
    setFocus();
    input_.press(*this, event->button(), event->modifiers().testFlag(Qt::ControlModifier));
}

void EditorCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    input_.release(*this, event->button());
}

void EditorCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends this event in place of the second press, so for the other buttons it has to count
    // as a press, or a quick second click would be lost.
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    noteMouse(interaction(), *event);
    input_.doubleClick(*this);
}

void EditorCanvas::mouseMoveEvent(QMouseEvent* event)
{
    noteMouse(interaction(), *event);
    input_.move(*this, event->buttons().testFlag(Qt::LeftButton));
}

/// The mouse has gone to another view, which keeps a hover of its own. A menu that opens over the canvas leaves the
/// hover as it was.
void EditorCanvas::leaveEvent(QEvent*)
{
    if (QApplication::activePopupWidget() == nullptr)
        interaction().hover.element = noRow;
}

void EditorCanvas::wheelEvent(QWheelEvent* event)
{
    noteMouse(interaction(), *event);
    // A notch is 120: turns of 50, 50 and 50 add up to 150, which sends one notch up as -1 and
    // keeps 30. Division and remainder both round towards zero, so downward turns mirror this.
    wheelRest_ += event->angleDelta().y();
    const int notchesUp = wheelRest_ / QWheelEvent::DefaultDeltasPerStep;
    wheelRest_ %= QWheelEvent::DefaultDeltasPerStep;
    if (notchesUp != 0)
        input_.wheel(*this, -notchesUp);
}

} // namespace tavrik
