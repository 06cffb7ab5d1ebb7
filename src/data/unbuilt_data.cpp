/*
 * Supplies a weak fallback for a set of data functions, so a program that calls them links even
 * where no other definition is present. Each fallback passes its own name to `notBuilt` and does
 * no work on its arguments. If `notBuilt` returns, functions with a result hand back a
 * value-initialised one: false, 0, an empty string or container, or an empty optional.
 * `curSheetSlot` differs, because it returns a reference and has no such value to give. An
 * ordinary definition of the same function in another linked object takes precedence over the weak
 * one, without a duplicate symbol error.
 */
#include "data/cell_number.h"
#include "data/column_file.h"
#include "data/csv_import.h"
#include "data/csv_records.h"
#include "data/data_slots.h"
#include "data/doc_loaders.h"
#include "data/font_names.h"
#include "data/line_ring.h"
#include "data/maps_index.h"
#include "data/python_to_sheet.h"
#include "data/recent_files.h"
#include "data/series_sheet.h"
#include "data/sheet_edit.h"
#include "data/sheet_rows.h"
#include "data/sheet_tables.h"
#include "data/sheet_to_python.h"
#include "data/sio_format.h"
#include "data/sio_package.h"
#include "data/venue_files.h"
#include "shell/not_built.h"

#include <cstdlib>

#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace tavrik {

// The override works by symbol, and a free function's symbol includes its parameter types. A
// change of parameters therefore has to be made here, in the header and in the ordinary definition
// together; otherwise the two definitions are separate overloads and the weak one is no longer
// replaced.
[[gnu::weak]] auto reloadColumnDigits() -> void
{
    // The name is a literal typed by hand in each function, not taken from `__func__`, so renaming
    // a function means changing its string too.
    notBuilt("reloadColumnDigits");
}
[[gnu::weak]] auto numberFormatInfo(std::string_view text) -> NumberFormat
{
    notBuilt("numberFormatInfo");
    return {};
}
// For an optional, `{}` is the disengaged state and not a contained 0.0, so a caller sees "no
// number" and not a cell whose value is zero.
[[gnu::weak]] auto parseCellNumber(std::string_view text) -> std::optional<double>
{
    notBuilt("parseCellNumber");
    return {};
}
[[gnu::weak]] auto loadCsvToSheet(const std::string& path) -> NodeId
{
    notBuilt("loadCsvToSheet");
    return {};
}
[[gnu::weak]] auto openCsvFile(const std::string& path) -> bool
{
    notBuilt("openCsvFile");
    return {};
}
// As a member function this has to match its declaration in `DataSlot`, const included, or this
// source does not compile. The free functions have no such check against their headers.
[[gnu::weak]] auto DataSlot::anyColumnMarked() const -> bool
{
    notBuilt("DataSlot::anyColumnMarked");
    return {};
}
[[gnu::weak]] auto initDataSlots() -> void
{
    notBuilt("initDataSlots");
}
[[gnu::weak]] auto openDataSlot(std::string_view id, Flags<SlotOpen> flags) -> NodeId
{
    notBuilt("openDataSlot");
    return {};
}
// For an int result `{}` means 0, not -1. In `documentDatasetHeader()` a `docDatasetSlot` of 0
// stands for no document dataset.
[[gnu::weak]] auto findDataSlot(std::string_view path) -> int
{
    notBuilt("findDataSlot");
    return {};
}
[[gnu::weak]] auto closeDataSlot(int slot) -> void
{
    notBuilt("closeDataSlot");
}
// `documentDatasetHeader()` ignores this result and reads the dataset's root from the slots again,
// so an ordinary definition has to record the opened tree there as well as return it.
[[gnu::weak]] auto openDocDataset(std::string_view id, bool noRows) -> NodeId
{
    notBuilt("openDocDataset");
    return {};
}
[[gnu::weak]] auto curSheet() -> int
{
    notBuilt("curSheet");
    return {};
}
// A reference must name a live object, and there is none to offer here. `std::abort` ends the
// process and is declared noreturn, so the function needs no return statement. Callers such as
// `openCellEditor()` use the slot at once, without a test.
[[gnu::weak]] auto curSheetSlot() -> DataSlot&
{
    notBuilt("curSheetSlot");
    std::abort();
}
// With the empty name, `openStoreDialog()` returns before it creates a dialog.
[[gnu::weak]] auto curSheetName() -> std::string
{
    notBuilt("curSheetName");
    return {};
}
[[gnu::weak]] auto setUndoMenuState(int newSlot, int oldSlot) -> void
{
    notBuilt("setUndoMenuState");
}
[[gnu::weak]] auto sheetNameOf(std::string_view path) -> std::string
{
    notBuilt("sheetNameOf");
    return {};
}
// `variableName()` compares this result with the name it passed in and prints a notice when the
// two differ.
[[gnu::weak]] auto sheetIdentifier(std::string_view sheetName) -> std::string
{
    notBuilt("sheetIdentifier");
    return {};
}
[[gnu::weak]] auto loadDiagram(const std::string& path) -> bool
{
    notBuilt("loadDiagram");
    return {};
}
[[gnu::weak]] auto loadHtmlDoc(const std::string& path) -> bool
{
    notBuilt("loadHtmlDoc");
    return {};
}
[[gnu::weak]] auto loadBnfDoc(const std::string& path) -> bool
{
    notBuilt("loadBnfDoc");
    return {};
}
[[gnu::weak]] auto loadPolicy(const std::string& path) -> bool
{
    notBuilt("loadPolicy");
    return {};
}
[[gnu::weak]] auto loadActor(const std::string& path) -> bool
{
    notBuilt("loadActor");
    return {};
}
[[gnu::weak]] auto loadActorRtf(const std::string& path) -> bool
{
    notBuilt("loadActorRtf");
    return {};
}
[[gnu::weak]] auto reloadDoc(int slot) -> bool
{
    notBuilt("reloadDoc");
    return {};
}
[[gnu::weak]] auto switchDoc(int slot) -> int
{
    notBuilt("switchDoc");
    return {};
}
[[gnu::weak]] auto rebuildOpenDocList() -> void
{
    notBuilt("rebuildOpenDocList");
}
[[gnu::weak]] auto roomForDocument() -> bool
{
    notBuilt("roomForDocument");
    return {};
}
[[gnu::weak]] auto loadXmlDoc(const std::string& path) -> void
{
    notBuilt("loadXmlDoc");
}
[[gnu::weak]] auto loadXmlDocText(std::string_view text) -> void
{
    notBuilt("loadXmlDocText");
}
// The disengaged optional keeps "no contents were read" apart from a file that was read and is
// empty, which would be an engaged optional holding an empty string.
[[gnu::weak]] auto readFileSz(const std::string& path) -> std::optional<std::string>
{
    notBuilt("readFileSz");
    return {};
}
[[gnu::weak]] auto addRingLine(std::string line) -> void
{
    notBuilt("addRingLine");
}
[[gnu::weak]] auto saveTrace(const std::string& name) -> bool
{
    notBuilt("saveTrace");
    return {};
}
[[gnu::weak]] auto loadMaps(const std::string& path) -> void
{
    notBuilt("loadMaps");
}
[[gnu::weak]] auto buildMapsIndex() -> bool
{
    notBuilt("buildMapsIndex");
    return {};
}
[[gnu::weak]] auto rebuildIndexDoc() -> void
{
    notBuilt("rebuildIndexDoc");
}
[[gnu::weak]] auto saveIndexAs() -> void
{
    notBuilt("saveIndexAs");
}
[[gnu::weak]] auto dropFolder(const std::string& folder) -> void
{
    notBuilt("dropFolder");
}
// Value-initialising an enumeration gives the value zero, whichever enumerator has it, so the
// order of the enumerators decides what a caller sees.
[[gnu::weak]] auto pyValueKind(std::string_view expression) -> PyValueKind
{
    notBuilt("pyValueKind");
    return {};
}
[[gnu::weak]] auto loadPythonValue(std::string_view value, std::string_view target, bool refused) -> PyValueKind
{
    notBuilt("loadPythonValue");
    return {};
}
[[gnu::weak]] auto fillSheetFromFrame(std::string_view name) -> NodeId
{
    notBuilt("fillSheetFromFrame");
    return {};
}
[[gnu::weak]] auto addRecentFile(std::string_view path) -> void
{
    notBuilt("addRecentFile");
}
[[gnu::weak]] auto removeRecentFile(std::string_view path) -> void
{
    notBuilt("removeRecentFile");
}
[[gnu::weak]] auto recentFilesSetting() -> std::string
{
    notBuilt("recentFilesSetting");
    return {};
}
[[gnu::weak]] auto restoreRecentFiles(std::string_view setting) -> void
{
    notBuilt("restoreRecentFiles");
}
[[gnu::weak]] auto putSeriesItem(std::string_view csv, std::string_view name) -> void
{
    notBuilt("putSeriesItem");
}
[[gnu::weak]] auto loadParamFrame(std::string_view name, std::string_view list) -> void
{
    notBuilt("loadParamFrame");
}
[[gnu::weak]] auto editSheetColumn(int column) -> bool
{
    notBuilt("editSheetColumn");
    return {};
}
[[gnu::weak]] auto copySheetColumn(int column) -> void
{
    notBuilt("copySheetColumn");
}
[[gnu::weak]] auto pasteSheetColumn(int column) -> bool
{
    notBuilt("pasteSheetColumn");
    return {};
}
[[gnu::weak]] auto insertSheetColumn(int column, NewColumn kind) -> bool
{
    notBuilt("insertSheetColumn");
    return {};
}
[[gnu::weak]] auto clipSheetRows(RowCommand command, int position, int programSubtype) -> void
{
    notBuilt("clipSheetRows");
}
// The Column Management list clears itself before it tests this result, so a header that tests
// false leaves the list empty and not showing the previous sheet.
[[gnu::weak]] auto datasetHeader(NodeId tree) -> NodeId
{
    notBuilt("datasetHeader");
    return {};
}
[[gnu::weak]] auto addDatasetHeader(NodeId tree, std::string_view source) -> NodeId
{
    notBuilt("addDatasetHeader");
    return {};
}
[[gnu::weak]] auto appendSheetRow(NodeId header, NodeId last, std::string_view fields) -> NodeId
{
    notBuilt("appendSheetRow");
    return {};
}
// The default span has size 0 and a null data pointer. A caller has to test `empty()` before
// `front()`, as the Column Management list does when it reads the names row.
[[gnu::weak]] auto sheetRows(NodeId tree) -> std::span<const NodeId>
{
    notBuilt("sheetRows");
    return {};
}
[[gnu::weak]] auto forgetSheetRows(NodeId tree) -> void
{
    notBuilt("forgetSheetRows");
}
[[gnu::weak]] auto isRowSelected(NodeId row) -> bool
{
    notBuilt("isRowSelected");
    return {};
}
[[gnu::weak]] auto isProgramRow(NodeId row) -> bool
{
    notBuilt("isProgramRow");
    return {};
}
[[gnu::weak]] auto getSheetRowN(NodeId tree, MissingRows missing, int position) -> NodeId
{
    notBuilt("getSheetRowN");
    return {};
}
[[gnu::weak]] auto isSheetRowSelected(int index) -> bool
{
    notBuilt("isSheetRowSelected");
    return {};
}
[[gnu::weak]] auto selectSheetRow(int index) -> void
{
    notBuilt("selectSheetRow");
}
[[gnu::weak]] auto deselectSheetRow(int index) -> void
{
    notBuilt("deselectSheetRow");
}
[[gnu::weak]] auto clearSheetRowSelection() -> void
{
    notBuilt("clearSheetRowSelection");
}
// "Clear All" in Column Management calls this straight after `clearSheetRowSelection()` and
// ignores the bool.
[[gnu::weak]] auto surveySheetRowSelection() -> bool
{
    notBuilt("surveySheetRowSelection");
    return {};
}
[[gnu::weak]] auto selectSheetRows(NodeId tree, std::string_view list) -> void
{
    notBuilt("selectSheetRows");
}
[[gnu::weak]] auto findFreeRow(NodeId tree) -> void
{
    notBuilt("findFreeRow");
}
// `applySettings()` calls this after it has stored the new digits and widths, and does not use the
// returned number.
[[gnu::weak]] auto sizeSheetColumns(int slot) -> int
{
    notBuilt("sizeSheetColumns");
    return {};
}
[[gnu::weak]] auto sheetColumnNames(NodeId tree) -> std::vector<std::string>
{
    notBuilt("sheetColumnNames");
    return {};
}
[[gnu::weak]] auto findSheetColumn(std::string_view name) -> int
{
    notBuilt("findSheetColumn");
    return {};
}
// Disengaged means there are no texts at all, which a caller can tell from a cell whose two texts
// are blank.
[[gnu::weak]] auto getElementTexts(int position, int column) -> std::optional<CellTexts>
{
    notBuilt("getElementTexts");
    return {};
}
[[gnu::weak]] auto setElementTexts(std::string_view id, std::string_view code, int position, int column) -> void
{
    notBuilt("setElementTexts");
}
[[gnu::weak]] auto runCellPrograms() -> void
{
    notBuilt("runCellPrograms");
}
[[gnu::weak]] auto treeToRtfTable(Document& document) -> void
{
    notBuilt("treeToRtfTable");
}
[[gnu::weak]] auto sheetToRtfTable2(Document& document, ProgramRows programRows) -> void
{
    notBuilt("sheetToRtfTable2");
}
[[gnu::weak]] auto sheetToRtfTable(Document& document, ProgramRows programRows) -> void
{
    notBuilt("sheetToRtfTable");
}
[[gnu::weak]] auto showPyValueTable(Document& document, std::string_view expression) -> void
{
    notBuilt("showPyValueTable");
}
[[gnu::weak]] auto sheetToMarker(std::string_view name) -> void
{
    notBuilt("sheetToMarker");
}
[[gnu::weak]] auto sheetToMarkerAlt(std::string_view name, int slot) -> void
{
    notBuilt("sheetToMarkerAlt");
}
[[gnu::weak]] auto embedVenue(std::string_view dataTime) -> void
{
    notBuilt("embedVenue");
}
[[gnu::weak]] auto buildPyTable(NodeId tree, PyTableKind kind, std::string_view name) -> bool
{
    notBuilt("buildPyTable");
    return {};
}
// `shift()` calls this once the columns have moved and goes on to redraw whatever the result is.
[[gnu::weak]] auto refreshSheetFrame() -> bool
{
    notBuilt("refreshSheetFrame");
    return {};
}
[[gnu::weak]] auto exportSheetCsv(const std::string& path) -> bool
{
    notBuilt("exportSheetCsv");
    return {};
}
[[gnu::weak]] auto saveSioFile(const std::string& path) -> bool
{
    notBuilt("saveSioFile");
    return {};
}
// The empty vector makes a caller's loop over the files run zero times; it carries no sign of
// whether the folder exists.
[[gnu::weak]] auto listVenueFiles(const std::string& folder, VenueSet which) -> std::vector<std::string>
{
    notBuilt("listVenueFiles");
    return {};
}
[[gnu::weak]] auto loadVenueFile(const std::string& path) -> bool
{
    notBuilt("loadVenueFile");
    return {};
}
[[gnu::weak]] auto loadVenueFolder(const std::string& folder, VenueSet which) -> void
{
    notBuilt("loadVenueFolder");
}
[[gnu::weak]] auto loadVenueList(const std::string& folder, std::string_view name) -> int
{
    notBuilt("loadVenueList");
    return {};
}
[[gnu::weak]] auto fillVenueMenu(const std::string& folder) -> void
{
    notBuilt("fillVenueMenu");
}

} // namespace tavrik
