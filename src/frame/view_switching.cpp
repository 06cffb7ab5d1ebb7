/*
 * Brings panes to the front and keeps the frame's state in step with what is shown. The public
 * functions come down to a few helpers: showLeft for the left column, showSideDocument and
 * showSheets for two strips on the right, and showInDiagramCanvas for whatever the diagram canvas
 * draws. Each path arranges the pane and presses its button before it focuses and activates the
 * pane. The canvas flags, the shown document and the remembered last views are shared state, which
 * the "last" functions and diagramToShow read later.
 */
#include "frame/view_switching.h"

#include "data/page_extents.h"
#include "diagrams/doc_loaders.h"
#include "diagrams/element_edit.h"
#include "diagrams/layout.h"
#include "documents/view/guide_window.h"
#include "elements/documents.h"
#include "frame/active_view.h"
#include "frame/frame.h"
#include "frame/pane_area.h"
#include "frame/tabs.h"
#include "frame/toolbar.h"
#include "panels/venue_expansion.h"
#include "platform/scope.h"
#include "shell/canvas_geometry.h"
#include "shell/flag_words.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "ui/picker.h"
#include "ui/tab_strip.h"
#include "ui/views.h"

namespace tavrik {

namespace {

struct FixedDocument {
    std::string_view name;
    DocSlotId slot;
    CanvasFlag flag;
};

/// In the order of DiagramView.
constexpr std::array<FixedDocument, 4> fixedDocuments{{
    {"actor", actorDocSlot, CanvasFlag::MimicView},
    {"Depend", dependDocSlot, CanvasFlag::DependView},
    {"Maps", mapsDocSlot, CanvasFlag::MapsView},
    {"Policy", policyDocSlot, CanvasFlag::PolicyView},
}};

// The last step on each path, when the pane is in place and its button pressed: toolbar code such
// as reportContext reads the pressed state.
void focusAndActivate(Pane pane)
{
    paneWidget(pane).setFocus();
    mainFrame().state().fileMenuView.clear();
    activatePane(pane);
}

void showLeft(Pane pane, Cmd button)
{
    mainFrame().panes().showLeft(pane);
    mainFrame().toolbar().press(button);
    focusAndActivate(pane);
}

// Doesn't activate anything, so that callers can finish their own setup first and then call
// focusAndActivate.
void showRight(RightStrip strip, Cmd button)
{
    mainFrame().panes().showRight(strip);
    mainFrame().toolbar().press(button);
}

void showEditor(Pane pane)
{
    closePicker();
    mainFrame().state().activeEditor = static_cast<int>(pane);
    showLeft(pane, Cmd::ShowEditors);
}

void showSideDocument(Pane pane)
{
    // Remembered for showLastSideDocument.
    mainFrame().state().lastSideDocument = pane;
    mainFrame().panes().showSideDocument(pane);
    showRight(RightStrip::Documents, Cmd::ShowDocuments);
    focusAndActivate(pane);
}

void showSheets()
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    // The edit ends while the canvas flags still describe the canvas that it began in.
    endElementEdit();
    mainFrame().state().canvasFlags.clear({CanvasFlag::SideStrip, CanvasFlag::SeriesSheet});
    mainFrame().state().canvasFlags.set(CanvasFlag::SheetMode);
    showRight(RightStrip::Sheets, Cmd::ShowSheets);
    setPageExtents(geometry);
    focusAndActivate(Pane::Sheet);
}

/// The current document when it has a tab, else the one shown last. With no tab at all, a system document stands in.
DocSlotId diagramToShow()
{
    // Tabs occupy the positions from firstTab up to but not including userEnd.
    if (documents().shown >= documents().firstTab && documents().shown < documents().userEnd)
        return slotShownBy(documents().shown);
    // The tab shown last may have been closed since, so it counts only if a position still maps to
    // it.
    for (DocSlotId slot = documents().firstTab; slot < documents().userEnd; ++slot)
        if (slotShownBy(slot) == documents().lastTab)
            return documents().lastTab;
    // With firstTab 5 and userEnd 7 this is position 6, the last tab. With userEnd 5 there is no
    // tab, and position 4, just before the tabs, is used.
    return slotShownBy(documents().userEnd - 1);
}

void showInDiagramCanvas(DocSlotId slot, RightStrip strip, Flags<CanvasFlag> view)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    endElementEdit();
    // All four view flags go before one is set, so at most one of them is on afterwards. An empty
    // `view`, as showDocument passes, leaves none on.
    mainFrame().state().canvasFlags.clear({CanvasFlag::SheetMode, CanvasFlag::SeriesSheet, CanvasFlag::MimicView,
                                           CanvasFlag::DependView, CanvasFlag::MapsView, CanvasFlag::PolicyView});
    mainFrame().state().canvasFlags.set(view | CanvasFlag::SideStrip);
    // `shown` takes what switchDoc returns, not the slot passed in; slotShownBy maps it back to a
    // slot. The calls that follow name no document, so the switch has to come before them.
    documents().shown = switchDoc(slot);
    expandVenue();
    showRight(strip, Cmd::ShowDiagram);
    layoutElems();
    setPageExtents(geometry);
    focusAndActivate(Pane::Diagram);
}

} // namespace

void showPane(Pane pane)
{
    switch (pane) {
    case Pane::Trace:
    case Pane::Report:
    case Pane::Guide:
        return showSideDocument(pane);
    case Pane::Panel:
        return showLeft(pane, Cmd::ShowPanels);
    case Pane::Diagram:
        // Goes through showDocument, so the diagram found also becomes the last tab.
        return showDocument(diagramToShow());
    case Pane::Sheet:
        return showSheets();
    default:
        // A pane without a case of its own counts as an editor and is recorded as the active one.
        return showEditor(pane);
    }
}

void showDocument(DocSlotId slot)
{
    // showDiagramView leaves lastTab alone, so a look at Mimic or Maps doesn't make diagramToShow
    // forget the user's diagram.
    documents().lastTab = slot;
    showInDiagramCanvas(slot, RightStrip::Diagrams, {});
}

void showDiagramView(DiagramView view)
{
    mainFrame().state().lastDiagramView = view;
    // The enumerator is the index into the table, so the two must keep the same order. A value
    // outside the table makes at() throw.
    const FixedDocument& document = fixedDocuments.at(static_cast<std::size_t>(view));
    // A fixed document without a root is set up here, the first time it is wanted.
    if (!documents().root(document.slot))
        documents().init(document.slot, document.name, "");
    views().viewTabs->select(static_cast<int>(view));
    showInDiagramCanvas(document.slot, RightStrip::Resources, document.flag);
}

void showLastSideDocument()
{
    // showPane doesn't end an element edit for these panes, so it is done here.
    endElementEdit();
    showSideDocument(mainFrame().state().lastSideDocument);
}

void showLastDiagramView()
{
    showDiagramView(mainFrame().state().lastDiagramView);
}

void runPackage(const std::string& path)
{
    // The caption names the package only once it has been read.
    std::string shownTitle = views().guide->captionFile();
    // The new name is in place while the package executes, and the old one is kept to be put back
    // on failure.
    views().guide->setCaptionFile(path);
    showSideDocument(Pane::Guide);
    if (!views().guide->executeSio(path)) {
        // After a failure the Guide stays in front, under its former caption.
        views().guide->setCaptionFile(std::move(shownTitle));
        renewCaption();
    }
    guideDocument().moveToStart();
}

} // namespace tavrik
