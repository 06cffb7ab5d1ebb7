/*
 * Queries a small HTML page from rules and checks the attributes, texts and links that the
 * built-ins take from its nodes. The constructor prepares the HTML elements in slot 0 and writes
 * the page; `forEach` then builds a rule that loads it and runs one step for each match. The
 * remaining tests check that links find their way back to a match, that attributes go only to
 * existing nodes, and that queries end when they are abandoned or their page is replaced.
 */
#include "automata/rule_test.h"
#include "elements/attr_line.h"
#include "elements/fixed_rows.h"
#include "shell/folders.h"
#include "shell/shell.h"
#include "support/environment.h"

namespace tavrik::test {
namespace {

class PageBuiltins : public RuleTest {
protected:
    PageBuiltins()
    {
        documents().init(DocSlotId(0), "tavrik", "tavrik");
        readElemFile(documents().slot(DocSlotId(0)), stageFolder() + "/TOS/html4.xml");
        // The page is written to the home folder, and rules further down name it `_:page.html`.
        folders().szPath = homeFolder();
        path_ = writeHomeFile("page.html", R"(<html><body>
            <p><a href="http://market.example.com/1?a&amp;b">First <b>offer</b></a> cheap</p>
            <p><a href="http://search.example.com/">Search</a></p>
            <table><tr><td>Tea</td><td>3</td></tr><tr><td>Salt &amp; pepper</td><td>5</td></tr></table>
            </body></html>)");
    }

    /// A rule that loads the page and runs `step`, and then prints the input, for each node of a query.
    std::string forEach(std::string_view query, std::string_view step)
    {
        // The bar is printed behind each step that passes, so it separates the nodes in the
        // result; a step that fails prints nothing.
        load(fmt::format("10:r\n 3:_srcfile {}\n  9 0 1:\n  3:_xpath {}\n   3:{}\n    3:.print\n"
                         "     3 0 1:.print (|)\n  6:\n",
                         path_, query, step));
        return run();
    }

    std::string path_;
};

TEST_F(PageBuiltins, ReadAttributesAndTexts)
{
    EXPECT_EQ(forEach("//a", "_att href="), "http://market.example.com/1?a&b\n|\nhttp://search.example.com/\n|\n");
    EXPECT_EQ(registerText("_value"), "http://search.example.com/");
    EXPECT_EQ(forEach("//tr", "_text2"), "Tea \n|\nSalt & pepper \n|\n");
    // With an argument the text starts at the match and runs on through the following cells.
    EXPECT_EQ(forEach("//table", "_text2 Salt"), "Salt & pepper 5 \n|\n");
    EXPECT_EQ(forEach("//table", "_text2 Sugar"), "");
    EXPECT_EQ(shell_.errors, "");
}

TEST_F(PageBuiltins, LinksTravelFromAnAnchorToAMatch)
{
    setElemId(fixedRow::overlayBox, "link");
    forEach("//a", "_anchor");
    EXPECT_EQ(registerText("link"), "First offer ^~http://market.example.com/1?a&b\nFirst offer cheap ");

    load("10:r\n 3:_match link\n  3:.print\n   6:\n 3:.print (other)\n");
    // `_match` reads the link from a stored field, so the register's text is copied there.
    dbStoreField("link", registerText("link"));
    EXPECT_EQ(run(), "http://market.example.com/1?a&b\n");
    dbStoreField("link", "x^~http://elsewhere/");
    EXPECT_EQ(run(), "other\n");
}

TEST_F(PageBuiltins, AttachWritesOnlyToRealNodes)
{
    load("10:r\n 3:.GetURL address\n  3:.attach\n   6:\n4:site^~http://host/\n");
    const NodeId site = programRuleRun().node = at("site^~http://host/").nodeAddress;
    dbStoreField("lastm", "a \"note\"");
    run();
    EXPECT_EQ(dbLookup("address"), "http://host/");
    EXPECT_EQ(attrOf(site, "cp"), "a \"note\"");

    // One past the address of `site` belongs to no node, so the built-in has to fail.
    dbStoreField("curnode", fmt::format("{:x}", site.word() + 1));
    EXPECT_EQ(runBuiltin(programRuleRun(), findBuiltin(".attach"), row(".attach"), ""), AutoResult::Failed);
}

TEST_F(PageBuiltins, AbandonedQueriesDoNotUseUpTheSlots)
{
    load("10:r\n 3:_xpath _:page.html\n  d:/html/body/table/tr/td\n   3:_text2\n    3:.print\n");
    // Each run stops at the first of four cells and leaves its query unfinished.
    for (int turn = 0; turn < 40; ++turn)
        ASSERT_EQ(run(), "Tea \n");
}

TEST_F(PageBuiltins, LoadingAPageEndsTheQueriesOfTheOldOne)
{
    // The step reloads the page at the first cell, so the other three are not visited.
    EXPECT_EQ(forEach("//td", "_srcfile _:page.html"), "td\n|\n");
}

} // namespace
} // namespace tavrik::test
