/*
 * Keeps the sheets in a fixed table of slots and the document dataset, the overlay, in a record
 * apart from them. A slot is taken while it has a tree root, and a sheet is found again by the
 * bare name that its path gives. Opening a sheet settles any cell edit, looks for that name,
 * refuses a clash of Python variables, then fills the slot and makes it current. Sheets tell
 * whether they are edited by their journal and a flag, while the overlay compares its rendered
 * text with the text last saved. Undo, Redo and the journal routines follow the current sheet.
 */
#include "data/data_slots.h"

#include "data/page_extents.h"
#include "data/sheet_rows.h"
#include "elements/attr_line.h"
#include "elements/documents.h"
#include "elements/element_rows.h"
#include "elements/fixed_rows.h"
#include "elements/messages.h"
#include "elements/tree.h"
#include "elements/tree_edit.h"
#include "platform/text.h"
#include "pylink/python_literal.h"
#include "shell/canvas_geometry.h"
#include "shell/edit_buffer.h"
#include "shell/flag_words.h"
#include "shell/interaction.h"
#include "shell/shell.h"

#include <QChar>
#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace tavrik {
namespace {

/// Generated statements and the sample venue rely on these names: the modules that the workbench imports and Python's
/// builtins (the variables that it keeps or reads back are told by their prefix, below). A sheet that took one would
/// hide it from every later run, or lose its DataFrame to the next use of the variable.
constexpr std::string_view reservedNames =
    " np pd plt sm os tr StringIO io sys types importlib signal sqlite3 tavrik"
    " ArithmeticError AssertionError AttributeError BaseException BaseExceptionGroup BlockingIOError BrokenPipeError"
    " BufferError BytesWarning ChildProcessError ConnectionAbortedError ConnectionError ConnectionRefusedError"
    " ConnectionResetError DeprecationWarning EOFError Ellipsis EncodingWarning EnvironmentError Exception"
    " ExceptionGroup FileExistsError FileNotFoundError FloatingPointError FutureWarning GeneratorExit IOError"
    " ImportError ImportWarning IndentationError IndexError InterruptedError IsADirectoryError KeyError"
    " KeyboardInterrupt LookupError MemoryError ModuleNotFoundError NameError NotADirectoryError NotImplemented"
    " NotImplementedError OSError OverflowError PendingDeprecationWarning PermissionError ProcessLookupError"
    " RecursionError ReferenceError ResourceWarning RuntimeError RuntimeWarning StopAsyncIteration StopIteration"
    " SyntaxError SyntaxWarning SystemError SystemExit TabError TimeoutError TypeError UnboundLocalError"
    " UnicodeDecodeError UnicodeEncodeError UnicodeError UnicodeTranslateError UnicodeWarning UserWarning ValueError"
    " Warning ZeroDivisionError abs aiter all anext any ascii bin bool breakpoint bytearray bytes callable chr"
    " classmethod compile complex copyright credits delattr dict dir divmod enumerate eval exec exit filter float"
    " format frozenset getattr globals hasattr hash help hex id input int isinstance issubclass iter len license list"
    " locals map max memoryview min next object oct open ord pow print property quit range repr reversed round set"
    " setattr slice sorted staticmethod str sum super tuple type vars zip ";

/// The workbench's own values in Python: temporaries and hooks begin "tr_" or "vqzt_", and results are "tr" and a
/// number. A name that ends in "_" is never one of them, so a sheet's identifier stays what it was when tidied again.
bool isOwnName(std::string_view name)
{
    if (name.ends_with('_'))
        return false;
    if (name.starts_with("tr_") || name.starts_with("vqzt_"))
        return true;
    // The minimum keeps substr from throwing on a name shorter than two characters. "tr12" leaves
    // "12" and is an own name; "tr" leaves nothing and is caught by the list of reserved names
    // instead.
    const std::string_view number = name.substr(std::min<std::size_t>(name.size(), 2));
    return name.starts_with("tr") && !number.empty() && std::ranges::all_of(number, isDigit);
}

bool isReservedName(std::string_view name)
{
    // The blanks on both sides make this a whole-word search: "Error" is not found inside
    // "OSError". The list must therefore begin and end with a blank and part its names by single
    // ones.
    return isOwnName(name) || reservedNames.find(" " + std::string(name) + " ") != std::string_view::npos;
}

bool isEmptyCell(NodeId row)
{
    // Only a formula row without any of these four texts counts as empty; rows of another kind are
    // kept.
    const AttrLine line = parseNodeAttrs(row);
    return line.rl().kind() == ElemType::Formula &&
           (line.raw("id") + line.raw("cp") + line.raw("dt") + line.raw("sy")).empty();
}

/// With `saving`, says now and then how far it has come.
std::string renderDatasets(NodeId root, bool (*leavesOut)(NodeId row), bool saving = false)
{
    std::string text = "<vqzt rl=\"0\" id=\"\">\n";
    for (const NodeId tree : siblingsFrom(root)) {
        // Writing ends at the first tree without a dataset header, so no tree after it is written
        // either.
        const NodeId header = datasetHeader(tree);
        if (!header)
            break;
        text += fmt::format("\t<vqzt {}>\n", lineOf(header));
        std::optional<RowsNotice> notice;
        if (saving)
            notice.emplace("Saving the sheet", sheetRows(tree).size());
        for (const NodeId row : children(header)) {
            // Steps before the filter, so that a row that is left out still counts towards the
            // total.
            if (notice)
                notice->step();
            if (!leavesOut(row))
                text += fmt::format("\t\t<vqzt {}/>\n", lineOf(row));
        }
        text += "\t</vqzt>\n";
    }
    return text + "</vqzt>\n";
}

std::string overlayContent()
{
    // Both the saved text and the one compared with it come from here, so they leave out the same
    // rows and can be compared as strings.
    return renderDatasets(dataSlots().docDataset().root, isEmptyCell);
}

DataSlotId freeDataSlot()
{
    DataSlots& sheets = dataSlots();
    // Takes the lowest slot without a root, from 1 to 127.
    for (DataSlotId slot = firstDataSlot; slot.index() < dataSlotCount; ++slot) {
        if (!sheets[slot].root)
            return slot;
    }
    return noDataSlot;
}

void nameSlot(DataSlot& slot, std::string_view id)
{
    // Overwrites the root without freeing it, so the caller must have released the old tree. The
    // new root is what marks the slot as taken.
    slot.name = sheetNameOf(id);
    slot.sourcePath = id;
    slot.root = newNode();
}

void emptySlot(DataSlotId slot, bool keepMarks)
{
    // A copy, since closing resets the whole slot, its marks included.
    const auto marks = dataSlots()[slot].columnMark;
    closeDataSlot(slot);
    if (keepMarks)
        dataSlots()[slot].columnMark = marks;
}

} // namespace

bool DataSlot::anyColumnMarked() const
{
    return std::any_of(columnMark.begin(), columnMark.end(), [](ColumnMark mark) { return mark != ColumnMark::None; });
}

NodeId openDataSlot(std::string_view id, Flags<SlotOpen> flags)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    DataSlots& sheets = dataSlots();
    // Must come before the tree can be freed or another sheet becomes current, as the edit belongs
    // to a cell of the sheet being left.
    commitCellEdit();
    const DataSlotId existing = findDataSlot(id);
    if (!existing) {
        // Different names can give one variable: while "a b" is open, "a-b.csv" would also become
        // a_b and is refused. A sheet that is already open is not tested, as it would find itself.
        if (const DataSlotId other = slotOfVariable(sheetIdentifier(sheetNameOf(id)))) {
            printOutf("!Cannot open \"%s\" as a sheet: its DataFrame would be %s, which is the DataFrame of the sheet "
                      "\"%s\". Give the file another name, or close that sheet first.\n",
                      id, sheetIdentifier(sheetNameOf(id)), sheets[other].name);
            return 0;
        }
    }
    const DataSlotId index = existing ? existing : freeDataSlot();
    if (!index) {
        printOutf("!Cannot open \"%s\": %d sheets are open. Please close one first.\n", id, dataSlotCount - 1);
        return 0;
    }
    // Asked only when an edited sheet is about to lose its tree. Without an installed handler it
    // is replaced unasked; a refusal leaves the tree and the current sheet as they were.
    if (existing && flags.has(SlotOpen::Replace) && isSheetEdited(existing) && sheets.confirmReplace &&
        !sheets.confirmReplace(existing))
        return 0;
    // An open sheet without Replace skips this and keeps its tree, view state and history.
    if (!existing || flags.has(SlotOpen::Replace))
        emptySlot(index, existing && flags.has(SlotOpen::KeepMarks));

    DataSlot& slot = sheets[index];
    // The root is 0 here only for a new or replaced sheet, so an existing tree never gets a second
    // header.
    if (!slot.root) {
        nameSlot(slot, id);
        if (!flags.has(SlotOpen::Bare))
            addDatasetHeader(slot.root, id);
    }
    // Set before the menu is refreshed, because in sheet mode the menu reads the journal of the
    // current sheet.
    sheets.current = index;
    refreshUndoMenu();

    if (slot.name == seriesSheetName) {
        sheets.series = index;
        // Stored on every opening, as a replaced sheet has a new root.
        sheets.seriesRoot = slot.root;
    }
    if (slot.name == tableSheetName) {
        sheets.rtfTable = index;
        // Returns before the page extents and the File menu are touched.
        return slot.root;
    }
    if (!existing) {
        setPageExtents(geometry);
        shell().setFileMenu("DataFrame");
    }
    return slot.root;
}

bool isSheetEdited(DataSlotId slot)
{
    const DataSlot& sheet = dataSlots()[slot];
    if (sheet.name == seriesSheetName || sheet.name == tableSheetName)
        return false;
    // Either sign is enough. The flag covers changes after which endSheetHistory cleared the
    // journal, when its position can no longer tell of them.
    return sheet.changedPastHistory || !sheet.journal.isAtSaved();
}

void markSheetSaved(DataSlotId slot)
{
    DataSlot& sheet = dataSlots()[slot];
    sheet.changedPastHistory = false;
    sheet.journal.markSaved();
}

DataSlotId findDataSlot(std::string_view path)
{
    const std::string name = sheetNameOf(path);
    DataSlots& sheets = dataSlots();
    for (DataSlotId slot = firstDataSlot; slot.index() < dataSlotCount; ++slot) {
        // Folders and extensions play no part: "a/x.csv" and "b/x.txt" are both the sheet "x". The
        // test of the root keeps a free slot, whose name is empty, from matching a path such as
        // ".csv".
        if (sheets[slot].root && sheets[slot].name == name)
            return slot;
    }
    return noDataSlot;
}

DataSlotId slotOfVariable(std::string_view variable)
{
    DataSlots& sheets = dataSlots();
    for (DataSlotId slot = firstDataSlot; slot.index() < dataSlotCount; ++slot) {
        if (sheets[slot].root && sheetIdentifier(sheets[slot].name) == variable)
            return slot;
    }
    return noDataSlot;
}

bool hasFreeDataSlot()
{
    return static_cast<bool>(freeDataSlot());
}

void closeDataSlot(DataSlotId slot)
{
    DataSlots& sheets = dataSlots();
    // Freed first, since the reset below drops the root.
    if (sheets[slot].root)
        freeSubtree(sheets[slot].root);
    sheets[slot] = {};
    // The current sheet's number stays on the slot that is now empty, so Undo and Redo must not
    // offer steps into the freed tree.
    if (slot == sheets.current)
        clearSheetJournal();
}

NodeId openDocDataset(std::string_view id, bool noRows)
{
    DataSlots& sheets = dataSlots();
    // Comes first, because docDataset() looks its record up by this number.
    sheets.docDatasetSlot = 1;
    DataSlot& dataset = sheets.docDataset();
    const bool isFirstUse = !dataset.root;
    if (!isFirstUse)
        freeSubtree(dataset.root);
    nameSlot(dataset, id);
    // Only the first use without noRows gets a header and a table row; in other cases the caller
    // receives a bare root to fill.
    if (isFirstUse && !noRows)
        insertNamed(AttrLine(ElemType::Table, "").str(), addDatasetHeader(dataset.root, id), RelCode::FirstChild);
    // Takes the text as it is now for the saved one, so a dataset just opened does not count as
    // edited.
    markOverlaySaved();
    return dataset.root;
}

std::string docDatasetText()
{
    return datasetsText(dataSlots().docDataset().root);
}

std::string datasetsText(NodeId root)
{
    // Keeps every row, also the empty cells that overlayContent drops, and reports progress.
    return renderDatasets(
        root, [](NodeId) { return false; }, true);
}

bool isOverlayEdited()
{
    DataSlots& sheets = dataSlots();
    // Compares contents rather than counting edits, so a cell typed back to its old text leaves
    // the overlay unedited. The cheap tests come first, as the last one renders the whole overlay.
    return sheets.docDatasetSlot != 0 && sheets.docDataset().root && overlayContent() != sheets.savedOverlay;
}

void markOverlaySaved()
{
    dataSlots().savedOverlay = overlayContent();
}

DataSlotId curSheet()
{
    const DataSlots& sheets = dataSlots();
    // This can differ from the current sheet: while SERIES is shown, the journal still belongs to
    // sheets.current.
    return canvasView().has(CanvasFlag::SeriesSheet) ? sheets.series : sheets.current;
}

DataSlot& curSheetSlot()
{
    return dataSlots()[curSheet()];
}

std::string curSheetName()
{
    return curSheetSlot().name;
}

void commitCellEdit()
{
    // The edit of a diagram element uses another row and is left alone.
    if (shell().interaction().edit.row == fixedRow::cellEditor)
        shell().endEdit(EditEnd::Commit);
}

void clearSheetJournal()
{
    sheetJournal()->clear();
    // Outside sheet mode the menu stands for the document's journal, which is not cleared here.
    if (canvasView().has(CanvasFlag::SheetMode))
        shell().setUndoRedoEnabled(false, false);
}

void endSheetHistory()
{
    // The history is that of the current sheet, also while the SERIES sheet is shown.
    DataSlots& sheets = dataSlots();
    sheets[sheets.current].changedPastHistory = true;
    clearSheetJournal();
}

EditJournal* editedJournal()
{
    return canvasView().has(CanvasFlag::SheetMode) ? sheetJournal() : documents().journal();
}

void refreshUndoMenu()
{
    const EditJournal* journal = editedJournal();
    // Without a journal both entries are disabled.
    shell().setUndoRedoEnabled(journal && journal->canUndo(), journal && journal->canRedo());
}

std::string sheetNameOf(std::string_view path)
{
    // Without a separator find_last_of gives npos, and adding 1 wraps to 0, so the whole text is
    // the file name. "/data/sales.2020.csv" gives "sales".
    const std::string_view file = path.substr(path.find_last_of("\\/:") + 1);
    return std::string(file.substr(0, file.find('.')));
}

std::string sheetIdentifier(std::string_view sheetName)
{
    std::string name;
    // Goes by code points, not bytes, so a letter outside ASCII stays one letter. "a b%" becomes
    // "a_b_".
    for (const char32_t character : toCodePoints(sheetName)) {
        if (name.empty() && QChar::isDigit(character))
            name += '_';
        appendUtf8(name, QChar::isLetter(character) || QChar::isDigit(character) ? character : U'_');
    }
    // "list" becomes "list_" and "tr5" becomes "tr5_", which isOwnName no longer claims.
    if (!isPythonIdentifier(name) || isReservedName(name))
        name += '_';
    return name;
}

} // namespace tavrik
