/// The sheets: each is a dataset tree in the node store, reached through a slot that also keeps its view state.
#pragma once

#include "data/sheet_to_python.h"
#include "elements/journal.h"
#include "platform/flags.h"
#include "platform/text.h"
#include "shell/shell.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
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
/// The cells of a sheet's DataFrame, and the tree that they are the cells of: a sheet that went has left its slot,
/// whose tree may be another's by now.
struct ReopenedFrame {
    NodeId root = 0;
    FrameCells cells;
};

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
    Flags<SheetFlag> sheetFlags; ///< How its rows are selected.
    /// The cells of its DataFrame as the start read them with the rows, kept until Python builds the frame from them.
    std::optional<ReopenedFrame> reopened;

    bool anyColumnMarked() const;
};

/// Names one slot of the sheets. Slot 0 is never used, and stands for none.
class DataSlotId {
public:
    constexpr DataSlotId() = default;
    constexpr explicit DataSlotId(int index) : index_(index) {}

    constexpr int index() const { return index_; }
    constexpr explicit operator bool() const { return index_ != 0; }
    constexpr auto operator<=>(const DataSlotId&) const = default;
    constexpr DataSlotId& operator++()
    {
        ++index_;
        return *this;
    }

private:
    int index_ = 0;
};

constexpr DataSlotId noDataSlot{};
constexpr DataSlotId firstDataSlot{1};

/// The sheets of the workbench, with the one that the sheet routines work on and those of fixed roles.
struct DataSlots {
    DataSlots() : slots(dataSlotCount), docDatasets(docDatasetCount)
    {
        for (DataSlot& dataset : docDatasets)
            dataset.frozenRows = 1;
    }

    std::vector<DataSlot> slots; ///< `dataSlotCount` of them
    /// The sheet shown, whose history Undo and Redo step also while the SERIES sheet is shown.
    DataSlotId current;
    DataSlotId series;
    NodeId seriesRoot = 0;
    DataSlotId rtfTable;

    /// Datasets of loaded documents (".vqzt" files and cell programs). Only record 1 is used.
    std::vector<DataSlot> docDatasets; ///< `docDatasetCount` of them
    int docDatasetSlot = 0;            ///< 0 while no document dataset is open
    /// The document dataset as last opened, loaded or saved, without its empty cells.
    std::string savedOverlay;

    /// Asks before `Replace` takes the tree of a sheet whose cells the user has edited; false keeps the sheet. The
    /// sheet view installs it.
    std::function<bool(DataSlotId slot)> confirmReplace;

    DataSlot& operator[](DataSlotId id) { return slots[static_cast<std::size_t>(id.index())]; }
    DataSlot& at(DataSlotId id) { return slots.at(static_cast<std::size_t>(id.index())); }
    DataSlot& docDataset() { return docDatasets.at(static_cast<std::size_t>(docDatasetSlot)); }
    auto begin() { return slots.begin(); }
    auto end() { return slots.end(); }
};

/// The sheets of the workbench, which the frame holds.
inline DataSlots& dataSlots()
{
    return shell().dataSlots();
}

/// The history of the current sheet, which Undo and Redo step also while the SERIES sheet is shown.
inline EditJournal* sheetJournal()
{
    DataSlots& sheets = dataSlots();
    return &sheets[sheets.current].journal;
}

/// The history that an edit in the diagram canvas goes into: the sheet's in sheet mode, else the document's.
EditJournal* editedJournal();

enum class SlotOpen : std::uint32_t {
    KeepMarks = 0x1,   ///< With `Replace`: the column marks survive.
    Replace = 0x10000, ///< A sheet of that name loses its tree.
    Bare = 0x800000,   ///< The caller builds the dataset root and the header.
};

/// Finds or opens the sheet named `sheetNameOf(id)` and makes it current. Returns its root; prints why and returns 0
/// when every slot is taken, and returns 0 when the user keeps an edited sheet that would be replaced.
NodeId openDataSlot(std::string_view id, Flags<SlotOpen> flags = {});
/// Whether the user has changed the sheet since it was loaded or saved.
bool isSheetEdited(DataSlotId slot);
/// What the sheet shows now is what its file holds; Undo makes it edited again.
void markSheetSaved(DataSlotId slot);
/// The slot of the sheet named `sheetNameOf(path)`, or none.
DataSlotId findDataSlot(std::string_view path);
/// Whether a sheet of a new name can be opened.
bool hasFreeDataSlot();
/// The open sheet whose DataFrame has this name, or none. Names such as "a b" and "a-b" are told apart, but not their
/// DataFrames.
DataSlotId slotOfVariable(std::string_view variable);
/// Releases a sheet's tree and saved journal. Removing its tab and choosing another sheet are up to the caller.
void closeDataSlot(DataSlotId slot);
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
DataSlotId curSheet();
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
