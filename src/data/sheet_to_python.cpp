#include "data/sheet_to_python.h"

#include "data/column_file.h"
#include "data/csv_records.h"
#include "data/data_slots.h"
#include "data/python_file.h"
#include "data/sheet_rows.h"
#include "elements/data_row.h"
#include "elements/file_output.h"
#include "elements/messages.h"
#include "elements/xml_text.h"
#include "platform/scope.h"
#include "platform/system_info.h"
#include "platform/text.h"
#include "pylink/client.h"
#include "pylink/python_literal.h"
#include "shell/shell.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <system_error>

namespace tavrik {
namespace {

constexpr std::size_t rowsBetweenNotices = 100'000;
/// A table of this name is built without a word.
constexpr std::string_view quietName = "tr_temp";
/// The workbench's own table keeps its name; any other becomes an identifier that none of the workbench's names is.
std::string variableFor(std::string_view name)
{
    return name == quietName ? std::string(quietName) : sheetIdentifier(name);
}

constexpr std::string_view kindWords[] = {"DataFrame", "array", "list", "matrix", "Series"};

enum class Extent { Chosen, Whole };

bool isMarked(std::size_t field)
{
    return field < maxSheetColumns && curSheetSlot().columnMark[field] != ColumnMark::None;
}

/// The fields to copy, out of `count`, from `first` on. Field 0 holds the rows' own numbers, except in the SERIES
/// sheet, where it is the index of the Series loaded last.
std::vector<std::size_t> chooseFields(std::size_t count, Extent extent, std::size_t first = 1)
{
    const bool all = extent == Extent::Whole || !curSheetSlot().anyColumnMarked();
    std::vector<std::size_t> fields;
    for (std::size_t field = first; field < count; ++field) {
        if (all || isMarked(field))
            fields.push_back(field);
    }
    return fields;
}

/// The rows to copy, without the names row.
std::vector<NodeId> chooseRows(NodeId tree, Extent extent)
{
    const auto all = sheetRows(tree);
    std::vector<NodeId> rows(all.begin() + (all.empty() ? 0 : 1), all.end());
    if (extent == Extent::Chosen && dataSlots()[curSheet()].sheetFlags.has(SheetFlag::RowsSelected))
        std::erase_if(rows, [](NodeId row) { return !isRowSelected(row); });
    return rows;
}

void keepSeriesField(std::vector<std::size_t>& fields)
{
    const auto marked = std::find_if(fields.begin(), fields.end(), [](std::size_t field) {
        return isMarked(field) && curSheetSlot().columnMark[field] == ColumnMark::X;
    });
    if (!fields.empty())
        fields = {marked != fields.end() ? *marked : fields.front()};
}

std::string_view fieldAt(std::span<const std::string_view> fields, std::size_t field)
{
    return field < fields.size() ? fields[field] : std::string_view{};
}

/// What Python's answer to whether the variable exists makes of its building.
std::string_view progressWordOf(std::string_view exists)
{
    return exists.starts_with("False") ? "Creating" : "Updating";
}

std::string_view progressWordFor(std::string_view variable)
{
    return progressWordOf(evalText(fmt::format("{0} in locals() or {0} in globals()", pythonLiteral(variable))));
}

/// Hands the cells to Python as the variable. On failure the variable keeps its old value, unless Python runs out of
/// memory once it has read them. Without a progress word, the statement that reads them asks for one on the way.
bool sendCells(FrameCells&& cells, const std::string& variable, std::string_view kindWord,
               std::optional<std::string_view> progressWord = std::nullopt)
{
    const ScopeExit removeNotice([] { shell().showNotice({}); });
    if (const char separator = cells.namedSeparator())
        printOutf("!The first line of '%s', \"sep=%c\", names the separator of the fields below it, as Excel writes "
                  "it, and only commas separate fields here: pd.read_csv(path, sep=%s, skiprows=1) in a Pad reads "
                  "such a file.\n",
                  variable, separator, pythonLiteral(std::string(1, separator)));
    if (cells.longRowCount()) {
        std::string why;
        if (const char separator = cells.otherSeparator())
            why = fmt::format(" Its names row holds no comma but {}, and only commas separate fields here: "
                              "pd.read_csv(path, sep={}) in a Pad reads such a file.",
                              separator == '\t' ? "tabs" : "\";\"", separator == '\t' ? "'\\t'" : "';'");
        printOutf("!%d row(s) have more fields than the %d column names; '%s' is built without those fields.%s\n",
                  cells.longRowCount(), cells.namedFieldCount() - 1, variable, why);
    }
    const ExchangeFile file;
    const bool written = cells.file().write(file.path());
    const int error = errno;
    const std::size_t rows = cells.rowCount();
    const std::size_t columns = cells.columnCount();
    FrameCells(std::move(cells)); // Python needs the memory more
    if (!written) {
        printOutf("!Cannot create '%s': \"%s\" cannot be written (%s).\n", variable, file.path(),
                  std::generic_category().message(error));
        return false;
    }
    const auto answer = checkedQuery(fmt::format("{} = {}.sheet_value({}, '{}', globals(), {}, {})", variable,
                                                 supportModule, pythonLiteral(file.path()), kindWord,
                                                 pythonLiteral(variable), progressWord ? "False" : "True"));
    if (!answer)
        return false;
    if (variable != quietName)
        printOutf("?%s  %d by %d  %s: '%s'\n", progressWord ? *progressWord : progressWordOf(*answer), rows, columns,
                  kindWord, variable);
    return true;
}

/// The part of a sheet that becomes one Python value.
class TableExport {
public:
    TableExport(NodeId tree, PyTableKind kind, std::string_view name, Extent extent)
        : variable_(variableFor(name)), kindWord_(kindWords[static_cast<int>(kind)]), names_(sheetColumnNames(tree)),
          fields_(chooseFields(names_.size(), extent)), rows_(chooseRows(tree, extent))
    {
        if (kind == PyTableKind::Series)
            keepSeriesField(fields_);
    }

    /// A DataFrame of the given fields, which may include the rows' own numbers.
    TableExport(NodeId tree, std::string_view name, std::vector<std::size_t> fields)
        : variable_(variableFor(name)), kindWord_(kindWords[static_cast<int>(PyTableKind::DataFrame)]),
          names_(sheetColumnNames(tree)), fields_(std::move(fields)), rows_(chooseRows(tree, Extent::Chosen))
    {
        names_.resize(std::max(names_.size(), std::ranges::max(fields_) + 1));
        // The SERIES sheet pads a shorter Series with empty rows, which are none of its values.
        RowReader reader;
        while (!rows_.empty() && std::ranges::all_of(fields_, [&](std::size_t field) {
            return fieldAt(reader.fields(rows_.back()), field).empty();
        }))
            rows_.pop_back();
    }

    std::size_t rowCount() const { return rows_.size(); }

    bool run()
    {
        const std::string_view progressWord = progressWordFor(variable_);
        return sendCells(gatherCells(progressWord), variable_, kindWord_, progressWord);
    }

private:
    FrameCells gatherCells(std::string_view progressWord) const
    {
        FrameCells cells(names_, fields_, rows_.size());
        RowReader reader;
        std::size_t done = 0;
        for (const NodeId row : rows_) {
            cells.add(reader.fields(row), isProgramRow(row));
            if (++done % rowsBetweenNotices == 0 && variable_ != quietName)
                shell().showNotice(fmt::sprintf("%s %s from %d rows", progressWord, kindWord_, done));
        }
        return cells;
    }

    std::string variable_;
    std::string_view kindWord_;
    std::vector<std::string> names_;
    std::vector<std::size_t> fields_;
    std::vector<NodeId> rows_;
};

/// A field as a CSV file spells it. It keeps its quotes, unless an apostrophe was the only reason for them.
std::string csvField(std::string_view field)
{
    std::string storage;
    const std::string_view text = cellText(field, storage);
    const std::string_view shown = text.substr(std::min(text.find_first_not_of(" \t\v"), text.size()));
    const bool isPlain = text.find_first_of(",\"\r\n") == std::string_view::npos && !shown.starts_with(programMark);
    return isPlain && (contains(text, "'") || !isQuotedField(field)) ? std::string(text) : quoteField(text);
}

/// Fields beyond the named ones are written too when no column is marked, so that saving loses nothing.
void appendCsvRecord(std::string& csv, std::span<const std::string_view> fields, std::span<const std::size_t> chosen,
                     bool isProgram, std::string_view lineEnd)
{
    const std::size_t start = csv.size();
    if (isProgram)
        csv += programMark;
    for (const std::size_t field : chosen) {
        if (field != chosen.front())
            csv += ',';
        if (field < fields.size())
            csv += isProgram ? xmlUnescape(fields[field]) : csvField(fields[field]);
    }
    if (csv.size() == start)
        csv += "\"\"";
    csv += lineEnd;
}

} // namespace

bool buildPyTable(NodeId tree, PyTableKind kind, std::string_view name)
{
    return datasetHeader(tree) && TableExport(tree, kind, name, Extent::Chosen).run();
}

bool genSeries(std::string_view name, std::size_t indexField, std::size_t valueField)
{
    const NodeId tree = curSheetSlot().root;
    if (!datasetHeader(tree))
        return false;
    TableExport table(tree, quietName, {indexField, valueField});
    if (!table.run())
        return false;
    const std::vector<std::string> names = sheetColumnNames(tree);
    const std::string label = valueField < names.size() ? names[valueField] : std::string();
    const RunStatus status =
        runScript(fmt::format("{0} = pd.Series({1}.iloc[:, 1].values, index={1}.iloc[:, 0].values, name={2})\n"
                              "del {1}\n",
                              sheetIdentifier(name), quietName, pythonLiteral(label)),
                  {.echo = Echo::Off});
    if (status != RunStatus::Ok)
        return false;
    printOutf("?Series  %d values: '%s'\n", table.rowCount(), sheetIdentifier(name));
    return true;
}

bool sheetHasFrame(const DataSlot& sheet)
{
    return sheet.name != seriesSheetName && sheet.name != tableSheetName;
}

bool refreshSheetFrame()
{
    return refreshSheetFrame(curSheet());
}

bool refreshSheetFrame(DataSlotId slot)
{
    DataSlot& sheet = dataSlots()[slot];
    sheet.frameBehind = false;
    return datasetHeader(sheet.root) &&
           TableExport(sheet.root, PyTableKind::DataFrame, sheet.name, Extent::Whole).run();
}

FrameCells::FrameCells(std::vector<std::string> names, std::vector<std::size_t> fields, std::size_t expectedRows,
                       bool followsOthers)
    : names_(names.size()), fields_(std::move(fields)), marksPrograms_(!followsOthers),
      namedSeparator_(names.size() == 2 && names[1].size() == 5 && names[1].starts_with("sep=") ? names[1][4] : 0),
      file_(
          [&] {
              std::vector<std::string> chosen;
              for (const std::size_t field : fields_)
                  chosen.push_back(std::move(names[field]));
              return chosen;
          }(),
          expectedRows)
{
}

void FrameCells::add(std::span<const std::string_view> row, bool isProgram)
{
    add(row, texts_.texts(row), isProgram);
}

void FrameCells::add(std::span<const std::string_view> row, std::span<const std::string_view> texts, bool isProgram)
{
    for (std::size_t column = 0; column < fields_.size(); ++column) {
        const std::string_view field = fieldAt(row, fields_[column]);
        const std::string_view text = fieldAt(texts, fields_[column]);
        if (isProgram && column == 0 && marksPrograms_)
            file_.addText(column, std::string(programMark) + fieldValue(field));
        else
            file_.addField(column, field, text);
    }
    const auto extra = row.subspan(std::min(row.size(), names_));
    longRows_ += std::any_of(extra.begin(), extra.end(), [](std::string_view field) { return !field.empty(); });
    ++rows_;
}

void FrameCells::appendRows(FrameCells&& other)
{
    file_.appendRows(std::move(other.file_));
    rows_ += other.rows_;
    longRows_ += other.longRows_;
    other.rows_ = other.longRows_ = 0;
}

void forgetSheetFrame(std::string_view sheetName)
{
    if (!isPythonReady())
        return;
    // Statements that leave no value, which the Trace would show; the name stays, so that the new frame is said to
    // update it. Parts of a DataFrame refer to each other, so that they go only when the collector runs.
    runScript(fmt::format("if {0} in globals(): globals()[{0}] = None\n"
                          "tr_collected = __import__('gc').collect(); del tr_collected\n",
                          pythonLiteral(variableFor(sheetName))),
              {.echo = Echo::Off});
    returnFreedMemory(); // which the rows and cells of the new sheet take next
}

std::vector<std::size_t> frameFields(std::size_t count)
{
    return chooseFields(count, Extent::Whole);
}

bool refreshSheetFrame(FrameCells&& cells)
{
    const std::string variable = sheetIdentifier(curSheetSlot().name);
    return sendCells(std::move(cells), variable, kindWords[static_cast<int>(PyTableKind::DataFrame)]);
}

namespace {

bool hasRowLabels(std::span<const NodeId> rows)
{
    RowReader reader;
    std::string storage;
    const auto label = [&](NodeId row) {
        const auto fields = reader.fields(row);
        return fields.empty() ? std::string_view() : cellText(fields[0], storage);
    };
    if (rows.empty() || !label(rows.front()).empty())
        return !rows.empty();
    std::size_t number = 0;
    for (const NodeId row : rows.subspan(1))
        if (!isProgramRow(row) && label(row) != std::to_string(number++))
            return true;
    return false;
}

} // namespace

bool sheetHasRowLabels(NodeId tree)
{
    return hasRowLabels(sheetRows(tree));
}

bool sheetShowsRows(NodeId root)
{
    for (const NodeId tree : siblingsFrom(root))
        if (!sheetRows(tree).empty())
            return true;
    return false;
}

bool exportSheetCsv(const std::string& path, bool whole)
{
    const Extent extent = whole ? Extent::Whole : Extent::Chosen;
    const NodeId tree = curSheetSlot().root;
    const std::size_t allRows = sheetRows(tree).size();
    const std::size_t named = sheetColumnNames(tree).size();
    std::vector<NodeId> rows = chooseRows(tree, extent);
    if (allRows)
        rows.insert(rows.begin(), sheetRows(tree).front());

    // What the SERIES sheet shows in its first column is an index, which the file keeps; so is a frame's index of
    // labels, which pandas reads back with index_col=0.
    const std::size_t first = curSheetName() == seriesSheetName || hasRowLabels(sheetRows(tree)) ? 0 : 1;
    const bool marked = !whole && curSheetSlot().anyColumnMarked();
    const std::vector<std::size_t> chosen = chooseFields(named, extent, first);
    // Records end as those of the file that the sheet was read from; a line end inside a value is the value's own.
    const std::string_view lineEnd = curSheetSlot().fileForm.lineEnd;
    RowReader reader;
    std::string csv;
    RowsNotice notice("Saving the sheet", rows.size());
    for (const NodeId row : rows) {
        notice.step();
        const auto fields = reader.fields(row);
        if (!marked && (fields.size() > named || isProgramRow(row)))
            appendCsvRecord(csv, fields, chooseFields(fields.size(), Extent::Whole, first), isProgramRow(row), lineEnd);
        else
            appendCsvRecord(csv, fields, chosen, isProgramRow(row), lineEnd);
    }
    for (const NodeId block : siblingsFrom(tree)) {
        if (block == tree)
            continue;
        for (const NodeId row : sheetRows(block)) {
            const auto fields = reader.fields(row);
            appendCsvRecord(csv, fields, chooseFields(fields.size(), Extent::Whole, 0), isProgramRow(row), lineEnd);
        }
    }
    if (!writeInForm(csv, path, curSheetSlot().fileForm, "the sheet"))
        return false;
    if (allRows && (rows.size() < allRows || chosen.size() + first < named))
        printOutf("?Saved only the marked and selected part: %d of %d rows, %d of %d columns.\n", rows.size() - 1,
                  allRows - 1, chosen.size(), named - first);
    else
        markSheetSaved(curSheet());
    return true;
}

} // namespace tavrik
