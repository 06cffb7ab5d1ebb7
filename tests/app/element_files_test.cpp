#include "data/view/load_file.h"
#include "diagrams/edit_commands.h"
#include "elements/messages.h"
#include "elements/reduce.h"
#include "elements/writers.h"
#include "platform/files.h"
#include "support/canvas_test.h"

#include <QApplication>

namespace tavrik::test {
namespace {

using testing::HasSubstr;

class ElementFiles : public CanvasTest {
protected:
    void SetUp() override { start(); }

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
    EXPECT_EQ(savedAs("first.xml"), R"x(<vqzt rl="0" id="">
	<vqzt rl="10 0 0 2" id="R">
		<vqzt rl="1 00" id="a&lt;b"/>
		<vqzt rl="1d" id="go" cp="x=&quot;1&quot;&#x0a;print(x)"/>
	</vqzt>
</vqzt>
)x");
    EXPECT_THAT(trace(), HasSubstr("159 bytes"));

    click(diagram(), textEnd("a<b"));
    QTest::keyClick(&diagram(), Qt::Key_End);
    type(diagram(), "\"c\"\n");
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
    reduceRule(rowOf("R"), {}, {.expand = showEditedDiagram});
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

    menuElement = rowOf("t");
    copyXmlSubtree(0);
    EXPECT_THAT(trace(), HasSubstr("<r id=\"1\">\n    <t>x &amp; y</t>\n"));
    EXPECT_EQ(copyXPath(rowOf("t"), XPathStyle::WithIdAndClass), "/r id=\"1\"/t");
    printOut("!next");
    EXPECT_THAT(trace(), HasSubstr("XPATH: /r id=\"1\"/t\nnext"));
}

TEST_F(ElementFiles, APageIsReadWithTheInstalledTagTable)
{
    loadFile(FileKind::HtmlPage, LoadFrom::CurrentFolder,
             writeDataFile("page.html", "<p>a<br>b</br></p><dl><dt>t<dd>d</dd></dl><script>x<y</script>"));
    QApplication::processEvents();
    EXPECT_EQ(renderXml(documentRoot(curDocSlot)),
              "<p>a<br/>b</p>\n<dl>\n\t<dt>t</dt>\n\t<dd>d</dd>\n</dl>\n<script>x&lt;y</script>\n");
}

} // namespace
} // namespace tavrik::test
