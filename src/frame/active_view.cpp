/*
 * Keeps the menus, toolbar, palette, caption and backgrounds in step with the view that is active.
 * setFileMenu is the centre: it turns a view name into a kind, stores both in the frame's state
 * and then brings each of these parts up to date. activatePane reaches it from a pane, and
 * renewCaption repeats only its last visible step. The name and the kind are both needed, since
 * one name can stand for several kinds and the sheet pane has two names. The queries at the end
 * answer from the stored state.
 */
#include "frame/active_view.h"

#include "data/data_slots.h"
#include "data/page_extents.h"
#include "data/view/sheet_geometry.h"
#include "diagrams/palette.h"
#include "documents/view/document_window.h"
#include "documents/view/guide_window.h"
#include "documents/view/report_window.h"
#include "documents/view/trace_window.h"
#include "elements/documents.h"
#include "elements/element_rows.h"
#include "frame/frame.h"
#include "frame/menu_bar.h"
#include "frame/pane_area.h"
#include "frame/tabs.h"
#include "frame/toolbar.h"
#include "frame/toolbar_context.h"
#include "panels/panel_table.h"
#include "panels/view/panel_canvas.h"
#include "panels/view/panel_view.h"
#include "shell/canvas_geometry.h"
#include "shell/flag_words.h"
#include "shell/folders.h"
#include "shell/interaction.h"
#include "shell/qt_text.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "ui/views.h"

#include <fmt/format.h>

namespace tavrik {

namespace {

struct NamedView {
    std::string_view name;
    ViewKind kind;
};

// Read in both directions, by kindOfView and activeViewName. Pads, sheets and plain diagrams are
// not listed, as their kind depends on more than the name.
constexpr NamedView namedViews[] = {
    {"Formula", ViewKind::Formula}, {"Trace", ViewKind::Trace}, {"Report", ViewKind::Report},
    {"Guide", ViewKind::Guide},     {"Panel", ViewKind::Panel}, {"Automaton", ViewKind::Automaton},
    {"Mimic", ViewKind::Mimic},     {"Maps", ViewKind::Maps},   {"Policy", ViewKind::Policy},
    {"Depend", ViewKind::Depend},
};

/// The spreadsheet overlay's record of dataSlots().docDatasets.
constexpr int overlayDataset = 1;

// "Pad" is either kind of pad, depending on the active editor. Names not found in the table, such
// as "DataFrame" and "Diagram", are told apart by the canvas being in sheet mode.
ViewKind kindOfView(std::string_view name)
{
    if (name == "Pad")
        return isSqlPad(mainFrame().state().activeEditor) ? ViewKind::SqlPad : ViewKind::Pad;
    for (const NamedView& view : namedViews)
        if (view.name == name)
            return view.kind;
    return canvasView().has(CanvasFlag::SheetMode) ? ViewKind::Dataset : ViewKind::Diagram;
}

bool hasOpenDiagram()
{
    return documents().firstTab < documents().userEnd;
}

// The kind picks the palette group and the title goes into the caption, so the two may differ, as
// they do for a procedure rule.
void setDiagramKind(std::string_view kind, std::string_view title)
{
    FrameState& state = mainFrame().state();
    state.diagramKind = kind;
    state.diagramTitle = title;
}

void classifyByRule(int row)
{
    const Element& rule = elem(row);
    switch (rule.subtype) {
    case ruleSubtype::menu:
        // Both kinds count as panels in isPanelDiagram, and the caption says "Panel" for either.
        setDiagramKind(rule.flags.has(ElemFlag::Repeat) ? "Policy" : "Panel", "Panel");
        shell().interaction().menuElement = ElementRow{row};
        break;
    case ruleSubtype::procedure:
        setDiagramKind("Mimic", "Automaton");
        break;
    case ruleSubtype::petriNet:
        setDiagramKind("PetriNet", "Petri Net");
        break;
    default:
        setDiagramKind("Grammar", "Grammar");
    }
}

/// The first tag, place or rule of the diagram tells its kind.
void classifyDiagram()
{
    // The title is reset first, so a diagram in which no such element is found is called
    // "Diagram". The search covers the current level only and stops at the first match.
    mainFrame().state().diagramTitle = "Diagram";
    if (!hasOpenDiagram()) {
        mainFrame().state().diagramKind = "Markup";
        return;
    }
    for (int row = levelFirst.at(curLevel); row < levelEnd.at(curLevel); ++row) {
        if (elem(row).is(ElemType::Tag))
            return setDiagramKind("Markup", "Markup");
        if (elem(row).is(ElemType::Place))
            return setDiagramKind("Markov", "Markov");
        if (elem(row).is(ElemType::Rule))
            return classifyByRule(row);
    }
}

/// What the active view shows, as the caption gives it in brackets.
std::string viewSubject(std::string_view name)
{
    // The kind shown decides, and the name serves only to tell the spreadsheet overlay from an
    // ordinary sheet. An empty result means that there is nothing to name.
    switch (shownView()) {
    case ViewKind::Pad:
    case ViewKind::SqlPad:
        return settings().padFileName.at(mainFrame().state().activeEditor);
    case ViewKind::Trace:
        return views().trace->captionFile();
    case ViewKind::Report:
        return views().report->captionFile();
    case ViewKind::Guide:
        return views().guide->captionFile();
    case ViewKind::Panel:
        return panelCount > 0 ? elemTitle(currentPanel().firstElem) : "";
    case ViewKind::Maps:
    case ViewKind::Policy:
        return folders().szPath;
    case ViewKind::Depend:
        return mainFrame().state().dependTitle;
    case ViewKind::Dataset:
        return name == "Spreadsheet" ? dataSlots().docDatasets[overlayDataset].sourcePath : curSheetSlot().sourcePath;
    case ViewKind::Diagram:
        return hasOpenDiagram() ? documents().name(documents().shown) : "";
    default:
        return "";
    }
}

// Diagrams go by the title that classifyDiagram found, so they must be classified before the
// caption is written.
std::string viewTitle(std::string_view name)
{
    if (isPadView(shownView()))
        return fmt::format("Pad {}", mainFrame().state().activeEditor);
    if (shownView() == ViewKind::Dataset && name != "Spreadsheet")
        return "Dataset";
    return std::string(shownView() == ViewKind::Diagram ? mainFrame().state().diagramTitle : name);
}

void showCaption(std::string_view name)
{
    const std::string subject = viewSubject(name);
    // The blank before the closing bracket comes with the subject: "a.xml" gives "( a.xml )" and
    // an empty subject gives "( )".
    mainFrame().setWindowTitle(toQString(
        fmt::format("{} ( {}) ~ Tavrik® {}", viewTitle(name), subject.empty() ? "" : subject + " ", versionText)));
}

void tintInactiveDocuments()
{
    // When a drawn view or a panel is active this holds nothing, which equals no pane, so every
    // document is shown as inactive.
    const auto active = activeDocumentPane();
    for (const Pane pane : documentPanes)
        documentWindow(pane)->setActiveBackground(pane == active);
}

void enableEditCommands()
{
    Frame& frame = mainFrame();
    const auto pane = activeDocumentPane();
    for (const Cmd id : {Cmd::Find, Cmd::Cut, Cmd::Copy, Cmd::Paste})
        frame.menus().item(id).setEnabled(pane.has_value());
    frame.toolbar().setButtonEnabled(Cmd::SearchButton, pane.has_value());

    // A document has its own undo history and a panel has none to offer here; the drawn views go
    // by the common undo menu.
    if (pane)
        documentWindow(*pane)->updateUndoRedo();
    else if (shownView() == ViewKind::Panel)
        frame.setUndoRedoEnabled(false, false);
    else
        refreshUndoMenu();
}

void choosePalette(std::string_view name)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    switch (shownView()) {
    case ViewKind::Diagram:
        // Classifying sets the diagram kind that the next line looks up.
        classifyDiagram();
        geometry.strip.group = findPanelGroup(mainFrame().state().diagramKind);
        setPageExtents(geometry);
        break;
    case ViewKind::Mimic:
    case ViewKind::Maps:
    case ViewKind::Policy:
    case ViewKind::Depend:
        geometry.strip.group = findPanelGroup(name);
        break;
    // Documents, panels and sheets leave the palette group as it was.
    default:
        break;
    }
}

// Runs after the switch, so it is the view just made active that is recorded. Only panels, pads
// and the formula editor count; the others leave the record alone, so it still names the last of
// these.
void rememberLeftView(std::string_view name)
{
    if (settings().sys2Flags.has(Sys2::PropertyEdit))
        return;
    LastTool& last = mainFrame().state().lastTool;
    if (shownView() == ViewKind::Panel) {
        last.name = name;
        last.panel = curPanel;
    } else if (isPadView(shownView()) || shownView() == ViewKind::Formula) {
        last.name = name;
        last.editor = shownView() == ViewKind::Formula ? formulaEditor : mainFrame().state().activeEditor;
    }
}

/// The drawn views are white while they are active and grey otherwise.
void redrawBackgrounds()
{
    const bool canvasActive = !activeDocumentPane() && shownView() != ViewKind::Panel;
    mainFrame().state().viewFlags.set(ViewFlag::PanelActive, shownView() == ViewKind::Panel);
    mainFrame().state().viewFlags.set(ViewFlag::CanvasActive, canvasActive);
    // No cell may stay marked as under the pointer while another view is active.
    if (!canvasActive)
        sheetPointer().hoverRow = noHoverCell;
    for (const Pane pane : {Pane::Panel, Pane::Sheet, Pane::Diagram})
        if (paneWidget(pane).isVisible())
            mainFrame().redraw(pane);
}

// The flags are tested in this order, and the first that is set gives the name.
std::string_view diagramViewName()
{
    if (canvasView().has(CanvasFlag::MimicView))
        return "Mimic";
    if (canvasView().has(CanvasFlag::DependView))
        return "Depend";
    if (canvasView().has(CanvasFlag::MapsView))
        return "Maps";
    return canvasView().has(CanvasFlag::PolicyView) ? "Policy" : "Diagram";
}

std::string_view viewNameOf(Pane pane)
{
    switch (pane) {
    case Pane::Formula:
        return "Formula";
    case Pane::Trace:
        return "Trace";
    case Pane::Report:
        return "Report";
    case Pane::Guide:
        return "Guide";
    case Pane::Panel:
        return "Panel";
    case Pane::Diagram:
        return diagramViewName();
    case Pane::Sheet:
        return "DataFrame";
    default:
        return "Pad";
    }
}

/// The pane that shows the view of this name; none for a name that stands for no view.
std::optional<Pane> paneOfView(std::string_view name)
{
    if (name.empty())
        return std::nullopt;
    if (name == "DataFrame" || name == "Spreadsheet")
        return Pane::Sheet;
    if (name == "Pad")
        return editorPane(mainFrame().state().activeEditor);
    // Names that match none of these, such as "Mimic" or "Maps", are views drawn in the diagram
    // pane.
    for (const Pane pane : {Pane::Formula, Pane::Trace, Pane::Report, Pane::Guide, Pane::Panel})
        if (name == viewNameOf(pane))
            return pane;
    return Pane::Diagram;
}

} // namespace

// Returns true only when the menus were switched; a false return has still brought the tabs and
// the caption up to date. The force argument overrides the test for an unchanged view, but not the
// one for a pane that is not on show.
bool setFileMenu(std::string_view name, bool force)
{
    FrameState& state = mainFrame().state();
    const ViewKind kind = kindOfView(name);
    // The name alone is not enough: going from pad 1 to pad 2 keeps the name "Pad", and the same
    // name may have come to stand for another kind.
    const bool unchanged = !force && mainFrame().toolbar().contextMode() == ToolbarMode::View && !name.empty() &&
                           name == state.fileMenuView && kind == shownView() &&
                           (!isPadView(kind) || state.activeEditor == state.fileMenuEditor);
    syncSheetTabs();
    syncDocumentTabs();
    // A view that Python, a panel or a package names while it is not on show leaves the menus and the caption to the
    // view that is; otherwise FILE, EDIT and the toolbar would act on a document other than the one taking the keys.
    if (const auto pane = paneOfView(name);
        pane && !state.fileMenuView.empty() && !paneWidget(*pane).isVisibleTo(&mainFrame())) {
        // The stored name is used here, not the one passed in. While no view has been stored yet
        // the test is skipped, so the first call always gets through. isVisibleTo asks about the
        // pane within the frame, so it also works while the frame itself is hidden.
        showCaption(state.fileMenuView);
        return false;
    }
    if (unchanged) {
        showCaption(name);
        return false;
    }

    // Stored before the steps below, which choose by the view shown and by the active editor.
    state.viewKind = kind;
    state.fileMenuView = name;
    state.fileMenuEditor = state.activeEditor;
    mainFrame().toolbar().setContextMode(ToolbarMode::View);
    if (kind == ViewKind::Panel)
        views().panel->canvas().state().endAsking();
    mainFrame().menus().showFileMenu(kind);
    choosePalette(name);
    rememberLeftView(name);
    tintInactiveDocuments();
    enableEditCommands();
    setToolbarContext(activeViewCanRun());
    // Comes after choosePalette, which may have given the diagram a new title.
    showCaption(name);
    redrawBackgrounds();
    return true;
}

void renewCaption()
{
    if (!mainFrame().state().fileMenuView.empty())
        showCaption(mainFrame().state().fileMenuView);
}

void activatePane(Pane pane)
{
    setFileMenu(viewNameOf(pane));
}

// Empty for panels, sheets and drawn views; callers take that to mean that no text document has
// the keys.
std::optional<Pane> activeDocumentPane()
{
    switch (shownView()) {
    case ViewKind::Pad:
    case ViewKind::SqlPad:
        return editorPane(mainFrame().state().activeEditor);
    case ViewKind::Formula:
        return Pane::Formula;
    case ViewKind::Trace:
        return Pane::Trace;
    case ViewKind::Report:
        return Pane::Report;
    case ViewKind::Guide:
        return Pane::Guide;
    default:
        return std::nullopt;
    }
}

bool activeViewCanRun()
{
    // Without a selection, an editor runs its whole text.
    const auto pane = activeDocumentPane();
    // Views without a document can always run; one with a document needs some text in it.
    return !pane || !documentWindow(*pane)->document()->isEmpty();
}

bool isPanelDiagram()
{
    // Reads what the last classification left and does not look at the diagram again.
    const std::string& kind = mainFrame().state().diagramKind;
    return kind == "Panel" || kind == "Policy";
}

// Not every result can be passed back to setFileMenu: "SQL Pad" is unknown there and would be
// taken for a sheet or a diagram.
std::string_view activeViewName()
{
    if (isPadView(shownView()))
        return shownView() == ViewKind::SqlPad ? "SQL Pad" : "Pad";
    if (isDatasetView(shownView()))
        return "Dataset";
    const auto named = std::ranges::find(namedViews, shownView(), &NamedView::kind);
    return named != std::end(namedViews) ? named->name : "Diagram";
}

} // namespace tavrik
