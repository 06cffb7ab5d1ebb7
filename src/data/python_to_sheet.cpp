#include "data/python_to_sheet.h"

#include "data/csv_import.h"
#include "data/data_slots.h"
#include "data/python_file.h"
#include "data/series_sheet.h"
#include "elements/messages.h"
#include "platform/text.h"
#include "pylink/client.h"
#include "pylink/python_literal.h"
#include "shell/flag_words.h"
#include "shell/shell.h"

#include <algorithm>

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

bool loadSeries(const std::string& name)
{
    const auto csv = fetchPythonCsv("write_series", name);
    if (!csv)
        return false;
    putSeriesItem(*csv, name);
    shell().redraw(Pane::Sheet);
    shell().redraw(Pane::Panel);
    return true;
}

bool loadFrame(const std::string& name, const std::string& target)
{
    const auto csv = fetchPythonCsv("write_frame", target);
    if (!csv || !importCsvText(*csv, {.source = sheetNameFor(name),
                                      .numberRows = false,
                                      .keepMarks = true,
                                      .notice = std::string(copyingNotice)}))
        return false;
    shell().redraw(Pane::Sheet);
    const DataSlot& sheet = dataSlots[curDataSlot];
    shell().showNotice(fmt::sprintf("Loaded %d x %d DataFrame: %s", sheet.rowCount - 1, sheet.columnCount - 1, target));
    return true;
}

} // namespace

std::string sheetNameFor(std::string_view variable)
{
    if (findDataSlot(variable) > 0)
        return std::string(variable);
    const auto sheet = std::find_if(dataSlots.begin(), dataSlots.end(), [&](const DataSlot& slot) {
        return slot.root && sheetIdentifier(slot.name) == variable;
    });
    return sheet != dataSlots.end() ? sheet->name : std::string(variable);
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
        printOutf("!\"%s\" names no DataFrame, Series, array or matrix.\n", name);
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
    const bool namesSheet = findDataSlot(name) > 0 && sheetNameOf(name) == name;
    const std::string variable = namesSheet ? sheetIdentifier(name) : name;
    if (pyValueKind(variable) != PyValueKind::DataFrame) {
        printOutf("!\"%s\" names no DataFrame.\n", value);
        return 0;
    }
    const auto csv = fetchPythonCsv("write_frame_values", variable);
    if (!csv)
        return 0;
    return importCsvText(*csv, {.source = sheetNameFor(name),
                                .dialect = {.dropQuotes = sys2Flags.has(Sys2::DropCsvQuotes), .programRows = true},
                                .keepMarks = true,
                                .notice = std::string(copyingNotice)});
}

} // namespace tavrik
