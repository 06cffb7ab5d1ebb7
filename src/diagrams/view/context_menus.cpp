/*
 * Answers a right press on the diagram. showDiagramMenu tries a fixed order of cases: the menus of
 * special views, then the palette, then anything pending, then what was hit, and last the empty
 * background. Menus are built from two kinds of entry: command ids sent to the canvas, and names
 * from option lists that are run through the shell's operations. The press can also end or cancel
 * an edit without showing a menu. Interaction state is shared throughout, above all the edited
 * row, which decides several of the cases.
 */
#include "diagrams/view/context_menus.h"

#include "data/font_names.h"
#include "diagrams/branches.h"
#include "diagrams/element_edit.h"
#include "diagrams/option_lists.h"
#include "diagrams/palette.h"
#include "diagrams/view/diagram_canvas.h"
#include "diagrams/view/element_clicks.h"
#include "documents/view/option_menus.h"
#include "elements/fixed_rows.h"
#include "shell/canvas_geometry.h"
#include "shell/cursor_kind.h"
#include "shell/interaction.h"
#include "shell/shell.h"
#include "ui/picker.h"

#include "elements/element_rows.h"
#include "panels/venue_expansion.h"
#include "platform/scope.h"
#include "shell/commands.h"
#include "shell/flag_words.h"
#include "shell/settings.h"
#include "ui/menus.h"
#include "ui/tab_strip.h"
#include "ui/views.h"

namespace tavrik {
namespace {

/// Keeps a menu clear of what it was opened on.
constexpr int belowCursor = 25;

// Needs views().diagram to be set, since the menus use the canvas as parent and as command target.
DiagramCanvas& canvas()
{
    return *views().diagram;
}

void addNamedCommand(QMenu& menu, const std::string& name, bool ticked, int row = 0)
{
    QAction* action = menu.addAction(literalCaption(name));
    // Qt ignores setChecked on an action that is not checkable, so this comes first. An unticked
    // entry stays a plain one.
    action->setCheckable(ticked);
    action->setChecked(ticked);
    // Name and row are captured by value because the action may fire after the caller's variables
    // are gone.
    QObject::connect(action, &QAction::triggered, action, [name, row] {
        // Tells the command which element it was chosen for while it runs; row 0 stands for a menu
        // that belongs to no element.
        const ScopedValue fromMenu(shell().interaction().menuCommandElement, ElementRow{row});
        shell().operations().runCommand(name);
    });
}

/// Bit n of the element's image value ticks entry n.
void addOptionItems(QMenu& menu, const std::vector<std::string>& entries, int row)
{
    if (!entries.empty())
        menu.addSeparator();
    // An image value of 5 ticks entries 0 and 2. The shift below happens for blank and disabled
    // entries too, so a separator uses up its bit and the later entries keep their numbers.
    auto ticks = static_cast<Word>(elem(row).image);
    for (const std::string& entry : entries) {
        if (entry.empty())
            menu.addSeparator();
        else if (entry.starts_with('?'))
            menu.addAction(literalCaption(entry.substr(1)))->setEnabled(false);
        else
            addNamedCommand(menu, entry, ticks & 1, row);
        ticks >>= 1;
    }
}

void addTreeCommands(QMenu& menu, bool withIcons)
{
    // Without icons the name is empty, while the commands and their order stay the same.
    const auto icon = [withIcons](std::string_view name) { return withIcons ? name : std::string_view(); };
    addCommand(menu, canvas(), Cmd::CopyElement, "Copy Element", icon("menu_copy"));
    addCommand(menu, canvas(), Cmd::BreakRightConnection, "Break Right Connection", icon("menu_break"));
    addCommand(menu, canvas(), Cmd::DeleteElement, "Delete Element", icon("menu_delete"));
    menu.addSeparator();
    addCommand(menu, canvas(), Cmd::CopyBranch, "Copy Branch");
    addCommand(menu, canvas(), Cmd::MoveBranch, "Move Branch");
    addCommand(menu, canvas(), Cmd::DeleteBranch, "Delete Branch");
}

std::string_view ruleOptionList(int subtype)
{
    switch (subtype) {
    case ruleSubtype::testSet:
        return "BS_TEST";
    case ruleSubtype::petriNet:
        return "BS_PETRI";
    case ruleSubtype::procedure:
        return "BS_PROCED";
    case ruleSubtype::grammar:
        return "BK_RULE";
    // A subtype without a list gives an empty name, which addTypeItems takes as nothing to add.
    default:
        return {};
    }
}

/// The name of the option list in an element's menu; empty for none.
std::string_view optionListOf(const Element& element)
{
    switch (element.kind()) {
    case ElemType::Operator:
        return "imgmenu";
    case ElemType::Literal:
        return "BK_ATOM";
    case ElemType::Jump:
        return "BK_LOOP";
    case ElemType::Succeed:
        return "BK_ELSE";
    case ElemType::Tag:
        return "BK_TAG";
    case ElemType::Rule:
        return ruleOptionList(element.subtype);
    default:
        return {};
    }
}

bool padsAreShown()
{
    // The tabs may not exist yet, and isVisible is also false while a parent window is hidden.
    return views().padTabs && views().padTabs->isVisible();
}

void addTypeItems(QMenu& menu, int row)
{
    if (elem(row).is(ElemType::Frame)) {
        menu.addSeparator();
        addCommand(menu, canvas(), Cmd::TogglePanel, " Toggle Panel");
        // Offered only while the pads are on screen. The command itself still checks that a pad is
        // the active editor.
        if (padsAreShown())
            addCommand(menu, canvas(), Cmd::InstallFormula, "Install Formula from Pad");
    }
    if (const std::string_view list = optionListOf(elem(row)); !list.empty())
        addOptionItems(menu, optionList(list), row);
}

/// The commands act on `curElement`, which the mouse may have changed while the menu was up.
void popUpFor(int row, QMenu& menu, int offset = 0)
{
    setCursorKind(CursorKind::Arrow);
    // runCanvasCommand takes its row from curElement, so the row the menu was opened for is
    // written back here.
    runPopup(
        menu, [row] { shell().interaction().curElement = shell().interaction().menuElement = ElementRow{row}; },
        offset);
}

void showElementMenu(int row)
{
    const Element& element = elem(row);
    // The menu lives on the stack and is gone once popUpFor returns.
    QMenu menu(&canvas());
    // In the Maps view a database at level 0 gets the directory commands in place of copying and
    // deleting.
    if (canvasView().has(CanvasFlag::MapsView) && element.level == 0 && element.is(ElemType::Database)) {
        addCommand(menu, canvas(), Cmd::ChooseElementFolder, "Add Directory");
        addCommand(menu, canvas(), Cmd::RemoveDirectory, "Remove Directory");
        addCommand(menu, canvas(), Cmd::BreakRightConnection, "Break Right Connection", "menu_break");
    } else {
        addTreeCommands(menu, true);
        if (!canvasView().has(CanvasFlag::MapsView))
            addTypeItems(menu, row);
    }
    menu.addSeparator();
    // The wrap flag is offered for elements at level 0 only.
    if (element.level == 0)
        addCommand(menu, canvas(), Cmd::ToggleWrap, "Toggle Wrap Flag");
    // One command serves both captions, since it toggles the flag; the caption names what the next
    // press will do.
    addCommand(menu, canvas(), Cmd::ToggleDisabled,
               element.flags.has(ElemFlag::Locked) ? "Enable Element" : "Disable Element");
    popUpFor(row, menu);
}

void showClipboardMenu()
{
    QMenu menu(&canvas());
    addClipboardItems(menu, canvas());
    runPopup(menu);
}

/// The views Mimic, Maps and Depend have menus of their own. False when none applies.
bool showViewMenu(int row)
{
    QMenu menu(&canvas());
    if (canvasView().has({CanvasFlag::MimicView, CanvasFlag::MapsView})) {
        const bool mimic = canvasView().has(CanvasFlag::MimicView);
        addTreeCommands(menu, mimic);
        // Only the menu without icons is moved below the cursor.
        popUpFor(row, menu, mimic ? 0 : belowCursor);
        // True even if the user picks nothing, so that showDiagramMenu does not open a second
        // menu.
        return true;
    }
    const Element& element = elem(row);
    if (canvasView().has(CanvasFlag::DependView) && element.is(ElemType::Rule) &&
        element.subtype == ruleSubtype::dependency) {
        addCommand(menu, canvas(), Cmd::ExpandDependencies, "Expand");
        addOptionItems(menu, elementOptionMenu(row), row);
        popUpFor(row, menu, belowCursor);
        return true;
    }
    return false;
}

void pressElement(int row, bool control)
{
    Interaction& interaction = shell().interaction();
    // A press in the text being edited offers the clipboard and keeps the edit open. It is tested
    // before the row limit below, so it also works for fixed rows under edit.
    if (row == interaction.edit.row) {
        showClipboardMenu();
        return;
    }
    if (row < firstDocumentRow)
        return;

    const Element& element = elem(row);
    const bool hasIcon = !element.is(ElemType::Arc) && !element.is(ElemType::Jump) && !element.is(ElemType::Succeed);
    // An edit open elsewhere is ended first. If endElementEdit returns true, the press only lays
    // out again and shows the menu, and the title icon is not looked at.
    if (endElementEdit()) {
        relayoutVenue();
    } else if (hasIcon && interaction.hitZone == HitZone::TitleIcon) {
        // On the icon, Control opens the formula pane and no menu; without it the properties open
        // and the menu follows.
        if (control) {
            editInFormulaPane(row);
            return;
        }
        openElementProperties(row);
    }
    showElementMenu(row);
}

void addBackgroundItems(QMenu& menu)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    // One entry for each element group, with a tick at the chosen one.
    for (int group = 0; group < std::ssize(fontNames); ++group)
        addNamedCommand(menu, "Elements: " + fontNames[group], group == chosenPanelGroup());
    if (!fontNames.empty())
        menu.addSeparator();
    if (canvasView().has(CanvasFlag::MapsView)) {
        addCommand(menu, canvas(), Cmd::RefreshMaps, "Refresh");
    } else {
        QAction* physical = addCommand(menu, canvas(), Cmd::TogglePanel, "Show Physical Dimensions");
        physical->setCheckable(true);
        // The caption is the opposite of the flag: physical dimensions are shown when panels are
        // not drawn as rules.
        physical->setChecked(!geometry.panelsAsRules);
    }
    menu.addSeparator();
    addCommand(menu, canvas(), Cmd::Close, "Close Diagram");
}

// Handed to runPopup with the background menu. It leaves no picker, edit, selection or current
// element behind and gives the canvas the keyboard again.
void resetAfterBackgroundMenu()
{
    Interaction& interaction = shell().interaction();
    closePicker();
    endElementEdit();
    interaction.clearSelection();
    interaction.curElement = noRow;
    canvas().setFocus();
}

void discardOpenProperties()
{
    endElementEdit(EditEnd::Cancel);
    // pressBackground tests these two flags, so clearing them lets the next press on the
    // background reach the ordinary menu.
    settings().sys2Flags.clear({Sys2::ElementInFormula, Sys2::CellInFormula});
    shell().setFileMenu("Diagram");
    canvas().redraw();
}

bool anyElementSelected()
{
    for (int row = levelFirst[curLevel]; row < levelEnd[curLevel]; ++row) {
        if (elem(row).flags.has(ElemFlag::Selected))
            return true;
    }
    return false;
}

void pressBackground()
{
    // With a selection the press only clears it; a second press is needed for the menu.
    if (anyElementSelected()) {
        clearMarks();
        canvas().redraw();
        return;
    }
    QMenu menu(&canvas());
    if (shownView() == ViewKind::Policy) {
        if (canvasView().has(CanvasFlag::PolicyView))
            addCommand(menu, canvas(), Cmd::RefreshMaps, "Refresh");
    } else if (settings().sys2Flags.has({Sys2::ElementInFormula, Sys2::CellInFormula})) {
        discardOpenProperties();
        // An edited row that is not 0 means an edit is still open, and the background menu then
        // has a single entry.
        return;
    } else if (shell().interaction().edit.row != 0) {
        addCommand(menu, canvas(), Cmd::LoadRtfIntoBox, " Load RTF");
    } else {
        addBackgroundItems(menu);
    }
    runPopup(menu, resetAfterBackgroundMenu, belowCursor);
}

} // namespace

void showDiagramMenu(HitCode hit, bool control)
{
    Interaction& interaction = shell().interaction();
    // The view menus come first, but not while an edit is open, nor for rows before the current
    // level.
    if (interaction.edit.row == 0 && hit.row >= levelFirst[curLevel] && showViewMenu(hit.row))
        return;
    // Fixed elements and the viewport marker do not respond. Row 0 means no element was hit, so
    // its flags are not read.
    if ((hit.row != 0 && elem(hit.row).flags.has(ElemFlag::Fixed)) || hit.kind == HitKind::ViewportMarker)
        return;

    if (hit.kind == HitKind::PaletteEntry) {
        QMenu menu(&canvas());
        menuFromList(menu, "modmenu");
        // A drop or a wire under way is cancelled wherever the press lands, except on the palette.
        runPopup(menu);
    } else if (interaction.dropPending() || interaction.state == UiState::Wiring) {
        interaction.cancelPending();
        setCursorKind(CursorKind::Arrow);
        relayoutVenue();
    } else if (hit.kind == HitKind::ResizeHandle) {
        elem(hit.row).flags.toggle(ElemFlag::OpenHandle);
        putElem(hit.row);
        canvas().redraw();
    } else if (hit.kind == HitKind::Element) {
        pressElement(hit.row, control);
    } else if (hit.kind == HitKind::GroupMember) {
        // Only menuElement is set here; curElement keeps its value.
        interaction.menuElement = ElementRow{hit.row};
        showClipboardMenu();
    } else if (hit.kind == HitKind::FoldBox) {
        return;
    } else if (interaction.edit.row >= firstDocumentRow || interaction.edit.row == fixedRow::editBox) {
        // A press outside the edited element discards the edit, whereas the cell editor below is
        // ended in the default way, without Cancel.
        endElementEdit(EditEnd::Cancel);
        relayoutVenue();
    } else if (interaction.edit.row == fixedRow::cellEditor) {
        endElementEdit();
        relayoutVenue();
    } else if (hit.kind == HitKind::Nothing) {
        pressBackground();
    }
}

} // namespace tavrik
