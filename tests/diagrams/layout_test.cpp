/*
 * Checks where the layout puts elements, bars, page breaks and the marker, and how text is
 * measured and broken to fit its box. Most tests load an outline, in which the indent gives the
 * nesting, and compare coordinates with multiples of rowHeight() or with widths measured in the
 * same fonts. Tests that change a width or the view afterwards must lay out or measure again
 * before they look. Edit fields are compared with a slow walk along the text that serves as the
 * model.
 */
#include "data/page_extents.h"
#include "diagrams/branches.h"
#include "diagrams/laid_out_diagram.h"
#include "diagrams/side_labels.h"
#include "panels/element_text.h"
#include "panels/frame_items.h"
#include "panels/lib_slots.h"
#include "platform/text.h"
#include "shell/interaction.h"
#include "shell/panel_view_state.h"
#include "shell/shell.h"

namespace tavrik::test {
namespace {

using testing::ElementsAre;

class Layout : public LaidOutDiagram {
protected:
    static Point place(std::string_view title) { return {at(title).x, at(title).y}; }

    static void expectNoOverlap()
    {
        // Only the box itself counts, which begins elemGap to the right of the element's x. Boxes
        // that merely touch do not intersect.
        const auto boxOf = [](const Element& e) {
            return QRect(e.x + elemGap, e.y, e.width + 2 * elemPad, boxHeight(e.lineCount));
        };
        for (int a = levelFirst[curLevel]; a < levelEnd[curLevel]; ++a) {
            // Starting at a + 1 compares each pair once and no box with itself. The first overlap
            // ends the search.
            for (int b = a + 1; b < levelEnd[curLevel]; ++b)
                ASSERT_FALSE(boxOf(elem(a)).intersects(boxOf(elem(b)))) << elemTitle(a) << " / " << elemTitle(b);
        }
    }
};

TEST_F(Layout, AFirstChildContinuesTheRowAndSiblingsStack)
{
    load("10:r\n 1:a\n  1:b\n 1:c");
    EXPECT_EQ(place("r"), (Point{0, rowHeight()}));
    // As first children, a and b go on along the row in steps of 80. The second child c returns to
    // the column of a, one row further down.
    EXPECT_EQ(place("a"), (Point{80, rowHeight()}));
    EXPECT_EQ(place("b"), (Point{160, rowHeight()}));
    EXPECT_EQ(place("c"), (Point{80, 2 * rowHeight()}));
    EXPECT_EQ(at("c").width, 52);
    EXPECT_EQ(libSlots[at("c").fork].barX, 80);
}

TEST_F(Layout, ElementsAreFoundByTheirWholeLabel)
{
    load("10:r\n 1:ab\n 1:a\n 1:\n 1:A");
    // The row of "ab" comes first and begins with the same letter, so a match on part of a label
    // or without regard to case would find the wrong row.
    EXPECT_EQ(elemTitle(findElementByName("a")), "a");
    EXPECT_EQ(elemTitle(findElementByName("A")), "A");
    // Row 0 stands for not found; "b" is only a part of "ab".
    EXPECT_EQ(findElementByName("b"), 0);
    const int unlabelled = findElementByName("");
    ASSERT_NE(unlabelled, 0);
    // The row before it tells that the element with the empty label was found, and not some other
    // row.
    EXPECT_EQ(elemTitle(unlabelled - 1), "a");
}

TEST_F(Layout, BranchesRunOnToTheirJoinBar)
{
    load("10:r\n 1:a\n  1 0 1:b\n 1 0 1:c\n  1:d");
    // b is nested one column deeper than c, so the bar stands behind b at 240. c keeps its own
    // advance of 80, which ends at 160, and its line runs on to the bar, where d begins.
    EXPECT_EQ(libSlots[at("c").join].barX, 240);
    EXPECT_EQ(at("c").advance, 80);
    EXPECT_EQ(at("d").x, 240);
}

TEST_F(Layout, OverlappingBarsKeepApart)
{
    load("10:r\n 1 0 1:a\n 1 0 2:b\n 1 0 1:c\n 1 0 2:d");
    // a and c end at one bar, b and d at another. Their rows alternate, so both bars pass the rows
    // of b and c and would cover each other in the same lane.
    EXPECT_EQ(libSlots[at("b").join].barX - libSlots[at("a").join].barX, laneGap);
}

// Branches nested in each other that all end at one join push its bar, and with it each other, further right on each
// pass of the router; the numbers grew until they overflowed, and the router gave up.
TEST_F(Layout, BranchesNestedOntoOneJoinStayOnThePage)
{
    for (const int depth : {5, 30}) {
        std::string outline = "10 0 1:r";
        for (int level = 1; level <= depth; ++level)
            outline += "\n" + std::string(level, ' ') + "6 0 1:";
        load(outline);
        for (int row = levelFirst[curLevel]; row < levelEnd[curLevel]; ++row) {
            EXPECT_GE(elem(row).x, 0) << depth;
            EXPECT_LE(elem(row).x + elem(row).advance, documents().pageWidth) << depth;
        }
    }
    EXPECT_EQ(shell_.errors, "");
}

TEST_F(Layout, SharedContinuationsAreRoutedOnce)
{
    // If each branch routed what follows its choice anew, the work would multiply with each of the
    // 60 choices.
    load(successiveChoices("r", 60));
    EXPECT_EQ(shell_.errors, "");
    expectNoOverlap();
}

TEST_F(Layout, ALongRuleWrapsAsOftenAsItMust)
{
    std::string outline = "10:r\n";
    for (int level = 1; level <= 30; ++level)
        outline += std::string(level, ' ') + "1:e" + std::to_string(level) + "\n";
    load(outline);
    // On a page of the usual width all thirty nested elements still fit into the first row, so any
    // wrapping below comes from the narrower page.
    EXPECT_EQ(at("e30").y, rowHeight());

    documents().current().pageWidth = 400;
    // Only the page width has changed, so the elements are placed again without being expanded
    // again.
    layoutElems();
    // A box may reach up to 20 beyond the page width of 400.
    for (int row = levelFirst[curLevel]; row < levelEnd[curLevel]; ++row)
        EXPECT_LE(elem(row).x + elem(row).width, 420) << elemTitle(row);
    expectNoOverlap();
}

TEST_F(Layout, ARowIsAsTallAsItsTallestLabel)
{
    load("10:r\n 4:1&#x0a;2&#x0a;3&#x0a;4\n  4:1&#x0a;2&#x0a;3\n 1:below");
    // The first label has four lines and so three breaks, each adding labelHeight() + 2 to the
    // row. The two breaks of its child lie in the same row and add nothing.
    EXPECT_EQ(at("below").y, 2 * rowHeight() + 3 * (labelHeight() + 2));
}

TEST_F(Layout, LineMarksAndPetriNodesAreNarrow)
{
    load("7010:n\n 1e 0 0 0 3:\n  c:\n   6:");
    // The elements below n have no titles, so they are reached by counting rows from it.
    const int place = row("n") + 1;
    EXPECT_EQ(elem(place).tagText, "p3");
    EXPECT_EQ(elem(place).width, 20 + textWidth(FontSlot::Small, "p3") + 2);
    EXPECT_EQ(elem(place + 1).width, 10);
    EXPECT_EQ(elem(place + 2).width, 0);
}

TEST_F(Layout, PagesBreakWhenFullAndWhereAsked)
{
    std::string outline = "10:first\n14:\n";
    for (int rule = 0; rule < 40; ++rule)
        outline += "10:r\n";
    load(outline);
    // The first row starts at rowHeight(), so "first" and the element that asks for the break take
    // the page down to three row heights.
    const int asked = 3 * rowHeight();
    // The division gives the whole rows within 952, and one more row may still start there. With
    // rows of 30, for example, 31 + 1 rows bring the next break 960 further down.
    EXPECT_THAT(geometry.pageBreaks, ElementsAre(0, asked, asked + (952 / rowHeight() + 1) * rowHeight()));
}

TEST_F(Layout, TheMarkerRestsMidViewForASmallDiagram)
{
    geometry.canvasClient = {0, 0, 600, 400};
    load("10:r\n 1:a");
    EXPECT_EQ((Point{geometry.thumbX, geometry.thumbY}), (Point{300, 200}));

    geometry.canvasClient = {};
    layoutElems();
    // An empty view gives nothing to derive a size from, yet the marker keeps a height of 40.
    EXPECT_EQ(geometry.thumbH, 40);
}

TEST_F(Layout, LabelsBreakAtSeparatorsOrElseMidWord)
{
    load("4:note");
    const int note = row("note");
    const std::string word(30, 'x');
    // The second line begins with the comma itself, at offset 30, and not with the letter behind
    // it.
    EXPECT_THAT(sizeElementText(FontSlot::Label, word + "," + word, note).lineStarts, ElementsAre(0, 30));

    std::string accents;
    for (int count = 0; count < 100; ++count)
        accents += "é";
    const MeasuredText unbroken = sizeElementText(FontSlot::Label, accents, note);
    EXPECT_GT(unbroken.lineBreaks(), 0);
    // Each é takes two bytes, so an odd offset would cut one in half.
    for (const std::size_t start : unbroken.lineStarts)
        EXPECT_EQ(start % 2, 0u);

    // Line feeds break the text however many there are, even where the lines between them are
    // empty.
    EXPECT_EQ(sizeElementText(FontSlot::Label, std::string(300, '\n'), note).lineBreaks(), 300);
}

/// An edit field measures each line as it grows, and breaks it at the last blank, comma or slash once it is too wide.
std::vector<std::size_t> measuredLineStarts(const MeasuredText& measured, int width)
{
    constexpr int slack = 20;
    const std::string& text = measured.text;
    std::vector<std::size_t> starts{0};
    std::size_t lastBreak = 0;
    for (std::size_t at = 0; at < text.size(); at = nextCharacter(text, at)) {
        const bool lineEnd = text[at] == '\r' || text[at] == '\n';
        // A line starts at its line end character, and "\r\n" counts once, at the carriage return.
        // A line feed alone starts a line of its own.
        if (lineEnd && (text[at] == '\r' || at == 0 || text[at - 1] != '\r'))
            starts.push_back(at);
        if (lineEnd)
            continue;
        if (std::string_view(" \t,/").find(text[at]) != std::string_view::npos)
            lastBreak = at;
        if (measured.extent(starts.back(), at) + slack > width) {
            // lastBreak is not reset when a line starts, so a separator counts only if it lies
            // behind the start of the current line. Otherwise the line breaks right at this
            // character.
            const std::size_t start = lastBreak > starts.back() ? lastBreak : at;
            // A character that is too wide on its own stays where it is. With a width of 10, less
            // than the slack, each line thus holds one character instead of none.
            if (start != starts.back())
                starts.push_back(start);
        }
    }
    return starts;
}

TEST_F(Layout, AnEditFieldBreaksItsLinesWhereTheyGrowTooWide)
{
    load("4:field");
    const int field = row("field");
    elem(field).routeFlags.set(RouteFlag::GroupBox);
    elem(field).type = ElemType::FrameItem;
    // These three settings together make the row an edit field, whose pnl1 is the width at which
    // lines break.
    elem(field).pnl7 = static_cast<int>(ItemKind::EditField);
    // Mixes both kinds of line end, an empty line, separators and runs without any; the é puts a
    // character of two bytes into one of the long runs.
    const std::string text =
        "a few words, split/here\r\n\nthen " + std::string(3000, 'z') + "\nand é" + std::string(300, 'w') + " x";
    for (const int width : {10, 60, 300, 3000, 1000000}) {
        SCOPED_TRACE(width);
        elem(field).pnl1 = width;
        const MeasuredText measured = sizeElementText(FontSlot::Label, text, field);
        EXPECT_EQ(measured.lineStarts, measuredLineStarts(measured, width));
    }

    // A click finds the boundary nearest to it, as a walk along the line would.
    const MeasuredText measured = sizeElementText(FontSlot::Label, text, field);
    // The last width tried, 1000000, is still set, so only line ends break the text and one line
    // holds more than 3000 characters. Positions left of a line and far beyond its end are clicked
    // as well.
    for (int line = 0; line <= measured.lineBreaks(); ++line) {
        for (const int x : {-5, 0, 3, 17, 250, 2000, 100000}) {
            const std::size_t start = measured.lineStarts[line];
            std::size_t walked = start;
            // Steps on while x lies to the right of the middle between this boundary and the next,
            // and stops at the end of the line.
            while (walked < measured.lineEnd(line) &&
                   (measured.extent(start, walked) + measured.extent(start, nextCharacter(text, walked))) / 2 < x)
                walked = nextCharacter(text, walked);
            EXPECT_EQ(measured.positionAt(line, x), walked) << line << " " << x;
        }
    }
}

TEST_F(Layout, ALabelFitsItsBoxAfterThePanelViewIsResized)
{
    const std::string label = "a label that is too long for one line of the usual width";
    load("4:" + label);
    shell().panelState().width = 2000;
    // The box still has the width from before the resize, so the text must not be measured against
    // the new view until the next layout.
    EXPECT_LE(sizeElementText(FontSlot::Label, label, row(label)).width, at(label).width);
    layoutElems();
    // In the wider view the label fits on one line, which is a lineCount of 0.
    EXPECT_EQ(at(label).lineCount, 0);
}

TEST_F(Layout, ACornerLabelShowsWholeWordsAndFitsItsBox)
{
    // A label is cut behind its closing bracket or before its first comma outside brackets. A
    // single word that is too long is cut at 31 characters, and an ellipsis marks each cut.
    const struct {
        std::string_view reference;
        std::string_view shown;
    } cases[] = {
        {"(array_like) Array containing elements to clip.", "(array_like)\u2026"},
        {"(array_like or None) Minimum and maximum value.", "(array_like or None)\u2026"},
        {"(ndarray, optional)", "(ndarray, optional)"},
        {"X, such as homes.area", "X\u2026"},
        {"short", "short"},
        {"an_identifier_of_forty_characters_in_all", "an_identifier_of_forty_characte\u2026"},
    };
    for (const auto& [reference, shown] : cases) {
        SCOPED_TRACE(reference);
        // The quote closes the label early, so that the rest is read as further attributes. The
        // last one is left open for the quote that the outline adds itself.
        load(fmt::format("10:r\n 722:\" sy=\"{}\" cp=\"a_min", reference));
        const int field = levelFirst[curLevel] + 1;
        ASSERT_TRUE(elem(field).is(ElemType::TextField));
        EXPECT_EQ(referenceLabel(field), shown);
        EXPECT_LE(textWidth(FontSlot::Small, std::string(shown)), elem(field).width);
    }
}

TEST_F(Layout, AParameterNameIsShownWholeAndAProgramSummedUp)
{
    // A name, a dotted name or a short assignment is shown as written, while a program that calls
    // something becomes three dots.
    const struct {
        std::string_view program;
        std::string_view shown;
    } cases[] = {
        {"clipped_array=", "clipped_array="}, {"a_min", "a_min"},
        {"np.linalg.det", "np.linalg.det"},   {"print(a, b)", "..."},
        {"$r=np.clip($x,$q)", "..."},         {"x=1", "x=1"},
    };
    for (const auto& [program, shown] : cases) {
        SCOPED_TRACE(program);
        load(fmt::format("10:r\n 2e:\" cp=\"{}", program));
        const int field = levelFirst[curLevel] + 1;
        EXPECT_EQ(programLabel(field), shown);
        EXPECT_LE(textWidth(FontSlot::Small, std::string(shown)), elem(field).width);
    }
}

TEST_F(Layout, ABoxOfAGivenWidthIsNeverNarrowerThanItsText)
{
    const std::string text = "a control that is longer than the width it was given";
    load("10:r\n f:" + text + "\" pnl=\"40 20");
    ASSERT_EQ(at(text).pnl1, 0x40) << "the pnl values are hexadecimal";
    // 0x40 is 64, too little for this text, so the text's own width has to win.
    EXPECT_GE(at(text).width, sizeElementText(FontSlot::Label, text, row(text)).width);
}

TEST_F(Layout, AnEditedLabelShowsItsLineEnds)
{
    load("4:note");
    EXPECT_EQ(sizeElementText(FontSlot::Label, "a\r\nb", row("note")).shown(0, 4), "ab");

    // The marks for line ends show only in the row being edited; before this line the same text is
    // shown as "ab".
    shell().interaction().edit.row = ElementRow{row("note")};
    const MeasuredText text = sizeElementText(FontSlot::Label, "a\r\nb", shell().interaction().edit.row);
    EXPECT_EQ(text.shown(0, 4), "a¶·b");
    EXPECT_EQ(text.lineBreaks(), 1);
    // Offset 1, before the carriage return, still belongs to the first line and offset 2 to the
    // second. A click far to the right gives the end of the text, 4.
    EXPECT_EQ(text.lineOf(1), 0);
    EXPECT_EQ(text.lineOf(2), 1);
    EXPECT_EQ(text.positionAt(1, 1000), 4u);
}

TEST(TagText, IsColouredByItsParts)
{
    using enum TagPart;
    // There is one part for each character. The equals sign and the blank between the quotes
    // belong to the value, while the closing quote already counts as AfterValue.
    EXPECT_THAT(classifyTagText("a b=\"= \" c"),
                ElementsAre(Name, Separator, Attribute, Equals, Value, Value, Value, AfterValue, Separator, Attribute));
}

} // namespace
} // namespace tavrik::test
