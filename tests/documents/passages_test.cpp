/*
 * Checks how passages of a document, from a §[Name] mark to a ¦, collapse into a button and expand
 * again, and how the button being edited is written back. The report document and curButton are
 * shared by the whole program, so the fixture empties the store and the report before each test.
 * Payloads are compared after edits, undo and a save, since a collapsed passage exists only in
 * what its button carries.
 */
#include "documents/button_payloads.h"
#include "documents/flat_text.h"
#include "documents/passages.h"
#include "documents/rtf_writer.h"
#include "elements/element_rows.h"
#include "elements/fixed_rows.h"
#include "elements/xml_text.h"
#include "shell/view_kind.h"
#include "support/headless_shell.h"

#include <gmock/gmock.h>

namespace tavrik {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Passages : public testing::Test {
protected:
    Passages()
    {
        resetStore();
        shell.state.viewKind = ViewKind::Report;
        report.load({});
    }

    static std::vector<std::string> lines()
    {
        std::vector<std::string> result;
        for (const MarkerEntry& entry : listMarkers(MarkerDoc::Report))
            result.push_back(entry.line());
        return result;
    }

    test::HeadlessShell shell;
    Document& report = reportDocument();
};

TEST_F(Passages, CollapsedTextIsStoredInTheWindowsCodePage)
{
    report.insertPlain("hi");
    report.select(0, 2);
    encapsulatePassage(MarkerDoc::Report, autoRunName);
    EXPECT_EQ(report.text(), "§[AutoRun]hi¦");
    // The mark and the end sign go around the selection, and the text between them stays selected
    // for the collapse that follows.
    EXPECT_EQ(report.selectedText(), "hi");
    collapsePassage(MarkerDoc::Report);
    EXPECT_THAT(documentToRtf(report), HasSubstr("$[!mark,5,AutoRun,AutoRun]FunHVBG90HVSF1uGloACm$[!last]"));
    // A single undo brings back the whole passage.
    report.undo();
    EXPECT_EQ(report.text(), "§[AutoRun]hi¦");
}

TEST_F(Passages, ExpandingRestoresTextAndInnerButtonsAfterASave)
{
    report.insertPlain("before §[Process]λ\n");
    insertMarker(report, "series", "", "s", ButtonKind::Series);
    report.insertLineBreak();
    insertMarker(report, "none", "", "u", ButtonKind::Unassigned0);
    report.insertPlain(" kept");
    insertMarker(report, "odd", "cap", "e", ButtonKind::Execute);
    report.insertPlain("¦ after");
    const std::string original = flatText(report.wholeRange());
    // The button of this kind is reported, but it is inserted all the same and has to survive what
    // follows.
    EXPECT_EQ(shell.errors, "Unassigned:  0\n");

    collapsePassage(MarkerDoc::Report);
    // Saving while collapsed means that the inner text and buttons can only come back from the
    // payload of the one button left.
    report.load(documentToRtf(report));
    EXPECT_THAT(lines(), ElementsAre("Collapsed\tProcess"));
    // The view now shows another document; the passages to expand are those of the document named
    // in the call.
    shell.state.viewKind = ViewKind::Trace;
    expandAllMarkers(MarkerDoc::Report);
    EXPECT_EQ(flatText(report.wholeRange()), original);
    report.load(documentToRtf(report));
    EXPECT_THAT(lines(), ElementsAre("Passage\tProcess", "Series\ts", "Unassigned0\tu", "Execute\te"));
}

TEST_F(Passages, OnlyTheNamedOneIsTouched)
{
    // One name begins with another, one occurs twice, and the last passage has no end sign.
    report.insertPlain("§[Introduction]1¦§[Intro]2¦§[Intro]3¦§[Open]4");
    // Only the first of the two passages of this name collapses, and Introduction is left alone.
    collapsePassage(MarkerDoc::Report, "Intro");
    EXPECT_EQ(report.text(), "§[Introduction]1¦§[Intro]3¦§[Open]4");
    // Without a name, each passage that has an end collapses. Open has none and stays as text.
    collapsePassage(MarkerDoc::Report);
    expandMarker("unknown", MarkerDoc::Report);
    EXPECT_EQ(report.text(), "§[Open]4");
    // The buttons stand in the order Introduction, first Intro, second Intro, so index 2 restores
    // the passage that holds 3.
    expandMarker(docButtons(report).at(2));
    expandMarker("Introduction", MarkerDoc::Report);
    EXPECT_EQ(report.text(), "§[Introduction]1¦§[Intro]3¦§[Open]4");
}

TEST_F(Passages, TheEditedButtonIsFollowedThroughEdits)
{
    insertMarker(report, programPayload("first"), "", "", ButtonKind::Execute);
    insertMarker(report, programPayload("second"), "", "", ButtonKind::Execute);
    curButton = buttonAt(report, 1);
    loadButtonRow(curButton->marker->payload());
    // Element code is kept escaped, and this program holds both a quote and an angle bracket.
    // payloadText() below gives it back unescaped.
    setElemCode(fixedRow::button, escapeText("print(\"a<b\")"));
    report.select(0, 0);
    // Text put in front shifts both buttons, so the one being edited must be found by its place in
    // the document and not by an old position.
    report.insertPlain("moved ");
    execSetButton();
    const auto programOf = [&](int index) { return payloadText(docButtons(report).at(index).marker->payload(), "cp"); };
    EXPECT_EQ(programOf(0), "first");
    EXPECT_EQ(programOf(1), "print(\"a<b\")");

    curButton->place.removeSelectedText();
    // With its button gone, the edit is reported and must not fall on the button that is left.
    execSetButton();
    EXPECT_EQ(programOf(0), "first");
    EXPECT_THAT(shell.errors, HasSubstr("no longer"));
}

TEST_F(Passages, ADatasetButtonIsRenamedInPlace)
{
    insertMarker(report, "<vqzt rl=\"54\" id=\"old\" dt=\"x\">\n<vqzt rl=\"55\" id=\"a, dt=\" dt=\"y\"/>\n", "", "",
                 ButtonKind::Dataset);
    curButton = buttonAt(report, 0);
    setElemId(fixedRow::button, "new,name");
    execSetButton();
    // The dt attribute is dropped from both elements, but the same letters inside an id value
    // stay. Only the first element takes the new name.
    EXPECT_EQ(curButton->marker->payload(), "<vqzt rl=\"54\" id=\"new,name\">\n<vqzt rl=\"55\" id=\"a, dt=\"/>\n");
    // Commas separate the fields of a saved mark, so the caption takes an underscore instead.
    EXPECT_EQ(curButton->marker->caption, "new_name");
}

} // namespace
} // namespace tavrik
