/*
 * Reads XML, HTML and packed elements into the document store and compares what comes back with
 * exact text or tree shapes. The fixture's helpers set up a numbered slot, read into it and render
 * its entry node, so a test can go from string to string. What was read stays in the slot after a
 * helper returns, and some tests go on to use it. Problems gather in a shared error text, checked
 * for silence as well as for wording. The last test unpacks bundles to disk.
 */
#include "store_test.h"

#include "elements/base64.h"
#include "elements/bundle.h"
#include "elements/documents.h"
#include "elements/writers.h"
#include "platform/files.h"
#include "support/environment.h"

namespace tavrik::test {
namespace {

using testing::HasSubstr;

class Files : public StoreTest {
protected:
    std::string openedAndSaved(std::string_view content)
    {
        // The slot is initialised for each text, so a loop can reuse it without earlier nodes
        // showing up. The reader's result is dropped here; callers judge by the rendered text and
        // the errors.
        const NodeId entry = docs.init(DocSlotId(0), "doc", "doc");
        readElemFile(docs.slot(DocSlotId(0)), writeHomeFile("in.xml", content));
        return renderXml(entry);
    }

    std::string htmlAsXml(std::string_view page)
    {
        docs.init(DocSlotId(1), "tavrik", "tavrik");
        readElemFile(docs.slot(DocSlotId(1)), sourcePath("share/TOS/html4.xml"));
        const NodeId entry = docs.init(DocSlotId(0), "doc", "doc");
        readHtmlText(docs.slot(DocSlotId(0)), page);
        std::string xml = renderXml(entry);
        // Removing line breaks and tabs frees the expected strings from indentation. Spaces stay
        // and are still compared.
        std::erase_if(xml, [](char c) { return c == '\n' || c == '\t'; });
        return xml;
    }
};

TEST_F(Files, WhatIsOpenedAndSavedLosesNothing)
{
    // These texts must survive byte for byte, including single quotes around a value, a line break
    // inside one, the space before a closing slash and text after the root. An escaped ampersand
    // followed by lt; must be decoded just once, or it would turn into a less-than sign.
    const char* texts[] = {
        "<vqzt rl=\"0\" id=\"\">\n</vqzt>\n",
        "<vqzt rl=\"1\" id=\"root\">\n\t<vqzt rl=\"230 2\" id=\"Ó – &amp;lt;\" cp=\"a\n  b > c\" />\n</vqzt>\n",
        "<vqzt rl=\"0\" id=\"\">\n\t<vqzt rl=\"10\" id=\"R\">\n\t\t<vqzt rl=\"_go 1f\" id=\"a\"/>\n\t\t<!-- note -->\n"
        "\t\t<vqzt rl=\"1\" id=\"b\"/>\n\t</vqzt>\n</vqzt>\n",
        "<!DOCTYPE r PUBLIC \"a b\" [<!ENTITY e \"v\">]>\n<xsl:a k=\"x &amp; &quot;y&quot;\" q='—'>\n"
        "\t<![CDATA[p q r &amp; <s>]]>\n\t<b.c>1 &amp;lt; 2&e;\n<i/>\"end\"</b.c>\n</xsl:a>\n",
        "<a>b</a>\ntail \n"};
    for (const char* text : texts)
        EXPECT_EQ(openedAndSaved(text), text);
    EXPECT_EQ(errors, "");
}

TEST_F(Files, WhatIsTidiedOnTheWay)
{
    // Bytes 91 to 94 are the curly quotes of Windows-1252. Around an attribute value they act as
    // delimiters and come out straight; in running text they become their Unicode forms. Some
    // literals are split after such a byte because a hex escape in C++ swallows all hex digits
    // that follow, such as the 1 or the CAF. The third case shows a nested rl 0 element and a
    // second root both dissolving into one root.
    const std::pair<const char*, const char*> cases[] = {
        {R"(<?xml version="1.0"?><r k="1"><!--n--><e/><t>x &amp; y</t></r>)",
         "<?xml version=\"1.0\"?>\n<r k=\"1\">\n\t<!--n-->\n\t<e/>\n\t<t>x &amp; y</t>\n</r>\n"},
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?><!--c--><vqzt><vqzt\n rl=\"1 1f\"\n\tid=\"a&b\"/></vqzt></vqzt>",
         "<vqzt rl=\"0\" id=\"\">\n\t<vqzt rl=\"1 00\" id=\"a&amp;b\"/>\n</vqzt>\n"},
        {R"(<vqzt><vqzt rl="1" id="a"/><vqzt rl="0"><vqzt rl="1" id="b"/></vqzt></vqzt><vqzt><vqzt rl="1" id="c"/></vqzt>)",
         "<vqzt rl=\"0\" id=\"\">\n\t<vqzt rl=\"1\" id=\"a\"/>\n\t<vqzt rl=\"1\" id=\"b\"/>\n\t<vqzt rl=\"1\" "
         "id=\"c\"/>\n</vqzt>\n"},
        {"<vqzt rl=\x93"
         "1\x94 id=\x93"
         "CAF\xC9\x94 cp=\"\x93\xE9\x94\"/>",
         "<vqzt rl=\"1\" id=\"CAFÉ\" cp=\"&quot;é&quot;\">\n</vqzt>\n"},
        {"<?xml encoding='ISO-8859-1'?><a>\xE9</a>", "<?xml encoding='UTF-8'?>\n<a>é</a>\n"},
        {"<a b=\x93\x91q\x92\x94>\x91q\x92 \x93z\x94 caf\xE9</a>",
         "<a b=\"'q'\">\u2018q\u2019 \u201Cz\u201D café</a>\n"}};
    for (const auto& [text, saved] : cases)
        EXPECT_EQ(openedAndSaved(text), saved);
}

TEST_F(Files, LargeDocumentsAreSavedWhole)
{
    std::string text = "<vqzt rl=\"0\" id=\"\">\n";
    for (int i = 0; i < 40'000; ++i)
        text += "\t<vqzt rl=\"1\" id=\"x\"/>\n";
    text += "</vqzt>\n";
    // The count is cleared before reading so that it covers this text alone: 40,000 rows and the
    // root make 40,001.
    docs.slot(DocSlotId(0)).nodesRead = 0;
    // Comparing inside EXPECT_TRUE keeps a failure from printing two strings of about 920,000
    // characters each.
    EXPECT_TRUE(openedAndSaved(text) == text);
    EXPECT_EQ(docs.slot(DocSlotId(0)).nodesRead, 40'001);
}

TEST_F(Files, FailuresAreReported)
{
    openedAndSaved("<vqzt><vqzt rl=\"1\" id=\"cut");
    EXPECT_THAT(errors, HasSubstr("ends inside an element"));
    EXPECT_FALSE(readElemFile(docs.slot(DocSlotId(0)), homeFolder() + "/missing.xml"));
    EXPECT_THAT(errors, HasSubstr("Cannot locate XML file"));
    EXPECT_FALSE(saveXml(homeFolder() + "/no/folder.xml", docs.slot(DocSlotId(0))));
    EXPECT_THAT(errors, HasSubstr("Cannot save \"" + homeFolder() + "/no/folder.xml\": there is no folder \"" +
                                  homeFolder() + "/no\""));

    // A save that fails must leave the existing file as it was, so the target can't be emptied
    // before the save is sure to have something to write. This test puts nothing into slot 5.
    const std::string older = writeHomeFile("older.xml", "kept");
    EXPECT_FALSE(saveXml(older, docs.slot(DocSlotId(5))));
    EXPECT_EQ(readFile(older), "kept");
    EXPECT_EQ(printed, "");
}

TEST_F(Files, DeepOrBrokenFilesComeBackAtTheirOwnSize)
{
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "<a>";
    deep += "x";
    for (int i = 0; i < 300; ++i)
        deep += "</a>";
    const std::string saved = openedAndSaved(deep);
    // The limit is 600 times 74, or 44,400 characters. One tab per level all the way down would
    // need nearly 90,000 tabs and break it.
    EXPECT_LT(saved.size(), 600 * (64 + 10U)) << "600 lines, whose indentation stops growing";
    // Saving the saved text again must change nothing, so indentation may not be read back as
    // content.
    EXPECT_EQ(openedAndSaved(saved), saved);

    std::string stray = "<vqzt rl=\"0\" id=\"\"><vqzt rl=\"1\" id=\"a\"/>";
    for (int i = 0; i < 25; ++i)
        stray += "</vqzt>\n";
    EXPECT_EQ(openedAndSaved(stray + "<vqzt rl=\"1\" id=\"b\"/></vqzt>"),
              "<vqzt rl=\"0\" id=\"\">\n\t<vqzt rl=\"1\" id=\"a\"/>\n\t<vqzt rl=\"1\" id=\"b\"/>\n</vqzt>\n");
    EXPECT_THAT(errors, HasSubstr("Line 10 of the XML file "));
    EXPECT_THAT(errors, testing::Not(HasSubstr("Line 11 of")));
    EXPECT_THAT(errors, HasSubstr("has 25 such places in all"));
}

TEST_F(Files, TagSoupBecomesATree)
{
    // Missing end tags are supplied when a sibling such as dd, td or tr begins, and end tags
    // without an opener are dropped. Script text isn't searched for tags, and an end tag inside a
    // comment doesn't close the link around it.
    const std::pair<const char*, const char*> cases[] = {
        {"<p>a<BR>b</br>c</p><script>x<y</script>", "<p>a<BR/>bc</p><script>x&lt;y</script>"},
        {"<dl><dt>a<dd>b<dd>c</dd></dl>", "<dl><dt>a</dt><dd>b</dd><dd>c</dd></dl>"},
        {"<div><p>open  &nbsp;<breadcrumb>x</breadcrumb></div>",
         "<div><p/>open &nbsp;<breadcrumb>x</breadcrumb></div>"},
        {"<tr><td>a</td><tr><td>b</td>", "<tr><td>a</td></tr><tr><td>b</td></tr>"},
        {"</b><a href=x?a&b><!-- </a> --></a>", "<a href=\"x?a&amp;b\"><!-- </a> --></a>"},
        {"<h1>T</h1>more <b>x</b> end\n", "<h1>T</h1>more <b>x</b>end"}};
    for (const auto& [page, xml] : cases)
        EXPECT_EQ(htmlAsXml(page), xml);
    htmlAsXml("<script>x<y</script>");
    EXPECT_EQ(lineOf(node("x<y")), R"(rl="107" id="x&lt;y")");
}

TEST_F(Files, DatasetsAndButtonsYieldTheirElements)
{
    const NodeId root = newTextNode(R"(id="slot")");
    readElemTextAt(R"(<?xml?><vqzt id="root"><vqzt id="head"><vqzt id="a"/><!--x--><vqzt id="b"/></vqzt></vqzt>)",
                   root);
    EXPECT_EQ(shape(root), "slot(root(head(a b)))");
    const NodeId other = newTextNode(R"(id="other")");
    // Here the closing tags outnumber the open elements by one before b appears, yet b must end up
    // beside a, just as in the well-formed text above.
    readElemTextAt(R"(<vqzt id="root"><vqzt id="head"><vqzt id="a"/></vqzt></vqzt></vqzt><vqzt id="b"/>)", other);
    EXPECT_EQ(shape(other), "other(root(head(a b)))") << "a stray closing tag loses no row";
    EXPECT_THAT(errors, HasSubstr("Line 1 of the XML file in memory: </vqzt> would close the outermost element early"));

    const auto button = [](std::string_view text) { return "$[!mark,1]" + packText(text) + "$[!last]"; };
    const NodeId entry = docs.init(DocSlotId(0), "doc", "doc");
    // The first button has a less-than sign in ordinary code and a greater-than sign inside a
    // quoted id; neither may be taken for the edge of a tag. The final mark has no content or end,
    // and adds no node.
    readRtfNode(docs.slot(DocSlotId(0)),
                writeHomeFile("a.rtf", button(R"(if a<b: <vqzt rl="1" id="a>"/>)") +
                                           button(R"(<vqzt rl="10" id="R"><vqzt rl="1" id="b"/></vqzt>)") +
                                           "$[!mark,2]"));
    EXPECT_EQ(shape(entry), "((a>) R(b))");
    EXPECT_EQ(renderXml(entry),
              "<vqzt rl=\"7710\" id=\"\">\n\t<vqzt rl=\"1\" id=\"a>\"/>\n\t<vqzt rl=\"10\" id=\"R\">\n"
              "\t\t<vqzt rl=\"1\" id=\"b\"/>\n\t</vqzt>\n</vqzt>\n")
        << "one root holds every top-level node";
}

TEST_F(Files, BundlesStayInsideTheInstallFolder)
{
    // The install folder lies inside the home folder, so a name that climbs one level up would
    // land where the test can look for it.
    const std::string install = homeFolder() + "/install";
    ASSERT_FALSE(makeFolders(install));
    const auto unpack = [&](std::string_view bundle) { return unpackFiles(writeHomeFile("dat0.c", bundle), install); };
    // Backslashes in bundle names become folder separators, and a name without data yields an
    // empty file.
    EXPECT_TRUE(unpack("!lib\\\"\r\n^5$sbGVo#AAABv*lib\\a.txt\"*empty\""));
    EXPECT_EQ(readFile(install + "/lib/a.txt"), "hello");
    EXPECT_EQ(readFile(install + "/empty"), "");
    EXPECT_EQ(errors, "");

    EXPECT_FALSE(unpack("^5$sbGVo#AAABv*..\\a.txt\""));
    EXPECT_FALSE(fileExists(homeFolder() + "/a.txt"));
    // Bundles that stop within the data, before a name or before its closing quote must be
    // refused, not taken as complete.
    for (const char* cutShort : {"^5$sbG", "^5$sbGVo", "^5$sbGVo*name"})
        EXPECT_FALSE(unpack(cutShort));
}

} // namespace
} // namespace tavrik::test
