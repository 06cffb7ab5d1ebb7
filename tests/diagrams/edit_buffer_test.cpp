/*
 * Exercises the canvas's text editing buffer, then a few small helpers: marked sections, the busy
 * cursor and snapping to a grid. The buffer is the one inside the headless shell's interaction
 * state, so the fixture's reference and shell().interaction().edit reach the same object. A buffer
 * test starts a text, places a caret or selection, and compares what an edit or a selection leaves
 * behind.
 */
#include "diagrams/drags.h"
#include "diagrams/edit_buffer.h"
#include "diagrams/element_edit.h"
#include "diagrams/interaction.h"
#include "elements/element_rows.h"
#include "shell/cursor_kind.h"
#include "shell/shell.h"
#include "support/headless_shell.h"

#include <gtest/gtest.h>

namespace tavrik {
namespace {

class EditBuffer : public testing::Test {
protected:
    EditBuffer()
    {
        shell().interaction().edit.row = 0;
        editBuffer.overwrite = false;
    }

    // start() has to come first, because anchor and caret are offsets into the text it sets. Equal
    // offsets make a bare caret, different ones a selection in either direction.
    void open(std::string text, int anchor, int caret)
    {
        editBuffer.start(std::move(text));
        editBuffer.anchor = anchor;
        editBuffer.caret = caret;
    }

    // Declared before the reference below, which is bound to a part of it during construction.
    test::HeadlessShell shell_;
    /// The canvas's, which the shell stands in for.
    tavrik::EditBuffer& editBuffer = shell_.interactionState.edit;
};

TEST_F(EditBuffer, WorksByCodePoint)
{
    editBuffer.start("é€z");
    editBuffer.overwrite = true;
    editBuffer.insertChar(U'ü');
    EXPECT_EQ(editBuffer.text, "ü€z");
    // The caret now stands behind ü, so the whole three-byte € must go at once.
    editBuffer.deleteForward();
    EXPECT_EQ(editBuffer.text, "üz");
    editBuffer.caretRight();
    editBuffer.insertChar('!'); // nothing is left to overwrite
    EXPECT_EQ(editBuffer.text, "üz!");
    editBuffer.caretLeft();
    editBuffer.caretLeft();
    // Two steps left put the caret between ü and z. The first backspace takes ü, the second finds
    // nothing before the caret and changes nothing.
    editBuffer.backspace();
    editBuffer.backspace();
    EXPECT_EQ(editBuffer.text, "z!");
}

TEST_F(EditBuffer, BackspaceRemovesOnlyTheSelectionWhicheverWayItWasMade)
{
    for (const auto& [anchor, caret] : {std::pair(2, 4), std::pair(4, 2)}) {
        open("abcd", anchor, caret);
        editBuffer.backspace();
        EXPECT_EQ(editBuffer.text, "ad");
        EXPECT_EQ(editBuffer.caret, 2);
    }
}

TEST_F(EditBuffer, SelectsTheWordAroundTheCaret)
{
    open("my_var.x2 + 1", 5, 5);
    editBuffer.selectWord();
    EXPECT_EQ(editBuffer.selectedText(), "my_var.x2");
}

TEST_F(EditBuffer, RefusesTextThatWouldNotFitOnceEscaped)
{
    const std::string nearlyFull(maxEditedValue - 2, 'a');
    open(nearlyFull, 1, 2);
    EXPECT_FALSE(editBuffer.insertChar('<'));
    EXPECT_EQ(editBuffer.text, nearlyFull);
    EXPECT_FALSE(shell_.errors.empty());
    // One selected character gives way to three, which makes exactly maxEditedValue. Had the
    // refused character cost the selection, the same three would come to one too many.
    EXPECT_TRUE(editBuffer.insertText("bcd"));
}

TEST_F(EditBuffer, AnEqualsSignOpensQuotesInATagButNotInsideThem)
{
    shell().interaction().edit.row = firstDocumentRow;
    // The row being edited must be a tag for insertChar() to add quotes. The first equals sign
    // leaves the caret between them, so the second one lands inside and stays plain.
    elem(shell().interaction().edit.row).type = ElemType::Tag;
    editBuffer.start("");
    for (const char character : std::string("a b=c=d"))
        editBuffer.insertChar(character);
    EXPECT_EQ(editBuffer.text, "a b=“c=d”");
}

TEST(MarkedSection, IsTheTrimmedTextUpToTheNextMark)
{
    // The § inside the program has no bracket behind it, so it does not end the section.
    const std::string_view text = "§[Identity]\r\n façade \r\n§[Program]\nprint('§ 1')\n\n";
    EXPECT_EQ(getMarkedSection(text, "Identity"), "façade");
    EXPECT_EQ(getMarkedSection(text, "Program"), "print('§ 1')");
    EXPECT_EQ(getMarkedSection(text, "Payload"), std::nullopt);
}

TEST(CanvasCursor, ComesBackAfterBeingBusy)
{
    const test::HeadlessShell shell;
    setCursorKind(CursorKind::Hand);
    {
        const BusyCursor busy;
        EXPECT_EQ(cursorKind(), CursorKind::Busy);
    }
    EXPECT_EQ(cursorKind(), CursorKind::Hand);
}

TEST(PanelGrid, SnapsToTheNearestStep)
{
    // Steps are 4 apart: 13 goes down to 12, while 14, halfway, goes up to 16.
    for (const auto& [value, snapped] : {std::pair(13, 12), std::pair(14, 16), std::pair(15, 16), std::pair(-3, -4)})
        EXPECT_EQ(snapToGrid(value), snapped);
}

} // namespace
} // namespace tavrik
