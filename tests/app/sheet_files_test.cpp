// Data files opened and saved through the FILE menu of the sheets, as a new user does.

#include "data/data_slots.h"
#include "data/sheet_rows.h"
#include "elements/attr_line.h"
#include "elements/data_row.h"
#include "platform/files.h"
#include "pylink/python_literal.h"
#include "shell/shell.h"
#include "support/app_test.h"
#include "support/diagram_text.h"

#include <QApplication>
#include <QFileDialog>

#include <fmt/format.h>

#include <tuple>

namespace tavrik::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class SheetFiles : public AppTest {
protected:
    void SetUp() override { start(); }

    void loadDataset(const std::string& path)
    {
        pressTool("Sheet");
        expectFileDialog(path);
        pickMenu({"FILE", "Load Dataset..."});
    }

    static std::vector<std::string> valuesOfRow(int index)
    {
        return rowValues(rawAttrOf(getSheetRowN(curSheetSlot().root, MissingRows::Leave, index + 1), "id"));
    }
};

// pandas of Debian 12 refuses its xlrd as too old, and so every workbook was refused. The workbook was written by
// LibreOffice from files/book.fods; each of its sheets becomes a sheet and a DataFrame, typed as pandas types them.
TEST_F(SheetFiles, EachSheetOfAWorkbookBecomesASheetAndADataFrame)
{
    const std::string path = writeHomeFile("book.xls", readFile(sourcePath("tests/app/files/book.xls")).value());
    loadDataset(path);
    EXPECT_EQ(traceErrors(), "");
    EXPECT_EQ(python("list(book_Prices.columns), [str(t) for t in book_Prices.dtypes]"),
              "(['item', 'price', 'qty', 'sold', 'note'], ['object', 'float64', 'int64', 'datetime64[ns]', 'object'])");
    EXPECT_EQ(python("book_Prices.astype(str).values.tolist()"),
              "[['Apple', '1.5', '3', '2024-01-02', 'ripe, red'], [\"Fig's\", '0.25', '10', '2024-03-04', 'nan']]");
    EXPECT_EQ(python("book_Notes_2.values.tolist()"), "[[1, 'Grüße'], [2, 'x']]");

    ASSERT_EQ(curSheetName(), "book_Notes_2");
    EXPECT_THAT(valuesOfRow(0), ElementsAre("", "n", "text"));
    EXPECT_THAT(valuesOfRow(1), ElementsAre("0", "1", "Grüße"));
    ASSERT_NE(findDataSlot("book_Prices"), noDataSlot);
    openDataSlot("book_Prices");
    EXPECT_THAT(valuesOfRow(2), ElementsAre("1", "Fig's", "0.25", "10", "2024-03-04", ""));
}

// A JSON or Stata file that pandas wrote was read as CSV text, and its braces became the names of an empty frame, or
// it was refused as no text. pandas reads it into the sheet of its name.
TEST_F(SheetFiles, JsonAndStataFilesThatPandasWritesOpenAsPandasReadsThem)
{
    python("written = pd.DataFrame({'n': [1, 2], 'name': ['Grüße', 'x, \"y\"'], 'v': [1.5, None]})");
    for (const auto& [file, writing, reading] :
         {std::tuple("frame.json", "written.to_json({})", "read_json"),
          std::tuple("frame.dta", "written.to_stata({}, write_index=False)", "read_stata")}) {
        const std::string path = homeFolder() + "/" + file;
        python(fmt::format(fmt::runtime(writing), pythonLiteral(path)));
        clearTrace();
        loadDataset(path);
        EXPECT_EQ(traceErrors(), "") << file;
        ASSERT_EQ(curSheetName(), "frame") << file;
        EXPECT_EQ(python(fmt::format("pd.testing.assert_frame_equal(frame, pd.{}({}))\nprint(frame.name.tolist())",
                                     reading, pythonLiteral(path))),
                  "['Grüße', 'x, \"y\"']")
            << file;
        EXPECT_THAT(valuesOfRow(1), ElementsAre("0", "1", "Grüße", "1.5")) << file;
    }
    // tr.gen.csv takes such a file where the FILE menu does.
    const std::string viaGen = homeFolder() + "/gen.json";
    python(fmt::format("written.to_json({0})\ntr.gen.csv({0})", pythonLiteral(viaGen)));
    EXPECT_EQ(python(fmt::format("pd.testing.assert_frame_equal(gen, pd.read_json({}))\nprint('same')",
                                 pythonLiteral(viaGen))),
              "same");
    clearTrace();
    loadDataset(writeHomeFile("broken.json", "{\"n\": [1,"));
    EXPECT_THAT(traceErrors(), HasSubstr("Cannot read the JSON file"));
}

// Sheets named "a b" and "a-b" made one variable, and the later sheet took the place of the earlier without a word; a
// workbook with more sheets than can be open said so once for each sheet left out. names.xls was written by
// LibreOffice from files/names.fods.
TEST_F(SheetFiles, EverySheetOfAWorkbookGetsASheetOfItsOwnOrIsToldToBeLeftOut)
{
    const std::string book = readFile(sourcePath("tests/app/files/names.xls")).value();
    loadDataset(writeHomeFile("names.xls", book));
    EXPECT_EQ(traceErrors(), "");
    EXPECT_EQ(python("print(names_a_b.v.tolist(), names_a_b_2.v.tolist(), names_a_b_3.v.tolist(), "
                     "names_tr_temp.v.tolist(), names_SERIES.v.tolist())"),
              "[1] [2] [3] [4] [5]");
    for (const char* sheet : {"names_a_b", "names_a_b_2", "names_a_b_3", "names_tr_temp", "names_SERIES"})
        EXPECT_NE(findDataSlot(sheet), noDataSlot) << sheet;

    int free = 0;
    for (DataSlotId slot = firstDataSlot; slot.index() < dataSlotCount; ++slot)
        free += dataSlots()[slot].root == noNode;
    std::vector<std::string> files;
    for (int file = 0; file < free - 2; ++file)
        files.push_back(writeHomeFile(fmt::format("f{}.csv", file), "a\n1\n"));
    drop(files);
    clearTrace();
    loadDataset(writeHomeFile("more.xls", book));
    EXPECT_EQ(traceErrors(), fmt::format("Opened 2 of the 5 sheets of the workbook \"{}/more.xls\": no more than 127 "
                                         "sheets can be open.\n",
                                         homeFolder()));
    EXPECT_NE(findDataSlot("more_a_b_2"), noDataSlot);
}

// xlrd reads any zip archive as a workbook and unpacks each part whole: a small file packed from a huge one held the
// window until the memory ran out. Such a file is refused before it is unpacked; a workbook that is merely damaged
// is said to be so.
TEST_F(SheetFiles, AWorkbookThatWouldUnpackToFarMoreThanItHoldsIsRefused)
{
    const std::string bomb = homeFolder() + "/bomb.xls";
    python(fmt::format(
        "import zipfile\n"
        "tr_ns = 'xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"'\n"
        "tr_parts = {{'[Content_Types].xml': '<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
        "content-types\"><Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/></Types>',\n"
        "    'xl/workbook.xml': '<workbook %s><sheets><sheet name=\"s\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
        "</workbook>' % tr_ns,\n"
        "    'xl/_rels/workbook.xml.rels': '<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
        "relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>',\n"
        "    'xl/worksheets/sheet1.xml': '<worksheet %s><sheetData>%s</sheetData></worksheet>'\n"
        "        % (tr_ns, '<row><c><v>1</v></c></row>' * 3000000)}}\n"
        "with zipfile.ZipFile({}, 'w', zipfile.ZIP_DEFLATED) as tr_zip:\n"
        "    for tr_name, tr_text in tr_parts.items():\n"
        "        tr_zip.writestr(tr_name, tr_text)\n",
        pythonLiteral(bomb)));
    ASSERT_LT(fileSize(bomb).value_or(0), 1u << 20);
    clearTrace();
    loadDataset(bomb);
    EXPECT_THAT(traceErrors(),
                testing::ContainsRegex("the workbook would unpack to 7[0-9] MB from a file of 1[0-9]{2} KB"));
    EXPECT_THAT(traceErrors(), HasSubstr("Cannot read the workbook \"" + bomb + "\""));

    const std::string book = readFile(sourcePath("tests/app/files/book.xls")).value();
    clearTrace();
    loadDataset(writeHomeFile("cut.xls", book.substr(0, book.size() / 2)));
    EXPECT_THAT(traceErrors(), HasSubstr("Cannot read the workbook"));
    EXPECT_EQ(curSheetName(), "SERIES");
}

// The sheets of "a b.csv" and "a-b.csv" had one DataFrame, a_b, which held the file opened last: an Operator on the
// other sheet worked on cells that it did not show.
TEST_F(SheetFiles, NoTwoSheetsShareADataFrame)
{
    loadDataset(writeHomeFile("a b.csv", "v\n1\n"));
    clearTrace();
    const std::string other = writeHomeFile("a-b.csv", "v\n2\n");
    loadDataset(other);
    EXPECT_THAT(traceErrors(), HasSubstr("its DataFrame would be a_b, which is the DataFrame of the sheet \"a b\". "
                                         "Give the file another name, or close that sheet first."));
    EXPECT_EQ(findDataSlot("a-b"), noDataSlot);
    EXPECT_EQ(curSheetName(), "a b");
    EXPECT_EQ(python("print(a_b.v.tolist())"), "[1]");

    // A workbook's sheet takes another variable than the DataFrame of an open sheet.
    loadDataset(writeHomeFile("names a b.csv", "v\n0\n"));
    loadDataset(writeHomeFile("names.xls", readFile(sourcePath("tests/app/files/names.xls")).value()));
    EXPECT_EQ(python("print(names_a_b.v.tolist(), names_a_b_2.v.tolist())"), "[0] [1]");
    EXPECT_NE(findDataSlot("names_a_b_2"), noDataSlot);
}

// The save dialog offered EXCEL, JSON, STATA and other kinds of file, and wrote CSV text under the name of any of them:
// a sheet saved as data.xls could not be opened again. It offers CSV and text, and refuses the name of another kind.
TEST_F(SheetFiles, ASheetIsSavedAsCsvTextAndUnderNoOtherKindsName)
{
    const std::string csv = "a,b\n1,2\n";
    loadDataset(writeHomeFile("t.csv", csv));
    expectDialog([](QDialog& dialog) {
        EXPECT_EQ(static_cast<QFileDialog&>(dialog).nameFilters().join(";;").toStdString(),
                  "CSV File Format (*.csv);;TXT File Format (*.txt);;All Files (*)");
        dialog.reject();
    });
    pickMenu({"FILE", "Save Dataset As..."});

    for (const char* name : {"data.xls", "data.JSON", "data.dta"}) {
        clearTrace();
        expectFileDialog(homeFolder() + "/" + name);
        pickMenu({"FILE", "Save Dataset As..."});
        EXPECT_THAT(traceErrors(), HasSubstr("a sheet is saved as CSV text, which is no "));
        EXPECT_FALSE(fileExists(homeFolder() + "/" + name)) << name;
    }
    expectFileDialog(homeFolder() + "/data.txt");
    pickMenu({"FILE", "Save Dataset As..."});
    EXPECT_EQ(readFile(homeFolder() + "/data.txt"), csv);
}

// A frame's index of labels, which the sheet shows in its first column, was left out of the file without a word, and
// the frame came back numbered. The file keeps it, as pandas writes and reads it; a sheet that only numbers its rows
// is saved without the numbers, as before.
TEST_F(SheetFiles, ASheetSavesTheLabelsOfItsRowsAndPandasReadsBackTheSameFrame)
{
    struct Case {
        const char* frame;
        const char* file;
    };
    for (const auto& [frame, file] :
         {Case{"pd.DataFrame({'t': [1, 2]}, index=['x', 'y'])", ",t\nx,1\ny,2\n"},
          Case{"pd.DataFrame({'t': [1, 2]}, index=[5, 6])", ",t\n5,1\n6,2\n"},
          Case{"pd.DataFrame({'t': [1, 2]}, index=pd.Index([0, 1], name='k'))", "k,t\n0,1\n1,2\n"},
          Case{"pd.DataFrame({'t': [1, 2]})", "t\n1\n2\n"}}) {
        python(fmt::format("d2 = {}\ntr.gen.load(d2)", frame));
        pressTool("Sheet");
        const std::string path = homeFolder() + "/d2-" + std::to_string(std::hash<std::string_view>()(frame)) + ".csv";
        expectFileDialog(path);
        pickMenu({"FILE", "Save Dataset As..."});
        EXPECT_EQ(readFile(path), file) << frame;
        const std::string read =
            std::string_view(file).starts_with("t\n") ? "pd.read_csv({})" : "pd.read_csv({}, index_col=0)";
        EXPECT_EQ(python(fmt::format("print({}.equals(d2))", fmt::format(fmt::runtime(read), pythonLiteral(path)))),
                  "True")
            << frame;
    }
}

// A data table of a diagram wrote its rows over the sheet's names, and a value holding a comma became two cells.
TEST_F(SheetFiles, ADiagramsDataTableFillsTheRowsUnderTheNamesWithEachValueWhole)
{
    loadDataset(writeHomeFile("t.csv", "name,value\nold,0\n"));
    drop({writeHomeFile(
        "table.xml", diagramText("a010:tbl\n 55:x,1\n 55:&quot;b, c&quot;,2\n 55:say &quot;&quot;hi&quot;&quot;,3"))});
    QApplication::processEvents();
    ASSERT_EQ(curSheetName(), "t");
    EXPECT_THAT(valuesOfRow(0), ElementsAre("", "name", "value"));
    EXPECT_THAT(valuesOfRow(1), ElementsAre("0", "x", "1"));
    EXPECT_THAT(valuesOfRow(2), ElementsAre("1", "b, c", "2"));
    EXPECT_THAT(valuesOfRow(3), ElementsAre("2", "say \"\"hi\"\"", "3"));
    EXPECT_THAT(python("print(t.values.tolist())"), testing::EndsWith(R"([['x', 1], ['b, c', 2], ['say ""hi""', 3]])"));
}

// Columns were as wide as their values alone, so that a names cell showed "Unnam" of "Unnamed: 2". A column is as
// wide as its name needs, up to the widest a column gets, beyond which the hover box shows the name whole.
TEST_F(SheetFiles, AColumnIsAsWideAsItsNameNeeds)
{
    const std::string longName(200, 'n');
    loadDataset(writeHomeFile("names.csv", "k,x,Unnamed: 2,longer name," + longName + "\n0,1,2,3,4\n"));
    const DataSlot& sheet = curSheetSlot();
    for (const int field : {3, 4})
        EXPECT_GE(sheet.columnWidth[field] + 0u,
                  rowValues(rawAttrOf(getSheetRowN(sheet.root, MissingRows::Leave, 1), "id"))[field].size() + 1)
            << field;
    EXPECT_LT(sheet.columnWidth[5], longName.size()) << "a sane maximum";
    EXPECT_LT(sheet.columnWidth[2], 8) << "a short name leaves its column narrow";
}

// The SERIES sheet is empty until a Series is loaded, and saving it did nothing and said nothing; once it showed a
// Series, the file lost the index.
TEST_F(SheetFiles, SavingTheSeriesSheetSavesWhatItShowsOrSaysThatItIsEmpty)
{
    pressTool("Sheet");
    ASSERT_EQ(curSheetName(), "SERIES");
    pickMenu({"FILE", "Save Dataset As..."});
    EXPECT_THAT(traceErrors(), HasSubstr("The sheet \"SERIES\" is empty: there is nothing to save."));

    python("s = pd.Series([1.5, 2.5], index=['a', 'b'])\ntr.gen.load(s)");
    expectFileDialog(homeFolder() + "/series.csv");
    pickMenu({"FILE", "Save Dataset As..."});
    EXPECT_EQ(readFile(homeFolder() + "/series.csv"), ",s,\na,1.5,\nb,2.5,\n") << "the index too, as the sheet shows";
}

// The names that a DataFrame got from a sheet lost their quotes, blanks, "#" and bracketed parts, so that "floor area
// (m2)" became floorarea, and a DataFrame that went through a sheet came back with other names. The DataFrame takes
// the names as pandas reads them, which the sheet shows.
TEST_F(SheetFiles, ColumnNamesAreTheDataFramesAsPandasReadsThem)
{
    loadDataset(writeHomeFile("names.csv", "a'b,\"q\"\"r\",floor area (m2),#n,\"p,q\",w[1]\n1,2,3,4,5,6\n"));
    EXPECT_THAT(valuesOfRow(0), ElementsAre("", "a'b", "q\"r", "floor area (m2)", "#n", "p,q", "w[1]"));
    EXPECT_EQ(python("print(list(names.columns))"), "[\"a'b\", 'q\"r', 'floor area (m2)', '#n', 'p,q', 'w[1]']");

    python("d = pd.DataFrame({\"a'b\": [1], 'c d': [2]})\ntr.gen.load(d)");
    EXPECT_THAT(valuesOfRow(0), ElementsAre("", "a'b", "c d"));
    EXPECT_EQ(python("print(list(d.columns))"), "[\"a'b\", 'c d']") << "a DataFrame keeps its own names";
    python("tr.gen.df(d)");
    EXPECT_EQ(python("print(list(d.columns))"), "[\"a'b\", 'c d']");
}

// Two columns of one name gave a DataFrame in which the name meant both, and an Operator on the second column worked on
// the two together. As pandas reads them, a later one is numbered.
TEST_F(SheetFiles, ColumnsOfOneNameStayApartInTheDataFrame)
{
    loadDataset(writeHomeFile("twice.csv", "a,a,b b,bb,a.1\n1,7,3,4,5\n1,8,3,4,5\n"));
    EXPECT_THAT(valuesOfRow(0), ElementsAre("", "a", "a", "b b", "bb", "a.1"));
    EXPECT_EQ(python("print(twice.columns.tolist())"), "['a', 'a.2', 'b b', 'bb', 'a.1']");
    clearTrace();
    python("tr.gen.sheet(@twice a.2, 1)\ntr.gen.panel(@sample/ANALYSIS/Describe Count the values, 1)");
    EXPECT_THAT(trace(), HasSubstr("Name: a.2"));
    EXPECT_THAT(trace(), HasSubstr("8    1"));
    EXPECT_EQ(traceErrors(), "");
}

// A file named like a Python builtin or a module that the workbench imports made a DataFrame that hid it, and after
// list.csv every Operator that calls list() failed.
TEST_F(SheetFiles, AFileNamedLikeWhatPythonAlreadyUsesKeepsItUsable)
{
    for (const char* name : {"list.csv", "print.csv", "sys.csv", "sqlite3.csv"})
        loadDataset(writeHomeFile(name, "a,b\n1,2\n3,4\n"));
    EXPECT_EQ(python("print(list_.shape, print_.shape, sys_.shape, sqlite3_.shape)"), "(2, 2) (2, 2) (2, 2) (2, 2)");
    EXPECT_EQ(python("print(list((1, 2)), type(sys).__name__, type(print).__name__)"),
              "[1, 2] module builtin_function_or_method");

    // A variable may have such a name: it is shown, and the sheet's DataFrame is its copy.
    python("sum = pd.DataFrame({'a': [5]})\ntr.gen.load(sum)");
    EXPECT_EQ(curSheetSlot().name, "sum");
    EXPECT_THAT(valuesOfRow(1), ElementsAre("0", "5"));
    EXPECT_EQ(python("print(sum_.a.tolist(), sum.a.tolist())"), "[5] [5]");
    EXPECT_EQ(traceErrors(), "");
}

// A file tr_buf.csv made the DataFrame tr_buf, which every statement then replaced with its own output buffer; a file
// named like a result or a temporary of the workbench was likewise lost. Such a sheet's DataFrame ends in "_".
TEST_F(SheetFiles, AFileNamedLikeTheWorkbenchsOwnValuesKeepsItsDataFrame)
{
    for (const char* name : {"tr_buf.csv", "tr_temp.csv", "tr_mark.csv", "tr0.csv", "vqzt_value.csv"})
        loadDataset(writeHomeFile(name, "a,b\n1,2\n3,4\n"));
    const std::string shapes = "print(tr_buf_.shape, tr_temp_.shape, tr_mark_.shape, tr0_.shape, vqzt_value_.shape)";
    EXPECT_EQ(python(shapes), "(2, 2) (2, 2) (2, 2) (2, 2) (2, 2)");

    // An Operator on such a sheet works on that DataFrame.
    clearTrace();
    python("tr.gen.sheet(@tr0 b, 1)\ntr.gen.panel(@sample/ANALYSIS/Describe Count the values, 1)");
    EXPECT_THAT(trace(), HasSubstr("Name: b"));
    EXPECT_EQ(traceErrors(), "");
    EXPECT_EQ(python(shapes), "(2, 2) (2, 2) (2, 2) (2, 2) (2, 2)");
}

// The workbench keeps its own Python names beside the user's: after tr_n_xls.csv no workbook opened, after tr_draw.csv
// no figure was drawn, and tr0.csv lost its DataFrame to the result of the next element program.
TEST_F(SheetFiles, AFileNamedLikeTheWorkbenchsOwnPythonNamesLeavesThemAlone)
{
    for (const char* name : {"tr_n_xls.csv", "tr_rn_xls.csv", "tr_draw.csv", "tr0.csv", "tr_ext_csv.csv"})
        loadDataset(writeHomeFile(name, "a,b\n1,2\n"));
    EXPECT_EQ(python("print(tr_n_xls_.shape, tr_draw_.shape, tr0_.shape, tr_ext_csv_.shape, callable(tr_draw))"),
              "(1, 2) (1, 2) (1, 2) (1, 2) True");

    loadDataset(writeHomeFile("book.xls", readFile(sourcePath("tests/app/files/book.xls")).value()));
    EXPECT_EQ(python("print(book_Notes_2.shape)"), "(2, 2)");
    EXPECT_EQ(traceErrors(), "");
}

} // namespace
} // namespace tavrik::test
