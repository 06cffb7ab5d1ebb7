#include "data/data_slots.h"
#include "data/sheet_rows.h"
#include "documents/document.h"
#include "documents/passages.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "shell/shell.h"
#include "support/app_test.h"
#include "ui/views.h"

namespace tavrik::test {
namespace {

using testing::HasSubstr;

/// The `tr.gen` words as a user calls them: typed into a Pad and run with Enter.
class GenWords : public AppTest {
protected:
    void SetUp() override
    {
        start();
        shell().showPane(Pane::Pad1);
        editor(Pane::Pad1).clear();
        clearTrace();
    }

    static QWidget& pad() { return editor(Pane::Pad1); }

    /// Types the lines into Pad 1, each run by its Enter, and returns what they added to Trace.
    static std::string typeAndRun(std::string_view lines)
    {
        const std::size_t before = trace().size();
        type(pad(), lines);
        return std::string(trim(trace().substr(before)));
    }
};

// A workbook was read as CSV text and refused as "not text"; it goes to the reader of FILE > Load Dataset.
TEST_F(GenWords, CsvOpensAWorkbookAsLoadDatasetDoes)
{
    const std::string path = writeHomeFile("book.xls", readFile(sourcePath("tests/app/files/book.xls")).value());
    typeAndRun("tr.gen.csv(" + path + ")\n");
    EXPECT_EQ(traceErrors(), "");
    EXPECT_EQ(python("print(book_Prices['qty'].tolist(), book_Notes_2['n'].tolist())"), "[3, 10] [1, 2]");
}

TEST_F(GenWords, CsvOpensThePathsThatItIsGiven)
{
    const std::string bare[] = {
        writeHomeFile("my data é/prices ü.csv", "a,b\n1,2\n"),
        writeHomeFile("my data é/data (1).csv", "a,b\n3,4\n"),
    };
    const std::string quoted[] = {
        writeHomeFile("my data é/it's.csv", "a,b\n5,6\n"),
        writeHomeFile("my data é/x, y).csv", "a,b\n7,8\n"),
    };
    const std::pair<std::string, std::string> calls[] = {
        {bare[0], bare[0]}, {bare[1], bare[1]}, {'"' + quoted[0] + '"', quoted[0]}, {'"' + quoted[1] + '"', quoted[1]}};
    for (const auto& [argument, path] : calls) {
        typeAndRun("tr.gen.csv(" + argument + ")\n");
        EXPECT_EQ(traceErrors(), "") << argument;
        EXPECT_EQ(curSheetName(), sheetNameOf(path)) << argument;
        EXPECT_EQ(dataSlots()[dataSlots().current].sourcePath, path);
    }

    // Blanks before a path, where a line skips them, are no part of it.
    shell().showPane(Pane::Pad1);
    typeAndRun("tr.gen('csv', '  " + bare[0] + "')\n");
    EXPECT_EQ(traceErrors(), "");
    EXPECT_EQ(dataSlots()[dataSlots().current].sourcePath, bare[0]);

    // The sheet of a file with blanks is reached by its variable.
    shell().showPane(Pane::Pad1);
    typeAndRun("tr.gen.sheet(@prices_ü b, 1)\n");
    EXPECT_EQ(curSheetName(), "prices ü");
    EXPECT_EQ(curSheetSlot().columnMark.at(findSheetColumn("b")), ColumnMark::X);
    EXPECT_EQ(traceErrors(), "");

    // A relative path is read in the current folder, or else in the data root.
    writeDataFile("DataSpace/sub dir ñ/local data.csv", "x,y\n7,8\n");
    typeAndRun("tr.gen.csv(DataSpace/sub dir ñ/local data.csv)\n");
    EXPECT_EQ(traceErrors(), "");
    EXPECT_EQ(curSheetName(), "local data");
}

TEST_F(GenWords, TypepadTypesIntoThePadThatCallsIt)
{
    typeAndRun("tr.gen('typepad','x_typed=5\\n')\n");
    EXPECT_TRUE(waitUntil([] { return text(Pane::Pad1).ends_with("x_typed=5\n"); })) << text(Pane::Pad1);
    EXPECT_EQ(python("print(x_typed)"), "5");
    EXPECT_EQ(traceErrors(), "");

    // The text goes as it is, its commas, brackets and blanks included.
    typeAndRun("tr.gen('typepad', 'p, q = 3, (4\\n)\\n')\n");
    EXPECT_TRUE(waitUntil([] { return text(Pane::Pad1).ends_with("p, q = 3, (4\n)\n"); })) << text(Pane::Pad1);
    EXPECT_EQ(python("print(p + q)"), "7");
    EXPECT_EQ(traceErrors(), "");

    // Typed into the Pad from elsewhere, the keys arrive at once.
    clearTrace();
    EXPECT_TRUE(shell().operations().execVqzt("gen(typepad,print(6*7)\n)", {}));
    EXPECT_THAT(text(Pane::Pad1), testing::EndsWith("print(6*7)\n"));
    EXPECT_EQ(trim(trace()), "42");

    // A long text is typed in about the time it takes to read it, where each key coloured its whole line anew.
    clearTrace();
    typeAndRun("tr.gen('typepad', 'print(len(\"' + 'a.b ' * 7000 + '\"))\\n')\n");
    EXPECT_TRUE(waitUntil([] { return trim(trace()) == "28000"; })) << trace().substr(0, 200);
    EXPECT_THAT(text(Pane::Pad1), testing::EndsWith("a.b \"))\n"));

    // Leading blanks are typed too.
    typeAndRun("tr.gen('typepad', '  # kept\\n')\n");
    EXPECT_TRUE(waitUntil([] { return contains(text(Pane::Pad1), "\n  # kept\n"); })) << text(Pane::Pad1);
}

TEST_F(GenWords, TablesFillsAndLoadsTakeOnlyTheNameOfAValue)
{
    python("d = pd.DataFrame({'a': [1, 2]})\nn = 3");
    const std::string flag = joinPath(homeFolder(), "evaluated");
    for (const std::string_view word : {"table", "fill"}) {
        const std::string expression = "open('" + flag + "', 'w').close() or d";
        for (const std::string_view wrong :
             {std::string_view(expression), std::string_view("nosuch"), std::string_view("n")}) {
            clearTrace();
            typeAndRun(fmt::format("tr.gen('{}', \"{}\")\n", word, wrong));
            EXPECT_FALSE(fileExists(flag)) << word;
            EXPECT_THAT(traceErrors(), HasSubstr(fmt::format("\"{}\" names no DataFrame", wrong))) << word;
        }
    }
    // The message names the variable as written, also one that begins with our own prefix.
    python("tr_n = 3");
    for (const std::string_view wrong : {"nosuch", "tr_n"}) {
        clearTrace();
        typeAndRun(fmt::format("tr.gen.load({})\n", wrong));
        EXPECT_EQ(traceErrors(), fmt::format("\"{}\" names no DataFrame, Series, array or matrix.\n", wrong));
    }

    clearTrace();
    typeAndRun("tr.gen.table(d)\n");
    EXPECT_EQ(traceErrors(), "");
    EXPECT_THAT(trace(), HasSubstr("a"));
    typeAndRun("tr.gen.fill( d)\n");
    EXPECT_EQ(traceErrors(), "");
    EXPECT_EQ(curSheetName(), "d");

    // A path names the variable of its file.
    python("my_file = pd.DataFrame({'b': [3]})");
    typeAndRun("tr.gen.load(/data/old files/my-file.old.csv)\n");
    EXPECT_EQ(traceErrors(), "");
    EXPECT_EQ(curSheetName(), "my_file");
}

TEST_F(GenWords, WordsSayWhatTheyDoNotFind)
{
    typeAndRun("tr.gen.csv(" + writeHomeFile("s.csv", "price,qty\n1,2\n") + ")\n");
    shell().showPane(Pane::Pad1);
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"tr.gen.diag(@nosuch)", "No diagram tab is named \"nosuch\"."},
        {"tr.gen.doc(reprot)", "There is no document \"reprot\": report, guide or trace."},
        {"tr.gen.print(nowhere)", "A sheet is printed into the report or the trace, not \"nowhere\"."},
        {"tr.gen.sheet(@s price cost, 1)", "The sheet \"s\" has no column \"cost\"."},
        {"tr.gen.panel(@sample/ANALYSIS/Nosuch)", "No venue has the panel \"sample/ANALYSIS/Nosuch\"."},
        {"tr.gen.panel(@sample/ANALYSIS/Plots Nosuch)", "The panel \"Plots\" has no element \"Nosuch\"."},
        {"tr.gen.operator($/nokey Caption)", "No element of the panel \"Plots\" has the key \"nokey\"."},
        {"tr.gen.passage(nosuch, 1)", "The report has no passage \"nosuch\"."},
        {"tr.gen.textual(nosuch, 0)", "The guide has no passage \"nosuch\"."},
        {"tr.gen.df()", "The DataFrame to make needs a name."},
        {"tr.gen.csv()", "Give the path of the CSV file to open."},
        {"tr.gen.tabel(d)", "There is no word \"tabel\" for tr.gen."},
    };
    for (const auto& [call, message] : cases) {
        clearTrace();
        shell().showPane(Pane::Pad1);
        typeAndRun(std::string(call) + "\n");
        EXPECT_EQ(traceErrors(), std::string(message) + "\n") << call;
    }
    EXPECT_EQ(curSheetSlot().columnMark.at(1), ColumnMark::X);

    Document& report = reportDocument();
    report.clear();
    report.insertPlain("before middle after");
    report.select(7, 13);
    encapsulatePassage(MarkerDoc::Report, "mid");
    clearTrace();
    for (const bool expand : {false, true}) {
        typeAndRun(fmt::format("tr.gen.passage(mid, {:d})\n", expand));
        const auto markers = listMarkers(MarkerDoc::Report);
        ASSERT_EQ(markers.size(), 1u);
        EXPECT_EQ(markers[0].kind, expand ? std::nullopt : std::optional(ButtonKind::Collapsed));
        EXPECT_EQ(contains(report.text(), "middle"), expand);
    }
    EXPECT_EQ(traceErrors(), "");

    // Blanks around a name are no part of it.
    typeAndRun("tr.gen.doc(guide )\n");
    EXPECT_EQ(traceErrors(), "");
    EXPECT_TRUE(view(Pane::Guide).isVisible());
}

} // namespace
} // namespace tavrik::test
