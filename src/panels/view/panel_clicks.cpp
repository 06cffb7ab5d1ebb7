/*
 * Decides what a click in the panel means and carries it out. clickPanel() tests the series list,
 * the toolbar and the rows in that order; a hit row then leads to field editing, a strip button or
 * the action for the row's kind. Selection and hit zone are set before a row's action starts,
 * because what it runs depends on them. Clicks that run an Operator or Execute element first reset
 * flags and chain state that earlier actions may have left behind.
 */
#include "panels/view/panel_clicks.h"

#include "data/data_slots.h"
#include "diagrams/element_edit.h"
#include "documents/view/speech.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "elements/xml_text.h"
#include "panels/mimic_chain.h"
#include "panels/panel_hits.h"
#include "panels/panel_layout.h"
#include "panels/panel_rows.h"
#include "panels/panel_table.h"
#include "panels/panel_values.h"
#include "panels/program_traits.h"
#include "panels/view/field_editing.h"
#include "panels/view/operator_toolbar.h"
#include "panels/view/series_list.h"
#include "platform/text.h"
#include "shell/commands.h"
#include "shell/flag_words.h"
#include "shell/interaction.h"
#include "shell/operations.h"
#include "shell/panel_view_state.h"
#include "shell/qt_text.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "ui/picker.h"

#include <QDesktopServices>
#include <QTimer>
#include <QUrl>

namespace tavrik {
namespace {

constexpr std::size_t longestCommandName = 100;

// Strip buttons

void openReference(int row)
{
    constexpr std::chrono::milliseconds pause{500};
    const std::string reference = plainText(getElemRef(row));
    const std::vector<std::string> addresses = webAddressesIn(reference);
    if (addresses.empty())
        vocalize(reference);
    // The addresses open half a second apart: three of them at 0, 500 and 1000 ms. Each lambda
    // owns its QUrl, because the timers fire after the vector is gone.
    for (int index = 0; index < std::ssize(addresses); ++index)
        QTimer::singleShot(pause * index,
                           [url = QUrl(toQString(addresses[index]))] { QDesktopServices::openUrl(url); });
}

void pressStripButton(PanelViewState& panel, int row, Behaviour button, RunOutput output)
{
    settings().sys2Flags.clear(Sys2::EchoProgram);
    panel.endAsking();
    switch (button) {
    case Behaviour::ListButton:
        showSeriesList(panel.series);
        shell().operations().execElement({}, {}, {.output = output});
        break;
    case Behaviour::FlipButton:
        elem(row).flags.toggle(ElemFlag::Flip);
        break;
    case Behaviour::PlotButton:
        elem(row).flags.toggle(ElemFlag::Plot);
        break;
    case Behaviour::ExampleButton:
        // Goes to Trace whichever zone was hit, unlike the list run above.
        shell().operations().execElement(ExecFlag::DataText, {}, {.output = RunOutput::Trace, .echo = true});
        break;
    default:
        openReference(row);
    }
}

// Controls

void editField(int row, Point point)
{
    const Element& field = elem(row);
    // The two flags bar only a TextField; other kinds of field go on to beginEdit() regardless.
    if (field.is(ElemType::TextField) &&
        (field.routeFlags.has(RouteFlag::Disabled) || field.flags.has(ElemFlag::ReadOnly)))
        return;
    // clickPanel() skips endInput() for fields, so a picker open for another row is closed here. A
    // second click into the same field keeps its picker.
    if (row != shell().interaction().edit.row)
        closePicker();
    beginEdit(row, point);
}

void toggleBox(int row)
{
    const Element& box = elem(row);
    const bool isOption = elem(box.localParent).is(ElemType::OptionGroup);
    // A click on a checked option passes true again and leaves it checked, while a checked box
    // outside an option group passes false and becomes unchecked.
    if (!box.flags.has(ElemFlag::Locked) && box.level > 0)
        setBoxChecked(row, isOption || box.is(ElemType::UncheckedBox));
}

/// A row collapses only over the kinds of rows that it can hold.
void toggleCollapsed(int row)
{
    using enum ElemType;
    Element& element = elem(row);
    const Element& next = elem(row + 1);
    // An Operator followed by a ResultField can fold, one followed by another Operator can't, yet
    // a Popup followed by an Operator can. A code line counts as held only when its level is
    // deeper, such as 2 after 1.
    const bool holdsNext =
        isBox(next) || isOneOf(next.type, {TextField, OptionGroup, FrameItem, Comment}) ||
        (next.is(CodeLine) && next.level > element.level) ||
        (element.is(Operator) ? next.is(ResultField) : isOneOf(next.type, {Popup, Operator, Execute}));
    // A folded row can be opened whatever follows it. Folding also needs the next row to belong to
    // the current panel, as row + 1 may lie past its end.
    if (element.flags.has(ElemFlag::Folded) || (holdsNext && currentPanel().holds(row + 1)))
        element.flags.toggle(ElemFlag::Folded);
}

void openInlineGroup(int group)
{
    Panel& panel = currentPanel();
    // Takes the first Frame whose direct parent is the group, so frames of nested groups are
    // passed over. Without such a frame the panel's inline state isn't touched.
    for (int row = group + 1, end = subtreeEnd(group, panel.endElem); row < end; ++row) {
        if (elem(row).is(ElemType::Frame) && elem(row).localParent == group) {
            panel.inlineGroup = group;
            panel.inlineFrame = row;
            panel.columnFieldDue = true;
            return;
        }
    }
}

// Programs

/// A click on a row runs into Trace, and does not answer a waiting automaton.
void prepareRun(PanelViewState& panel)
{
    shell().panelState().chain.mark = 0;
    panel.endAsking();
    // Toolbar actions leave one of these flags set, as embedCode() does with EmbedAsButton, and a
    // click on a row must not inherit it.
    settings().sys3Flags.clear({Sys3::EmbedAsButton, Sys3::ResultsToReport});
    settings().sys2Flags.clear(Sys2::EchoProgram);
}

void runLabelAsCommand(const std::string& label)
{
    // A label of 100 characters still runs; one of 101, or an empty one, gives the message
    // instead.
    if (label.empty() || characterCount(label) > longestCommandName)
        printOutf("!There is a problem with executing Operator: \"%s\".", label);
    else
        shell().operations().runCommand(label);
}

void runOperator(PanelViewState& panel, int row, RunOutput output)
{
    if (elem(row).flags.has(ElemFlag::Locked) || !recallPropertyTarget())
        return;
    prepareRun(panel);
    // Without program text the title itself is the command. Of the three branches, only the one
    // that runs the program leaves the inline group.
    if (elem(row).cpText == 0) {
        runLabelAsCommand(elemTitle(row));
    } else if (elem(row).flags.has(ElemFlag::InsertsLines)) {
        shell().operations().execInsertLines();
    } else {
        shell().operations().execElement({}, {}, {.output = output});
        // Has to follow the run, because it may set the selection to 0 and the run reads the
        // selection.
        leaveInlineGroup(panel.selection);
    }
}

/// The program of an Execute element runs with the parameters of the Operator or code line before it.
void runExecuteElement(PanelViewState& panel, int row, RunOutput output)
{
    prepareRun(panel);
    // Being a reference, this moves the panel's selection itself, which is how the run finds its
    // parameters. With an Operator in row 10, a field in 11 and the Execute element in 12, the
    // selection ends at 10. The walk stops at the panel's first element even if that is neither
    // kind.
    int& selected = panel.selection.element;
    while (selected > currentPanel().firstElem &&
           !isOneOf(elem(selected).type, {ElemType::Operator, ElemType::CodeLine}))
        --selected;
    // row still names the Execute element, so the program text comes from there although the
    // selection has moved.
    if (elem(row).cpText != 0) {
        shell().operations().execElement(ExecFlag::TextAsOwnProgram, getElemCode(row), {.output = output});
    } else {
        printPiece(fmt::sprintf("The Operator \"%s\" ", elemTitle(selected)));
        printOut("!does not contain executable code.\n");
    }
}

void openDataset(int row)
{
    // After a result of 0 the sheets aren't brought up and the view stays as it is.
    if (openDataSlot(elemTitle(row)) != 0)
        shell().command(Cmd::ShowSheets);
}

/// What the click starts writes to the Report when it fell on the element's icon.
void clickRow(PanelViewState& panel, int row, HitZone zone)
{
    const bool onIcon = zone == HitZone::TitleIcon;
    // The zone matters for some kinds only: an Operator folds on its icon and runs elsewhere, a
    // Comment reacts on its icon, a Link beside it. Boxes, popups, code lines and groups act the
    // same in either place.
    switch (elem(row).kind()) {
    case ElemType::CheckedBox:
    case ElemType::UncheckedBox:
        return toggleBox(row);
    case ElemType::Popup:
    case ElemType::CodeLine:
    case ElemType::OptionGroup:
        return toggleCollapsed(row);
    case ElemType::Group:
        return openInlineGroup(row);
    case ElemType::Operator:
        return onIcon ? toggleCollapsed(row) : runOperator(panel, row, runOutputFor(zone));
    case ElemType::Execute:
        return runExecuteElement(panel, row, runOutputFor(zone));
    case ElemType::Link:
        if (!onIcon)
            openDataset(row);
        return;
    case ElemType::Comment:
        if (onIcon)
            vocalize(elemTitle(row));
        return;
    default:
        return;
    }
}

void endInput()
{
    closePicker();
    endElementEdit();
}

} // namespace

void clickPanel(Point point, PanelViewState& panel)
{
    Interaction& interaction = shell().interaction();
    // The list lies over the rows, so a click on it stops here, before any input is ended or the
    // selection moves.
    if (seriesListHolds(point, panel.series))
        return;
    if (const int button = toolbarButtonAt(point, panel.selection.element)) {
        endInput();
        return pressToolbarButton(button, panel);
    }
    const PanelHit hit = panelHitAt(point);
    // A frame with no row under the point ends the input but keeps the selection; a point on
    // neither clears the selection too.
    if (hit.row == 0)
        return hit.frame != 0 ? endInput() : clickEmptySpace(panel.selection);

    const std::optional<Behaviour> stripButton = stripButtonIn(hit.row, hit.zone);
    // A strip button takes precedence over editing when it sits on a field's row.
    const bool edits = isField(elem(hit.row)) && !stripButton;
    if (!edits)
        endInput();
    // Must precede the action: runExecuteElement() starts its walk from the selected row.
    panel.selection.element = panel.selection.hovered = ElementRow{hit.row};
    interaction.hitZone = hit.zone;
    if (edits)
        editField(hit.row, point);
    else if (!stripButton)
        clickRow(panel, hit.row, hit.zone);
    else if (!elem(hit.row).flags.has(ElemFlag::Locked))
        pressStripButton(panel, hit.row, *stripButton, runOutputFor(hit.zone));
}

void clickEmptySpace(PanelSelection& selection)
{
    endInput();
    currentPanel().closeInlineGroup();
    selection.element = 0;
    // The two members mark "none" differently: element with 0, hovered with noRow.
    selection.hovered = noRow;
}

void leaveInlineGroup(PanelSelection& selection)
{
    // A selection outside the inline group leaves the group open. Otherwise the selected row goes
    // away with the group, so the selection is dropped as well.
    if (elem(selection.element).behaviourFlags.has(Behaviour::InInlineGroup)) {
        currentPanel().closeInlineGroup();
        selection.element = 0;
    }
}

} // namespace tavrik
