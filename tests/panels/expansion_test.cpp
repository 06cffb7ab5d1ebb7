/*
 * Checks how a document becomes a level of linked rows. Markup is loaded and expanded, after which
 * the rows carry links: pass leads to what follows an element, fail to the next alternative or
 * rule, and targetRule to the rule a call means. Further tests cover expansion modes, limits,
 * configuration records, the panel list and the mimic chain.
 */
#include "shell/interaction.h"
#include "shell/shell.h"
#include "venue_test.h"

#include "elements/symbols.h"
#include "panels/element_icons.h"
#include "panels/lib_slots.h"
#include "panels/mimic_chain.h"
#include "panels/rule_index.h"
#include "platform/text.h"
#include "shell/flag_words.h"
#include "shell/panel_view_state.h"
#include "shell/settings.h"

namespace tavrik::test {
namespace {

using testing::ElementsAre;
using Expansion = VenueTest;

std::string repeated(std::string_view text, int count)
{
    std::string all;
    while (count-- > 0)
        all += text;
    return all;
}

TEST_F(Expansion, AlternativesFormAForkAndRulesAChain)
{
    expand(R"(<vqzt rl="10" id="A"><vqzt rl="1" id="b"><vqzt rl="1" id="x"/></vqzt><vqzt rl="8" id="c"/></vqzt>
              <vqzt rl="10" id="B"/>)");
    EXPECT_THAT(levelTitles(), ElementsAre("A", "b", "x", "c", "B"));
    EXPECT_EQ(at("A").pass, row("b"));
    EXPECT_EQ(at("b").fail, row("c"));
    EXPECT_EQ(at("A").fail, row("B"));
    EXPECT_EQ(at("B").fail, 0);
    EXPECT_EQ(at("x").ruleHead, row("A"));
    // x is a single alternative and forms no fork, which 0 stands for.
    EXPECT_EQ(at("x").fork, 0);
    const LibSlot& fork = libSlots[at("c").fork];
    EXPECT_EQ(std::pair(fork.first, fork.last), std::pair(row("b"), row("c")));
    // The opener b has further flags, so this asks for three of them, while for c the whole set
    // must match.
    EXPECT_TRUE(at("b").routeFlags.hasAll({RouteFlag::InFork, RouteFlag::ForkOpener, RouteFlag::BeforeScan}));
    EXPECT_EQ(at("c").routeFlags, Flags<RouteFlag>(RouteFlag::Leaf, RouteFlag::RuleEnd, RouteFlag::OpenEnd));
}

TEST_F(Expansion, CarriersOfALabelShareTheirContinuationWithinOneRule)
{
    expand(
        R"(<vqzt rl="10" id="A"><vqzt rl="1 0 5" id="a"><vqzt rl="1" id="next"/></vqzt><vqzt rl="1 0 5" id="b"/></vqzt>
              <vqzt rl="10" id="B"><vqzt rl="9 0 5" id="loop"/><vqzt rl="1 0 5" id="body"/><vqzt rl="9" id="bare"/><vqzt rl="6" id="out"/></vqzt>)");
    EXPECT_EQ(at("a").join, at("b").join);
    EXPECT_EQ(at("b").pass, row("next"));
    // b has no children of its own; it reaches next through the shared label and an up-link
    // written into the tree.
    EXPECT_EQ(upLink(at("b").nodeAddress), at("next").nodeAddress);
    EXPECT_NE(at("body").join, at("a").join);
    // Both come from the number 5 in the document, but labels belong to their rule and get
    // different numbers in the rows.
    EXPECT_NE(at("body").label, at("a").label);
    EXPECT_EQ(at("body").pass, row("loop"));
    EXPECT_EQ(at("out").pass, 0) << "a jump without a label attracts nothing";
    EXPECT_EQ(libSlotsBuilt, 3);

    const auto before = levelTitles();
    // The tree now holds the up-link from the first pass. Following it as a child would list next
    // a second time.
    expandVenue();
    EXPECT_EQ(levelTitles(), before) << "an up-link is no child";
}

TEST_F(Expansion, CallsFindBuiltinsAndTheLastRuleOfTheirName)
{
    builtinNames.assign(firstBuiltinSlot, "");
    builtinNames.emplace_back("_delay");
    expand(R"(<vqzt rl="10" id="resident"/>)", ExpandMode::Resident);
    expand(
        R"x(<vqzt rl="10" id="twice"/><vqzt rl="10" id="twice"><vqzt rl="3" id="(1) twice now"/><vqzt rl="3" id="resident"/>
        <vqzt rl="3" id="_delay 20"/><vqzt rl="_delay" id="5"/><vqzt rl="3" id="twi"/><vqzt rl="3" id=".else"/></vqzt>)x");
    const int first = levelFirst[curLevel];
    EXPECT_EQ(elem(first).tagText + elem(first + 1).tagText, "MM");
    // The number in brackets and the words after the name do not count. Of two rules with the same
    // name, the later one is called.
    EXPECT_EQ(at("(1) twice now").targetRule, first + 1);
    EXPECT_EQ(at("resident").targetRule, levelFirst[2]);
    EXPECT_EQ(at("5").targetRule, firstBuiltinSlot);
    EXPECT_EQ(at("_delay 20").targetRule, firstBuiltinSlot);
    // The argument starts behind the six characters of _delay and the blank.
    EXPECT_EQ(at("_delay 20").argOffset, 7);
    // twi is merely the beginning of a rule's name, so it finds no target and shows the error
    // icon.
    EXPECT_EQ(iconName(at("twi").icon), "application_error2");
    EXPECT_TRUE(at("").is(ElemType::Succeed));
}

TEST_F(Expansion, ModesChooseTheRows)
{
    load(R"(<vqzt rl="10" id="r"><vqzt rl="1e 0 0 20" id="folded"><vqzt rl="15" id="inside"/></vqzt>
        <vqzt rl="130" id="word" cp="v"/><vqzt rl="230 2" id="def" cp="7"/></vqzt><vqzt rl="10" id="s"/>)");
    expandVenue(ExpandMode::Settings);
    // This mode opens the folded element. word is run as an operation and def stored as a keyword,
    // so neither takes a row.
    EXPECT_THAT(levelTitles(), ElementsAre("r", "folded", "inside", "s"));
    EXPECT_THAT(shell_.operationLines, ElementsAre("word"));
    EXPECT_EQ(keywordLookup("def"), 7);

    expandVenue(ExpandMode::PetriNet);
    expandVenue(ExpandMode::Repeat);
    // Here the folded element keeps its content hidden, and word and def are left out without
    // being run.
    EXPECT_THAT(levelTitles(), ElementsAre("r", "folded", "s"));

    expandVenue();
    expandSubtree(row("r"));
    EXPECT_THAT(levelTitles(), ElementsAre("r", "folded", "word", "def"));
}

TEST_F(Expansion, LimitsKeepTheRowsBuiltSoFar)
{
    // Only the rows bound the depth: each term of a sequence nests below the one before it.
    expand(repeated(R"(<vqzt rl="1" id="deep">)", 3000) + repeated("</vqzt>", 3000));
    EXPECT_EQ(shell_.errors, "");
    EXPECT_EQ(levelTitles().size(), 3000u);
    // Levels count from 0, so the innermost of 3000 nested elements has 2999.
    EXPECT_EQ(elem(levelEnd[curLevel] - 1).level, 2999);

    expand(R"(<vqzt rl="10" id="r">)" + repeated(R"(<vqzt rl="1" id="a"/>)", 32700) + "</vqzt>");
    EXPECT_EQ(shell_.errors, "Operation truncated: Insufficient element memory.\n");
    EXPECT_LT(levelEnd[curLevel], lastDocumentRow);
    // Even where the rows ran out, the last two are still linked to each other, so the chain holds
    // up to the cut.
    EXPECT_EQ(elem(levelEnd[curLevel] - 2).fail, levelEnd[curLevel] - 1);
}

TEST_F(Expansion, AConfigurationRecordTakesNoRowAndNamesNoWildOne)
{
    expand(R"(<vqzt conf="0 0 0 0 14 0 0 4 0 0 ffffff 51" dir="C:\work"/><vqzt rl="10" id="r"/>)");
    EXPECT_THAT(levelTitles(), ElementsAre("r"));
    EXPECT_EQ(settings().sys1Flags.raw(), 4u);
    // ffffff is no possible row and leaves the current element at noRow, while 51 is read as
    // hexadecimal.
    EXPECT_EQ(std::pair(shell().interaction().curElement, shell().interaction().hover.element),
              std::pair(noRow, ElementRow{0x51}));
    EXPECT_EQ(folders().szPath, "C:/work");
}

TEST_F(Expansion, TheFrameListFollowsTheDocument)
{
    expand(R"(<vqzt rl="e" id="one"/><vqzt rl="e" id="two"/><vqzt rl="e" id="one"/>)");
    ASSERT_EQ(openPanelList.size(), 3u);
    // The first and third entries share the id one, so the state set here must return to the third
    // after expansion.
    openPanelList[2].state = 1;
    expandVenue();
    EXPECT_EQ(openPanelList[2].state, 1);
    expand(R"(<vqzt rl="10" id="r"/>)");
    EXPECT_EQ(openPanelList.size(), 1u);
}

TEST_F(Expansion, TheMimicChainEntersRulesAndPassesOverTheRest)
{
    ChainRun chain;
    // The chain starts before the rows exist and keeps node addresses, which expansion does not
    // change.
    startChain(
        chain,
        load(R"(<vqzt rl="3010" id="m"><vqzt rl="4" id="note"/><vqzt rl="1d" id="a"/><vqzt rl="12" id="b"/></vqzt>)"));
    expandVenue();
    // The chain goes into m and passes over note; after b nothing is left, and the mark stays on
    // b.
    EXPECT_EQ(advanceChain(chain), at("a").nodeAddress);
    EXPECT_EQ(advanceChain(chain), at("b").nodeAddress);
    EXPECT_EQ(chain.next, noNode);
    EXPECT_EQ(chain.mark, at("b").nodeAddress);
}

} // namespace
} // namespace tavrik::test
