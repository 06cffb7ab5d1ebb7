#include "data/python_to_sheet.h"

#include "data/csv_import.h"
#include "data/data_slots.h"
#include "data/frame_file.h"
#include "data/python_file.h"
#include "data/series_sheet.h"
#include "data/sheet_rows.h"
#include "elements/messages.h"
#include "platform/text.h"
#include "pylink/client.h"
#include "pylink/python_literal.h"
#include "shell/flag_words.h"
#include "shell/settings.h"
#include "shell/shell.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <functional>

namespace tavrik {
namespace {

struct TypeName {
    std::string_view name;
    PyValueKind kind;
};

constexpr TypeName typeNames[] = {
    {"pandas.core.frame.DataFrame", PyValueKind::DataFrame},
    {"pandas.DataFrame", PyValueKind::DataFrame},
    {"pandas.core.series.Series", PyValueKind::Series},
    {"pandas.Series", PyValueKind::Series},
    {"numpy.ndarray", PyValueKind::Array},
    {"numpy.matrix", PyValueKind::Matrix},
    {"numpy.matrixlib.defmatrix.matrix", PyValueKind::Matrix},
    {"list", PyValueKind::List},
    {"tuple", PyValueKind::Tuple},
};

constexpr std::string_view copyingNotice = "Copying to Spreadsheet...";

/// Reads a CSV file while Python writes it, and hands on the whole records written so far. Python's csv writer
/// quotes every field that holds a quote, a comma or a line end, so a line feed after an even number of quotes ends a
/// record, and the records before it read alone as they do in the whole text.
class GrowingCsv {
public:
    explicit GrowingCsv(std::string path) : path_(std::move(path)) {}

    /// Reads what has been written since the last call and hands on `take` the records that it completes; once the
    /// file is `written`, all that is left. False when `take` is, or when a written file cannot be read.
    template <typename Take>
    bool read(Take take, bool written)
    {
        if (!file_.is_open())
            file_.open(path_, std::ios::binary);
        if (!file_.is_open())
            return !written;
        file_.clear();
        constexpr std::size_t step = 1 << 20;
        for (std::streamsize got = step; got == std::streamsize(step);) {
            const std::size_t had = pending_.size();
            pending_.resize(had + step);
            file_.read(pending_.data() + had, step);
            got = file_.gcount();
            pending_.resize(had + static_cast<std::size_t>(got));
        }
        for (; scanned_ < pending_.size(); ++scanned_) {
            const char c = pending_[scanned_];
            if (c == '"')
                quoted_ = !quoted_;
            else if (c == '\n' && !quoted_)
                recordsEnd_ = scanned_ + 1;
        }
        const std::size_t end = written ? pending_.size() : recordsEnd_;
        std::string_view piece = std::string_view(pending_).substr(0, end);
        if (piece.empty())
            return true;
        if (std::exchange(first_, false) && piece.starts_with(utf8ByteOrderMark))
            piece.remove_prefix(utf8ByteOrderMark.size());
        if (!take(piece))
            return false;
        pending_.erase(0, end);
        scanned_ -= end;
        recordsEnd_ = 0;
        return true;
    }

private:
    std::string path_;
    std::ifstream file_;
    std::string pending_;
    std::size_t scanned_ = 0;
    std::size_t recordsEnd_ = 0;
    bool quoted_ = false;
    bool first_ = true;
};

using TakeText = std::function<bool(std::string_view)>;

/// Has Python write the CSV text of a frame with `write_frame`, and hands it on `take` while Python writes.
bool takeFrameCsv(const std::string& frame, const TakeText& take)
{
    const ExchangeFile file;
    GrowingCsv csv(file.path());
    bool taking = true;
    const auto give = [&](std::string_view piece) { return taking = take(piece); };
    const auto query = fmt::format("{}.write_frame({}, {})", supportModule, frame, pythonLiteral(file.path()));
    if (!checkedQueryWhile(query, [&] { taking = taking && csv.read(give, false); }) || !taking)
        return false;
    if (!csv.read(give, true)) {
        if (taking)
            printOutf("!Python wrote no table for '%s'.\n", frame);
        return false;
    }
    return true;
}

/// Whether the workbench made a value's CSV text itself, from the frame file that Python wrote.
enum class MadeText { Made, NotPlain, Failed };

/// Whether the text of a frame file may be made: false, after a message, for one that cannot be a sheet.
using TextCheck = std::function<bool(const FrameTextSize&)>;

/// Has Python write a frame file with `pytavrik.function(value, path, options)` and hands on `take` the CSV text made
/// of it while Python writes. `NotPlain` when Python has written none, as it does when to_csv must write the value.
/// With `check`, the file is written whole first and the size of its text worked out, and a text that `check` refuses
/// is not made.
MadeText takeFrameFile(std::string_view function, const std::string& value, std::string_view options,
                       const TakeText& take, const TextCheck& check = {})
{
    const ExchangeFile file;
    FrameFile frameFile(file.path());
    bool taken = true;
    bool reading = true;
    const auto give = [&](std::string_view piece) { return taken = take(piece); };
    const auto query =
        fmt::format("{}.{}({}, {}{})", supportModule, function, value, pythonLiteral(file.path()), options);
    const auto reply = checkedQueryWhile(query, [&] {
        if (!check)
            reading = reading && frameFile.read(give, false);
    });
    if (!reply || !taken)
        return MadeText::Failed;
    if (!trim(*reply).ends_with("True")) // after anything that Python may have printed on the way
        return MadeText::NotPlain;
    if (check) {
        const auto size = measureFrameFile(file.path(), [] { shell().showNotice(copyingNotice); });
        if (size && !check(*size))
            return MadeText::Failed;
    }
    if (!reading || !frameFile.read(give, true)) {
        if (taken)
            printOutf("!Python wrote no table for '%s'.\n", value);
        return MadeText::Failed;
    }
    return MadeText::Made;
}

/// The most text that a cell of a frame file other than a text makes: a datetime with its time zone.
constexpr std::uint64_t longestPlainCell = 36;

/// Whether a frame has so many cells that their text might be more than a sheet can hold.
bool mayBeTooLargeForSheet(const std::string& frame)
{
    const auto cells = checkedQuery(fmt::format("print({0}.size + len({0}))", frame));
    std::uint64_t count = 0;
    if (!cells ||
        std::from_chars(trim(*cells).data(), trim(*cells).data() + trim(*cells).size(), count).ec != std::errc())
        return false;
    return !storeCouldHold(count * longestPlainCell, 0);
}

/// Makes a frame's CSV text a sheet: the text made of its frame file (with the `options` of `write_frame_file`), or
/// else the one that `writeCsv` hands on. Returns the slot root, or 0 after a message. A frame of so many cells that
/// their text might not fit in a sheet is measured first, and refused at once when it cannot.
NodeId importFrame(const CsvImport& how, const std::string& frame, std::string_view options,
                   const std::function<bool(const TakeText&)>& writeCsv)
{
    std::optional<CsvImporter> importer(std::in_place, how);
    const auto add = [&](std::string_view piece) { return importer->add(piece); };
    TextCheck check;
    if (mayBeTooLargeForSheet(frame))
        check = [&how](const FrameTextSize& size) {
            if (storeCouldHold(size.bytes, size.records))
                return true;
            printOutf("!Cannot load \"%s\": there is no room for so many rows.\n", how.source);
            return false;
        };
    const MadeText made = takeFrameFile("write_frame_file", frame, options, add, check);
    if (made == MadeText::NotPlain) {
        importer.emplace(how); // what it may have been given is forgotten
        if (!writeCsv(add))
            return noNode;
    }
    return made != MadeText::Failed ? importer->finish() : noNode;
}

/// The sheet's rows are made while Python writes the frame.
/// The rows keep every field of a frame, but the sheet has room to show only its first columns.
void sayWhatTheSheetCannotShow(const DataSlot& sheet, std::string_view frame)
{
    if (const auto fields = sheetColumnNames(sheet.root).size(); fields > std::size_t(maxSheetColumns))
        printOutf("!The sheet \"%s\" shows the first %d of the %d columns of the DataFrame, which holds them all.\n",
                  frame, maxSheetColumns - 1, fields - 1);
}

bool loadFrame(const std::string& name, const std::string& target)
{
    const CsvImport how{.source = sheetNameFor(name),
                        .dialect = {.longestRecord = longestCsvRecord},
                        .numberRows = false,
                        .keepMarks = true,
                        .notice = std::string(copyingNotice)};
    if (!importFrame(how, target, {}, [&](const TakeText& take) { return takeFrameCsv(target, take); }))
        return false;
    shell().redraw(Pane::Sheet);
    const DataSlot& sheet = dataSlots()[dataSlots().current];
    shell().showNotice(fmt::sprintf("Loaded %d x %d DataFrame: %s", sheet.rowCount - 1, sheet.columnCount - 1, target));
    sayWhatTheSheetCannotShow(sheet, target);
    return true;
}

bool loadSeries(const std::string& name)
{
    std::string csv;
    const MadeText made = takeFrameFile("write_series_file", name, {}, [&](std::string_view piece) {
        csv += piece;
        shell().showNotice(copyingNotice); // the window paints while the text of a long Series is made
        return true;
    });
    if (made == MadeText::Failed)
        return false;
    if (made == MadeText::NotPlain) {
        auto written = fetchPythonCsv("write_series", name);
        if (!written)
            return false;
        csv = std::move(*written);
    }
    // Every row of the sheet grows by the record of its item.
    if (!storeHasRoomForRows(csv.size(), static_cast<std::uint64_t>(std::count(csv.begin(), csv.end(), '\n')))) {
        printOutf("!Cannot load \"%s\": there is no room for so many rows.\n", name);
        return false;
    }
    putSeriesItem(csv, name);
    shell().redraw(Pane::Sheet);
    shell().redraw(Pane::Panel);
    return true;
}

} // namespace

std::string sheetNameFor(std::string_view variable)
{
    if (findDataSlot(variable))
        return std::string(variable);
    const auto sheet = std::find_if(dataSlots().begin(), dataSlots().end(), [&](const DataSlot& slot) {
        return slot.root && sheetIdentifier(slot.name) == variable;
    });
    return sheet != dataSlots().end() ? sheet->name : std::string(variable);
}

std::optional<std::string> fetchPythonCsv(std::string_view function, std::string_view expression)
{
    const ExchangeFile file;
    if (!checkedQuery(fmt::format("{}.{}({}, {})", supportModule, function, expression, pythonLiteral(file.path()))))
        return std::nullopt;
    auto csv = readTextFile(file.path());
    if (!csv)
        printOutf("!Python wrote no table for '%s'.\n", expression);
    return csv;
}

PyValueKind pyValueKind(std::string_view name)
{
    if (!isPythonIdentifier(name))
        return PyValueKind::Other;
    const std::string reply = evalText(fmt::format("type({})", name));
    const std::vector<std::string_view> pieces = split(reply, '\'');
    for (const TypeName& type : typeNames) {
        if (pieces.size() > 1 && pieces[1] == type.name)
            return type.kind;
    }
    return PyValueKind::Other;
}

PyValueKind loadPythonValue(std::string_view value, std::string_view target, bool refused)
{
    const std::string baseName = sheetNameOf(trim(value));
    if (baseName.empty())
        return PyValueKind::Other;
    // A variable is taken by its own name, also one that the DataFrame of its sheet may not take, such as sum.
    const std::string written(trim(value));
    std::string name = sheetIdentifier(baseName);
    if (name != written && pyValueKind(written) != PyValueKind::Other)
        name = written;
    const std::string frame = sheetIdentifier(target.empty() ? name : target);

    const PyValueKind kind = pyValueKind(name);
    const bool isFrameLike =
        kind == PyValueKind::DataFrame || kind == PyValueKind::Array || kind == PyValueKind::Matrix;
    if (!isFrameLike && kind != PyValueKind::Series) {
        printOutf("!\"%s\" names no DataFrame, Series, array or matrix.\n", written);
        return PyValueKind::Other;
    }
    if (isFrameLike && !checkedQuery(fmt::sprintf("%s=pd.DataFrame(%s)", frame, name)))
        return PyValueKind::Other;
    if (refused) {
        printOut("!This operation is not in play.\n");
        return PyValueKind::Other;
    }
    return (isFrameLike ? loadFrame(name, frame) : loadSeries(name)) ? kind : PyValueKind::Other;
}

NodeId fillSheetFromFrame(std::string_view value)
{
    const std::string name(trim(value));
    const bool namesSheet = findDataSlot(name) && sheetNameOf(name) == name;
    const std::string variable = namesSheet ? sheetIdentifier(name) : name;
    if (pyValueKind(variable) != PyValueKind::DataFrame) {
        printOutf("!\"%s\" names no DataFrame.\n", value);
        return noNode;
    }
    const CsvImport how{.source = sheetNameFor(name),
                        .dialect = {.dropQuotes = settings().sys2Flags.has(Sys2::DropCsvQuotes),
                                    .programRows = true,
                                    .longestRecord = longestCsvRecord},
                        .keepMarks = true,
                        .notice = std::string(copyingNotice)};
    const NodeId filled = importFrame(how, variable, ", index=False", [&](const TakeText& take) {
        const auto csv = fetchPythonCsv("write_frame_values", variable);
        return csv && take(*csv);
    });
    if (filled)
        sayWhatTheSheetCannotShow(dataSlots()[dataSlots().current], variable);
    return filled;
}

} // namespace tavrik
