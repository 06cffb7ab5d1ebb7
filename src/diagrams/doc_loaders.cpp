#include "diagrams/doc_loaders.h"

#include "data/bnf_reader.h"
#include "data/data_slots.h"
#include "data/font_names.h"
#include "data/page_extents.h"
#include "data/recent_files.h"
#include "diagrams/element_edit.h"
#include "diagrams/palette.h"
#include "elements/attr_line.h"
#include "elements/documents.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "elements/readers.h"
#include "elements/reduce.h"
#include "elements/slot_table.h"
#include "elements/tree_edit.h"
#include "panels/venue_expansion.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/scope.h"
#include "shell/canvas_geometry.h"
#include "shell/edit_buffer.h"
#include "shell/flag_words.h"
#include "shell/interaction.h"
#include "shell/shell.h"

#include <algorithm>
#include <utility>

namespace tavrik {
namespace {

/// Takes out the succeed elements that the grammar reader puts in and the diagram doesn't need.
void reduceGrammar(NodeId rootEntry)
{
    for (const auto [node, level] : descendants(rootEntry)) {
        if (typeOf(node) == ElemType::Rule)
            dropIdleSucceeds(node);
    }
}

bool readGrammar(DocSlot& document, const std::string& path)
{
    document.addNode("rl=\"0\"", 0);
    return loadBnf(document, path);
}

/// A text file makes no tree. One of an unknown kind is shown in Trace.
bool readPlainText(const std::string& path)
{
    const bool isPython = extensionOf(path) == ".py";
    if (!isPython)
        printOutf("!Unrecognized file extension: %s\n", path);
    const auto text = readFileSz(path);
    if (isPython && text.value_or("").empty())
        printOutf("!Could not load file: %s\n", path);
    if (!isPython && text)
        printAs(MsgClass::Plain, *text);
    return true;
}

bool runReader(DocSlot& document, ReaderKind kind, const std::string& path)
{
    switch (kind) {
    case ReaderKind::Grammar:
        return readGrammar(document, path);
    case ReaderKind::ElementFile:
        return readElemFile(document, path).has_value();
    case ReaderKind::Html:
        return readHtml(document, path);
    default:
        return readPlainText(path);
    }
}

ReaderKind readerFor(const std::string& path)
{
    const std::string extension = extensionOf(path);
    if (extension == ".bnf" || extension == ".ebnf")
        return ReaderKind::Grammar;
    if (extension == ".vqzt" || extension == ".xml")
        return ReaderKind::ElementFile;
    if (extension == ".html" || extension == ".htm" || extension == ".php" || extension == ".xsl")
        return ReaderKind::Html;
    return ReaderKind::PlainText;
}

void clearSavedMarks(NodeId rootEntry)
{
    for (const auto [node, level] : descendants(rootEntry)) {
        if (const auto flags = rlOf(node).flags; flags.has(ElemFlag::Marked))
            setFlags(node, flags.without(ElemFlag::Marked));
    }
}

/// Reads the file of a prepared slot. A document that cannot be shown is left empty.
bool readDocument(DocSlotId slot, ReaderKind kind)
{
    // The canvases stay blank while a tree is half built.
    const ScopedValue noPainting(shell().frameState().viewFlags,
                                 paintFlags().without({ViewFlag::ScreenLayout, ViewFlag::Overlays}));
    DocSlot& document = documents().slot(slot);
    document.readerKind = kind;
    document.nodesRead = 0;
    const ScopedValue countOnly(document.readLimit, lastDocumentRow);

    bool isRead = runReader(document, kind, document.path);
    if (isRead && document.nodesRead > lastDocumentRow) {
        printOutf("!Cannot show \"%s\": it has %d elements, and a document holds at most %d.\n", document.path,
                  document.nodesRead, lastDocumentRow);
        isRead = false;
    }
    if (!isRead)
        freeChildren(document.rootEntry);
    else if (kind == ReaderKind::Grammar)
        reduceGrammar(document.rootEntry);
    clearSavedMarks(document.rootEntry);
    return isRead;
}

/// Shows a document that has just been read, from its top and without a history.
void showFreshDocument(DocSlotId slot)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    documents().shown = switchDoc(slot);
    documents().current().journal.clear();
    refreshUndoMenu();
    documents().current().scrollX = documents().current().scrollY = 0;
    refreshVenue();
    setPageExtents(geometry);
}

/// Files carry the flag that the expansion gives to top-level elements.
void storeTopLevelFlags()
{
    for (int row = levelFirst[curLevel]; row < levelEnd[curLevel]; ++row) {
        if (const NodeId node = elem(row).nodeAddress; elem(row).level == 0)
            setFlags(node, rlOf(node).flags | ElemFlag::TopLevel);
    }
}

/// An edit or a move that is under way points into the document on show, which is about to be left or replaced.
void settleEditing()
{
    Interaction& interaction = shell().interaction();
    if (interaction.edit.row)
        endElementEdit();
    interaction.cancelPending();
}

bool isOpen(const std::string& path)
{
    const Documents& open = documents();
    const auto at = [&open](DocSlotId slot) { return open.slots.begin() + slot.index(); };
    return std::any_of(at(open.firstTab), at(std::max(open.userEnd, open.firstTab)),
                       [&path](const DocSlot& document) { return normalPath(document.path) == path; });
}

bool loadUserDocument(const std::string& file, ReaderKind kind)
{
    const std::string path = normalPath(file);
    if (isOpen(path)) {
        printOutf("!Only one copy of \"%s\" may be loaded at a time. Please close the current first.\n", path);
        return false;
    }
    if (!roomForDocument())
        return false;

    settleEditing();
    const DocSlotId slot = documents().userEnd;
    documents().init(slot, path, path);
    documents().slot(slot).pageWidth = documents().pageWidth;
    if (!readDocument(slot, kind)) {
        documents().remove(path);
        return false;
    }
    documents().userEnd = slot + 1;
    documents().lastTab = slot;
    rebuildOpenDocList();
    showFreshDocument(slot);
    storeTopLevelFlags();
    shell().setFileMenu("Diagram");
    addRecentFile(path);
    return true;
}

/// A file that is missing, or a user who keeps the changes, leaves the slot's document as it was.
bool prepareFixedSlot(DocSlotId slot, std::string_view name, const std::string& path)
{
    if (!fileExists(path)) {
        printOutf("!Cannot locate XML file: %s\n", path);
        return false;
    }
    if (documents().root(slot) && documents().confirmReplace && !documents().confirmReplace(slot))
        return false;
    settleEditing();
    documents().init(slot, name, normalPath(path));
    return true;
}

bool loadFixedDocument(DocSlotId slot, std::string_view name, const std::string& path)
{
    if (!prepareFixedSlot(slot, name, path))
        return false;
    const bool isRead = readDocument(slot, ReaderKind::ElementFile);
    showFreshDocument(slot);
    return isRead;
}

} // namespace

bool loadDiagram(const std::string& path)
{
    return loadUserDocument(path, ReaderKind::ElementFile);
}

bool loadHtmlDoc(const std::string& path)
{
    return loadUserDocument(path, ReaderKind::Html);
}

bool loadBnfDoc(const std::string& path)
{
    return loadUserDocument(path, ReaderKind::Grammar);
}

bool loadPolicy(const std::string& path)
{
    return loadFixedDocument(policyDocSlot, "Policy", path);
}

bool loadActor(const std::string& path)
{
    return loadFixedDocument(actorDocSlot, "actor", path);
}

bool loadActorRtf(const std::string& path)
{
    if (!prepareFixedSlot(actorDocSlot, "actor", path))
        return false;
    documents().slot(actorDocSlot).readerKind = ReaderKind::ElementFile;
    if (documents().live == actorDocSlot)
        documents().slot(actorDocSlot).journal.clear();
    const bool isRead = readRtfNode(documents().slot(actorDocSlot), path).has_value();
    refreshVenue();
    return isRead;
}

bool readDocTree(DocSlotId slot)
{
    return readDocument(slot, readerFor(documents().slot(slot).path));
}

bool reloadDoc(DocSlotId slot)
{
    if (!readDocTree(slot))
        return false;
    rebuildOpenDocList();
    if (slot <= documents().userEnd)
        showFreshDocument(slot);
    else
        refreshVenue();
    return true;
}

DocSlotId switchDoc(DocSlotId slot)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    EditBuffer& editBuffer = shell().interaction().edit;
    if (slot == documents().live)
        return slot;
    editBuffer.caret = 0;
    editBuffer.row = noRow;
    if (documents().live != noDocSlot && chosenPanelGroup() < std::ssize(fontNames))
        documents().slot(documents().live).fontName = fontNames[chosenPanelGroup()];
    documents().live = slot;

    DocSlot& document = documents().slot(slot);
    choosePaletteGroup(document.fontName);
    refreshUndoMenu();
    if (document.pageWidth != unwrappedPageWidth)
        documents().pageWidth = document.pageWidth = geometry.canvasClient.width() - pageMargin;
    return slot;
}

void choosePaletteGroup(std::string_view name)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    geometry.strip.group = findPanelGroup(name);
    pickFontByName(name);
}

void rebuildOpenDocList()
{
    clearSlot(openDocList);
    for (DocSlotId slot = documents().firstTab; slot < documents().userEnd; ++slot)
        slotRow(openDocList).appendText(documents().name(slot));
}

bool roomForDocument()
{
    if (documents().userEnd >= webPageDocSlot)
        printOut("!Out of file space\n");
    return documents().userEnd < webPageDocSlot;
}

} // namespace tavrik
