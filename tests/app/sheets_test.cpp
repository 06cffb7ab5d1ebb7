/*
 * Runs the spreadsheet pane of a started application through its commands, drops, clicks and
 * dialogs, and compares what comes out at the other ends. A CSV goes in by drop or through the
 * loader and becomes a sheet tab and a Python variable of the same name. The tests then read it
 * back as sheet rows, as a DataFrame, as a table in the Report or as a saved file. The helpers
 * look at the current sheet, so a test has to load or pick its tab before it asks. Answers to
 * dialogs, prompts and popup menus are queued before the step that opens them.
 */
#include "data/data_slots.h"
#include "data/python_to_sheet.h"
#include "data/sheet_rows.h"
#include "data/sheet_to_python.h"
#include "data/view/load_file.h"
#include "data/view/sheet_geometry.h"
#include "documents/document.h"
#include "documents/embedded.h"
#include "documents/rtf_writer.h"
#include "documents/sheet_tables.h"
#include "documents/table_pieces.h"
#include "documents/view/button_actions.h"
#include "elements/attr_line.h"
#include "elements/data_row.h"
#include "platform/files.h"
#include "pylink/python_literal.h"
#include "shell/commands.h"
#include "shell/shell.h"
#include "support/app_test.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QTextTable>
#include <QTreeWidget>

namespace tavrik::test {
namespace {

using testing::HasSubstr;

class Sheets : public AppTest {
protected:
    void SetUp() override { start(); }

    // The file's stem names the sheet and its Python variable: "kept.csv" is read back as `kept`.
    static void open(const std::string& name, std::string_view csv)
    {
        loadFile(FileKind::Dataset, LoadFrom::CurrentFolder, writeHomeFile(name, csv));
    }

    static std::vector<std::string> valuesOfRow(int index)
    {
        // Index 0 is the row of column names and index 1 the first data row; getSheetRowN counts
        // from 1, hence the + 1. The list begins with the row's label, so a row of a two-column
        // frame gives three values.
        return rowValues(rawAttrOf(getSheetRowN(curSheetSlot().root, MissingRows::Leave, index + 1), "id"));
    }

    /// The middle of a cell of a sheet that is not scrolled; row -1 is the header band and field -1 the gutter.
    static QPoint cell(int field, int row)
    {
        // Row 0 is the names row, so data rows count from 1, and so do data columns. The half row
        // is kept by multiplying before dividing: with a pitch of 20, row -1 gives y = 10 and row
        // 2 gives y = 70.
        return {field < 0 ? 10 : columnOffset(field) + fieldWidth(field) / 2, (2 * row + 3) * sheetRowPitch() / 2};
    }

    static QDialog& shownDialog(const char* name)
    {
        // Only a visible dialog counts, so one that was closed but not yet deleted is passed over.
        // A missing dialog ends the test by the exception, since a reference can't be null.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->objectName() == name)
                return *static_cast<QDialog*>(widget);
        }
        throw std::runtime_error(name);
    }
};

// Column b holds a number and a text, so pandas gets '2' as text while column a gets integers. The
// saved file still has to equal the input byte for byte.
TEST_F(Sheets, AFileBecomesATabAndADataFrameAndIsSavedUnchanged)
{
    const std::string csv = "a,b\n1,2\n3,x\n";
    drop({writeHomeFile("t.csv", csv)});
    pickTab("t");
    EXPECT_EQ(python("t.values.tolist()"), "[[1, '2'], [3, 'x']]");

    expectFileDialog(homeFolder() + "/saved.csv");
    shell().command(Cmd::Save);
    EXPECT_EQ(readFile(homeFolder() + "/saved.csv"), csv);
}

TEST_F(Sheets, ASheetIsPrintedToTheReportWithItsWidths)
{
    open("t.csv", "a,b\n1,2\n3,x\n");
    // An empty Report makes the table printed next the first child frame of the root.
    reportDocument().clear();
    shell().operations().runCommand("Print Dataset to Report");
    const auto* table = qobject_cast<QTextTable*>(reportDocument().rootFrame()->childFrames().value(0));
    ASSERT_TRUE(table);
    // The names row and two data rows make 3 rows; the row labels with a and b make 3 columns.
    EXPECT_EQ(std::pair(table->rows(), table->columns()), std::pair(3, 3));
    // An RTF \cellx gives the right edge of a cell, not its width, so three columns of 675 twips
    // each appear as 675, 1350 and 2025.
    EXPECT_THAT(documentToRtf(reportDocument()), testing::ContainsRegex("cellx675.*cellx1350.*cellx2025"));
}

// A sheet of a million rows put in the Report held the window for minutes, and a large DataFrame shown as a table did
// the same. Such a table is refused in red, saying how to take a part of it, which goes in.
TEST_F(Sheets, ATableTooLargeForADocumentIsRefusedWhileAPartOfItGoesIn)
{
    std::string csv = "a,b,c\n";
    for (int row = 0; row < 20000; ++row)
        csv += fmt::format("{},{},x\n", row, row * 2);
    open("big.csv", csv);
    reportDocument().clear();
    shell().operations().runCommand("Print Dataset to Report");
    // The names row and the label column count too: 20001 rows by 4 columns is 80004 cells, over
    // the 50000 allowed.
    EXPECT_THAT(traceErrors(), HasSubstr("A table of 20001 rows and 4 columns is more than a document takes at once "
                                         "(50000 cells): select rows or mark columns of the sheet"));
    // The refusal comes before anything is inserted, so no part of a table is left in the Report.
    EXPECT_EQ(reportDocument().rootFrame()->childFrames().size(), 0);

    // Once rows are selected, only they are printed: ten of them and the names row give 11 by 4,
    // which is 44 cells.
    for (int index = 1; index <= 10; ++index)
        selectSheetRow(index);
    shell().operations().runCommand("Print Dataset to Report");
    const auto* table = qobject_cast<QTextTable*>(reportDocument().rootFrame()->childFrames().value(0));
    ASSERT_TRUE(table);
    EXPECT_EQ(std::pair(table->rows(), table->columns()), std::pair(11, 4));

    clearTrace();
    // An array has neither a names row nor labels, so it is counted as it stands: 30000 by 2 is
    // 60000 cells. The hint names the variable, to be cut by a slice.
    python("v = np.zeros((30000, 2))\ntr.gen.table(v)");
    EXPECT_THAT(traceErrors(), HasSubstr("A table of 30000 rows and 2 columns is more than a document takes at once "
                                         "(50000 cells): put in a part of it, such as v[:1000]."));
}

TEST_F(Sheets, CellsKeepTheirValuesAndNeverRun)
{
    // The file name itself looks like code and holds a pair of braces. Each character that a
    // Python name can't hold becomes an underscore, which turns {}[print(6*7)] into
    // ___print_6_7__.
    open("{}[print(6*7)].csv", "n,f,mixed,it's,n\n"
                               "007,0.1,1,\"a\"+str(6*7)+\"b\",NA\n"
                               "-2,,2.5,\"007\",True\n"
                               "3,1e5,1.2.3,\"x\ny\\n\",123456789012345678901234567890\n"
                               "4,2\n"
                               "5,0.30000000000000004,nan,2020-10-11,é,too long\n");
    // The last record has six fields for five columns: the sixth is dropped and reported. The
    // record "4,2" is short, and its missing fields become nan without a message.
    EXPECT_THAT(traceErrors(), HasSubstr("1 row(s) have more fields"));
    python("t = ___print_6_7__");
    // The second column named n becomes n.1, as pandas names duplicates. An empty field doesn't
    // stop f from being a float column.
    EXPECT_EQ(python("list(t.columns), [str(d) for d in t.dtypes[:2]]"),
              "(['n', 'f', 'mixed', \"it's\", 'n.1'], ['int64', 'float64'])");
    // The 1 in `mixed` stays a text because 1.2.3 is no number, and the quoted expression arrives
    // as its characters, not as a42b. The float with 17 significant digits shows that values
    // aren't rounded on the way.
    EXPECT_EQ(python("t.values.tolist()"),
              R"([[7, 0.1, '1', '"a"+str(6*7)+"b"', nan], [-2, nan, '2.5', '007', 'True'], )"
              R"([3, 100000.0, '1.2.3', 'x\ny\\n', '123456789012345678901234567890'], [4, 2.0, nan, nan, nan], )"
              R"([5, 0.30000000000000004, nan, '2020-10-11', 'é']])");
}

TEST_F(Sheets, QuotedFieldsKeepEveryByteAsPandasDoes)
{
    // The fields hold a CR LF, a lone CR, a tab and the six characters &#x0d;, which have to stay
    // those characters and not turn into a carriage return.
    const std::string csv = "a,b\n\"x\r\ny\",1\n\"p\rq\",\"t\tu\"\n\"&#x0d;\",\"e\r\n\"\n";
    const std::string path = writeHomeFile("cr.csv", csv);
    drop({path});
    pickTab("cr");
    EXPECT_EQ(python("t = pd.read_csv(" + pythonLiteral(path) + ")\nprint(repr(cr.values.tolist()))"),
              R"([['x\r\ny', '1'], ['p\rq', 't\tu'], ['&#x0d;', 'e\r\n']])");
    // `t` is pandas' own reading of the file and `cr` the frame made from the sheet.
    EXPECT_EQ(python("cr.a.tolist() == t.a.tolist(), t.b[2] == cr.b[2]"), "(True, True)");

    expectFileDialog(homeFolder() + "/cr-saved.csv");
    shell().command(Cmd::Save);
    EXPECT_EQ(readFile(homeFolder() + "/cr-saved.csv"), csv);

    // The doubled backslashes leave the escapes to Python, so the DataFrame holds real CR and LF
    // characters.
    python("d = pd.DataFrame({'a': ['x\\r\\ny', '\\r']})\ntr.gen.load(d)");
    EXPECT_THAT(valuesOfRow(1), testing::ElementsAre("0", "x\r\ny")) << "and so do the cells of a DataFrame";
    EXPECT_THAT(valuesOfRow(2), testing::ElementsAre("1", "\r"));
}

// A -0 among floats lost its sign, which pandas keeps, and so did every table made of the sheet; among whole numbers
// it is the 0 that pandas makes of it. The sign shows in what 1 / x gives, and in the repr.
TEST_F(Sheets, NegativeZeroKeepsItsSignAsPandasReadsIt)
{
    // Column f has a decimal, which makes it float; column n has only whole numbers, so its -0 and
    // -00 become 0; column t mixes in an x and stays text.
    const std::string path = writeHomeFile("zero.csv", "f,n,t\n-0,-0,-0\n2.5,3,x\n-0.0,-00,\n");
    drop({path});
    pickTab("zero");
    const std::string pandas = python("t = pd.read_csv(" + pythonLiteral(path) +
                                      ")\nprint(repr(t.f.tolist()), repr(t.n.tolist()), t.n.dtype)");
    EXPECT_EQ(pandas, "[-0.0, 2.5, -0.0] [0, 3, 0] int64");
    EXPECT_EQ(python("print(repr(zero.f.tolist()), repr(zero.n.tolist()), zero.n.dtype)"), pandas);
    EXPECT_EQ(python("print(repr(zero.t.tolist()))"), "['-0', 'x', nan]") << "a number among texts, as written";

    const NodeId tree = curSheetSlot().root;
    // With no marks set, each column goes into the list. There each cell has its own type: the
    // "-0" of f, written without a point, is the whole number 0, while its "-0.0" stays a float
    // and keeps the sign.
    ASSERT_TRUE(buildPyTable(tree, PyTableKind::List, "l"));
    EXPECT_EQ(python("print(repr(l))"), "[[0, 0, '-0'], [2.5, 3, 'x'], [-0.0, 0, nan]]")
        << "a list keeps whole numbers";
    // Marking columns 1 and 2 leaves out the text column t. The array is float throughout, so the
    // "-0" of f shows its sign again, while that of the whole-number column n gives 0.0.
    curSheetSlot().columnMark[1] = ColumnMark::X;
    curSheetSlot().columnMark[2] = ColumnMark::Y;
    ASSERT_TRUE(buildPyTable(tree, PyTableKind::Array, "a"));
    EXPECT_EQ(python("print(repr(a.tolist()))"), "[[-0.0, 0.0], [2.5, 3.0], [-0.0, 0.0]]");
}

// A column of True and False became the texts 'True' and 'False', of which both are true, where pandas reads booleans;
// so a DataFrame of booleans came back from its sheet as texts. A column with other texts keeps them all as texts, as
// pandas does, and a quoted True is a boolean too, as pandas reads it.
TEST_F(Sheets, TrueAndFalseAreBooleansAsPandasReadsThem)
{
    // The four columns are pure booleans, a boolean with an empty cell, a boolean beside another
    // text, and quoted booleans.
    const std::string path = writeHomeFile("flags.csv", "b,m,t,q\nTrue,TRUE,True,\"True\"\nfalse,,x,\"False\"\n");
    drop({path});
    pickTab("flags");
    EXPECT_EQ(python("t = pd.read_csv(" + pythonLiteral(path) +
                     ")\nprint(repr(t.b.tolist()), t.b.dtype, repr(t.m.tolist()))"),
              "[True, False] bool [True, nan]");
    EXPECT_EQ(python("print(repr(flags.to_dict('list')), flags.b.dtype)"),
              "{'b': [True, False], 'm': [True, nan], 't': ['True', 'x'], 'q': [True, False]} bool");

    python("d = pd.DataFrame({'on': [True, False], 'n': [1, 2]})\ntr.gen.load(d)");
    EXPECT_THAT(valuesOfRow(1), testing::ElementsAre("0", "True", "1"));
    python("tr.gen.df(back)");
    // The cells in between are the texts "True" and "False", so the type is worked out anew on the
    // way back; equals() also compares column types, and would fail on texts.
    EXPECT_EQ(python("print(back.equals(d), back.on.dtype)"), "True bool");
}

TEST_F(Sheets, MarksAndSelectionsChooseWhatIsStored)
{
    open("t.csv", "a,b,c\n1,2,0.5\n3,x,4\n");
    const NodeId tree = curSheetSlot().root;
    // Y is set on a and X on c, against their order in the sheet. The tables still come out in
    // sheet order, and the unmarked b with its text x stays out. The Series holds the X column
    // alone.
    curSheetSlot().columnMark[1] = ColumnMark::Y;
    curSheetSlot().columnMark[3] = ColumnMark::X;
    const std::pair<PyTableKind, std::string_view> cases[] = {
        {PyTableKind::List, "('list', [[1, 0.5], [3, 4]])"},
        {PyTableKind::Array, "('ndarray', [[1.0, 0.5], [3.0, 4.0]])"},
        {PyTableKind::Matrix, "('matrix', [[1.0, 0.5], [3.0, 4.0]])"},
        {PyTableKind::Series, "('Series', [0.5, 4.0])"},
    };
    for (const auto& [kind, printed] : cases) {
        ASSERT_TRUE(buildPyTable(tree, kind, "v"));
        EXPECT_EQ(python("type(v).__name__, v if type(v) is list else v.tolist()"), printed);
    }

    QWidget& sheet = view(Pane::Sheet);
    // The double click on the band over column 2 and the gutter click on row 2, the second data
    // row, leave one cell where they cross: the x of column b. Columns a and c, marked above, no
    // longer take part.
    click(sheet, cell(-1, -1));
    QTest::mouseDClick(&sheet, Qt::LeftButton, {}, cell(2, -1));
    click(sheet, cell(-1, 2));
    python("tr.gen.df(u)");
    EXPECT_EQ(python("u.to_dict('list')"), "{'b': ['x']}");

    expectPopup({"Cut Column"});
    // Cut Column acts on the column under the mouse, not on the marked one. The variable t follows
    // at once and holds both rows, whatever is selected.
    click(sheet, cell(1, -1), Qt::RightButton);
    EXPECT_EQ(python("t.to_dict('list')"), "{'b': ['2', 'x'], 'c': [0.5, 4.0]}");
}

TEST_F(Sheets, PythonValuesArriveAsTheirRealText)
{
    python(R"(d = pd.DataFrame({'p': ['C:\\new', ' a  b'], 'q<': ['x\n"y"', "it's & more"]}, index=['i', 'j']))");
    python("tr.gen.load(d)");
    // valuesOfRow reads the current sheet, so the checks below mean something only if this one is
    // d.
    ASSERT_EQ(curSheetName(), "d");
    EXPECT_THAT(valuesOfRow(0), testing::ElementsAre("", "p", "q<"));
    EXPECT_THAT(valuesOfRow(1), testing::ElementsAre("i", "C:\\new", "x\n\"y\""));
    EXPECT_THAT(valuesOfRow(2), testing::ElementsAre("j", " a  b", "it's & more"));

    // Filling from the frame numbers the rows instead of taking its index, so the label j becomes
    // 1.
    ASSERT_TRUE(fillSheetFromFrame("d"));
    EXPECT_EQ(valuesOfRow(2).front(), "1");
    python("d = 5");
    // d is now a number, not a frame: the call returns false and leaves the sheet's cells as they
    // were.
    EXPECT_FALSE(fillSheetFromFrame("d"));
    EXPECT_EQ(valuesOfRow(2).back(), "it's & more");

    python("m = np.asmatrix([[1, 2]])\ns = pd.Series([7], index=['k'])");
    EXPECT_EQ(loadPythonValue("m"), PyValueKind::Matrix);
    EXPECT_THAT(valuesOfRow(1), testing::ElementsAre("0", "1", "2"));
    EXPECT_EQ(loadPythonValue("s"), PyValueKind::Series);
    pressTool("Sheet");
    // A Series arrives in a tab of its own named SERIES, not in one named after the variable.
    pickTab("SERIES");
    // The row keeps a third field although the Series has one value, and that field is empty.
    EXPECT_THAT(valuesOfRow(1), testing::ElementsAre("k", "7", ""));
}

TEST_F(Sheets, PythonValuesAreShownAsTables)
{
    python("s = pd.Series([1, 2], name='n')\nz = np.zeros((600, 2))\nl = ['a,b', 2]\ne = {}");
    // The Series gets a row for its name, so two values make 3 rows. The list is one row, and the
    // comma inside 'a,b' doesn't split its cell. An empty dict gives no table at all.
    const std::tuple<std::string, int, int> cases[] = {{"s", 3, 1}, {"z", 600, 2}, {"l", 1, 2}, {"e", 0, 0}};
    for (const auto& [name, rows, columns] : cases) {
        Document document;
        showPyValueTable(document, name);
        const auto* table = qobject_cast<QTextTable*>(document.rootFrame()->childFrames().value(0));
        int shownRows = 0;
        // A long table is laid out as several linked tables, so the rows are summed over the
        // pieces; the 600 rows of z need not lie in the first one.
        for (const QTextTable* piece = table; piece; piece = nextPiece(*piece))
            shownRows += piece->rows();
        EXPECT_EQ(table ? std::pair(shownRows, table->columns()) : std::pair(0, 0), std::pair(rows, columns));
    }
}

// A sheet kept in a Report button comes back cell for cell, and its DataFrame with it: the variable kept the value it
// had before, so that Python answered for another table than the sheet showed.
TEST_F(Sheets, ASheetKeptInAReportButtonComesBackWithItsDataFrame)
{
    // The cells hold a comma, doubled quotes, a line break and characters with a meaning in
    // markup, which could each be lost when the sheet is stored as a button's text.
    open("kept.csv", "n,t,u\n1,\"a, \"\"b\"\"\",\u00e9\n-0.5,\"x\ny\",&amp;<b>\n2,,'q'\n");
    const std::string expected = python("print(kept.to_dict('list'))");
    std::vector<std::vector<std::string>> rows;
    for (int index = 0; index < 4; ++index)
        rows.push_back(valuesOfRow(index));

    reportDocument().clear();
    sheetToMarkerAlt("kept", curSheet());
    const Embedded* button = embeddedAt(reportDocument(), 0);
    ASSERT_TRUE(button && button->marker);
    // Closing the sheet and overwriting the variable ensure that both can only come back from the
    // button.
    closeDataSlot(curSheet());
    python("kept = 5");

    // The stop text is appended because the text to run needs its end mark after what the button
    // holds.
    runMarkedText(button->marker->head() + std::string(ButtonMarker::stopText), "AutoRun");
    ASSERT_EQ(curSheetName(), "kept");
    for (int index = 0; index < 4; ++index)
        EXPECT_EQ(valuesOfRow(index), rows[index]) << index;
    EXPECT_EQ(python("print(kept.to_dict('list'))"), expected);
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(Sheets, APackageFillsAPadUnlessItIsNewerThanTheReader)
{
    // One Python file for Pad 2, once in a package of version 1.111 and once of 1.110.
    const auto execute = [this](const char* name, std::string_view hex) {
        const QByteArray package = QByteArray::fromHex(QByteArray(hex.data(), static_cast<qsizetype>(hex.size())));
        expectFileDialog(writeHomeFile(name, package.toStdString()));
        shell().command(Cmd::ExecuteSio);
    };
    // The refused package runs first: after the other one, t.py would exist and its absence could
    // no longer be checked.
    execute("newer.sio", "789c0bf6f4373434740401eb92a2c4bce2b4d4a2e596cbf5cbf54bf40a2aad5d124b12"
                         "830b129353ad031c5d8c96171465e69568186a7201000441128e");
    EXPECT_THAT(traceErrors(), HasSubstr("(version: 1.111)"));
    // The version is checked before anything is unpacked, so a refusal leaves no file behind.
    EXPECT_FALSE(fileExists(dataRoot() + "/DataSpace/t.py"));

    execute("p.sio", "789c0bf6f4373434700401eb92a2c4bce2b4d4a2e596cbf5cbf54bf40a2aad5d124b12"
                     "830b129353ad031c5d8c96171465e69568186a720100040f128d");
    EXPECT_THAT(trace(), HasSubstr("(version: 1.110)"));
    EXPECT_EQ(readFile(dataRoot() + "/DataSpace/t.py"), "print(1)\n");
    EXPECT_EQ(text(Pane::Pad2), "print(1)\n");
}

TEST_F(Sheets, TheBuilderPacksDroppedFilesAndRecentFilesRunsThePackage)
{
    shell().command(Cmd::CreateSioBuild);
    QDialog& builder = shownDialog("SioBuilderDialog");
    builder.findChild<QLineEdit*>("schemaName")->setText("empty");
    for (const char* button : {"Build", "Save"}) {
        // The trace is emptied for each button, so that the message of Build can't stand in for
        // that of Save.
        clearTrace();
        pressButton(builder, button);
        EXPECT_THAT(traceErrors(), HasSubstr("No file to pack yet: drop the files on this window.")) << button;
    }
    EXPECT_THAT(trace(), testing::Not(HasSubstr("saved")));
    clearTrace();
    QMimeData files;
    // The blank in "my data.csv" becomes an underscore in the variable my_data, while "rule.$1.c"
    // has to keep its name, dollar sign included, through packing and unpacking.
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString(writeHomeFile("w/my data.csv", "a\n1\n"))),
                   QUrl::fromLocalFile(QString::fromStdString(writeHomeFile("w/rule.$1.c", "c")))});
    QDragEnterEvent enter({5, 5}, Qt::CopyAction, &files, Qt::LeftButton, {});
    // Both events hold only a pointer to `files`, which has to live until they are sent. The drag
    // enter goes first, as in a real drag.
    QDropEvent release({5, 5}, Qt::CopyAction, &files, Qt::LeftButton, {});
    QApplication::sendEvent(&builder, &enter);
    QApplication::sendEvent(&builder, &release);
    const std::string package = homeFolder() + "/built.sio";
    expectFileDialog(package);
    pressButton(builder, "Build");
    pressButton(builder, "Save");
    EXPECT_EQ(traceErrors(), "");
    EXPECT_THAT(trace(), HasSubstr("Build schema \"empty\" saved in the Policy Venue."));

    shell().commandTo(Pane::Guide, Cmd::ExecuteSio, package);
    EXPECT_EQ(readFile(dataRoot() + "/Automatons/AutoImages/rule.$1.c"), "c");
    // Running the package from the Guide has made my_data; deleting it means that the value read
    // at the end comes from the run out of Recent Files.
    python("del my_data");

    shell().command(Cmd::RecentFiles);
    QDialog& recent = shownDialog("RecentFilesDialog");
    pressButton(recent, "RTF/SIO");
    auto* const list = recent.findChild<QTreeWidget*>();
    // The entries are matched by their end, since the name built.sio is only the last part of the
    // path.
    list->setCurrentItem(list->findItems("built.sio", Qt::MatchEndsWith).value(0));
    QListWidget& destinations = *recent.findChild<QListWidget*>();
    ASSERT_EQ(destinations.count(), 1);
    Q_EMIT destinations.itemDoubleClicked(destinations.item(0));
    EXPECT_EQ(python("my_data.values.tolist()"), "[[1]]");
}

TEST_F(Sheets, TheContextMenusCopyNamesAndCellsAndMoveThroughTheRows)
{
    std::string csv = "n,\"price (USD)\",qty\n";
    for (int row = 0; row < 30; ++row)
        csv += std::to_string(row) + ",1." + std::to_string(row) + ",3\n";
    open("t.csv", csv);
    QWidget& sheet = view(Pane::Sheet);
    const auto copied = [this, &sheet](const char* command, QPoint where) {
        // Without the clear, a command that copies nothing would pass on the text of the one
        // before.
        QApplication::clipboard()->clear();
        expectPopup({command});
        click(sheet, where, Qt::RightButton);
        return QApplication::clipboard()->text().toStdString();
    };
    EXPECT_EQ(copied("Copy Column Name", cell(2, -1)), "price (USD)");
    // Row 3 is the third data row, written with row = 2 in the loop above, hence 1.2.
    EXPECT_EQ(copied("Copy Cell Content to Clipboard", cell(2, 3)), "1.2");
    EXPECT_EQ(copied("Copy DataFrame Column Name", cell(2, 3)), "price (USD)");

    expectPopup({"Mark Column as Y"});
    click(sheet, cell(3, -1), Qt::RightButton);
    EXPECT_EQ(curSheetSlot().columnMark[3], ColumnMark::Y);
    shell().operations().runCommand("Clear All Selections");
    EXPECT_EQ(curSheetSlot().columnMark[3], ColumnMark::None);

    shell().operations().runCommand("Goto End");
    EXPECT_EQ(curSheetSlot().firstRow, curSheetSlot().rowCount - 20);
    shell().operations().runCommand("  Goto Beginning");
    EXPECT_EQ(curSheetSlot().firstRow, 0);
    expectTextPrompt("7");
    shell().operations().runCommand("Goto Row Number");
    EXPECT_EQ(curSheetSlot().firstRow, 7);

    // The ASSERT inside returns from this lambda only: with another number of fields the dialog is
    // left unaccepted and the test goes on to fail below.
    expectDialog([](QDialog& dialog) {
        const auto fields = dialog.findChildren<QLineEdit*>();
        ASSERT_EQ(fields.size(), 2);
        fields[0]->setText("2");
        fields[1]->setText("4");
        dialog.accept();
    });
    shell().operations().runCommand("Select Range of Rows");
    std::vector<int> selected;
    const auto rows = sheetRows(curSheetSlot().root);
    // Entry 0 is the names row. Subtracting 1 gives the zero-based number that the dialog takes,
    // and the range 2 to 4 includes both ends.
    for (int row = 1; row < std::ssize(rows); ++row)
        if (isRowSelected(rows[row]))
            selected.push_back(row - 1);
    EXPECT_THAT(selected, testing::ElementsAre(2, 3, 4));
    std::vector<int> tops;
    // The sheet starts at row 7, below the selection, so the first press already wraps round to 2,
    // and the fourth does so again after 4.
    for (int press = 0; press < 4; ++press) {
        shell().operations().runCommand("Goto Next Selected");
        tops.push_back(curSheetSlot().firstRow);
    }
    EXPECT_THAT(tops, testing::ElementsAre(2, 3, 4, 2));
}

} // namespace
} // namespace tavrik::test
