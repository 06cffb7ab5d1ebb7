#include "data/csv_import.h"
#include "data/data_slots.h"
#include "data/sheet_rows.h"
#include "data/sheet_to_python.h"
#include "data/view/load_file.h"
#include "elements/node_store.h"
#include "hostile_csv.h"
#include "platform/files.h"
#include "platform/text.h"
#include "pylink/python_literal.h"
#include "support/app_test.h"

#include <fmt/ranges.h>

#include <array>
#include <cstdio>
#include <memory>
#include <optional>

#include <array>
#include <cstdio>
#include <memory>

namespace tavrik::test {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;

class CsvFrames : public AppTest {
protected:
    void SetUp() override { start(); }

    static std::string open(const std::string& path)
    {
        loadFile(FileKind::Dataset, LoadFrom::CurrentFolder, path);
        return sheetIdentifier(curSheetName());
    }

    struct Measures {
        std::array<std::uint8_t, maxSheetColumns> widths;
        std::array<std::uint8_t, maxSheetColumns> points;
        int columns;
        int rows;
        bool operator==(const Measures&) const = default;
    };

    static Measures measures()
    {
        const DataSlot& slot = curSheetSlot();
        return {slot.columnWidth, slot.pointOffset, slot.columnCount, slot.rowCount};
    }
};

// A file's DataFrame and its sheet's measures are gathered while its rows are made; they must be what the sheet
// itself gives, for every way in which a field can be written. Opening a short file again makes its rows beside the
// old ones, whose nodes the next opening takes, so that the store grows no further.
TEST_F(CsvFrames, AFileGivesTheFrameAndWidthsOfItsSheetAlsoWhenItIsOpenedAgain)
{
    const std::string path = writeHomeFile("fields.csv", hostileCsv());
    std::optional<std::size_t> reopenedSize;
    for (const std::string_view opening : {"first", "second"}) {
        ASSERT_EQ(open(path), "fields");
        const Measures gathered = measures();
        const std::size_t storeSize = nodeStore.size();
        python("gathered = fields.copy()");

        ASSERT_TRUE(refreshSheetFrame());
        sizeSheetColumns(dataSlots().current);
        EXPECT_TRUE(gathered == measures()) << opening;
        EXPECT_EQ(
            python("print(gathered.shape, gathered.equals(fields), list(gathered.columns) == list(fields.columns),"
                   "\n      [repr(v) for v in gathered.iloc[:4, 0]])"),
            "(5006, 6) True True [\"'007'\", \"'$/x = 1'\", \"'-2'\", \"'3'\"]")
            << opening;
        ASSERT_TRUE(openCsvFile(path));
        EXPECT_LT(nodeStore.size(), 2 * storeSize) << "the old rows are let go";
        if (reopenedSize) {
            EXPECT_LT(nodeStore.size(), *reopenedSize + *reopenedSize / 100)
                << "the new rows take the nodes of the old";
        }
        reopenedSize = nodeStore.size();
    }

    python("tr.gen.load(gathered)"); // its index comes first, where the file had the rows' numbers
    ASSERT_EQ(curSheetName(), "gathered");
    const Measures loaded = measures();
    sizeSheetColumns(dataSlots().current);
    EXPECT_TRUE(loaded == measures());
    EXPECT_EQ(loaded.rows, 5007);
}

/// The stored lines of the current sheet's rows.
std::vector<std::string> rowLines()
{
    std::vector<std::string> lines;
    for (const NodeId row : sheetRows(curSheetSlot().root))
        lines.push_back(lineOf(row));
    return lines;
}

// A long file is read a stretch at a time on several threads. Its quoted fields hold line ends, so that stretches
// start inside them and must be read again from where their record starts: the rows, measures and frame are those
// that reading it in small pieces one after the other gives, on its first opening and when it replaces its sheet,
// which it does once the old sheet and frame have gone; so are they where a record is longer than a stretch. A record
// too wide for a sheet far into the file is refused as at its start.
TEST_F(CsvFrames, ALongFileReadOnSeveralThreadsGivesTheRowsOfReadingItInPieces)
{
    std::string csv = "id,note,x\n";
    int row = 0; // each record after the names is a row of the frame
    for (; csv.size() < 17'000'000; ++row) {
        if (row % 5000 == 4999)
            csv += "$/x = 1\r\n\r\n";
        else if (row == 30000) // longer than a stretch, and line after line
            csv += fmt::format("{},\"{}\",1\n", row, fmt::join(std::vector<std::string>(1'500'000, "y"), "\n"));
        else if (row % 3)
            csv += fmt::format("{},\"a, \"\"b\"\"{}\n\",{}.5\n", row, std::string(row % 300, 'z'), row);
        else
            csv += fmt::format("{},'plain {}',{}\n", row, row, -row);
    }
    const std::string path = writeHomeFile("long.csv", csv);

    CsvImporter pieces(
        {.source = "pieces", .dialect = {.programRows = true, .longestRecord = 16 << 20}, .wholeRecords = true});
    // A piece that holds no whole record is offered again with more after it.
    for (std::size_t taken = 0, pieceBytes = 100'000; taken < csv.size();) {
        const bool isLast = csv.size() - taken <= pieceBytes;
        const auto read =
            pieces.addPart(std::string_view(csv).substr(taken, isLast ? std::string::npos : pieceBytes), !isLast);
        ASSERT_TRUE(read);
        taken += *read;
        pieceBytes = *read ? 100'000 : 2 * pieceBytes;
    }
    ASSERT_TRUE(pieces.finish());
    const std::vector<std::string> rows = rowLines();
    const Measures measured = measures();

    for (const std::string_view opening : {"first", "second"}) {
        clearTrace();
        ASSERT_EQ(open(path), "long");
        EXPECT_THAT(trace(), testing::Not(HasSubstr("rows x"))) << opening << ": the old frame is shown";
        EXPECT_THAT(trace(), HasSubstr(opening == "first" ? "Creating" : "Updating")) << opening;
        EXPECT_TRUE(rowLines() == rows) << opening;
        EXPECT_TRUE(measures() == measured) << opening;
        python("gathered = long.copy()");
        ASSERT_TRUE(refreshSheetFrame());
        EXPECT_EQ(python("print(len(gathered), gathered.equals(long))"), fmt::format("{} True", row)) << opening;
    }

    clearTrace();
    std::string wide = csv;
    wide.insert(wide.find(".5\n", 7'000'000) + 3, std::string(5000, ',') + "\n");
    ASSERT_EQ(open(writeHomeFile("long.csv", wide)), "long");
    EXPECT_THAT(traceErrors(), HasSubstr("a record has 5002 fields, and a sheet holds at most 4096 columns"));
    EXPECT_TRUE(rowLines() == rows) << "the sheet before it";
}

// A DataFrame's rows are made while Python writes it, from pieces that end wherever Python's writes happen to, most
// of them inside a quoted field that holds a line end: the sheet must be the one that the whole written file gives. A
// frame that Python fails to write part-way leaves the sheet before it.
TEST_F(CsvFrames, AFrameLoadedWhilePythonWritesItGivesTheSheetOfTheWrittenFile)
{
    python(
        R"(texts = ['plain', 'a "quoted", word', 'line\r\nend', 'cr\ronly', 'lf\nonly\n', 'é ∑ 日本', '"', ',', ' ', '$/x']
numbers = [float('nan'), 1e308, 5e-324, -0.0, 1 / 3, -2.5e-300]
n = 60000
h = pd.DataFrame({'tr_text': [texts[i % 10] + str(i) + ('\r\n' + 'z' * 200 if i % 2 else '') for i in range(n)],
                  'tr_': [numbers[i % 6] for i in range(n)],
                  'k, "x"': range(n)},
                 index=['r"%d\r\n' % i if i % 11 == 0 else i for i in range(n)]))");
    python("tr.gen.load(h)");
    ASSERT_EQ(curSheetName(), "h");
    const Measures loaded = measures();
    const std::vector<std::string> rows = rowLines();
    ASSERT_EQ(rows.size(), 60001u); // the names and a row for each of the frame's

    const std::string path = homeFolder() + "/h-written.csv";
    python(fmt::format("__import__('pytavrik').write_frame(h, {})", pythonLiteral(path)));
    const auto text = readTextFile(path);
    ASSERT_TRUE(text);
    ASSERT_TRUE(importCsvText(*text, {.source = "written", .numberRows = false, .keepMarks = true}));
    const std::vector<std::string> written = rowLines();
    ASSERT_EQ(written.size(), rows.size());
    const auto differ = std::mismatch(rows.begin(), rows.end(), written.begin());
    EXPECT_TRUE(differ.first == rows.end())
        << "row " << (differ.first - rows.begin()) << ": " << *differ.first << "\nwritten: " << *differ.second;
    EXPECT_TRUE(measures() == loaded);

    clearTrace();
    // Ten columns are written ten thousand rows at a time, so that the rows before the fault reach the sheet.
    python("class Bad:\n    def __str__(self):\n        raise ValueError('not written')\n"
           "h = pd.DataFrame({c: [Bad() if i == 49999 else str(i) for i in range(50000)] for c in 'abcdefghij'})");
    python("tr.gen.load(h)");
    EXPECT_THAT(traceErrors(), HasSubstr("not written"));
    ASSERT_NE(findDataSlot("h"), noDataSlot);
    dataSlots().current = findDataSlot("h");
    EXPECT_TRUE(rowLines() == rows) << "the sheet before it";
}

// Blanks are bytes of their fields: the sheet, the DataFrame and the saved file keep them as pandas does, and a
// number may stand between them. Commas alone separate fields; a file whose first lines use ";" or tabs instead is
// one column, as pandas reads it too, and the red line of a row that has more fields than names says why.
TEST_F(CsvFrames, BlanksTabsAndSemicolonsGiveTheFramesOfReadCsv)
{
    struct Case {
        std::string name;
        std::string text;
        std::string columns; ///< as the sheet names them
    };
    const Case cases[] = {
        {"blanks", "city,lead,n\nNew  York,  lead, 12\n  Los   Angeles,x  , 7 \n\"a\"  ,b, -3\n",
         "['city', 'lead', 'n']"},
        {"tabs", "a,b,c\n\tx\t,\t3,y\t z\n  ,4 \t, w\n", "['a', 'b', 'c']"},
        {"semicolons", "a;b\n1;2\n3;  x\n", "['a;b']"},
        {"tabbed", "a\tb\n1\t2\n3\t  x\n", "['a\\tb']"},
        // names with blanks and brackets, as pandas keeps them
        {"spaced", " a ,weight (kg),b #2\n1,2,3\n", "[' a ', 'weight (kg)', 'b #2']"},
        // names alone, whose frame has read_csv's empty index
        {"names", "a,b,c\n", "['a', 'b', 'c']"},
    };
    for (const Case& file : cases) {
        const std::string path = writeHomeFile(file.name + ".csv", file.text);
        clearTrace();
        ASSERT_EQ(open(path), file.name);
        EXPECT_THAT(traceErrors(), IsEmpty()) << file.name;
        EXPECT_EQ(python(fmt::format("print(list({}.columns))", file.name)), file.columns);
        EXPECT_EQ(python(fmt::format("theirs = pd.read_csv({})\n"
                                     "pd.testing.assert_frame_equal({}, theirs)\n"
                                     "print('same')",
                                     pythonLiteral(path), file.name)),
                  "same")
            << file.name;
        const std::string saved = homeFolder() + "/saved-" + file.name + ".csv";
        ASSERT_TRUE(exportSheetCsv(saved));
        EXPECT_EQ(readTextFile(saved), file.name == "blanks" ? replaceAll(file.text, "\"a\"  ", "\"a  \"") : file.text);
    }

    const std::pair<std::string_view, std::string_view> others[] = {
        {"a;b\n1;x\n3;\"x,y\"\n", "holds no comma but \";\", and only commas separate fields here: "
                                  "pd.read_csv(path, sep=';') in a Pad reads such a file."},
        // LibreOffice's export where a comma marks the decimals
        {"Name;Preis\n\xC3\x84pfel;3,25\n", "holds no comma but \";\""},
        {"a\tb\n1\t\"x,y\"\n", "holds no comma but tabs, and only commas separate fields here: "
                               "pd.read_csv(path, sep='\\t') in a Pad reads such a file."},
    };
    for (const auto& [text, why] : others) {
        clearTrace();
        ASSERT_EQ(open(writeHomeFile("other.csv", std::string(text))), "other");
        EXPECT_THAT(traceErrors(), HasSubstr("1 row(s) have more fields than the 1 column names"));
        EXPECT_THAT(traceErrors(), HasSubstr(why));
    }
    // Excel's first line names the separator; pandas reads it as the one name.
    clearTrace();
    const std::string excel = writeHomeFile("excel.csv", "sep=;\na;b\n1;2\n");
    ASSERT_EQ(open(excel), "excel");
    EXPECT_EQ(traceErrors(), "The first line of 'excel', \"sep=;\", names the separator of the fields below it, as "
                             "Excel writes it, and only commas separate fields here: pd.read_csv(path, sep=';', "
                             "skiprows=1) in a Pad reads such a file.\n");
    EXPECT_EQ(python(fmt::format("pd.testing.assert_frame_equal(excel, pd.read_csv({}))\nprint('same')",
                                 pythonLiteral(excel))),
              "same");
    clearTrace();
    ASSERT_EQ(open(writeHomeFile("commas.csv", "a;b,c\n1;2,x,y\n")), "commas");
    EXPECT_THAT(traceErrors(), HasSubstr("more fields than"));
    EXPECT_THAT(traceErrors(), testing::Not(HasSubstr("no comma")));
}

// LibreOffice's "Unicode" text is UTF-16 after its byte-order mark.
TEST_F(CsvFrames, AFileInUtf16GivesTheFrameOfReadCsv)
{
    const std::string path = homeFolder() + "/wide.csv";
    python(fmt::format("pd.DataFrame({{'name': ['\u00c4pfel \u20ac', 'Bob, Jr.'], 'x': [1.5, 3]}})"
                       ".to_csv({}, index=False, encoding='utf-16')",
                       pythonLiteral(path)));
    clearTrace();
    ASSERT_EQ(open(path), "wide");
    EXPECT_EQ(traceErrors(), "");
    EXPECT_EQ(python(fmt::format("pd.testing.assert_frame_equal(wide, pd.read_csv({}, encoding='utf-16'))\n"
                                 "print(wide.name[0])",
                                 pythonLiteral(path))),
              "Äpfel €");
}

// Text columns whose quoted texts hold commas and doubled quotes, beside whole numbers and decimals: the DataFrame
// that the FILE menu and tr.gen.csv give is strictly read_csv's.
TEST_F(CsvFrames, TextColumnsGiveTheFrameOfReadCsvStrictly)
{
    std::string csv = "id,name,street,price,count\n";
    for (int row = 0; row < 20000; ++row)
        csv += fmt::format("{},\"Jo, \"\"{}\"\"\",\"{} St, \"\"B\"\"\",{:.2f},{}\n", row, row * 7919 % 100000,
                           row % 613, row * 37 % 1000000 / 100.0, row % 1000);
    const std::string path = writeHomeFile("texts.csv", csv);
    const std::string compare =
        fmt::format("pd.testing.assert_frame_equal(texts, pd.read_csv({}))\nprint('same')", pythonLiteral(path));
    ASSERT_EQ(open(path), "texts");
    EXPECT_EQ(python(compare), "same");
    python("del texts");
    python(fmt::format("tr.gen.csv({})", pythonLiteral(path)));
    EXPECT_EQ(python(compare), "same");
}

constexpr std::string_view describeFrame = R"(def tr_described(frame):
    return ''.join('\t'.join([name, str(frame[name].dtype)] +
                             ['%s %r' % (type(value).__name__, value) for value in frame[name]]) + '\n'
                   for name in frame.columns)
)";

// Every kind of column that pandas tells apart: whole numbers, decimals, booleans and texts, with the words that
// pandas reads as missing and numbers written in every way it reads them. The fixtures hold what pandas.read_csv
// gives, a column a line; the FILE menu, tr.gen.csv and the sheet's own rows give it too, also where to_csv quoted
// every field, which made every column one of texts. A column that holds a text keeps its numbers as they were
// written, also where only the last of a long file's stretches holds the text.
TEST_F(CsvFrames, EveryKindOfColumnGivesTheFrameOfReadCsv)
{
    python(describeFrame);
    const auto lines = [](const std::string& text) {
        const std::vector<std::string_view> lines = splitLines(text);
        return std::vector<std::string>(lines.begin(), lines.end());
    };
    for (const std::string name : {"kinds", "quoted"}) {
        SCOPED_TRACE(name);
        const std::string path =
            writeHomeFile(name + ".csv", readFile(sourcePath("tests/app/files/kinds/" + name + ".csv")).value());
        const auto described = [&] { return lines(python(fmt::format("print(tr_described({}), end='')", name))); };
        const std::vector<std::string> pandas =
            lines(readFile(sourcePath("tests/app/files/kinds/" + name + ".frame.txt")).value());
        ASSERT_EQ(open(path), name);
        EXPECT_EQ(described(), pandas) << "the FILE menu";
        python("del " + name);
        python(fmt::format("tr.gen.csv({})", pythonLiteral(path)));
        EXPECT_EQ(described(), pandas) << "tr.gen.csv";
        ASSERT_TRUE(refreshSheetFrame());
        EXPECT_EQ(described(), pandas) << "the sheet's rows";
        EXPECT_EQ(python(fmt::format("pd.testing.assert_frame_equal({}, pd.read_csv({}))\nprint('same')", name,
                                     pythonLiteral(path))),
                  "same");
    }

    std::string csv = "id,code,amount\n";
    for (int row = 0; csv.size() < 2'000'000; ++row)
        csv += fmt::format("{},{:05d},{}.50\n", row, row % 7000, row % 9000);
    csv += "-1,none yet,unknown\n";
    const std::string longPath = writeHomeFile("codes.csv", csv);
    ASSERT_EQ(open(longPath), "codes");
    EXPECT_EQ(python(fmt::format("theirs = pd.read_csv({})\npd.testing.assert_frame_equal(codes, theirs)\n"
                                 "print(codes.code.iloc[7], codes.amount.iloc[7], codes.amount.iloc[-1])",
                                 pythonLiteral(longPath))),
              "00007 7.50 unknown");
}

/// The CSV files that come with statsmodels, one a line.
std::vector<std::string> statsmodelsSamples()
{
    std::vector<std::string> paths;
    const std::unique_ptr<FILE, int (*)(FILE*)> listing(popen("dpkg -L python3-statsmodels", "r"), pclose);
    std::array<char, 4096> line{};
    while (listing && fgets(line.data(), line.size(), listing.get())) {
        const std::string_view path = trim(line.data());
        if (path.ends_with(".csv"))
            paths.emplace_back(path);
    }
    return paths;
}

// The program reads some things as its sheets show them, where pandas has its own ideas; the comparison allows
// exactly these, and every other value must be the same:
// - fields beyond the names are left out of the frame; pandas would make the first fields an index (index_col=False
//   has it leave them out too);
// - a record wider than a sheet is refused.
constexpr std::string_view compareWithPandas = R"(def tr_compare(ours, path):
    import math, numbers, warnings
    warnings.simplefilter('ignore', pd.errors.ParserWarning)
    for encoding in ('utf-8', 'cp1252'):
        try:
            theirs = pd.read_csv(path, float_precision='round_trip', encoding=encoding, index_col=False)
            break
        except UnicodeDecodeError:
            pass
    if ours is None:
        return 'same' if theirs.shape[1] > 4095 else 'refused, pandas %s' % (theirs.shape,)
    if ours.shape != theirs.shape:
        return 'shape %s, pandas %s' % (ours.shape, theirs.shape)
    for mine, pandas_name in zip(ours.columns, theirs.columns):
        if mine != pandas_name:
            return 'name %r, pandas %r' % (mine, pandas_name)
    def number(value):
        return isinstance(value, numbers.Number) and not isinstance(value, (bool, np.bool_))
    def missing(value):
        return number(value) and math.isnan(value)
    def same(mine, pandas_value):
        if number(mine) and number(pandas_value):
            return mine == pandas_value or (missing(mine) and missing(pandas_value))
        if isinstance(pandas_value, (bool, np.bool_)):
            return isinstance(mine, (bool, np.bool_)) and mine == pandas_value
        return isinstance(mine, str) and isinstance(pandas_value, str) and mine == pandas_value
    for column in range(ours.shape[1]):
        for row, (mine, pandas_value) in enumerate(zip(ours.iloc[:, column], theirs.iloc[:, column])):
            if not same(mine, pandas_value):
                return 'row %d column %d: %r, pandas %r' % (row, column, mine, pandas_value)
    return 'same'
)";

TEST_F(CsvFrames, StatsmodelsSamplesGiveTheFramesThatPandasReads)
{
    const std::vector<std::string> samples = statsmodelsSamples();
    ASSERT_GT(samples.size(), 100U) << "python3-statsmodels is installed by scripts/setup";
    python(compareWithPandas);
    std::vector<std::string> differences;
    for (const std::string& path : samples) {
        clearTrace();
        const bool loaded = openCsvFile(path);
        const std::string frame = loaded ? sheetIdentifier(curSheetName()) : "None";
        if (!loaded) {
            EXPECT_THAT(traceErrors(), HasSubstr("a sheet holds at most")) << path;
        }
        const std::string verdict = python(fmt::format("print(tr_compare({}, {}))", frame, pythonLiteral(path)));
        if (verdict != "same")
            differences.push_back(path + ": " + verdict);
        if (loaded)
            closeDataSlot(dataSlots().current); // there is room for 127 sheets
    }
    EXPECT_THAT(differences, IsEmpty());
}

} // namespace
} // namespace tavrik::test
