/*
 * Checks the life of panels in the shared element table: opening, growing and closing them, laying
 * them out, finding what lies under the mouse, and carrying their elements elsewhere as text or as
 * nodes. Tests describe controls as markup, open them through the fixture and then look rows up by
 * title. Rows are plain indexes that shift when an earlier panel changes size. Positions and
 * painted rectangles are read after a layout, so a test that changes a state lays the panel out
 * again before it checks them.
 */
#include "venue_test.h"

#include "diagrams/element_edit.h"
#include "elements/attr_line.h"
#include "panels/element_export.h"
#include "panels/panel_hits.h"
#include "panels/panel_layout.h"
#include "panels/panel_text.h"
#include "shell/canvas_geometry.h"
#include "shell/flag_words.h"
#include "shell/settings.h"
#include "shell/shell.h"

namespace tavrik::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Panels = VenueTest;

constexpr int viewWidth = 400;

void layoutAtViewWidth()
{
    // A fresh scroll state each time, so no layout depends on the one before it.
    PanelScroll scroll;
    layoutPanel(viewWidth, scroll);
}
constexpr std::string_view groupWithFrame =
    R"(<vqzt rl="2b" id="group"><vqzt rl="e" id="frame"><vqzt rl="1d" id="inside" cp="1"/></vqzt></vqzt><vqzt rl="1d" id="a long Operator under the frame" cp="2"/>)";

TEST_F(Panels, LaterPanelsMoveWhenOneGrowsOrCloses)
{
    openPanel("first", R"(<vqzt rl="4" id="a"/>)");
    openPanel("second", groupWithFrame);
    // A row index kept inside the panel, which has to move along with the panel's rows.
    currentPanel().inlineGroup = row("group");
    const auto second = titles(currentPanel());

    // buildPanel fills the current panel, so the first one is selected again. It grows from two
    // rows, Title and a, to four, which pushes the second panel two rows down.
    curPanel = 0;
    buildPanel(load(R"(<vqzt rl="12" id="T"><vqzt rl="4" id="a"/><vqzt rl="4" id="b"/><vqzt rl="4" id="c"/></vqzt>)"));
    EXPECT_THAT(titles(panelTable[0]), ElementsAre("T", "a", "b", "c"));
    EXPECT_EQ(titles(panelTable[1]), second);

    // With the first panel gone, the second must start at firstPanelRow, and its stored indexes,
    // inlineGroup and each localParent, must have moved by the same distance.
    removePanel(0);
    EXPECT_EQ(currentPanel().name, "second");
    EXPECT_EQ(currentPanel().firstElem, firstPanelRow);
    EXPECT_EQ(titles(currentPanel()), second);
    EXPECT_EQ(currentPanel().inlineGroup, row("group"));
    EXPECT_EQ(at("inside").localParent, row("frame"));
}

TEST_F(Panels, TheTableRefusesWhatDoesNotFit)
{
    openPanel("first", "");
    // Fills the table up to its limit, so the next append is the first that must be refused.
    while (panelCount < maxOpenPanels)
        ASSERT_TRUE(appendPanel("another", 0, 0));
    EXPECT_FALSE(appendPanel("one more", 0, 0));
    // One row more than the table has from firstPanelRow on. The refusal must leave the panel as
    // it was and report the error.
    EXPECT_FALSE(resizePanel(0, elemTableSize - firstPanelRow + 1));
    EXPECT_THAT(titles(panelTable[0]), ElementsAre("Title"));
    EXPECT_THAT(shell_.errors, HasSubstr("too large"));
}

TEST_F(Panels, AProgramDecidesItsOperatorsButtons)
{
    using enum Behaviour;
    // Each entry is the rest of an operator's markup with the flags expected from it. '$y' inside
    // quotes asks for no input, while $zM still counts as z. tr.ask is understood with a quoted
    // name after a blank as well as with a bare one. The child in the last case shows up as
    // PlotButton and gets no row of its own.
    const std::pair<std::string, Flags<Behaviour>> cases[] = {
        {R"x(cp="f($X, '$y', $zM)"/>)x", {NeedsX, NeedsZ}},
        {R"x(cp="$xD; tr.ask( 'trflip'); tr.ask(trlist)" dt="1"/>)x",
         {NeedsFrame, FlipButton, ListButton, ExampleButton}},
        {R"x(cp="tr.gen(toolbar2)" sy="see https://a.b"/>)x", {ToolbarBit2, WebLinks, LinksButton}},
        {R"x(cp="tr.gen(notoolbar)"><vqzt rl="53" id="f"/></vqzt>)x", {NoToolbar, PlotButton}},
    };
    for (const auto& [rest, expected] : cases) {
        openPanel(rest, R"(<vqzt rl="1d" id="op" )" + rest);
        EXPECT_THAT(titles(currentPanel()), ElementsAre("Title", "op"));
        // Compares the raw bits, so a flag too many fails as well as one too few.
        EXPECT_EQ(at("op").behaviourFlags.raw(), expected.raw()) << rest;
    }
}

TEST_F(Panels, BoxesStartFromTheirGroupAndTheSettings)
{
    settings().sys3Flags.set(Sys3::NoTooltips);
    openPanel("p", R"(<vqzt rl="24" id="g"><vqzt rl="23" id="a"/><vqzt rl="23" id="b"/><vqzt rl="25" id="c"/></vqzt>
        <vqzt rl="24" id="h"><vqzt rl="23" id="d"/></vqzt>
        <vqzt rl="25" id="tips" cp="$s SF3_TOOLTIPS"/><vqzt rl="23" id="voice" cp="$s SF3_TEXTVOICE"/>)");
    auto ticked = titles(currentPanel());
    std::erase_if(ticked, [](const std::string& title) { return !at(title).is(ElemType::CheckedBox); });
    // Group g ticks b, its last box of type 23, and neither a nor c; h ticks its only box. The two
    // boxes with $s follow the settings instead: NoTooltips is set, so tips is ticked, and voice
    // stays clear.
    EXPECT_THAT(ticked, ElementsAre("b", "d", "tips"));
}

TEST_F(Panels, APropertyPanelShowsItsElement)
{
    expand(R"(<vqzt rl="1e 0 0 800 7" id="w" cp="a&lt;b"/>)");
    shell_.interactionState.properties.propElement = row("w");
    // Each cp names the property that its field shows, which refreshPropertyPanel then reads from
    // propElement.
    openPanel(
        "p",
        R"(<vqzt rl="222" id="code" cp=".$cp"/><vqzt rl="d22" id="join" cp=".$rps8"/><vqzt rl="25" id="box" cp=".$flg3"/>)");
    refreshPropertyPanel();
    EXPECT_EQ(elemTitle(currentPanel().firstElem), "Place p7:  w");
    // The preset keeps the text in its escaped form.
    EXPECT_EQ(getElemPreset(row("code")), "a&lt;b");
    EXPECT_EQ(getElemPreset(row("join")), "None");
    EXPECT_TRUE(at("box").is(ElemType::CheckedBox));

    // Dropping the target is not final: it can be found again as long as its row still shows the
    // same element.
    shell_.interactionState.properties.propElement = 0;
    EXPECT_TRUE(recallPropertyTarget());
    EXPECT_EQ(shell_.interactionState.properties.propElement, row("w"));
    expand(R"(<vqzt rl="10" id="another document"/>)");
    EXPECT_FALSE(recallPropertyTarget()) << "its row now shows something else";
}

TEST_F(Panels, CollapsingHidesDeeperRowsUntilExpanded)
{
    openPanel(
        "p",
        R"(<vqzt rl="2a 0 0 20" id="section"><vqzt rl="1d 0 0 8000" id="host"/><vqzt rl="1d 0 0 8008" id="secret"/></vqzt>
        <vqzt rl="25" id="box"><vqzt rl="21" id="line"><vqzt rl="222" id="field"/></vqzt></vqzt>)");
    layoutAtViewWidth();
    EXPECT_TRUE(paintedRect(at("host")).empty());
    EXPECT_TRUE(at("field").routeFlags.has(RouteFlag::Disabled));
    // Kept to show later that the rows of the opened section push the box down.
    const int collapsedY = at("box").y;

    // Two causes are lifted together: the fold that hid host, and the clear box that disabled
    // field two levels below it. secret stays hidden even in the open section.
    at("section").flags.clear(ElemFlag::Folded);
    setBoxChecked(row("box"), true);
    layoutAtViewWidth();
    EXPECT_FALSE(paintedRect(at("host")).empty());
    EXPECT_TRUE(paintedRect(at("secret")).empty());
    EXPECT_FALSE(at("field").routeFlags.has(RouteFlag::Disabled));
    EXPECT_GT(at("box").y, collapsedY);
}

TEST_F(Panels, TextsWrapWithinTheViewAndRowsDoNotOverlap)
{
    std::string words;
    for (int count = 0; count < 300; ++count)
        words += "wörd ";
    openPanel("p", R"(<vqzt rl="4" id=")" + words + R"("/><vqzt rl="222" id=")" + std::string(200, 'x') +
                       R"("/><vqzt rl="1d" id="a&#x0d;&#x0a;b"/><vqzt rl="25" id="end"/>)");
    layoutAtViewWidth();
    const int comment = currentPanel().firstElem + 1;
    // Stops before "end", so the last comparison is with the top of "end" itself. The 200 letters
    // without a blank must fit the width too.
    for (int above = comment; above < row("end"); ++above) {
        EXPECT_LE(elem(above).right, viewWidth);
        EXPECT_LE(elem(above).bottom, elem(above + 1).top);
    }
    // Line starts are byte offsets. "wörd " takes six bytes, since ö has two, so a valid start is
    // a multiple of six and falls on a w; a break inside a word or a character would not.
    for (const std::size_t start : wrappedText(comment).lineStarts)
        EXPECT_EQ(words[start], 'w');
    EXPECT_EQ(elem(row("end") - 1).lineCount, 1);
}

TEST_F(Panels, TheMouseFindsIconsStripButtonsAndTheInlineGroupFirst)
{
    openPanel("p", std::string(groupWithFrame) + R"x(<vqzt rl="1d" id="two&#x0a;lines" cp="tr.ask(trplot)" dt="1"/>)x");
    layoutAtViewWidth();
    const Rect box = paintedRect(at("two\nlines"));
    // Gives the button at a position in the strip to the right of the operator's box, or nullopt
    // where the strip has none. Slot 0 is the plot button from tr.ask(trplot), slot 1 the example
    // button from dt="1".
    const auto stripAt = [&](int slot) {
        const PanelHit hit = panelHitAt({box.right + 20 + stripSlotWidth * slot, box.top + 9});
        return stripButtonIn(hit.row, hit.zone);
    };
    EXPECT_EQ(panelHitAt({box.left + 9, box.top + 9}).zone, HitZone::TitleIcon);
    // Row 0 stands for no hit.
    EXPECT_EQ(panelHitAt({box.left + 9, box.top + 30}).row, 0);
    EXPECT_EQ(stripAt(0), Behaviour::PlotButton);
    EXPECT_EQ(stripAt(1), Behaviour::ExampleButton);
    EXPECT_EQ(stripAt(2), std::nullopt);

    const int below = row("inside") + 1;
    // The same point is tested twice. At first it belongs to the operator below the frame; once
    // the frame is the inline one and laid out again, its content covers that operator and must be
    // found first.
    const Point point{elem(below).left + 40, elem(below).bottom - 4};
    EXPECT_EQ(panelHitAt(point).row, below);
    currentPanel().inlineFrame = row("frame");
    layoutAtViewWidth();
    EXPECT_EQ(panelHitAt(point).row, row("inside"));
}

constexpr std::string_view operatorWithFields =
    R"x(<vqzt rl="1d" id="op" cp="{&quot;a&quot;: $q}"><vqzt rl="25" id="box"><vqzt rl="222" id="1" cp="n="/></vqzt><vqzt rl="4" id="note"/></vqzt><vqzt rl="4" id="other"/>)x";

TEST_F(Panels, AnOperatorSurvivesTheTripThroughAButton)
{
    openPanel("p", operatorWithFields);
    // The value holds a quote and text that looks like a cp attribute. Written without escaping,
    // it would end the id early and give the field another program.
    const std::string typed = R"(x" cp="planted\{)";
    setFieldValue(row("1"), typed);
    const std::string payload = elementPayload(row("op"));
    EXPECT_THAT(payload, HasSubstr("cp=\"{&quot;a")) << "the program as it stands";

    // An empty panel to receive the elements read back from the payload.
    appendPanel("interim", 0, 0);
    // The text around the payload, a stray end tag, a lone "<", another tag and an unclosed
    // element, must add no rows. There is no Title row either, since the payload starts at the
    // operator.
    buildPanelFromLines(payloadElements("</vqzt> a < b <p>" + payload + "<vqzt unclosed", 0));
    EXPECT_THAT(titles(currentPanel()), ElementsAre("op", "box", typed, "note"));
    EXPECT_EQ(plainText(getElemCode(row("op"))), "{\"a\": $q}\n");
    EXPECT_EQ(plainText(getElemCode(row(typed))), "n=\n");
    // The nesting survives as well: note belongs to op, not to the box before it.
    EXPECT_EQ(at("note").localParent, row("op"));
    EXPECT_TRUE(at("op").flags.has(ElemFlag::Folded));
}

TEST_F(Panels, CopiesFollowEachOtherInTheMimicDocument)
{
    openPanel("p", operatorWithFields);
    documents().init(actorDocSlot, "actor", "");
    readElemText(documents().slot(actorDocSlot), R"(<vqzt rl="0" id=""><vqzt rl="3010" id="steps"/></vqzt>)");
    // Set after openPanel, because loading a panel's definition makes that document the shown one.
    documents().shown = actorDocSlot;
    // Without text of its own the call copies the operator and everything below it; with text it
    // adds one element, Code, beside that copy. The third text, 0x7000 characters, is refused with
    // an error and adds nothing.
    copyElementsToRule(row("op"), {}, RunOutput::Trace);
    copyElementsToRule(row("op"), "print(\"x\")", RunOutput::Trace);
    copyElementsToRule(row("op"), std::string(0x7000, 'x'), RunOutput::Trace);

    std::string outline;
    for (const auto [node, level] : descendants(firstChild(documents().root(actorDocSlot))))
        outline += std::to_string(level) + titleOf(node) + " ";
    // Each item is a level followed by a title, so "31" is the field titled 1 at level 3.
    EXPECT_EQ(outline, "0steps 1op 2box 31 2note 1Code ");
    EXPECT_EQ(plainText(getElemCode(row("Code"))), "print(\"x\")");
    EXPECT_EQ(shell_.errors, "Too large.\n");
}

} // namespace
} // namespace tavrik::test
