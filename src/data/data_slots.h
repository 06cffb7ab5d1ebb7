/// The sheets: each is a dataset tree in the node store, reached through a slot that also keeps its view state.
#pragma once

#include "elements/journal.h"
#include "platform/flags.h"
#include "platform/text.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

constexpr int dataSlotCount = 128; ///< Slot 0 is never used.
constexpr int docDatasetCount = 16;
constexpr int maxSheetColumns = 4096;
constexpr int defaultColumnWidth = 14;
constexpr std::string_view seriesSheetName = "SERIES";
constexpr std::string_view tableSheetName = "RTFTABLE";

/// The role that a column has as an input of element programs.
enum class ColumnMark : std::uint8_t { None, X, Y, Z };

enum class SheetFlag : std::uint32_t {
    RowJustDeselected = 0x1,
    AnchorRowSelected = 0x2,
    RowsSelected = 0x20,
    FillWholeRows = 0x100, ///< Rows are selected and no column is marked.
};

/// One dataset shown as a spreadsheet. The per-column arrays are indexed by field; field 0 is the row's own number.
struct DataSlot {
    DataSlot() { columnWidth.fill(defaultColumnWidth); }

    NodeId root = 0;     ///< 0 marks a free slot.
    int firstColumn = 0; ///< Fields scrolled out of view, after the fixed field 0.
    int firstRow = 0;    ///< Rows scrolled out of view, after the fixed names row.
    int numberColumnWidth = 0;
    int columnCount = 0;
    int rowCount = 0;                                        ///< The names row included.
    std::array<std::uint8_t, maxSheetColumns> columnWidth;   ///< In characters.
    std::array<std::uint8_t, maxSheetColumns> pointOffset{}; ///< Widest integer part, its point included.
    std::array<ColumnMark, maxSheetColumns> columnMark{};
    std::string sourcePath;
    TextForm fileForm;  ///< How the file that it was read from is written, which a save keeps.
    std::string name;   ///< The slot's identity and the text of its tab.
    int frozenRows = 0; ///< Height of the band above the grid that shows the document dataset's cells.
    int anchorRow = 12; ///< Offset from `firstRow` of the line that carries the cell labels.
    EditJournal journal = sheetHistory();
    bool changedPastHistory = false; ///< Changed in a way that its history cannot undo, since it was loaded.
    bool frameBehind = false;        ///< Its DataFrame lacks cells edited since it was last built.
    std::vector<NodeId> rowIndex;    ///< Kept by `sheetRows`.
    std::size_t rowIndexJournalPos = 0;

    bool anyColumnMarked() const;
};

inline std::array<DataSlot, dataSlotCount> dataSlots;
inline std::array<Flags<SheetFlag>, dataSlotCount> sheetFlags;
inline int curDataSlot = 0;
inline int seriesSlot = 0;
inline NodeId seriesRoot = 0;
inline int rtfTableSlot = 0;

/// Datasets of loaded documents (".vqzt" files and cell programs). Only record 1 is used.
inline std::array<DataSlot, docDatasetCount> docDatasets;
inline int docDatasetSlot = 0;

/// The history of the sheet in `curDataSlot`, which Undo and Redo step also while the SERIES sheet is shown.
inline EditJournal* sheetJournal()
{
    return &dataSlots[curDataSlot].journal;
}

/// The history that an edit in the diagram canvas goes into: the sheet's in sheet mode, else the document's.
EditJournal* editedJournal();

/// Gives both tables their start-up values.
void initDataSlots();

enum class SlotOpen : std::uint32_t {
    KeepMarks = 0x1,   ///< With `Replace`: the column marks survive.
    Replace = 0x10000, ///< A sheet of that name loses its tree.
    Bare = 0x800000,   ///< The caller builds the dataset root and the header.
};

/// Asks before `Replace` takes the tree of a sheet whose cells the user has edited; false keeps the sheet. The sheet
/// view installs it.
inline std::function<bool(int slot)> confirmReplaceSheet;

/// Finds or opens the sheet named `sheetNameOf(id)` and makes it current. Returns its root; prints why and returns 0
/// when every slot is taken, and returns 0 when the user keeps an edited sheet that would be replaced.
NodeId openDataSlot(std::string_view id, Flags<SlotOpen> flags = {});
/// Whether the user has changed the sheet since it was loaded or saved.
bool isSheetEdited(int slot);
/// What the sheet shows now is what its file holds; Undo makes it edited again.
void markSheetSaved(int slot);
/// The slot of the sheet named `sheetNameOf(path)`, or -1.
int findDataSlot(std::string_view path);
/// Whether a sheet of a new name can be opened.
bool hasFreeDataSlot();
/// The open sheet whose DataFrame has this name, or 0. Names such as "a b" and "a-b" are told apart, but not their
/// DataFrames.
int slotOfVariable(std::string_view variable);
/// Releases a sheet's tree and saved journal. Removing its tab and choosing another sheet are up to the caller.
void closeDataSlot(int slot);
/// Prepares record 1 of `docDatasets` and returns its root.
NodeId openDocDataset(std::string_view id, bool noRows);
/// The document dataset, the spreadsheet overlay, as its ".vqzt" file holds it.
std::string docDatasetText();
/// The datasets of a slot in the same form, such as those of a sheet and the blocks the calculator showed in it.
std::string datasetsText(NodeId root);
/// Whether the user has changed the overlay's cells since it was opened, loaded or saved. A cell without any text
/// counts as none.
bool isOverlayEdited();
/// What the overlay holds now is what its file holds.
void markOverlaySaved();

/// Index of the sheet that the sheet routines work on.
int curSheet();
DataSlot& curSheetSlot();
std::string curSheetName();

/// Ends the edit of a cell, if one is open. It must not outlast its row, its column or its sheet.
void commitCellEdit();
/// Forgets the current sheet's history.
void clearSheetJournal();
/// Forgets the current sheet's history after a change that it cannot follow; the sheet still counts as edited.
void endSheetHistory();
/// Enables Undo and Redo as the history of the edits in the diagram canvas allows.
void refreshUndoMenu();

/// The text after the last path separator, up to the first ".".
std::string sheetNameOf(std::string_view path);
/// The Python variable that stands for a sheet: "my-data" gives my_data, "2020" gives _2020.
std::string sheetIdentifier(std::string_view sheetName);

} // namespace tavrik
