/*
 * Loads diagrams, foreign XML and HTML pages into the running application, then compares the text
 * it saves or renders with an exact expected result. Input arrives as an opened string, a dropped
 * file or a direct load. Results are read back through the save dialog, the outline, the rendered
 * tree or the trace. Tests that drop or load a file handle pending events before they look at the
 * document it produced.
 */
#include "data/view/load_file.h"
#include "diagrams/edit_commands.h"
#include "elements/messages.h"
#include "elements/reduce.h"
#include "elements/writers.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "pylink/python_literal.h"
#include "shell/shell.h"
#include "support/canvas_test.h"

#include <QApplication>

namespace tavrik::test {
namespace {

using testing::HasSubstr;

class ElementFiles : public CanvasTest {
protected:
    void SetUp() override { start(); }

    // Saves through the real menu and returns the file's text. The file is created empty first, so
    // a save that writes nothing gives an empty string and fails the caller's comparison. The
    // dialog's answer has to be in place before the menu is picked.
    std::string savedAs(std::string_view name)
    {
        const std::string path = writeDataFile(name, "");
        expectFileDialog(path);
        pickMenu({"FILE", "Save Diagram..."});
        return readFile(path).value_or("");
    }
};

TEST_F(ElementFiles, OpenEditAndSave)
{
    openDiagram(R"x(<vqzt rl="10" id="R"><vqzt rl="1 1f" id="a&lt;b"/>)x"
                R"x(<vqzt rl="1d" id="go" cp="x=&quot;1&quot;&#x0a;print(x)"/></vqzt>)x");
    // The input has no outer element, so saving supplies the rl="0" one. The flags come back
    // normalised too: "10" as "10 0 0 2" and "1 1f" as "1 00".
    EXPECT_EQ(savedAs("first.xml"), R"x(<vqzt rl="0" id="">
	<vqzt rl="10 0 0 2" id="R">
		<vqzt rl="1 00" id="a&lt;b"/>
		<vqzt rl="1d" id="go" cp="x=&quot;1&quot;&#x0a;print(x)"/>
	</vqzt>
</vqzt>
)x");
    // The size of the text above, line by line: 20 + 29 + 32 + 61 + 9 + 8 = 159. Changing a label
    // or flag there changes this number.
    EXPECT_THAT(trace(), HasSubstr("159 bytes"));

    click(diagram(), textEnd("a<b"));
    QTest::keyClick(&diagram(), Qt::Key_End);
    type(diagram(), "\"c\"\n");
    // Saving between the edit and the undo also shows that a save keeps the undo history.
    EXPECT_THAT(savedAs("second.xml"), HasSubstr(R"(id="a&lt;b&quot;c&quot;")"));
    undo();
    EXPECT_EQ(outline(), "R(a<b go)");
    redo();
    EXPECT_EQ(outline(), "R(a<b\"c\" go)");
}

TEST_F(ElementFiles, GroupingIsOneUndoStep)
{
    openDiagram(R"(<vqzt rl="10" id="R"><vqzt rl="1" id="a"><vqzt rl="1" id="b"/></vqzt>)"
                R"(<vqzt rl="1" id="a"><vqzt rl="1" id="c"/></vqzt></vqzt>)");
    // Merges the two "a" siblings into one that holds both b and c. The journal is passed in so
    // that the whole merge can be undone at once.
    reduceRule(rowOf("R"), {}, {.expand = showEditedDiagram, .journal = documents().journal()});
    refreshUndoControls();
    EXPECT_EQ(outline(), "R(a(b c))");
    undo();
    EXPECT_EQ(outline(), "R(a(b) a(c))");
}

TEST_F(ElementFiles, ForeignXmlShowsItsSourceAndComesBack)
{
    drop({writeDataFile("foreign.xml", R"(<?xml version="1.0"?><r id="1"><!--n--><e/><t>x &amp; y</t></r>)")});
    QApplication::processEvents();
    EXPECT_EQ(savedAs("back.xml"),
              "<?xml version=\"1.0\"?>\n<r id=\"1\">\n\t<!--n-->\n\t<e/>\n\t<t>x &amp; y</t>\n</r>\n");

    // The copy keeps the ancestors of t but drops its siblings, the comment and e, and it indents
    // with four spaces where the saved file uses tabs.
    copyXmlSubtree(rowOf("t"));
    EXPECT_THAT(trace(), HasSubstr("<r id=\"1\">\n    <t>x &amp; y</t>\n"));
    EXPECT_EQ(copyXPath(rowOf("t"), XPathStyle::WithIdAndClass), "/r id=\"1\"/t");
    printOut("!next");
    EXPECT_THAT(trace(), HasSubstr("XPATH: /r id=\"1\"/t\nnext"));
}

TEST_F(ElementFiles, ForeignNamesThatBeginLikeOursComeBackWhole)
{
    // Both foreign names start with "vqzt", so matching by prefix would take them for diagram
    // elements. The real one beside them keeps its rl="1" as written.
    drop(
        {writeDataFile("names.xml", R"(<doc><vqztdata n="1">x</vqztdata><vqzt:x n="2"/><vqzt rl="1" id="a"/></doc>)")});
    QApplication::processEvents();
    EXPECT_EQ(savedAs("names-back.xml"),
              "<doc>\n\t<vqztdata n=\"1\">x</vqztdata>\n\t<vqzt:x n=\"2\"/>\n\t<vqzt rl=\"1\" id=\"a\"/>\n</doc>\n");
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(ElementFiles, AStrayClosingTagIsReportedAndEveryRuleStaysUnderOneRoot)
{
    drop({writeDataFile("stray.xml",
                        "<vqzt rl=\"0\" id=\"\">\n<vqzt rl=\"10\" id=\"A\"><vqzt rl=\"1\" id=\"a\"/></vqzt>\n"
                        "</vqzt>\n<vqzt rl=\"10\" id=\"B\"><vqzt rl=\"1\" id=\"b\"/></vqzt>\n</vqzt>\n"
                        "</foo>\n")});
    QApplication::processEvents();
    EXPECT_EQ(outline(), "A(a) B(b)");
    EXPECT_THAT(traceErrors(), HasSubstr("Line 3 of the XML file "));
    EXPECT_THAT(traceErrors(), HasSubstr("</vqzt> would close the outermost element early and is left out"));
    EXPECT_THAT(traceErrors(), HasSubstr("Line 6 of the XML file "));
    EXPECT_THAT(traceErrors(), HasSubstr("</foo> closes no open element and is left out"));
    EXPECT_EQ(savedAs("stray-back.xml"), R"(<vqzt rl="0" id="">
	<vqzt rl="10 0 0 2" id="A">
		<vqzt rl="1" id="a"/>
	</vqzt>
	<vqzt rl="10 0 0 2" id="B">
		<vqzt rl="1" id="b"/>
	</vqzt>
</vqzt>
)");
}

TEST_F(ElementFiles, AnElementLeftOpenIsReported)
{
    drop({writeDataFile("open.xml", "<doc><a><b>x</a><c/></doc>")});
    QApplication::processEvents();
    EXPECT_THAT(traceErrors(), HasSubstr("<b> is not closed before </a>"));
    // b is closed at </a>, so c stays a sibling of a instead of sinking into it.
    EXPECT_EQ(savedAs("open-back.xml"), "<doc>\n\t<a>\n\t\t<b>x</b>\n\t</a>\n\t<c/>\n</doc>\n");
}

TEST_F(ElementFiles, APageIsReadWithTheInstalledTagTable)
{
    // Covers a void br with a stray end tag, a dt that the next dd closes, and script text whose
    // "<" is not markup and is escaped only when rendered.
    loadFile(FileKind::HtmlPage, LoadFrom::CurrentFolder,
             writeDataFile("page.html", "<p>a<br>b</br></p><dl><dt>t<dd>d</dd></dl><script>x<y</script>"));
    QApplication::processEvents();
    EXPECT_EQ(renderXml(documents().root(documents().shown)),
              "<p>a<br/>b</p>\n<dl>\n\t<dt>t</dt>\n\t<dd>d</dd>\n</dl>\n<script>x&lt;y</script>\n");
}

// An element file in UTF-16, or in the encoding its declaration names, was read as Windows-1252.
TEST_F(ElementFiles, AFileIsReadInTheEncodingItDeclares)
{
    const std::string element = "<doc><a>Привет</a></doc>";
    const std::string wide = joinPath(dataRoot(), "wide.xml");
    // Python writes the bytes, byte order mark first, and pythonLiteral quotes both the path and
    // the text for the script.
    python(fmt::format("import codecs\nopen({}, 'wb').write(codecs.BOM_UTF16_LE + {}.encode('utf-16-le'))",
                       pythonLiteral(wide), pythonLiteral(element)));
    drop({wide});
    QApplication::processEvents();
    EXPECT_EQ(savedAs("wide-back.xml"), "<doc>\n\t<a>Привет</a>\n</doc>\n");
    drop({writeDataFile("declared.xml", "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
                                        "<doc><a>\xCF\xF0\xE8\xE2\xE5\xF2</a></doc>")});
    QApplication::processEvents();
    EXPECT_THAT(savedAs("declared-back.xml"), HasSubstr("<a>Привет</a>"));
    EXPECT_EQ(traceErrors(), "");
}

// A page that is no UTF-8 was read as Windows-1252 whatever encoding its head named, and Cyrillic came out as Latin.
TEST_F(ElementFiles, APageIsReadInTheEncodingItsHeadNames)
{
    // Each \x escape must be followed by a backslash or a character that is no hex digit, or the
    // compiler would read a longer escape. In the third page the lone E9 is not valid UTF-8 and is
    // read as é.
    const std::pair<std::string, std::string> pages[] = {
        {"<html><head><meta charset=\"koi8-r\"></head><body><p>\xF0\xD2\xC9\xD7\xC5\xD4</p></body></html>",
         "<p>Привет</p>"},
        {"<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=windows-1251\"/></head>"
         "<body><p>\xCF\xF0\xE8\xE2\xE5\xF2</p></body></html>",
         "<p>Привет</p>"},
        // what has no valid name, or is UTF-8 whatever it names, reads as before
        {"<html><head><meta charset=\"no-such\"></head><body><p>caf\xE9</p></body></html>", "<p>café</p>"},
        {"<html><head><meta charset=\"iso-8859-5\"></head><body><p>café</p></body></html>", "<p>café</p>"},
    };
    int number = 0;
    for (const auto& [page, shown] : pages) {
        const std::string name = fmt::format("coded{}.html", ++number);
        loadFile(FileKind::HtmlPage, LoadFrom::CurrentFolder, writeDataFile(name, page));
        QApplication::processEvents();
        EXPECT_THAT(renderXml(documents().root(documents().shown)), HasSubstr(shown)) << page;
    }
}

} // namespace
} // namespace tavrik::test
