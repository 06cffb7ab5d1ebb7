/*
 * Handles clicks on the canvas's fixed rows and on the operator toolbar, and fetches further pages
 * of a list as its end comes into view. A toolbar press goes from a hit test to the row's title,
 * and from there through a table to the function that runs it. These functions steer execution
 * through global flag words, the shared interaction state and the flags given to execElement. Row
 * 0 means no button throughout.
 */
#include "diagrams/view/system_buttons.h"

#include "diagrams/edit_buffer.h"
#include "diagrams/element_edit.h"
#include "diagrams/geometry.h"
#include "diagrams/interaction.h"
#include "elements/element_rows.h"
#include "elements/fixed_rows.h"
#include "elements/messages.h"
#include "panels/mimic_chain.h"
#include "panels/panel_state.h"
#include "panels/panel_table.h"
#include "panels/view/panel_commands.h"
#include "shell/cursor_kind.h"
#include "shell/flag_words.h"
#include "shell/panel_view_state.h"
#include "shell/shell.h"

namespace tavrik {
namespace {

constexpr std::size_t mimicToolbar = 5; ///< Its place among the palette's toolbars.

// Can only switch learning off. From the Off state it prints a message and leaves the state as it
// is.
void pressLearn()
{
    Interaction& interaction = shell().interaction();
    if (interaction.learn == LearnState::Off) {
        printOut("!Learning needs the browser helper, which is not available on this system.\n");
        return;
    }
    interaction.learn = LearnState::Off;
    interaction.cancelPending();
}

void runStep(int)
{
    // CopyToMimic is remembered here because the step runs with it cleared; the last line puts it
    // back. The other two flags stay cleared.
    const bool copiesToMimic = sys3Flags.has(Sys3::CopyToMimic);
    sys3Flags.clear({Sys3::EmbedAsButton, Sys3::ResultsToReport, Sys3::CopyToMimic});
    shell().setToolbarContext(true);
    // Steps only from a row of the current level. The range is half open: with a level from 200 to
    // 220, row 219 counts and row 220 does not.
    if (const int hovered = shell().interaction().hover.element;
        hovered >= levelFirst[curLevel] && hovered < levelEnd[curLevel]) {
        startChain(elem(hovered).nodeAddress);
        stepChain();
    }
    sys3Flags.set(Sys3::CopyToMimic, copiesToMimic);
}

void runAsButton(int button)
{
    sys3Flags.set(Sys3::EmbedAsButton);
    sys3Flags.clear(Sys3::ResultsToReport);
    shell().operations().execElement({}, {}, {.output = RunOutput::Report});
    // Both references are taken after the run, so the tests below see the state it left. The
    // inline group is closed only if the selected row is not marked as missing and the button
    // belongs to such a group; the selection then falls back to 0.
    Flags<Behaviour>& behaviour = elem(button).behaviourFlags;
    int& selected = shell().panelState().selection.element;
    if (!elem(selected).behaviourFlags.has(Behaviour::SelectionMissing) && behaviour.has(Behaviour::InInlineGroup)) {
        currentPanel().closeInlineGroup();
        selected = 0;
        behaviour.clear(Behaviour::InInlineGroup);
    }
}

void runToList(int)
{
    // The list is put at its top and switched to listing before the run starts.
    SeriesList& series = shell().panelState().series;
    series.top = 0;
    series.listing = true;
    shell().setToolbarContext(true);
    shell().operations().execElement(ExecFlag::ListResult);
}

void runAndKeep(int)
{
    shell().operations().execElement(ExecFlag::KeepResult);
}

void runOnSheet(int)
{
    shell().operations().execElement({ExecFlag::SheetAsTable, ExecFlag::ReloadSheet}, "tr_temp",
                                     {.output = RunOutput::Trace});
    // The caller redraws only the diagram, so the sheet has to be redrawn here.
    shell().redraw(Pane::Sheet);
}

// Ties a button's title to its action. Every action is given the button's row so that one
// signature fits all, though only runAsButton uses it.
struct OperatorButton {
    std::string_view name;
    void (*press)(int button);
};

constexpr OperatorButton operatorButtons[] = {
    {"exec", runStep},        {"execbut", runAsButton}, {"execlist", runToList},
    {"execsave", runAndKeep}, {"munge", runOnSheet},
};

} // namespace

void clickFixedRow(int row)
{
    EditBuffer& editBuffer = shell().interaction().edit;
    if (row == fixedRow::overlayBox || row == fixedRow::editBox) {
        beginElementEdit(row);
    } else if (row == fixedRow::learnButton) {
        pressLearn();
    } else if (row == fixedRow::cutButton) {
        // The cut comes first, while the edit is still open.
        editBuffer.cut();
        endElementEdit();
    }
    shell().redraw(Pane::Diagram);
}

int operatorButtonUnderMouse()
{
    Interaction& interaction = shell().interaction();
    if ((shownView() != ViewKind::Mimic && shownView() != ViewKind::Maps) || operatorToolbars.size() <= mimicToolbar)
        return 0;
    const int toolbar = operatorToolbars[mimicToolbar];
    // The toolbar's buttons are the rows after it with a deeper level. If the toolbar has level 1
    // and the next rows have 2, 2 and 1, `end` stops at toolbar + 3. The search never enters the
    // panel rows.
    int end = toolbar + 1;
    while (end < firstPanelRow && elem(end).level > elem(toolbar).level)
        ++end;
    // Going backwards tests the buttons before the toolbar row itself, so a button wins where its
    // box lies within the toolbar's box.
    for (int row = end - 1; row >= toolbar; --row) {
        if (const Rect box = paintedRect(elem(row));
            !box.empty() && touches(box, interaction.mouse.x, interaction.mouse.y))
            return row;
    }
    return 0;
}

bool pressOperatorButton()
{
    const int row = operatorButtonUnderMouse();
    if (row == 0)
        return false;
    setCursorKind(CursorKind::Hand);
    // The title is held as a copy, so the comparison does not depend on what an action does to the
    // rows. A title that is not in the table, such as that of the toolbar itself, runs nothing but
    // still counts as a press.
    const std::string name = elemTitle(row);
    for (const OperatorButton& button : operatorButtons) {
        if (button.name == name)
            button.press(row);
    }
    shell().redraw(Pane::Diagram);
    return true;
}

bool fetchNextPage()
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    constexpr int pageListSubtype = 0x42;
    constexpr int closingRows = 4; ///< The list counts as read once these are in view.
    constexpr int entriesPerPage = 100;
    constexpr std::string_view addressMark = "^~";

    const int first = levelFirst[curLevel];
    Element& list = elem(first);
    // The level must be non-empty and start with a page list, and its end must be near. With a
    // level end of 300, rows must be shown up to an end of at least 297.
    if (first == levelEnd[curLevel] || !list.is(ElemType::Url) || list.subtype != pageListSubtype ||
        geometry.shownEnd <= levelEnd[curLevel] - closingRows)
        return false;
    const std::string id = getElemId(first);
    const std::size_t mark = id.find(addressMark);
    if (mark == std::string::npos)
        return false;

    // The address is what follows the mark: an id of `list^~next` puts `next` into the overlay
    // box, which then serves as the link to open.
    setElemId(fixedRow::overlayBox, id.substr(mark + addressMark.size()));
    elem(fixedRow::overlayBox).subtype |= pageListSubtype;
    list.undo += entriesPerPage; // here the word counts the entries fetched so far
    putElem(first);
    shell().openWebLink(fixedRow::overlayBox);
    return true;
}

} // namespace tavrik
