// Files that other programs write, loaded in each way that the diagram views and the sheets offer and saved again:
// the saved file holds what the loaded one held, byte for byte where it is already in the form that the program
// writes, and else as an independent reader reads it.

#include "data/data_slots.h"
#include "documents/buttons.h"
#include "documents/view/guide_window.h"
#include "documents/view/report_window.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "pylink/python_literal.h"
#include "shell/commands.h"
#include "shell/operations.h"
#include "shell/shell.h"
#include "support/canvas_test.h"
#include "ui/dialogs.h"
#include "ui/views.h"

#include <QListWidget>

#include <fmt/format.h>

#include <regex>

namespace tavrik::test {
namespace {

using testing::HasSubstr;

class RoundTrips : public CanvasTest {
protected:
    void SetUp() override
    {
        start();
        python("import xml.etree.ElementTree as ET");
    }

    /// A file of tests/app/files/round_trips, copied into DataSpace.
    static std::string fixture(std::string_view name)
    {
        return writeDataFile("DataSpace/" + std::string(name),
                             readFile(sourcePath("tests/app/files/round_trips/" + std::string(name))).value());
    }

    /// Saves through the FILE menu under a new name and gives that name.
    std::string saveAs(std::string_view item, std::string_view name)
    {
        const std::string path = joinPath(dataRoot(), "saved/" + std::string(name));
        EXPECT_FALSE(makeFolders(folderOf(path)));
        expectFileDialog(path);
        pickMenu({"FILE", std::string(item)});
        EXPECT_TRUE(fileExists(path)) << item << " wrote nothing";
        return path;
    }

    /// Whether ElementTree reads both files as the same tree: the same elements, attributes and texts, whatever the
    /// order of the attributes, the quotes, the line ends and the blanks between the tags.
    static bool sameTree(const std::string& a, const std::string& b)
    {
        return python(fmt::format("print(ET.canonicalize(from_file={}, strip_text=True) == "
                                  "ET.canonicalize(from_file={}, strip_text=True))",
                                  pythonLiteral(a), pythonLiteral(b))) == "True";
    }

    /// Whether pandas reads both files as the same frame.
    static bool sameFrame(const std::string& a, const std::string& b)
    {
        return python(fmt::format("print(pd.read_csv({0}, float_precision='round_trip').equals("
                                  "pd.read_csv({1}, float_precision='round_trip')))",
                                  pythonLiteral(a), pythonLiteral(b))) == "True";
    }
};

/// A file of ours as the program saves it once loaded: the head of each rule is marked as standing at the top.
std::string withRulesAtTheTop(const std::string& file)
{
    static const std::regex head(R"re(\n\t<vqzt rl="([0-9a-f]*10)")re");
    return std::regex_replace(file, head, "\n\t<vqzt rl=\"$1 0 0 2\"");
}

/// A diagram view, the way to open a file in it, and the FILE item that saves it.
struct DiagramWay {
    std::string_view name;
    std::function<void(const std::string&)> load;
    std::string_view save;
};

TEST_F(RoundTrips, EveryDiagramViewGivesBackTheElementFileItLoaded)
{
    const auto fromMenu = [this](DiagramView view, std::string item) {
        return [this, view, item](const std::string& path) {
            shell().showDiagramView(view);
            expectFileDialog(path);
            pickMenu({"FILE", item});
        };
    };
    const DiagramWay ways[] = {
        {"diagram menu",
         [this](const std::string& path) {
             shell().showPane(Pane::Diagram);
             expectFileDialog(path);
             pickMenu({"FILE", "Load Diagram from XML File..."});
         },
         "Save Diagram..."},
        {"drop", [this](const std::string& path) { drop({path}); }, "Save Diagram..."},
        {"recent files", [this](const std::string& path) { openRecentFile(path, "Diagram"); }, "Save Diagram..."},
        {"mimic", fromMenu(DiagramView::Mimic, "Load Mimic from XML file..."), "Save Mimic As XML file..."},
        {"policy", fromMenu(DiagramView::Policy, "Load Policy from XML file..."), "Save Policy As XML file..."},
    };
    // As this program writes it, and as ElementTree and a Windows program write the same elements. Each load asks
    // nothing, as what the view held was saved: a root written as ElementTree orders its attributes made a saved
    // Mimic or Policy look changed.
    const std::string own = fixture("elements.saved.xml");
    for (const std::string& file : {own, fixture("elements.xml"), fixture("windows.xml")}) {
        for (const DiagramWay& way : ways) {
            SCOPED_TRACE(fmt::format("{} by {}", fileNameOf(file), way.name));
            clearTrace();
            way.load(file);
            QApplication::processEvents();
            EXPECT_EQ(outline(), "Prices ü(a<b & \"c\" go) Other(tab\there)");
            const std::string saved = saveAs(way.save, fmt::format("{}-{}.xml", way.name, fileNameOf(file)));
            EXPECT_EQ(traceErrors(), "");
            EXPECT_TRUE(sameTree(saved, file));
            if (file == own) {
                EXPECT_EQ(readFile(saved), readFile(own));
            }
        }
    }
}

// The installation's own diagrams, each loaded by the FILE menu of its view and saved by it.
TEST_F(RoundTrips, TheInstalledDiagramsComeBackByteForByte)
{
    struct Case {
        std::string_view file;
        std::function<void()> show;
        std::string_view load;
        std::string_view save;
        bool marksRules; ///< the diagram view marks the head of each rule as standing at the top
    };
    const auto diagram = [] { shell().showPane(Pane::Diagram); };
    const Case cases[] = {
        {"DataSpace/calculator.xml", diagram, "Load Diagram from XML File...", "Save Diagram...", true},
        {"DataSpace/grammar.xml", diagram, "Load Diagram from XML File...", "Save Diagram...", true},
        {"DataSpace/petri.xml", diagram, "Load Diagram from XML File...", "Save Diagram...", true},
        {"Venues/copy.vn.xml", diagram, "Load Venue Construction Diag...", "Save Diagram...", true},
        {"Automatons/mimic.xml", [] { shell().showDiagramView(DiagramView::Mimic); }, "Load Mimic from XML file...",
         "Save Mimic As XML file...", false},
    };
    // The open sample venue is loaded but once.
    writeDataFile("Venues/copy.vn.xml", readFile(joinPath(dataRoot(), "Venues/sample.vn.xml")).value());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        clearTrace();
        const std::string file = joinPath(dataRoot(), std::string(c.file));
        c.show();
        expectFileDialog(file);
        pickMenu({"FILE", std::string(c.load)});
        const std::string saved = saveAs(c.save, fileNameOf(file));
        EXPECT_EQ(traceErrors(), "");
        const std::string original = readFile(file).value();
        EXPECT_EQ(readFile(saved), c.marksRules ? withRulesAtTheTop(original) : original);
    }

    // The Build view writes its tree, with the data folder's entries under the one that it starts from, each by its
    // whole path; that file comes back as it was saved.
    std::string file = joinPath(dataRoot(), "Automatons/maps.xml");
    std::vector<std::string> saved;
    for (const std::string_view name : {"maps.xml", "maps-again.xml"}) {
        shell().showDiagramView(DiagramView::Maps);
        expectFileDialog(file);
        pickMenu({"FILE", "Load Build from XML file..."});
        file = saveAs("Save Build As XML file...", name);
        saved.push_back(readFile(file).value());
    }
    EXPECT_EQ(saved[1], saved[0]);
    for (const std::string_view folder : {"DataSpace", "Venues", "Guides", "SIO"})
        EXPECT_THAT(saved[0], HasSubstr("id=\"" + joinPath(dataRoot(), folder) + "/\""));
    EXPECT_THAT(saved[0], HasSubstr("<vqzt rl=\"38\" id=\"rtf xml bnf ebnf\"/>"));
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(RoundTrips, RecentFilesReopenAGrammarAndAMimicFileInTheirViews)
{
    const std::string grammar =
        writeDataFile("DataSpace/json.ebnf", readFile(sourcePath("tests/app/files/grammars/json.ebnf")).value());
    const auto expected = readFile(sourcePath("tests/app/files/grammars/json.saved.bnf"));
    shell().showPane(Pane::Diagram);
    expectFileDialog(grammar);
    pickMenu({"FILE", "Load Diagram from EBNF File..."});
    EXPECT_EQ(readFile(saveAs("Save Diagram To EBNF File As...", "menu.ebnf")), expected);
    expectButton("OK");
    pickMenu({"FILE", "Close Diagram"});
    clearTrace();
    openRecentFile(grammar, "Diagram");
    EXPECT_THAT(trace(), HasSubstr("the exception")) << "the grammar was read again";
    EXPECT_EQ(readFile(saveAs("Save Diagram To EBNF File As...", "recent.ebnf")), expected);
    clearTrace();

    const std::string mimic =
        writeDataFile("Automatons/steps.mi.xml", readFile(joinPath(dataRoot(), "Automatons/mimic.xml")).value());
    // Recent Files lists what the diagram view opened, and offers a Mimic's file to the Mimic.
    shell().showPane(Pane::Diagram);
    expectFileDialog(mimic);
    pickMenu({"FILE", "Load Diagram from XML File..."});
    openRecentFile(mimic, "Mimic");
    EXPECT_EQ(readFile(saveAs("Save Mimic As XML file...", "recent.mi.xml")), readFile(mimic));
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(RoundTrips, TheOverlaysOwnFileComesBackByteForByte)
{
    const std::string file = fixture("overlay.vqzt");
    openSheet("x,y\n1,2\n");
    expectFileDialog(file);
    pickMenu({"FILE", "Load Spreadsheet Overlay..."});
    EXPECT_EQ(readFile(saveAs("Save Spreadsheet Overlay As...", "menu.vqzt")), readFile(file));
    drop({file});
    EXPECT_EQ(readFile(saveAs("Save Spreadsheet Overlay As...", "drop.vqzt")), readFile(file));
}

// Quotes, commas and the texts of references in cells, "&quot;" and "&amp;" among them as they stand, come back from
// an edit, the saved file and the overlay as they were read and typed.
TEST_F(RoundTrips, QuotesCommasAndReferencesInCellsComeBackAsTheyWere)
{
    const std::string head = "id,text,note\n1,\"say \"\"hi\"\", then go\",&quot;\n";
    drop({writeDataFile("DataSpace/quotes.csv", head + "2,&amp; <b>,'single'\n")});
    ASSERT_EQ(curSheetName(), "quotes");
    doubleClick(sheet(), cellAt(3, 2));
    QTest::keyClick(&sheet(), Qt::Key_End);
    for (std::size_t typed = std::string_view("&amp; <b>").size(); typed > 0; --typed)
        QTest::keyClick(&sheet(), Qt::Key_Backspace);
    type(sheet(), "\"a, \"\"b\"\", &quot;c&quot; &amp; d\"\n");

    const std::string edited = head + "2,\"a, \"\"b\"\", &quot;c&quot; &amp; d\",'single'\n";
    const std::string saved = saveAs("Save Dataset As...", "reread.csv");
    EXPECT_EQ(readFile(saved), edited);
    EXPECT_EQ(python(fmt::format("pd.testing.assert_frame_equal(quotes, pd.read_csv({}))\nprint('same')",
                                 pythonLiteral(saved))),
              "same");
    const std::vector<std::string> rows{sheetRow(1), sheetRow(2), sheetRow(3)};

    const std::string overlay = saveAs("Save Spreadsheet Overlay As...", "quotes.vqzt");
    EXPECT_THAT(readFile(overlay).value_or(""),
                HasSubstr(R"(id="1,2,&quot;a, &quot;&quot;b&quot;&quot;, &amp;quot;c&amp;quot; &amp;amp; d&quot;,)"));
    expectFileDialog(overlay);
    pickMenu({"FILE", "Load Spreadsheet Overlay..."});
    std::vector<std::string> loaded;
    for (const NodeId row : children(datasetHeader(dataSlots().docDataset().root)))
        loaded.push_back(titleOf(row));
    EXPECT_EQ(loaded, rows);
    EXPECT_EQ(readFile(saveAs("Save Spreadsheet Overlay As...", "again.vqzt")), readFile(overlay));

    drop({saved});
    ASSERT_EQ(curSheetName(), "reread");
    EXPECT_EQ((std::vector<std::string>{sheetRow(1), sheetRow(2), sheetRow(3)}), rows);
    EXPECT_EQ(readFile(saveAs("Save Dataset As...", "again.csv")), edited);
    EXPECT_EQ(traceErrors(), "");
}

/// A way to open a CSV file in the sheet.
struct SheetWay {
    std::string_view name;
    std::function<void(const std::string&)> load;
};

TEST_F(RoundTrips, EverySheetGivesBackTheCsvFileItLoaded)
{
    const SheetWay ways[] = {
        {"menu",
         [this](const std::string& path) {
             pressTool("Sheet");
             expectFileDialog(path);
             pickMenu({"FILE", "Load Dataset..."});
         }},
        {"drop", [this](const std::string& path) { drop({path}); }},
        {"recent files", [this](const std::string& path) { openRecentFile(path, "Spreadsheet"); }},
    };
    // What pandas writes by default is what the sheet writes; CR LF, a byte order mark, a last line without its line
    // end or the Windows code page are other spellings of the same frame. A save keeps the file's encoding, its mark
    // and its line ends, and writes the rest as quoted.csv holds it.
    struct Case {
        std::string_view file;
        std::string_view sameAs;
        std::string_view encoding = "utf-8";
    };
    const Case cases[] = {
        {"quoted.csv", "quoted.csv"},
        {"crlf.csv", "crlf.csv"},
        {"bom.csv", "bom.csv"},
        {"no_final_line_end.csv", "quoted.csv"},
        {"cp1252.csv", "cp1252.csv", "cp1252"},
        {"gaps.csv", "gaps.csv"},
        {"numbers.csv", "numbers.csv"},
    };
    for (const auto& [name, sameAs, encoding] : cases) {
        const std::string file = fixture(name);
        const std::string frame(name.substr(0, name.find('.')));
        // pandas's own parser may miss a float's last bit, as it does with 0.30000000000000004; the sheet does not.
        const std::string read =
            fmt::format("pd.read_csv({}, encoding='{}', float_precision='round_trip')", pythonLiteral(file), encoding);
        for (const SheetWay& way : ways) {
            SCOPED_TRACE(fmt::format("{} by {}", name, way.name));
            clearTrace();
            way.load(file);
            ASSERT_EQ(curSheetName(), frame);
            EXPECT_EQ(python(fmt::format("print({}.equals({}))", frame, read)), "True")
                << python(fmt::format("print({}, {})", frame, read));
            const std::string saved = saveAs("Save Dataset As...", fmt::format("{}-{}", way.name, name));
            EXPECT_EQ(traceErrors(), "");
            EXPECT_EQ(
                python(fmt::format("print(pd.read_csv({}, encoding='{}', float_precision='round_trip').equals({}))",
                                   pythonLiteral(saved), encoding, read)),
                "True");
            EXPECT_EQ(readFile(saved), readFile(fixture(sameAs)));
        }
    }
}

// Each sheet of a workbook that LibreOffice wrote is saved as the CSV text of its DataFrame.
TEST_F(RoundTrips, TheSheetsOfAWorkbookAreSavedAsTheirFrames)
{
    const std::string book =
        writeDataFile("DataSpace/book.xls", readFile(sourcePath("tests/app/files/book.xls")).value());
    pressTool("Sheet");
    expectFileDialog(book);
    pickMenu({"FILE", "Load Dataset..."});
    for (const std::string_view sheet : {"book_Prices", "book_Notes_2"}) {
        SCOPED_TRACE(sheet);
        openDataSlot(sheet);
        const std::string saved = saveAs("Save Dataset As...", std::string(sheet) + ".csv");
        EXPECT_EQ(traceErrors(), "");
        const std::string dates = sheet == "book_Prices" ? ", parse_dates=['sold']" : "";
        EXPECT_EQ(python(fmt::format("print(pd.read_csv({}{}).equals({}))", pythonLiteral(saved), dates, sheet)),
                  "True");
    }
}

// A page is read as HTML is, with elements that close by themselves; it is written as XML, so that an element left
// open is written empty and what it held follows it, which an HTML reader takes the same way.
TEST_F(RoundTrips, APageGivesBackWhatAnHtmlReaderReadsInIt)
{
    python(R"(
import html.parser
class _Tokens(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.tokens = []
    def handle_starttag(self, tag, attrs):
        self.tokens.append(('start', tag, sorted((name, value or '') for name, value in attrs)))
    handle_startendtag = handle_starttag
    def handle_endtag(self, tag):
        self.tokens.append(('end', tag))
    def handle_data(self, data):
        if data.strip():
            self.tokens.append(('text', ' '.join(data.split())))
    def handle_decl(self, decl):
        self.tokens.append(('declaration', decl.lower()))
def _tokens(path):
    reader = _Tokens()
    reader.feed(open(path, encoding='utf-8').read())
    return reader.tokens
)");
    const std::string page = fixture("page.html");
    const auto tokensOf = [](const std::string& path) { return python("print(_tokens(" + pythonLiteral(path) + "))"); };
    for (const std::string_view way : {"menu", "recent files"}) {
        SCOPED_TRACE(way);
        if (way == "menu") {
            shell().showPane(Pane::Diagram);
            expectFileDialog(page);
            pickMenu({"FILE", "Load Diagram from XML File..."});
        } else {
            openRecentFile(page, "Diagram");
        }
        const std::string saved = saveAs("Save Diagram...", std::string(way) + ".html");
        EXPECT_EQ(traceErrors(), "");
        EXPECT_THAT(tokensOf(saved), HasSubstr("('text', 'Prices & more')"));
        EXPECT_EQ(tokensOf(saved), tokensOf(page));
    }
}

// A sheet that travels as a button of a Guide: embedded in the Report, saved with it, opened in the Guide, pressed
// there and saved again.
TEST_F(RoundTrips, ASheetInAGuidesButtonGivesBackItsFile)
{
    const std::string file = fixture("quoted.csv");
    pressTool("Sheet");
    expectFileDialog(file);
    pickMenu({"FILE", "Load Dataset..."});

    shell().showPane(Pane::Report);
    views().report->doc().load({});
    shell().operations().runCommand("Embed Dataset");
    auto* sheets = dialogs().picker ? dialogs().picker->findChild<QListWidget*>() : nullptr;
    ASSERT_TRUE(sheets);
    const auto quoted = sheets->findItems("quoted", Qt::MatchExactly);
    ASSERT_EQ(quoted.size(), 1);
    sheets->setCurrentItem(quoted.front());
    Q_EMIT sheets->itemDoubleClicked(quoted.front());
    const std::string guide = joinPath(dataRoot(), "Guides/with sheet.rtf");
    expectFileDialog(guide);
    shell().commandTo(Pane::Report, Cmd::SaveRtf);

    shell().showPane(Pane::Guide);
    shell().commandTo(Pane::Guide, Cmd::OpenRtf, guide);
    GuideWindow& window = *views().guide;
    ASSERT_EQ(docButtons(window.doc()).size(), 1U);
    // Into a new sheet of its own.
    std::vector<std::string> offered;
    expectDialog([&offered](QDialog& dialog) {
        auto& names = *dialog.findChild<QListWidget*>();
        for (int row = 0; row < names.count(); ++row)
            offered.push_back(names.item(row)->text().toStdString());
        names.setCurrentRow(0);
        pressButton(dialog, "Save");
    });
    QCoreApplication::processEvents();
    click(*window.viewport(), window.buttonRect(docButtons(window.doc()).at(0)).center());
    EXPECT_FALSE(dropAnswers()) << "the button asked where its rows go";
    ASSERT_THAT(offered, testing::Contains("quoted (Button ID)"));
    const std::string fresh = curSheetName();
    ASSERT_NE(fresh, "quoted");
    EXPECT_EQ(python(fmt::format("print({}.equals(quoted))", fresh)), "True");
    pressTool("Sheet");
    const std::string saved = saveAs("Save Dataset As...", "from the guide.csv");
    EXPECT_EQ(traceErrors(), "");
    EXPECT_EQ(readFile(saved), readFile(file));
    EXPECT_TRUE(sameFrame(saved, file));
}

} // namespace
} // namespace tavrik::test
