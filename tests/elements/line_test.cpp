/*
 * Follows element lines, texts of attributes such as rl, id and cp, from the store into a row and
 * back. newTextNode stores a line, loadElem reads it or one of its cells into a row, setters
 * change that row, and putElem or putElemItem writes it back for lineOf to show. commitTitle works
 * through a journal, so its changes can be undone.
 */
#include "store_test.h"

#include "elements/data_row.h"

namespace tavrik::test {
namespace {

using Lines = StoreTest;
using testing::ElementsAre;

constexpr int cellRow = 14;

TEST_F(Lines, AttributesAreReadInSequence)
{
    const AttrLine line(R"x(rl="1d  5" id="dt=1" cp="f(xlim='a')" dt='now' sy=&quot;s&quot; bare=1)x");
    // The letters im= occur as the tail of xlim= inside the quoted cp value, where a plain search
    // would find them.
    EXPECT_FALSE(line.has("im"));
    EXPECT_FALSE(line.has("bare"));
    EXPECT_EQ(line.raw("dt"), "now");
    EXPECT_EQ(line.raw("sy"), "s");
    EXPECT_EQ(line.rl().label, 5);
    EXPECT_EQ(parseRl(R"(rl="A0 1")")->builtinName, "A0");
    // Curly quote bytes delimit the values here. The UTF-8 form of the dash also ends in 0x94, so
    // the reader must not close the value inside that character.
    EXPECT_EQ(getMarkupAttr("id=\"a data-href=\x93no\x94 href=\x93—&amp;\x94\"", "href"), "—&");
}

TEST_F(Lines, TypedTextSurvivesEscaping)
{
    for (const char* text : {"s.replace('&lt;','<')", "a\n\t\"b\" &#65; &amp;", "ÓÑ – — \x1f"})
        EXPECT_EQ(plainText(escapeText(text)), text);
    EXPECT_EQ(escapeXml("&lt; & <\t\x1fr\x1e"), "&lt; &amp; &lt;&#x09;&:r;");
    // The carriage return is dropped, so the pair gives one newline; &nbsp; and a reference
    // without digits stay as written.
    EXPECT_EQ(xmlUnescape("x&#x41;&#8364;&#x0d;&#x0a;&nbsp;&#;"), "xA€\n&nbsp;&#;");
    EXPECT_EQ(xmlUnescape("&#x41;&#x0a;", NumericRefs::KeepPrintable), "&#x41;\n");
    EXPECT_EQ(escapeXml("a on href='x' to=_blank off", EscapeMode::Tag),
              "a on=\x93on\x94 href=\x91x\x92 to=\x93_blank\x94 off");
}

TEST_F(Lines, LoadingAndPuttingARowChangesOnlyWhatChanged)
{
    builtinNames.assign(firstBuiltinSlot + 1, "");
    builtinNames.back() = "_delay";
    const std::string lines[] = {R"(rl="10f 0 3 0 0 6" id="&amp;lt;" cp="" pnl="1 2" ico="x" def="d")",
                                 R"(rl="_delay 0 0 20" id='say "hi"')", R"(rl="_unknown" id="")",
                                 "rl=\"1d\" id=\"long\" cp=\"" + std::string(100'000, 'x') + '"'};
    for (const std::string& line : lines) {
        const NodeId node = newTextNode(line);
        ASSERT_TRUE(loadElem(node, firstDocumentRow));
        EXPECT_EQ(elem(firstDocumentRow).targetRule, line == lines[1] ? firstBuiltinSlot : 0);
        // These bits belong to the row and must not reach the line: the label 3 becomes 0x7003
        // here and is still written as 3.
        elem(firstDocumentRow).label |= 0x7000;
        putElem(firstDocumentRow);
        EXPECT_EQ(lineOf(node), line);
    }

    const NodeId node = newTextNode(lines[0]);
    loadElem(node, firstDocumentRow);
    elem(firstDocumentRow).flags.set(ElemFlag::Folded);
    setElemPreset(firstDocumentRow, "a\"b");
    putElem(firstDocumentRow);
    EXPECT_EQ(lineOf(node), R"(rl="10f 0 3 20 0 6" id="&amp;lt;" cp="" im="a&quot;b" pnl="1 2" ico="x" def="d")");
}

TEST_F(Lines, AQuoteProtectsCommasOnlyAroundAWholeField)
{
    EXPECT_THAT(rowValues("O'Neil,'tis,x&apos;y,5&quot;"), ElementsAre("O'Neil", "'tis", "x'y", "5\""));
    // Blanks round a quoted field are dropped, a doubled quote stands for one, and the final comma
    // opens a last empty field.
    EXPECT_THAT(rowValues("&quot;a,&quot;&quot;b&quot;, 'c,d' ,&quot;&quot;,"), ElementsAre("a,\"b", "c,d", "", ""));
    EXPECT_THAT(rowValues("&quot;&quot;\"&quot;&quot;&quot;,&apos;x''&apos;&apos;y&apos;,&quot;&lt;&#x09;&quot;"),
                ElementsAre("\"\"", "x''y", "<\t"));
    const std::vector<std::string> values = {"", "\"", "'a", "b'", ",", "&quot;", "x\ny", " \"q\" ", "`", "\"\"\"&<>'"};
    EXPECT_EQ(rowValues(storedRow(values)), values);
}

TEST_F(Lines, ItemsAreWrittenIntoTheirList)
{
    struct Case {
        const char* list;
        int item;
        const char* value;
        const char* after;
    };
    // Items count from 1, and 0 changes nothing. The value &^ removes an item. A bare comma makes
    // a value fill several items, so x,y at item 2 replaces b and c. 'tis is stored in quotes,
    // because dogs' at the end would otherwise close the quote it opens and make the list one
    // field.
    const Case cases[] = {
        {"a,b", 5, "e", "a,b,,,e"},
        {"a,b,c", 2, "&^", "a,c"},
        {"a,b,c", 3, "&^", "a,b,"},
        {"a,b,c", 0, "x", "a,b,c"},
        {"O'Neil,b,c", 2, "x,y", "O'Neil,x,y"},
        {"a,b,dogs'", 1, "'tis", "&quot;'tis&quot;,b,dogs'"},
        {"a,b,c", 1, "5,6", "5,6,c"},
        // Text typed behind a closing quote stays in its field, as CSV reads it.
        {"\"a, b\",1.5", 1, "&quot;a, b&quot;z", "&quot;a, bz&quot;,1.5"},
        {"x,1.5", 1, "&quot;say &quot;&quot;hi&quot;&quot;&quot;!,2", "&quot;say &quot;&quot;hi&quot;&quot;!&quot;,2"},
        {"x,1.5", 1, "&quot;open, end", "&quot;open, end&quot;,1.5"}};
    for (const auto& [list, item, value, after] : cases) {
        const NodeId node = newTextNode(AttrLine(ElemType::DataRow, list).str());
        loadElem(node, cellRow, item);
        setElemId(cellRow, value);
        putElemItem(cellRow, noNode, item);
        EXPECT_EQ(lineOf(node), std::string("rl=\"55\" id=\"") + after + '"');
    }

    // A program row holds a data item and a program per column.
    const NodeId program = newTextNode(R"(rl="56" id="x,&quot;y,z&quot;" cp=",`f(a,b)`,c")");
    loadElem(program, cellRow, 3);
    EXPECT_EQ(getElemId(cellRow), "");
    EXPECT_EQ(getElemCode(cellRow), "c");
    setElemCode(cellRow, "g(1,2)");
    putElemItem(cellRow, noNode, 3);
    // The comma in g(1,2) calls for backquotes, and the empty third data item adds nothing to the
    // id.
    EXPECT_EQ(lineOf(program), R"(rl="56" id="x,&quot;y,z&quot;" cp=",`f(a,b)`,`g(1,2)`")");
    loadElem(program, cellRow, 2);
    EXPECT_EQ(getElemId(cellRow), "&quot;y,z&quot;");
    setElemId(cellRow, "w");
    putElemItem(cellRow, noNode, 2);
    EXPECT_EQ(attrOf(program, "id"), "x,w");
}

TEST_F(Lines, TitleEditsAreUndoneExactly)
{
    build("R(a)");
    const int edited = row("a");
    const std::string titles[] = {"a", "a<b", "a<b\"c\"", std::string(300, 'x') + "é&lt;"};
    // Committing the title that is already there returns false and records nothing, which leaves
    // three steps to undo.
    for (const std::string& title : titles)
        EXPECT_EQ(commitTitle(docs.journal(), edited, title), title != "a");
    for (int i = 2; i >= 0; --i) {
        ASSERT_TRUE(undoEdit(docs.journal()));
        EXPECT_EQ(titleOf(elem(edited).nodeAddress), titles[i]);
    }
    while (redoEdit(docs.journal()))
        continue;
    EXPECT_EQ(titleOf(elem(edited).nodeAddress), titles[3]);

    freeSubtree(elem(edited).nodeAddress);
    undoEdit(docs.journal());
    EXPECT_EQ(errors, "System Error: BSN=2\n");
}

TEST_F(Lines, UndoingACellLeavesTheOtherCells)
{
    // Item 257 does not fit in a byte. Its neighbour is changed below without the journal, so undo
    // has to put back one cell and not the whole id as it was.
    const NodeId node = newTextNode(AttrLine(ElemType::DataRow, std::string(256, ',') + "old").str());
    loadElem(node, cellRow, 257);
    ASSERT_TRUE(commitTitle(docs.journal(), cellRow, "new"));
    setRawAttr(node, "id", withRowField(rawAttrOf(node, "id"), 0, "first"));
    undoEdit(docs.journal());
    EXPECT_EQ(titleOf(node), "first" + std::string(256, ',') + "old");
}

} // namespace
} // namespace tavrik::test
