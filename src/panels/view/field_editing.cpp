/*
 * Turns keys and clicks on a panel field into operations on the shared edit buffer, and writes the
 * buffer's text back to the field after each change. handlePanelKey offers a key to the sheet
 * first, then deals with Escape, Insert, Up and Down, and hands the rest to the open field.
 * Nothing can be typed until beginEdit has opened one. Caret positions count from 1; a caret of 0
 * means that no field is being edited.
 */
#include "panels/view/field_editing.h"

#include "data/view/sheet_canvas.h"
#include "diagrams/edit_buffer.h"
#include "diagrams/element_edit.h"
#include "diagrams/geometry.h"
#include "diagrams/interaction.h"
#include "elements/element_rows.h"
#include "elements/fixed_rows.h"
#include "elements/xml_text.h"
#include "panels/panel_text.h"
#include "panels/panel_values.h"
#include "panels/view/edit_keys.h"
#include "platform/text.h"
#include "shell/shell.h"
#include "shell/view_kind.h"
#include "ui/picker.h"
#include "ui/views.h"

#include <QApplication>
#include <QKeyEvent>

namespace tavrik {
namespace {

/// Without a picker, Up and Down move the first shown line of the current element.
void stepLine(PickerKey key)
{
    constexpr int linesKeptInView = 2;
    Element& element = elem(shell().interaction().curElement);
    // The picker is asked first, even without a current element; a key that it takes must not
    // scroll the text as well.
    if (tellPicker(key) || shell().interaction().curElement == 0)
        return;
    // pnl6 is the first shown line. With a lineCount of 5 it stops at 3, and it never steps below
    // 0.
    if (key == PickerKey::Up && element.pnl6 > 0)
        --element.pnl6;
    else if (key == PickerKey::Down && element.pnl6 < element.lineCount - linesKeptInView)
        ++element.pnl6;
}

void leaveEdit()
{
    Interaction& interaction = shell().interaction();
    if (!endElementEdit())
        interaction.clearSelection();
    interaction.curElement = 0;
}

bool belongsToSheet(const QKeyEvent& event)
{
    // While the cell editor is open the sheet gets every key, Escape included. Otherwise it gets
    // just these three, and only when no field is edited, since Home must then move the caret.
    const bool scrolls =
        event.key() == Qt::Key_PageUp || event.key() == Qt::Key_PageDown || event.key() == Qt::Key_Home;
    return shell().interaction().edit.row == fixedRow::cellEditor ||
           (scrolls && isDatasetView(shownView()) && !isEditingField());
}

void typeKeyText(const QKeyEvent& event)
{
    const std::u32string typed = typedCharacters(event);
    // Keys that carry no characters, such as a lone modifier, change nothing.
    if (!typed.empty())
        typeIntoField(fromCodePoints(typed));
}

/// The program, preset, reference and data texts of the Element page hold lines, as does a value that already holds
/// one; every other field takes one line, which Return ends.
bool takesLineBreaks(int row)
{
    EditBuffer& editBuffer = shell().interaction().edit;
    constexpr std::string_view textsOfLines[] = {".$cp", ".$im", ".$sy", ".$dt"};
    const std::string code = plainText(getElemCode(row));
    return editBuffer.text.find('\n') != std::string::npos ||
           std::ranges::any_of(textsOfLines, [&code](std::string_view text) { return code.starts_with(text); });
}

void handleEditKey(const QKeyEvent& event)
{
    EditBuffer& editBuffer = shell().interaction().edit;
    // The editor's own shortcuts go ahead of the platform's cut, copy and paste below.
    if (runEditShortcut(editBuffer, event)) {
        setFieldValue(editBuffer.row, editBuffer.text); // after a cut or a paste
        return;
    }
    if (event.matches(QKeySequence::Cut))
        return changeField(&EditBuffer::cut);
    if (event.matches(QKeySequence::Copy))
        return editBuffer.copy();
    if (event.matches(QKeySequence::Paste))
        return changeField(&EditBuffer::paste);

    switch (event.key()) {
    case Qt::Key_Delete:
        return changeField(&EditBuffer::deleteForward);
    case Qt::Key_Backspace:
        return changeField(&EditBuffer::backspace);
    case Qt::Key_Home:
        return editBuffer.placeCaret(1);
    case Qt::Key_End:
        return editBuffer.caretToEnd();
    case Qt::Key_Left:
        editBuffer.caretLeft();
        return;
    case Qt::Key_Right:
        editBuffer.caretRight();
        return;
    case Qt::Key_Tab:
        tellPicker(PickerKey::Tab);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // In a value "a\nb" Return adds a line; in a field outside the listed texts that holds
        // "ab" it closes the edit.
        if (takesLineBreaks(editBuffer.row))
            return typeIntoField("\n");
        return leaveEdit();
    default:
        return typeKeyText(event);
    }
}

} // namespace

bool isEditingField()
{
    EditBuffer& editBuffer = shell().interaction().edit;
    // The buffer also serves the diagram, so an open caret is not enough: the row must belong to a
    // panel.
    return editBuffer.row >= firstPanelRow && editBuffer.caret != 0;
}

void beginEdit(int row, Point point)
{
    PropertyEdit& properties = shell().interaction().properties;
    EditBuffer& editBuffer = shell().interaction().edit;
    // Kept over endElementEdit, so that closing the previous edit leaves the current element as it
    // was.
    const int current = shell().interaction().curElement;
    endElementEdit(EditEnd::CommitTextOnly);
    shell().interaction().curElement = current;

    // The caret is placed in the text as it showed when it was clicked.
    const bool empty = showsHint(row);
    editBuffer.row = properties.formulaElement = row;
    editBuffer.start(plainText(getElemPreset(row)));
    // A hint is not part of the value, so a click on it says nothing about a position and the
    // caret goes to the start.
    editBuffer.placeCaret(empty ? 1 : caretFromX(row, point));
}

int caretFromX(int row, Point point)
{
    EditBuffer& editBuffer = shell().interaction().edit;
    const MeasuredText& text = wrappedText(row);
    const int line = (point.y - elem(row).top - textInset) / slotMetrics(text.font).lineHeight;
    const int x = point.x - elem(row).left - elemPad - rowIconRoom(row);
    // In a text of several lines, a click under the last one puts the caret at the end.
    const bool belowText = text.lineBreaks() > 0 && line > text.lineBreaks();
    // The shown text can be longer than the buffer's, so the offset is capped. Adding 1 makes it a
    // caret: offset 3 becomes caret 4.
    return static_cast<int>(std::min(belowText ? text.text.size() : text.positionAt(line, x), editBuffer.text.size())) +
           1;
}

void changeField(void (EditBuffer::*edit)())
{
    EditBuffer& editBuffer = shell().interaction().edit;
    if (!isEditingField())
        return;
    (editBuffer.*edit)();
    setFieldValue(editBuffer.row, editBuffer.text);
}

void typeIntoField(std::string_view text)
{
    EditBuffer& editBuffer = shell().interaction().edit;
    if (!isEditingField())
        return;
    // Typed text replaces the selection. The field is stored once after the loop, not for each
    // character.
    editBuffer.deleteSelection();
    for (const char32_t character : toCodePoints(text))
        editBuffer.insertChar(character);
    setFieldValue(editBuffer.row, editBuffer.text);
    // Set before the picker is told to refresh, so that the word is current by then.
    curWord = editBuffer.text;
    tellPicker(PickerKey::Refresh);
}

void handlePanelKey(QKeyEvent& event)
{
    EditBuffer& editBuffer = shell().interaction().edit;
    if (belongsToSheet(event))
        QApplication::sendEvent(views().sheet, &event);
    else if (event.key() == Qt::Key_Escape)
        leaveEdit();
    else if (event.key() == Qt::Key_Insert && event.modifiers() == Qt::NoModifier)
        editBuffer.overwrite = !editBuffer.overwrite;
    else if (event.key() == Qt::Key_Up || event.key() == Qt::Key_Down)
        stepLine(event.key() == Qt::Key_Up ? PickerKey::Up : PickerKey::Down);
    else if (isEditingField())
        handleEditKey(event);
}

} // namespace tavrik
