#include "data/view/sheet_canvas.h"

#include "data/sheet_edit.h"
#include "pylink/client.h"

#include "data/data_slots.h"
#include "data/view/cell_editor.h"
#include "data/view/save_as.h"
#include "data/view/sheet_painter.h"
#include "diagrams/element_edit.h"
#include "elements/element_rows.h"
#include "elements/fixed_rows.h"
#include "panels/view/close_commands.h"
#include "shell/commands.h"
#include "shell/edit_buffer.h"
#include "shell/interaction.h"
#include "shell/shell.h"
#include "ui/views.h"

#include <QApplication>
#include <QKeyEvent>

#include <optional>

namespace tavrik {
namespace {

/// Left and Right leave a cell only from the ends of its text.
std::optional<CellStep> cellStepOf(const EditBuffer& editBuffer, int key)
{
    switch (key) {
    case Qt::Key_Up:
        return CellStep::Up;
    case Qt::Key_Down:
        return CellStep::Down;
    case Qt::Key_Tab:
        return CellStep::Right;
    case Qt::Key_Backtab:
        return CellStep::Left;
    case Qt::Key_Left:
        return editBuffer.caret <= 1 ? std::optional(CellStep::Left) : std::nullopt;
    case Qt::Key_Right:
        return editBuffer.caret > std::ssize(editBuffer.text) ? std::optional(CellStep::Right) : std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace

SheetPointer& sheetPointer()
{
    return views().sheet->pointer();
}

SheetCanvas::SheetCanvas(QWidget* parent, const EditorInput& input) : EditorCanvas(parent, input)
{
    dataSlots().confirmReplace = offerToSaveSheet;
    views().sheetKey = [this](QKeyEvent& event) { QApplication::sendEvent(this, &event); };
}

bool SheetCanvas::command(Cmd id, const CommandArgument&)
{
    switch (id) {
    case Cmd::NewDataset:
        return shell().command(id);
    case Cmd::Close:
        closeCurrent();
        return true;
    case Cmd::CutButton:
        editBuffer().cut();
        break;
    case Cmd::CopyButton:
        editBuffer().copy();
        break;
    case Cmd::PasteButton:
        editBuffer().paste();
        break;
    default:
        return false;
    }
    showEditedText();
    return true;
}

void SheetCanvas::draw(Painter& painter)
{
    if (inSheetMode())
        publishSize();
    paintSheet(painter, size());
}

bool SheetCanvas::handleKey(const QKeyEvent& event)
{
    if (const auto step = shell().interaction().edit.row == fixedRow::cellEditor ? cellStepOf(editBuffer(), event.key())
                                                                                 : std::nullopt) {
        stepCellEditor(*step);
        return true;
    }
    const bool breaksLine = shell().interaction().edit.row == fixedRow::editBox ||
                            event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    return isEnterKey(event) && editBuffer().caret != 0 && !breaksLine && endElementEdit();
}

void SheetCanvas::showEditedText()
{
    if (shell().interaction().edit.row == fixedRow::editBox)
        shell().redraw(Pane::Diagram);
    else
        redraw();
}

} // namespace tavrik
