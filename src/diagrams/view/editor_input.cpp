/*
 * Offers the input handling that editor canvases share as one constant table of functions, reached
 * through editorInput(). The functions keep no state: each is given the canvas, or the geometry,
 * and works on that object's interaction and edit buffer. None of them notes the mouse position,
 * so a caller must have stored it in the interaction before a press, move or wheel turn.
 */
#include "diagrams/view/editor_input.h"

#include "data/page_extents.h"
#include "data/view/sheet_scrolling.h"
#include "diagrams/branches.h"
#include "diagrams/edit_commands.h"
#include "diagrams/element_edit.h"
#include "diagrams/layout.h"
#include "diagrams/view/cursors.h"
#include "diagrams/view/mouse_buttons.h"
#include "diagrams/view/mouse_moves.h"
#include "elements/element_rows.h"
#include "panels/view/edit_keys.h"
#include "shell/edit_buffer.h"
#include "shell/interaction.h"
#include "shell/shell.h"

#include <QKeyEvent>

namespace tavrik {
namespace {

constexpr int linesLeftInView = 2; ///< The end of a scrolled text never leaves its box.

void escape(Interaction& interaction)
{
    // One Escape either ends the element edit or cancels pending mouse work, not both. The layout
    // is renewed only outside sheet mode, after curElement is cleared, so that it no longer sees a
    // current element.
    if (!endElementEdit())
        interaction.cancelPending();
    shell().interaction().curElement = noRow;
    if (!inSheetMode())
        layoutElems();
}

void goHome(EditBuffer& editBuffer)
{
    // With text open in a dataset view, Home does both: it moves the caret to the first position
    // and scrolls the sheet to row 0.
    if (editBuffer.caret != 0)
        editBuffer.placeCaret(1);
    if (isDatasetView(shownView()))
        scrollSheetToRow(0);
}

void scrollTextLines(int lines)
{
    Element& element = elem(shell().interaction().curElement);
    int& firstLine = element.pnl6;
    // Going down stops at lineCount - 2: in a text of 6 lines firstLine ends at 4. A text of two
    // lines or fewer does not scroll down at all. The limits assume steps of one line; a larger
    // step could pass them.
    if (shell().interaction().curElement != 0 &&
        (lines < 0 ? firstLine > 0 : firstLine < element.lineCount - linesLeftInView))
        firstLine += lines;
}

bool handleCommonKey(EditorCanvas& canvas, int key)
{
    EditBuffer& editBuffer = canvas.editBuffer();
    switch (key) {
    case Qt::Key_Escape:
        escape(canvas.interaction());
        break;
    case Qt::Key_Insert:
        editBuffer.overwrite = !editBuffer.overwrite;
        break;
    case Qt::Key_F3:
        showNextFoundElement(canvas.interaction().markCursor);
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
        goHome(editBuffer);
        break;
    case Qt::Key_End:
        editBuffer.caretToEnd();
        break;
    case Qt::Key_Left:
        editBuffer.caretLeft();
        break;
    case Qt::Key_Right:
        editBuffer.caretRight();
        break;
    default:
        // Returned without a redraw, so that the key can go on to the editing stage.
        return false;
    }
    canvas.redraw();
    return true;
}

bool handleEditingKey(EditorCanvas& canvas, const QKeyEvent& event)
{
    EditBuffer& editBuffer = canvas.editBuffer();
    const std::u32string typed = typedCharacters(event);
    // A shortcut that was run ends the handling here, so its key is not inserted as a character as
    // well.
    if (runEditShortcut(editBuffer, event)) {
        canvas.showEditedText();
        return true;
    }
    if (event.key() == Qt::Key_Delete) {
        editBuffer.deleteForward();
    } else if (event.key() == Qt::Key_Backspace) {
        editBuffer.backspace();
    } else if (isEnterKey(event)) {
        editBuffer.insertChar('\n');
    } else if (!typed.empty()) {
        // One key event can yield several characters; the text is shown once, after the last of
        // them.
        for (const char32_t character : typed)
            editBuffer.insertChar(character);
    } else {
        return false;
    }
    canvas.showEditedText();
    return true;
}

bool sharedKey(EditorCanvas& canvas, const QKeyEvent& event)
{
    // The common keys work with or without an open text. The editing keys need a caret other than
    // 0, and a false result tells the caller that the key is still free.
    return handleCommonKey(canvas, event.key()) || (canvas.editBuffer().caret != 0 && handleEditingKey(canvas, event));
}

void press(EditorCanvas& canvas, Qt::MouseButton button, bool control)
{
    // The click carries the canvas itself, not just its interaction as the release does. Buttons
    // other than left and right do nothing.
    const Click click{canvas, control};
    if (button == Qt::LeftButton)
        leftPress(click);
    else if (button == Qt::RightButton)
        rightPress(click);
}

void release(EditorCanvas& canvas, Qt::MouseButton button)
{
    if (button == Qt::LeftButton) {
        leftRelease(canvas.interaction());
        // Refreshed after leftRelease, so that the undo controls reflect what the release has just
        // changed.
        refreshUndoControls();
    } else if (button == Qt::RightButton) {
        rightRelease(canvas.interaction());
    }
}

void move(EditorCanvas& canvas, bool leftButtonDown)
{
    // Must outlive the call below, so that its destructor runs after the move is handled.
    const CursorUpdate update;
    mouseMoved(canvas.interaction(), leftButtonDown);
}

// The initializers have to stay in the order in which EditorInput declares its members. The
// lambdas capture nothing; they only pick the interaction out of the canvas.
constexpr EditorInput sharedInput{
    .key = sharedKey,
    .press = press,
    .release = release,
    .doubleClick = [](EditorCanvas& canvas) { doubleClick(canvas.interaction()); },
    .move = move,
    .wheel = [](EditorCanvas& canvas, int notches) { wheelTurned(canvas.interaction(), notches); },
    .fitPage = setPageExtents,
};

} // namespace

const EditorInput& editorInput()
{
    // The table is a constant with static lifetime, so callers may keep the reference.
    return sharedInput;
}

} // namespace tavrik
