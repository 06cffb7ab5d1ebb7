/*
 * Loads CSV texts into a sheet and compares the resulting rows, then checks refusals, reloading,
 * saving and column measures. The tests with `Csv` go through the whole import, and most compare
 * cells with the row number in front. The record reader is also tested alone, by cutting texts
 * into pieces and comparing the records with those of an uncut read. The last tests cover how
 * numbers are shown and how sheets and columns are named.
 */
#include "data/cell_number.h"
#include "data/csv_import.h"
#include "data/csv_records.h"
#include "data/sheet_metrics.h"
#include "data/sheet_test.h"
#include "data/sheet_to_python.h"
#include "shell/settings.h"

#include <filesystem>

namespace tavrik::test {
namespace {

using Csv = SheetTest;

TEST_F(Csv, EveryFieldArrivesIntact)
{
    // Only double quotes protect a comma, so `'a,b'` splits in two, and a quote that is never
    // closed counts as an ordinary character. Latin-1 bytes arrive as UTF-8. The literal with
    // `\xDF` is split because the following `e` would otherwise be read as another hex digit.
    const std::pair<std::string_view, Texts> cases[] = {
        {"\"x, y\",\"two\nlines\"\n", {"0", "x, y", "two\nlines"}},
        {"\"say \"\"hi\"\"\",\"a   b\"\r\n", {"0", "say \"hi\"", "a   b"}},
        {"O'Neil,'tis", {"0", "O'Neil", "'tis"}},
        {"'a,b'\n", {"0", "'a", "b'"}},
        {"5\" disk,5 $/kg\n", {"0", "5\" disk", "5 $/kg"}},
        {"\"a\"+str(6*7)+\"b\",<&amp;>\n", {"0", "\"a\"+str(6*7)+\"b\"", "<&amp;>"}},
        {"\"never closed,b\n", {"0", "\"never closed", "b"}},
        {"  a   b, \"c,d\"\n", {"0", "  a   b", "c,d"}},
        {"New  York,\t lead \n", {"0", "New  York", "\t lead "}},
        {"\"x\"  , \"c\n", {"0", "x  ", " \"c"}},
        {"C:\\new,gr\xF6\xDF"
         "e\n",
         {"0", "C:\\new", "größe"}},
        {",\n", {"0", "", ""}},
    };
    for (const auto& [record, values] : cases) {
        ASSERT_TRUE(load("a,b\n" + std::string(record))) << record;
        // The header and one record, even where a quoted field contains a line break.
        ASSERT_EQ(curSheetSlot().rowCount, 2) << record;
        EXPECT_EQ(valuesOfRow(1), values);
    }
}

TEST_F(Csv, NumbersDataRowsAroundProgramRowsAndEmptyLines)
{
    // The text starts with a UTF-8 byte order mark, which must not reach the first name. A first
    // line is the header even if it begins with `$/`. Program rows take no number and empty lines
    // vanish, so `3,4` is row 1.
    load("\xEF\xBB\xBF$/a, b\r\n\r\n1,2\n$/x = 1\n\n3,4");
    EXPECT_EQ(rows(), (Texts{",$/a, b", "0,1,2", "program ,x = 1", "1,3,4"}));
}

TEST_F(Csv, DropsQuotesWhenAsked)
{
    settings().sys2Flags.set(Sys2::DropCsvQuotes);
    load("\"a\",b\n\"1\",O'Neil\n");
    // Cleared before the check, so that the setting does not outlive this test.
    settings().sys2Flags.clear(Sys2::DropCsvQuotes);
    EXPECT_EQ(rows(), (Texts{",a,b", "0,1,ONeil"}));
}

TEST_F(Csv, ARefusedFileLeavesTheSheet)
{
    load("a\n1\n");
    // The explicit length keeps the two NUL bytes, at which a view made from the literal alone
    // would end.
    EXPECT_FALSE(load(std::string_view("PK\0\0", 4), "t.xlsx"));
    EXPECT_FALSE(load("a\n", "SERIES.csv"));
    EXPECT_FALSE(loadCsvToSheet("/nowhere/t.csv"));
    EXPECT_EQ(std::count(shell_.errors.begin(), shell_.errors.end(), '\n'), 3);
    // The rows are still those of the first load, after three refusals with one message each.
    EXPECT_EQ(rows(), (Texts{",a", "0,1"}));
}

// The limit is that of the sheet's store; the red line says what it is and what reads a larger file.
TEST_F(Csv, AFileOverTheLimitIsRefusedSayingWhatReadsIt)
{
    const std::string path = writeHomeFile("big.csv", "a\n1\n");
    for (const std::uintmax_t size : {std::uintmax_t(maxCsvBytes), std::uintmax_t(maxCsvBytes) + 1}) {
        std::filesystem::resize_file(path, size); // the size is read before any byte
        shell_.errors.clear();
        EXPECT_FALSE(loadCsvToSheet(path)); // the bytes at the limit are zeros, which are no text
        EXPECT_EQ(shell_.errors.find("exceeds") != std::string::npos, size > std::uintmax_t(maxCsvBytes))
            << shell_.errors;
    }
    // The text left here is from the last pass, one byte over the limit. 120000000 / 1048576 is
    // about 114.4, hence 114 MB.
    EXPECT_THAT(shell_.errors, testing::HasSubstr("exceeds the 114 MB limit of this release (120000000 bytes); "
                                                  "pd.read_csv in a Pad reads such a file."));
}

TEST_F(Csv, ReloadingStartsTheSheetAfresh)
{
    load("a\n1\n2\n");
    const DataSlotId slot = dataSlots().current;
    curSheetSlot().columnMark[1] = ColumnMark::X;
    curSheetSlot().firstRow = 1;
    selectSheetRow(1);
    load("b\n3\n", "other/t.final.csv");
    // The file from another folder goes into the slot already in use, and the column marks, scroll
    // position and sheet flags of the old data must be gone.
    EXPECT_EQ(dataSlots().current, slot);
    EXPECT_FALSE(curSheetSlot().anyColumnMarked() || curSheetSlot().firstRow || dataSlots()[slot].sheetFlags.any());
}

TEST_F(Csv, RefusesASheetBeyondTheLastSlot)
{
    // Fills the slots from 3 on, so that the load below finds none left.
    for (int slot = 3; slot < dataSlotCount; ++slot)
        ASSERT_TRUE(openDataSlot("s" + std::to_string(slot)));
    EXPECT_FALSE(load("a\n"));
    EXPECT_THAT(shell_.errors, testing::HasSubstr("127 sheets"));
}

TEST_F(Csv, SavingWritesWhatWasRead)
{
    // Everything here could be lost on the way: leading zeros, outer blanks, quotes that are not
    // needed, a program row, and a row with more fields than the header.
    const std::string csv =
        "weight (kg),\"a,b\",\n 007,\"1\", O'Neil  Jr\t\n$/x = f(1, 'a')\n1.50,\"x\ny \"\"z\"\"\",,extra\n";
    load(csv);
    const std::string path = homeFolder() + "/out.csv";
    ASSERT_TRUE(exportSheetCsv(path));
    EXPECT_EQ(readFile(path), csv);
    EXPECT_EQ(shell_.trace, "");

    // Once a column is marked and a row selected, only their crossing is exported, below the
    // column's name. Row 3 is the one with 1.50, since the program row counts as row 2.
    curSheetSlot().columnMark[1] = ColumnMark::Y;
    selectSheetRow(3);
    ASSERT_TRUE(exportSheetCsv(path));
    EXPECT_EQ(readFile(path), "weight (kg)\n1.50\n");
    EXPECT_THAT(shell_.trace, testing::HasSubstr("1 of 3 rows, 1 of 3 columns"));
}

TEST_F(Csv, MeasuresAndNamesColumns)
{
    load("weight (kg),\"b #2\"\n1.5,x\n12.25,größer als\n3\n");
    const DataSlot& sheet = curSheetSlot();
    EXPECT_EQ(sheet.columnCount, 3);
    EXPECT_EQ(sheet.pointOffset[1], 3);
    // "weight (kg)" is wider than its values, and its column as wide as the name.
    EXPECT_THAT(std::span(sheet.columnWidth).first(4), testing::ElementsAre(5, 13, 12, 5));
    EXPECT_EQ(sheetColumnNames(sheet.root), (Texts{"", "weight (kg)", "b #2"}));
    // A name is found without its unit, but the unit alone finds nothing.
    EXPECT_EQ(findSheetColumn("'weight'"), 1);
    EXPECT_EQ(findSheetColumn("kg"), -1);
}

/// The records of a text, each as its row, "program" and "too long" marks, read in one go or from pieces that end at
/// each of `cuts`, each piece going on from where the one before left its last record.
std::vector<std::string> recordsOf(std::string_view text, CsvDialect dialect, std::vector<std::size_t> cuts = {})
{
    std::vector<std::string> records;
    std::size_t from = 0;
    std::size_t count = 0;
    cuts.push_back(text.size());
    for (const std::size_t cut : cuts) {
        const bool isLast = cut == text.size();
        // The last argument tells the reader whether more text follows. `max` gives an empty piece
        // if a cut lies before `from`, where the unsigned difference would wrap round.
        CsvRecords reader(text.substr(from, std::max(cut, from) - from), dialect, count, !isLast);
        while (reader.next())
            records.push_back(std::string(reader.fields()) + (reader.isProgram() ? " program" : "") +
                              (reader.isTooLong() ? " too long" : ""));
        // Moves only past finished records. With `a,b\n1,2` cut at 6, the first piece yields `a,b`
        // and `from` becomes 4, so `1,2` is read whole from the second piece.
        from += reader.bytesRead();
        count = reader.count();
    }
    return records;
}

// A text that comes in pieces gives the records of the whole, wherever it is cut: a record that may go on in the next
// piece waits for it.
TEST(CsvRecordsInPieces, ReadAsTheWholeTextWhereverItIsCut)
{
    // The limit of 24 is below the run of 30 `w` in one text, so records that are too long must
    // also come out the same at every cut.
    const CsvDialect dialects[] = {
        {},
        {.programRows = true, .longestRecord = 24},
        {.dropQuotes = true, .programRows = true},
    };
    const std::string texts[] = {
        "a,b\n\"x, y\",\"two\nlines\"\r\n1,2",
        "n,m\n\"never closed,b\nc,\"late\"\nd\n",
        "n\n\"say \"\"hi\"\"\"\n\"\"\"\"\n\"a\"b\",\"c\"  ,d\n",
        "n\n$/x = 1\n  a   b, \"c,d\"\n\n\nO'Neil,'tis\n5\" disk,\"\r\",x",
        "h\n\"a\n\nb\"\"\n\"\n\"open\n" + std::string(30, 'w') + "\n\"\n",
        "\"\n\"\"\n\"\",,,\n \n",
    };
    for (const CsvDialect& dialect : dialects) {
        for (const std::string& text : texts) {
            const std::vector<std::string> whole = recordsOf(text, dialect);
            for (std::size_t cut = 0; cut <= text.size(); ++cut) {
                EXPECT_EQ(recordsOf(text, dialect, {cut}), whole) << text << " cut at " << cut;
                // Starting at `cut` includes an empty middle piece; steps of 3 keep the number of
                // pairs down.
                for (std::size_t second = cut; second <= text.size(); second += 3)
                    ASSERT_EQ(recordsOf(text, dialect, {cut, second}), whole)
                        << text << " cut at " << cut << ", " << second;
            }
        }
    }
}

TEST(CellNumber, CutsOnlyPlainDecimals)
{
    // Three significant digits are kept by cutting, not rounding: 10.05 gives 10.0. Leading zeros
    // do not count, digits before the point all stay, and dates or exponents are left alone.
    columnDigits = 3;
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"3.14159", "3.14"},          {"12345.678", "12345"}, {"123.4", "123"},
        {"-0.00123456", "-0.00123"},  {"10.05", "10.0"},      {"1.23456e-07", "1.23456e-07"},
        {"24.12.2020", "24.12.2020"}, {"1234567", "1234567"},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(numberFormatInfo(text).shown, shown);
    EXPECT_FALSE(numberFormatInfo("2020-01-01").alignsOnPoint());

    EXPECT_EQ(parseCellNumber("0x1F"), 31);
    EXPECT_EQ(parseCellNumber("-1e-3  "), -0.001);
    EXPECT_FALSE(parseCellNumber("1-2-3") || parseCellNumber("7a") || parseCellNumber("nan"));
}

TEST(SheetNames, BecomeIdentifiersAndColumnsLetters)
{
    // Each sign that an identifier cannot hold becomes one underscore, so `{}[` gives three. A
    // leading digit gets one in front; `for` and `pd`, which already mean something in the Python
    // code, get one behind.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"my-data", "my_data"}, {"2020", "_2020"}, {"{}[print(6*7)]", "___print_6_7__"},
        {"größe", "größe"},     {"for", "for_"},   {"pd", "pd_"},
    };
    for (const auto& [name, identifier] : cases) {
        EXPECT_EQ(sheetIdentifier(name), identifier);
        // An identifier must pass through unchanged, so converting twice does no harm.
        EXPECT_EQ(sheetIdentifier(identifier), identifier);
    }
    // Columns count from 0. One and two letters cover 26 + 26 * 26 = 702 of them, so 701 is `ZZ`
    // and 702 the first with three.
    EXPECT_EQ(columnLabel(25) + " " + columnLabel(26) + " " + columnLabel(701) + " " + columnLabel(702), "Z AA ZZ AAA");
}

} // namespace
} // namespace tavrik::test
