// The frame's commands on the current diagram: its display, its marks and its pictures.

#include "automata/compiler.h"
#include "data/line_ring.h"
#include "data/page_extents.h"
#include "diagrams/doc_loaders.h"
#include "diagrams/palette.h"
#include "diagrams/view/snapshot.h"
#include "documents/view/report_window.h"
#include "documents/view/trace_window.h"
#include "elements/documents.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "frame/dispatch.h"
#include "frame/frame.h"
#include "frame/pane_area.h"
#include "panels/rule_index.h"
#include "panels/venue_expansion.h"
#include "platform/paths.h"
#include "shell/canvas_geometry.h"
#include "shell/flag_words.h"
#include "shell/folders.h"
#include "shell/interaction.h"
#include "shell/not_built.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "shell/view_kind.h"
#include "ui/prompts.h"
#include "ui/views.h"

#include <set>

namespace tavrik {

namespace {

constexpr Flags<ElemFlag> pickMarks{ElemFlag::Picked, ElemFlag::PickedWithBranch};

// levelEnd is one past the last row, so a level with first 10 and end 13 visits 10, 11 and 12, and
// one with equal bounds none.
template <typename Visit>
void forEachShownRow(Visit visit)
{
    for (int row = levelFirst.at(curLevel); row < levelEnd.at(curLevel); ++row)
        visit(row, elem(row));
}

// The pick list is emptied whatever the flags are, so a caller must include pickMarks, as both do;
// otherwise elements would keep their marks with no entry in the list.
void clearShownFlags(Flags<ElemFlag> flags)
{
    Interaction& interaction = shell().interaction();
    forEachShownRow([flags](int row, Element& element) {
        if (element.flags.has(flags)) {
            element.flags.clear(flags);
            putElem(row);
        }
    });
    interaction.pickList.clear();
}

// Adds an entry without looking for an earlier one, so callers must pass a row that is not yet
// picked. The entry holds the node address and not the row, and toggleElementMark removes it by
// that address.
void pickBranch(int row)
{
    Interaction& interaction = shell().interaction();
    elem(row).flags.set(pickMarks);
    putElem(row);
    interaction.pickList.push_back({elem(row).nodeAddress, true});
}

void showPicks()
{
    Interaction& interaction = shell().interaction();
    interaction.pickTab = documents().shown;
    interaction.clearSelection();
    shell().redraw(Pane::Diagram);
}

// The list decides, not the rules: with one of five rules picked, the first press clears that pick
// and the second picks all five.
void toggleAllRules()
{
    Interaction& interaction = shell().interaction();
    if (interaction.pickList.empty()) {
        forEachShownRow([](int row, const Element& element) {
            if (element.is(ElemType::Rule))
                pickBranch(row);
        });
    } else {
        clearShownFlags(pickMarks);
    }
    showPicks();
}

void toggleElementMark()
{
    Interaction& interaction = shell().interaction();
    if (!isElemRow(interaction.menuElement))
        return;
    Element& element = elem(interaction.menuElement);
    if (element.flags.has(pickMarks)) {
        std::erase_if(interaction.pickList,
                      [&element](const PickedElement& pick) { return pick.node == element.nodeAddress; });
        element.flags.clear(pickMarks);
        putElem(interaction.menuElement);
    } else {
        pickBranch(interaction.menuElement);
    }
    interaction.curElement = noRow;
    showPicks();
}

// Redraws by itself because showPicks would also clear the selection and set the pick tab.
void clearMarks()
{
    clearShownFlags(pickMarks | ElemFlag::Found | ElemFlag::Marked);
    shell().redraw(Pane::Diagram);
}

/// The first rule that is neither special nor called by another; 0 when there is none.
int findTopRule()
{
    // Gathered first, since a call may stand before or after the rule it names. A rule that calls
    // itself counts as called.
    std::set<int> called;
    forEachShownRow([&called](int, const Element& element) {
        if (element.is(ElemType::Call) && !element.routeFlags.has(RouteFlag::BuiltinCall))
            called.insert(element.targetRule);
    });
    // First means first in ruleIndex, which need not be the topmost row. If A calls B and nothing
    // calls A, A can be returned; if A and B call each other, neither is. A title with a leading
    // underscore or a subtype other than 0 rules an entry out.
    for (const RuleIndexEntry& entry : ruleIndex) {
        const Element& rule = elem(entry.elem);
        if (entry.elem >= levelFirst.at(curLevel) && rule.is(ElemType::Rule) && rule.subtype == 0 &&
            !elemTitle(entry.elem).starts_with('_') && !called.contains(entry.elem))
            return entry.elem;
    }
    return 0;
}

void compileTopRule()
{
    clearDependencyMarks();
    if (const int rule = findTopRule(); rule != 0)
        buildAutomaton(rule);
    shell().redraw(Pane::Diagram);
}

void captureElementImages()
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    const auto folder = askFolder("Capture Element Images", joinPath(folders().szDataRoot, "Temp"));
    // A cancelled prompt leaves the flag and the old folder untouched; otherwise both are set
    // before the redraw is asked for.
    if (!folder)
        return;
    geometry.strip.tileFolder = *folder;
    settings().sys3Flags.set(Sys3::CaptureTiles);
    shell().redraw(Pane::Diagram);
}

void imageToTrace()
{
    snapshotDiagram(*views().trace);
}

void imageToReport()
{
    snapshotDiagram(*views().report);
}

void clearLineRing()
{
    lineRing.clear();
    shell().redraw(Pane::Diagram);
}

// Four commands share each image handler, and the two handlers differ only in the window that the
// snapshot is given.
constexpr CommandHandler handlers[] = {
    {Cmd::WrapRouting, toggleWrapRouting},
    {Cmd::ShrinkElements, toggleShrinkElements},
    {Cmd::ToggleAllRules, toggleAllRules},
    {Cmd::ToggleElementMark, toggleElementMark},
    {Cmd::ClearMarks, clearMarks},
    {Cmd::CompileTopRule, compileTopRule},
    {Cmd::CaptureElementImages, captureElementImages},
    {Cmd::DiagramImageToTrace, imageToTrace},
    {Cmd::PanelImageToTrace, imageToTrace},
    {Cmd::MimicImageToTrace, imageToTrace},
    {Cmd::TreeImageToTrace, imageToTrace},
    {Cmd::DiagramImageToReport, imageToReport},
    {Cmd::PanelImageToReport, imageToReport},
    {Cmd::MimicImageToReport, imageToReport},
    {Cmd::TreeImageToReport, imageToReport},
    {Cmd::ClearLineRing, clearLineRing},
};

} // namespace

std::span<const CommandHandler> diagramCommands()
{
    return handlers;
}

namespace {

/// The diagram view stands in a system document while no diagram is open; its display is no one's to change.
bool sayNoDiagramOpen()
{
    // In other views the check lets the command through. In the diagram view, equal firstTab and
    // userEnd mean that no diagram is open: 3 and 3 give the message, 3 and 4 do not.
    if (shownView() != ViewKind::Diagram || documents().firstTab < documents().userEnd)
        return false;
    printOut("?No diagram is open: the FILE menu loads or creates one.\n");
    return true;
}

} // namespace

void toggleWrapRouting()
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    if (sayNoDiagramOpen())
        return;
    int& width = documents().current().pageWidth;
    // A pane 1200 wide with a margin of, say, 40 wraps at 1160. The width is taken once, at the
    // switch, so a later change of the window is not followed here.
    width = width == unwrappedPageWidth ? paneWidget(Pane::Diagram).width() - pageMargin : unwrappedPageWidth;
    // width refers into the current document, so the line above changed that document, and this
    // one brings the width kept for the whole collection into step.
    documents().pageWidth = width;
    // A diagram narrower than the window looks the same either way.
    if (width == unwrappedPageWidth)
        printOut("?Wrap routing is off.\n");
    else
        printOutf("?Wrap routing is on: the rules wrap at %d pixels, the width of the window.\n", width);
    relayoutVenue();
    setPageExtents(geometry);
    shell().redraw(Pane::Diagram);
}

// The flag belongs to the current document, so other documents keep their own setting.
void toggleShrinkElements()
{
    if (sayNoDiagramOpen())
        return;
    documents().current().displayFlags.toggle(DisplayFlag::ShrinkElements);
    relayoutVenue();
}

} // namespace tavrik
