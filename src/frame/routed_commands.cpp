// The commands that go to whichever view is active.

#include "data/doc_loaders.h"
#include "data/view/load_file.h"
#include "data/view/save_as.h"
#include "diagrams/edit_buffer.h"
#include "diagrams/edit_commands.h"
#include "diagrams/element_edit.h"
#include "diagrams/interaction.h"
#include "documents/view/document_window.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "frame/active_view.h"
#include "frame/dispatch.h"
#include "frame/frame.h"
#include "frame/pane_area.h"
#include "panels/view/field_editing.h"
#include "shell/folders.h"
#include "shell/shell.h"
#include "shell/state.h"

namespace tavrik {

namespace {

// Both views draw in Pane::Diagram, so useClipboard also relies on this to choose the canvas to
// redraw.
bool inDiagramEditor()
{
    return shownView() == ViewKind::Diagram || shownView() == ViewKind::Mimic;
}

/// False when the active view is no document window.
bool sendToActiveDocument(Cmd id)
{
    const auto pane = activeDocumentPane();
    if (!pane)
        return false;
    paneWidget(*pane).setFocus();
    shell().commandTo(*pane, id);
    return true;
}

// Turns a command into a function without arguments, as the handler table needs. The result is
// dropped, so with no document active nothing happens.
template <Cmd Id>
void toActiveDocument()
{
    sendToActiveDocument(Id);
}

// Goes by the frame's activeEditor alone and doesn't check which view is shown.
template <Cmd Id>
void toActiveEditor()
{
    shell().commandTo(editorPane(mainFrame().state().activeEditor), Id);
}

// An active document steps its own journal. Dataset views call `stepSheet` directly and so need
// the redraw here; the views that remain, but for Panel, Automaton and None, leave the step to the
// diagram pane.
void stepJournal(Cmd id, void (*stepSheet)())
{
    if (sendToActiveDocument(id))
        return;
    if (isDatasetView(shownView())) {
        stepSheet();
        shell().redraw(Pane::Sheet);
    } else if (shownView() != ViewKind::Panel && shownView() != ViewKind::Automaton && shownView() != ViewKind::None) {
        shell().commandTo(Pane::Diagram, id);
    }
}

void undo()
{
    stepJournal(Cmd::Undo, undoLastEdit);
}

void redo()
{
    stepJournal(Cmd::Redo, redoLastEdit);
}

// Anything but Cut and Copy reads as "paste", so only the three clipboard commands may be passed.
std::string_view verbOf(Cmd id)
{
    return id == Cmd::Cut ? "cut" : id == Cmd::Copy ? "copy" : "paste";
}

/// Outside the documents, the clipboard commands work on the text being edited in place.
void useClipboard(Cmd id, void (EditBuffer::*editInPlace)())
{
    // Paste is exempt because it needs no selection. Cut and copy stop here with a message, before
    // the document gets the command or the focus.
    if (const auto pane = activeDocumentPane(); pane && id != Cmd::Paste && !documentWindow(*pane)->hasSelection()) {
        printOutf("?Nothing is selected to %s.\n", verbOf(id));
        return;
    }
    if (sendToActiveDocument(id))
        return;
    // A nonzero row marks an element in editing, but counts only while a diagram editor or dataset
    // view is shown: row 7 with Maps shown gives false.
    const bool editing = shownView() == ViewKind::Panel
                             ? isEditingField()
                             : shell().interaction().edit.row != 0 && (inDiagramEditor() || isDatasetView(shownView()));
    if (!editing) {
        printOutf("?Nothing to %s: outside the documents, cut, copy and paste work on the text of an element or a "
                  "field while it is edited.\n",
                  verbOf(id));
        return;
    }
    // A panel field takes the command through its pane; the element's edit buffer isn't touched.
    if (shownView() == ViewKind::Panel) {
        shell().commandTo(Pane::Panel, id);
        return;
    }
    (shell().interaction().edit.*editInPlace)();
    // Cutting ends the edit, while copy and paste leave it open for more typing.
    if (id == Cmd::Cut)
        endElementEdit();
    // Panel has returned above and `editing` holds, so a view that is no diagram editor can only
    // be a dataset view here.
    const Pane canvas = inDiagramEditor() ? Pane::Diagram : Pane::Sheet;
    shell().redraw(canvas);
    paneWidget(canvas).setFocus();
}

void cut()
{
    useClipboard(Cmd::Cut, &EditBuffer::cut);
}

void copy()
{
    useClipboard(Cmd::Copy, &EditBuffer::copy);
}

void paste()
{
    useClipboard(Cmd::Paste, &EditBuffer::paste);
}

void deleteSelection()
{
    if (inDiagramEditor()) {
        deletePicked();
    } else if (shownView() == ViewKind::Report || shownView() == ViewKind::Trace || shownView() == ViewKind::Guide) {
        // Relies on these three views having an active document pane, as neither the pane nor its
        // window is tested.
        DocumentWindow& window = *documentWindow(*activeDocumentPane());
        window.deleteSelection();
        window.setFocus();
    }
}

// A document prints itself. Of the other views only Diagram and Maps can print, both through
// Pane::Diagram; the rest get a message that names the way round.
void print()
{
    if (sendToActiveDocument(Cmd::Print))
        return;
    if (shownView() == ViewKind::Diagram || shownView() == ViewKind::Maps)
        shell().commandTo(Pane::Diagram, Cmd::Print);
    else
        printOutf("?The %s view is not printed here: copy its image to the Report or the Trace, and print that.\n",
                  activeViewName());
}

// The view decides only which LoadFrom goes along with FileKind::ActiveView; Maps and Depend leave
// it to the default. Views not listed ignore the command.
void loadIntoActiveView()
{
    switch (shownView()) {
    case ViewKind::Pad:
    case ViewKind::SqlPad:
    case ViewKind::Formula:
        loadFile(FileKind::ActiveView, LoadFrom::LastPad);
        break;
    case ViewKind::Dataset:
    case ViewKind::RecentDataset:
        loadFile(FileKind::ActiveView, LoadFrom::LastCsv);
        break;
    case ViewKind::Diagram:
    case ViewKind::Mimic:
        loadFile(FileKind::ActiveView, LoadFrom::LastXml);
        break;
    case ViewKind::Report:
    case ViewKind::Trace:
    case ViewKind::Guide:
        loadFile(FileKind::ActiveView, LoadFrom::LastRtf);
        break;
    case ViewKind::Maps:
    case ViewKind::Depend:
        loadFile(FileKind::ActiveView);
        break;
    // Policy has its own dialog and loader instead of loadFile. When the dialog returns no path,
    // nothing is loaded.
    case ViewKind::Policy:
        if (const auto path = shell().askOpenFile({"Load File", fileFilterFor("vn.xml"), szPath, {}}))
            loadPolicy(*path);
        break;
    default:
        break;
    }
}

void loadFromGuides()
{
    if (shownView() == ViewKind::Report || shownView() == ViewKind::Trace || shownView() == ViewKind::Guide)
        loadFile(FileKind::ActiveView, LoadFrom::Guides);
}

// Pad views are tested first and save through the active editor. Formula is kept away from saveAs,
// which takes every view not named here.
void save()
{
    if (isPadView(shownView()))
        toActiveEditor<Cmd::SaveText>();
    else if (shownView() == ViewKind::Policy)
        saveDiagramAs();
    else if (shownView() != ViewKind::Formula)
        saveAs();
}

// A menu item or button shares the handler of its plain command, and the handler passes on the
// plain id: UndoItem runs `undo`, which sends Cmd::Undo. Panes thus needn't know the variants.
constexpr CommandHandler handlers[] = {
    {Cmd::Undo, undo},
    {Cmd::UndoItem, undo},
    {Cmd::Redo, redo},
    {Cmd::RedoItem, redo},
    {Cmd::Cut, cut},
    {Cmd::CutButton, cut},
    {Cmd::Copy, copy},
    {Cmd::CopyButton, copy},
    {Cmd::Paste, paste},
    {Cmd::PasteButton, paste},
    {Cmd::Delete, deleteSelection},
    {Cmd::Find, toActiveDocument<Cmd::Find>},
    {Cmd::SearchButton, toActiveDocument<Cmd::Find>},
    {Cmd::Print, print},
    {Cmd::LoadFile, loadIntoActiveView},
    {Cmd::OpenRtf, loadFromGuides},
    {Cmd::Save, save},
    {Cmd::SaveRtf, toActiveDocument<Cmd::SaveRtf>},
    {Cmd::ClearText, toActiveDocument<Cmd::ClearText>},
    {Cmd::SaveText, toActiveEditor<Cmd::SaveText>},
    {Cmd::SaveSelection, toActiveEditor<Cmd::SaveSelection>},
    {Cmd::SaveSelectionAsHtml, toActiveEditor<Cmd::SaveSelectionAsHtml>},
    {Cmd::CopySelectionAsHtml, toActiveEditor<Cmd::CopySelectionAsHtml>},
};

} // namespace

// The span points at the constant table above, so it stays valid for the whole run.
std::span<const CommandHandler> routedCommands()
{
    return handlers;
}

} // namespace tavrik
