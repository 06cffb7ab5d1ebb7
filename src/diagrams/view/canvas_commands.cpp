/*
 * Looks a command id up in two tables and runs the function found there. runCanvasCommand is the
 * way in: it deals with the formula text first, then tries the functions that act on an element
 * row, then those that take no argument. The row is the interaction's curElement, and it has to
 * lie in the current level. Copying and moving only put the interaction into a pending state,
 * while the other element commands change rows and then refresh the view themselves.
 */
#include "diagrams/view/canvas_commands.h"

#include "data/view/load_file.h"
#include "data/view/python_pickers.h"
#include "data/view/save_as.h"
#include "diagrams/dependencies.h"
#include "diagrams/edit_commands.h"
#include "diagrams/element_edit.h"
#include "diagrams/element_report.h"
#include "diagrams/maps_index.h"
#include "diagrams/view/diagram_canvas.h"
#include "diagrams/view/diagram_printing.h"
#include "diagrams/view/folder_clicks.h"
#include "documents/view/formula_window.h"
#include "documents/view/pad_window.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "elements/xml_text.h"
#include "panels/venue_expansion.h"
#include "panels/view/close_commands.h"
#include "shell/canvas_geometry.h"
#include "shell/commands.h"
#include "shell/cursor_kind.h"
#include "shell/edit_buffer.h"
#include "shell/interaction.h"
#include "shell/not_built.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "ui/editor_canvas.h"
#include "ui/views.h"

namespace tavrik {
namespace {

/// Marks the rows of a branch, in the rows only, so that it shows hatched while it waits for its place.
void markBranch(int row)
{
    elem(row).flags.set(ElemFlag::Marked);
    // A branch is the run of rows after its head that have a greater level, so the first row at
    // the head's level or above it ends the scan. Levels 1, 2, 3, 2, 1 mark the first four rows
    // and leave the fifth.
    for (int below = row + 1; below < levelEnd[curLevel] && elem(below).level > elem(row).level; ++below)
        elem(below).flags.set(ElemFlag::Marked);
}

void pickBranch(int row, UiState pending)
{
    Interaction& interaction = shell().interaction();
    interaction.pickElement(row, true, pending);
    markBranch(row);
    redrawActiveCanvas();
}

void copyElement(int row)
{
    Interaction& interaction = shell().interaction();
    // A rule is picked together with its branch, any other element on its own.
    if (elem(row).is(ElemType::Rule))
        pickBranch(row, UiState::CopyPending);
    else
        interaction.pickElement(row, false, UiState::CopyPending);
    // Only Copy Element sets the drop cursor; the two branch commands call pickBranch directly and
    // leave the cursor as it is.
    setCursorKind(CursorKind::Drop);
}

void removeElement(int row, void (*remove)(NodeId))
{
    Interaction& interaction = shell().interaction();
    // A pending copy or move may refer to rows that are about to go, so it is dropped before the
    // deletion.
    interaction.cancelPending();
    remove(elem(row).nodeAddress);
    // Both fields hold row numbers from before the deletion, which need not name the same element
    // afterwards.
    interaction.curElement = interaction.hover.element = noRow;
    showEditedDiagram();
}

void toggleFlag(int row, ElemFlag flag)
{
    elem(row).flags.toggle(flag);
    // putElem has to follow the toggle, or it would be handed the old flags.
    putElem(row);
    relayoutVenue();
}

void expandDependencies(int row)
{
    orderDependencies(row);
    refreshVenue();
}

void installFormula(int row)
{
    // Editor numbers below padCount index the pads; from padCount on there is no pad to read, so
    // the command explains itself and changes nothing.
    if (shell().frameState().activeEditor >= padCount) {
        printOut("?Install Formula from Pad takes the text selected in a Pad, and the Formula window is the active "
                 "editor: select the text in a Pad first.\n");
        return;
    }
    // The selection is plain text and the element's code is XML text, hence the escaping.
    setElemCode(row, escapeText(views().pads.at(shell().frameState().activeEditor)->selectedText()));
    putElem(row);
    relayoutVenue();
}

struct ElementCommand {
    Cmd id;
    void (*run)(int row);
};

// Lambdas without captures convert to function pointers, so variants such as the two deletions can
// share one function and differ only in what they pass to it.
constexpr ElementCommand elementCommands[] = {
    {Cmd::CopyElement, copyElement},
    {Cmd::CopyBranch, [](int row) { pickBranch(row, UiState::CopyPending); }},
    {Cmd::MoveBranch, [](int row) { pickBranch(row, UiState::MovePending); }},
    {Cmd::DeleteElement, [](int row) { removeElement(row, deleteElement); }},
    {Cmd::DeleteBranch, [](int row) { removeElement(row, deleteBranch); }},
    {Cmd::BreakRightConnection, breakRightConnection},
    {Cmd::ToggleDisabled, [](int row) { toggleFlag(row, ElemFlag::Locked); }},
    {Cmd::ToggleWrap, [](int row) { toggleFlag(row, ElemFlag::Wrap); }},
    {Cmd::ExpandDependencies, expandDependencies},
    {Cmd::InstallFormula, installFormula},
};

void refreshMaps()
{
    if (mapsPath.empty())
        printOut("?No build index is loaded, so there is nothing to refresh: the Maps view's FILE menu loads one.\n");
    else
        loadMaps(mapsPath);
}

void togglePhysicalPanels()
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    geometry.panelsAsRules = !geometry.panelsAsRules;
    refreshVenue();
}

void cutText()
{
    EditBuffer& editBuffer = shell().interaction().edit;
    editBuffer.cut();
    // Cutting closes the edit, whereas copying and pasting leave it open. The cut comes first
    // because it works on the text being edited.
    endElementEdit();
    relayoutVenue();
}

void copyText()
{
    EditBuffer& editBuffer = shell().interaction().edit;
    editBuffer.copy();
    // Copying changes no text, so a redraw is enough and the layout is kept.
    redrawActiveCanvas();
}

void pasteText()
{
    EditBuffer& editBuffer = shell().interaction().edit;
    editBuffer.paste();
    relayoutVenue();
}

struct PlainCommand {
    Cmd id;
    void (*run)();
};

constexpr PlainCommand plainCommands[] = {
    {Cmd::LoadOverlay, [] { loadFile(FileKind::Overlay); }},
    {Cmd::SaveOverlay, [] { saveDataset(); }},
    {Cmd::ChooseElementFolder, addDirectory},
    {Cmd::RefreshMaps, refreshMaps},
    {Cmd::TogglePanel, togglePhysicalPanels},
    {Cmd::ElementParameters, [] { reportElement(shell().interaction().infoElement); }},
    {Cmd::PickMethod, [] { showItemPicker(ItemPickerMode::Bitmap, *views().diagram); }},
    {Cmd::CutButton, cutText},
    {Cmd::CopyButton, copyText},
    {Cmd::PasteButton, pasteText},
    {Cmd::Close, closeCurrent},
    {Cmd::Undo, undoLastEdit},
    {Cmd::Redo, redoLastEdit},
    {Cmd::Print, printDiagram},
    // The menus offer these two, and this release has nothing behind them.
    {Cmd::RemoveDirectory, [] { printOut("?Remove Directory is not available in this release.\n"); }},
    {Cmd::LoadRtfIntoBox,
     [] { printOut("?Loading an RTF file into an element's text is not available in this release.\n"); }},
};

} // namespace

bool runCanvasCommand(Cmd id, const CommandArgument& argument)
{
    // This command names its element in the argument, not through curElement, so it is handled
    // ahead of the tables.
    if (id == Cmd::ApplyFormulaText) {
        // What the window shows is kept in the element now; other text still waits to be saved.
        if (storeFormulaText(argument.number, views().formula->text()))
            views().formula->document()->setModified(false);
        return true;
    }
    for (const ElementCommand& command : elementCommands) {
        if (command.id != id)
            continue;
        // With no current element, or one outside the current level, the command does nothing. The
        // result is still true, because false is kept for ids that neither table knows.
        if (shell().interaction().curElement >= levelFirst[curLevel] &&
            shell().interaction().curElement < levelEnd[curLevel])
            command.run(shell().interaction().curElement);
        return true;
    }
    for (const PlainCommand& command : plainCommands) {
        if (command.id == id) {
            command.run();
            return true;
        }
    }
    return false;
}

} // namespace tavrik
