#include "data/csv_import.h"

#include "data/data_slots.h"
#include "data/recent_files.h"
#include "data/row_survey.h"
#include "data/sheet_rows.h"
#include "data/sheet_to_python.h"
#include "diagrams/page_extents.h"
#include "elements/attr_line.h"
#include "elements/data_row.h"
#include "elements/messages.h"
#include "elements/tree_edit.h"
#include "platform/files.h"
#include "platform/scope.h"
#include "platform/text.h"
#include "shell/flag_words.h"
#include "shell/shell.h"

namespace tavrik {
namespace {

constexpr std::size_t bytesBetweenNotices = 4 * 1024 * 1024;
/// What a load leaves free of the node store, for the documents and for editing.
constexpr std::size_t storeReserve = indexMask / 16;

/// A text piece takes four words for twelve bytes; three bytes a word is that, and leaves the reserve for the rest.
bool storeHasRoomFor(std::size_t bytes)
{
    return nodeStore.size() + bytes / 3 < indexMask - storeReserve;
}

/// A field takes at least its comma, so only a long record can have too many.
bool fitsSheet(std::string_view row)
{
    return row.size() <= maxSheetColumns || splitRow(row).size() <= maxSheetColumns;
}

/// Appends one row for each record, and has the survey read each. False, after a message, when the node store or
/// the sheet cannot hold them.
bool addRows(NodeId draft, std::string_view text, const CsvImport& how, std::optional<RowSurvey>& survey,
             bool gatherFrame)
{
    const NodeId header = addDatasetHeader(draft, how.source);
    // Typical rows take just under a word for two bytes. Growing step by step would copy the store several times.
    // Freed nodes come first, so only the rest need room.
    const std::size_t words = text.size() / 2;
    if (words > freeWordCount())
        nodeStore.reserve(std::min<std::size_t>(nodeStore.size() + words - freeWordCount(), indexMask));
    CsvRecords records(text, how.dialect);
    const std::size_t storeSizeBefore = nodeStore.size();
    std::size_t nextNotice = bytesBetweenNotices;
    std::string row;
    int number = 0;
    for (NodeId last = 0; records.next();) {
        if (nodeStore.size() > storeSizeBefore && !storeHasRoomFor(records.fields().size())) {
            printOutf("!Cannot load \"%s\": there is no room for so many rows.\n", how.source);
            return false;
        }
        row.clear();
        if (how.numberRows) {
            if (last && !records.isProgram())
                row += std::to_string(number++);
            row += ',';
        }
        row += records.fields();
        if (how.wholeRecords && !records.isProgram() && !fitsSheet(row)) {
            printOutf("!Cannot load \"%s\": a record has %d fields, and a sheet holds at most %d columns.\n",
                      how.source, splitRow(row).size(), maxSheetColumns);
            return false;
        }

        if (records.isProgram()) {
            const std::string line = AttrLine(ElemType::ProgramRow, "").setRaw("cp", row).str();
            last = insertNamed(line, last, RelCode::After, NodeKind::ProgramRow);
        } else {
            last = appendSheetRow(header, last, row);
        }
        if (survey)
            survey->add(row, records.isProgram());
        else
            survey.emplace(row, gatherFrame ? std::optional(sheetColumnNames(draft)) : std::nullopt);
        if (records.bytesRead() >= nextNotice) {
            shell().showNotice(fmt::sprintf("%s  %d bytes", how.notice, records.bytesRead()));
            nextNotice += bytesBetweenNotices;
        }
    }
    return true;
}

std::optional<std::string> readCsvFile(const std::string& path)
{
    if (fileSize(path).value_or(0) > maxCsvBytes) {
        printOutf("!  Notice: \"%s\" exceeds 128MB limit of this release.\n", path);
        return std::nullopt;
    }
    auto text = readTextFile(path);
    if (!text)
        printOutf("!  Notice: Cannot open file for read \"%s\"\n", path);
    return text;
}

} // namespace

NodeId importCsvText(std::string_view text, const CsvImport& how, std::optional<FrameCells>* frameCells)
{
    if (text.find('\0') != std::string_view::npos) {
        printOutf("!Cannot load \"%s\": it is not text.\n", how.source);
        return 0;
    }
    shell().showNotice(how.notice);
    const NodeId draft = newNode();
    const ScopeExit finish([draft] {
        freeSubtree(draft);
        shell().showNotice({});
    });
    reloadColumnDigits();
    std::optional<RowSurvey> survey;
    if (!addRows(draft, text, how, survey, frameCells))
        return 0;
    if (survey)
        survey->finish();

    Flags<SlotOpen> flags{SlotOpen::Replace, SlotOpen::Bare};
    flags.set(SlotOpen::KeepMarks, how.keepMarks);
    const NodeId root = openDataSlot(how.source, flags);
    if (root) {
        adoptChildren(root, draft);
        forgetSheetRows(root);
        if (survey)
            survey->extents().apply(dataSlots[curDataSlot], survey->rowCount());
        else
            sizeSheetColumns(curDataSlot);
        setPageExtents();
        if (survey && frameCells)
            *frameCells = std::move(survey->frameCells());
    }
    return root;
}

NodeId loadCsvToSheet(const std::string& path, std::optional<FrameCells>* frameCells)
{
    const std::string name = sheetNameOf(path);
    if (name.empty() || name == seriesSheetName || name == tableSheetName) {
        printOutf("!Cannot load \"%s\": a sheet cannot be named \"%s\". Please rename the file.\n", path, name);
        return 0;
    }
    const auto text = readCsvFile(path);
    if (!text)
        return 0;
    const CsvDialect dialect{
        .shrinkBlanks = true, .dropQuotes = sys2Flags.has(Sys2::DropCsvQuotes), .programRows = true};
    return importCsvText(
        *text, {.source = path, .dialect = dialect, .wholeRecords = true, .notice = fmt::sprintf("Loading '%s'", path)},
        frameCells);
}

bool openCsvFile(const std::string& path)
{
    std::optional<FrameCells> frameCells;
    if (!loadCsvToSheet(path, &frameCells))
        return false;
    canvasFlags.clear(CanvasFlag::SeriesSheet);
    if (frameCells)
        refreshSheetFrame(std::move(*frameCells));
    else
        refreshSheetFrame();
    addRecentFile(path);
    return true;
}

} // namespace tavrik
