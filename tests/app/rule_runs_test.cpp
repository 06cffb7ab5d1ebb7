#include "support/canvas_test.h"

namespace tavrik::test {
namespace {

using testing::HasSubstr;
using testing::Not;

/// Rules of built-in calls, loaded from DataSpace and run from their menu.
class RuleRuns : public CanvasTest {
protected:
    void SetUp() override { start(); }

    std::string runRule(std::string_view rule)
    {
        clearTrace();
        chooseOn(rule, "Run Emulation");
        return trace();
    }
};

TEST_F(RuleRuns, APageIsLoadedByItsWholePathUnderTheDataRoot)
{
    // The data root is "Documents/Tavrik 3.0", so its paths hold a blank.
    const std::string page = writeDataFile("DataSpace/Web pages/price list.html",
                                           "<html><body><table><tr><td>Tea</td><td>3</td></tr></table></body></html>");
    ASSERT_THAT(page, HasSubstr(" "));
    loadFromDataSpace("pages.xml", fmt::format(R"(<vqzt rl="10" id="prices">
        <vqzt rl="3" id="_srcfile {}">
            <vqzt rl="3" id="_xpath //td"><vqzt rl="3" id="_text2"><vqzt rl="3" id=".print"/></vqzt></vqzt>
        </vqzt></vqzt>)",
                                               page));
    const std::string shown = runRule("prices");
    EXPECT_THAT(shown, HasSubstr("Tea"));
    EXPECT_THAT(shown, Not(HasSubstr("Cannot open")));
    EXPECT_EQ(traceErrors(), "");

    // A query element that names a page under the current folder takes the whole path too.
    loadFromDataSpace("page-query.xml", R"(<vqzt rl="10" id="query">
        <vqzt rl="d" id="_:DataSpace/Web pages/price list.html">
            <vqzt rl="d" id="/html/body/table/tr/td"><vqzt rl="3" id="_text2"><vqzt rl="3" id=".print"/></vqzt></vqzt>
        </vqzt></vqzt>)");
    EXPECT_THAT(runRule("query"), HasSubstr("Tea"));
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(RuleRuns, ARunThatWaitsAtAPanelGoesOnWhenItsRuleRunsAgain)
{
    loadFromDataSpace("asking.xml", R"xml(<vqzt rl="10" id="asker">
        <vqzt rl="3" id=".print (before)">
            <vqzt rl="12" id="Ask" cp="Ask"><vqzt rl="222" id="5" cp="q="/></vqzt>
            <vqzt rl="3" id=".print (after)"/>
        </vqzt></vqzt>)xml");
    std::string shown = runRule("asker");
    EXPECT_THAT(shown, HasSubstr("before"));
    EXPECT_THAT(shown, HasSubstr("Rule [asker] waits at [Ask]: run the rule again to go on."));
    EXPECT_THAT(shown, Not(HasSubstr("after")));

    // The run goes on by the panel's alternative, and then ends: the next run starts afresh.
    shown = runRule("asker");
    EXPECT_THAT(shown, HasSubstr("after"));
    EXPECT_THAT(shown, Not(HasSubstr("before")));
    shown = runRule("asker");
    EXPECT_THAT(shown, HasSubstr("before"));
    EXPECT_THAT(shown, Not(HasSubstr("after")));

    // Once the diagram it waits in was closed, the step it waits at may be another's: it ends with a word.
    pressTool("Diag");
    expectButton("OK");
    pickMenu({"FILE", "Close Diagram"});
    loadFromDataSpace("again.xml", R"xml(<vqzt rl="10" id="asker">
        <vqzt rl="3" id=".print (again)">
            <vqzt rl="12" id="Ask" cp="Ask"><vqzt rl="222" id="5" cp="q="/></vqzt>
            <vqzt rl="3" id=".print (after)"/>
        </vqzt></vqzt>)xml");
    clearTrace();
    shown = runRule("asker");
    EXPECT_THAT(traceErrors(), HasSubstr("The waiting run ends here: the diagram that held the step it waited at was "
                                         "closed or replaced."));
    EXPECT_THAT(shown, HasSubstr("again"));
    EXPECT_THAT(shown, Not(HasSubstr("after")));
}

} // namespace
} // namespace tavrik::test
