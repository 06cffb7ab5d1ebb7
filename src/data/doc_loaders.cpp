/*
 * Reads files into document slots and puts them on show. A user's document gets the next tab slot,
 * while the policy and the actor are replaced in slots of their own. Either way the slot is
 * prepared first, because readDocument takes the path from it, picks the reader and leaves an
 * empty tree when the read fails. Showing comes after that: it switches to the slot, clears its
 * history and refreshes the venue. Edits under way are settled before a slot is overwritten.
 */
#include "data/doc_loaders.h"

#include "data/bnf_reader.h"
#include "data/data_slots.h"
#include "data/font_names.h"
#include "data/recent_files.h"
#include "diagrams/edit_buffer.h"
#include "diagrams/element_edit.h"
#include "diagrams/geometry.h"
#include "diagrams/interaction.h"
#include "diagrams/page_extents.h"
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
#include "shell/flag_words.h"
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

bool readGrammar(const std::string& path)
{
    addDocNode("rl=\"0\"", 0);
    return loadBnf(path);
}

/// A text file makes no tree. One of an unknown kind is shown in Trace.
bool readPlainText(const std::string& path)
{
    const bool isPython = extensionOf(path) == ".py";
    if (!isPython)
        printOutf("!Unrecognized file extension: %s\n", path);
    // For a Python file the text is read only to tell whether there is any: a missing file and an
    // empty one get the same message.
    const auto text = readFileSz(path);
    if (isPython && text.value_or("").empty())
        printOutf("!Could not load file: %s\n", path);
    if (!isPython && text)
        printAs(MsgClass::Plain, *text);
    return true;
}

bool runReader(ReaderKind kind, const std::string& path)
{
    switch (kind) {
    case ReaderKind::Grammar:
        return readGrammar(path);
    case ReaderKind::ElementFile:
        return readElemFile(path).has_value();
    case ReaderKind::Html:
        return readHtml(path);
    default:
        return readPlainText(path);
    }
}

// Serves readDocTree only. The load functions for diagrams, HTML and grammars name their reader
// themselves, whatever the extension is.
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
        // Marks that came with the file are dropped, so a document opens with nothing marked.
        if (const auto flags = rlOf(node).flags; flags.has(ElemFlag::Marked))
            setFlags(node, flags.without(ElemFlag::Marked));
    }
}

/// Reads the file of a prepared slot. A document that cannot be shown is left empty.
bool readDocument(int slot, ReaderKind kind)
{
    // The canvases stay blank while a tree is half built.
    const ScopedValue noPainting(shell().frameState().viewFlags,
                                 paintFlags().without({ViewFlag::ScreenLayout, ViewFlag::Overlays}));
    DocSlot& document = docSlot(slot);
    document.readerKind = kind;
    // The readers are given only a path, so the slot, the count and the limit must be set before
    // they run.
    buildSlot = slot;
    document.nodesRead = 0;
    const ScopedValue countOnly(document.readLimit, lastDocumentRow);

    bool isRead = runReader(kind, document.path);
    // A reader can succeed and still exceed the limit. Exactly lastDocumentRow elements are
    // accepted, one more is refused.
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
void showFreshDocument(int slot)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    // The switch comes first, so that the journal and the scroll position reset below are those of
    // the new document.
    curDocSlot = switchDoc(slot);
    currentDoc().journal.clear();
    // Needed here too: switchDoc refreshes the menu before the journal is cleared, and not at all
    // when the slot is already live.
    refreshUndoMenu();
    currentDoc().scrollX = currentDoc().scrollY = 0;
    refreshVenue();
    setPageExtents(geometry);
}

/// Files carry the flag that the expansion gives to top-level elements.
void storeTopLevelFlags()
{
    // Goes by the rows of the current expansion, so it must run after showFreshDocument has
    // refreshed the venue. The flag is set on the node, not on its row.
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
    // Expects a path that is already normalised. Only tabs are searched, so the policy's or
    // actor's file does not count as open. The maximum keeps the range from running backwards
    // while there are fewer slots than firstDocTab.
    return std::any_of(docSlots.begin() + firstDocTab, docSlots.begin() + std::max(docSlotCount, firstDocTab),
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

    // Comes after the refusals, so that a load that goes no further leaves an edit under way
    // alone.
    settleEditing();
    const int slot = docSlotCount;
    initDocSlot(slot, path, path);
    // An unwrapped width survives the switch to the document; switchDoc replaces any other by what
    // the canvas allows.
    docSlot(slot).pageWidth = pageWidth;
    if (!readDocument(slot, kind)) {
        deleteDoc(path);
        return false;
    }
    // Raised only once the read has succeeded, so a failed load adds no tab. It must precede the
    // rebuilding of the list, which runs up to this count.
    docSlotCount = slot + 1;
    lastDocSlot = slot;
    rebuildOpenDocList();
    showFreshDocument(slot);
    storeTopLevelFlags();
    shell().setFileMenu("Diagram");
    addRecentFile(path);
    return true;
}

/// A file that is missing, or a user who keeps the changes, leaves the slot's document as it was.
bool prepareFixedSlot(int slot, std::string_view name, const std::string& path)
{
    if (!fileExists(path)) {
        printOutf("!Cannot locate XML file: %s\n", path);
        return false;
    }
    // Asks only when the slot already holds a document and a handler is installed.
    if (documentRoot(slot) && confirmReplaceDiagram && !confirmReplaceDiagram(slot))
        return false;
    settleEditing();
    initDocSlot(slot, name, normalPath(path));
    return true;
}

bool loadFixedDocument(int slot, std::string_view name, const std::string& path)
{
    if (!prepareFixedSlot(slot, name, path))
        return false;
    const bool isRead = readDocument(slot, ReaderKind::ElementFile);
    // Shown also after a failed read, since the slot's former document is already gone and an
    // empty one stands in its place.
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
    // This load does not go through readDocument, so it records the reader kind itself.
    docSlot(actorDocSlot).readerKind = ReaderKind::ElementFile;
    if (liveDocSlot == actorDocSlot)
        docSlot(actorDocSlot).journal.clear();
    const bool isRead = readRtfNode(path).has_value();
    refreshVenue();
    return isRead;
}

bool readDocTree(int slot)
{
    // Only builds the tree; the slot must already have its path, and showing the document is up to
    // the caller.
    return readDocument(slot, readerFor(docSlot(slot).path));
}

bool reloadDoc(int slot)
{
    if (!readDocTree(slot))
        return false;
    rebuildOpenDocList();
    // A slot above docSlotCount is refreshed without switching to it.
    if (slot <= docSlotCount)
        showFreshDocument(slot);
    else
        refreshVenue();
    return true;
}

int switchDoc(int slot)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    EditBuffer& editBuffer = shell().interaction().edit;
    if (slot == liveDocSlot)
        return slot;
    // The edit is dropped here, not ended, so loaders call settleEditing before they come this
    // far.
    editBuffer.row = editBuffer.caret = 0;
    // Stores the font chosen for the document being left, which must happen before liveDocSlot
    // changes. At the start there may be no live document, and a choice past the font names is not
    // stored.
    if (liveDocSlot >= 0 && chosenPanelGroup() < std::ssize(fontNames))
        docSlot(liveDocSlot).fontName = fontNames[chosenPanelGroup()];
    liveDocSlot = slot;

    DocSlot& document = docSlot(slot);
    choosePaletteGroup(document.fontName);
    refreshUndoMenu();
    // Fits the page to the present canvas, which may have been resized since the document was last
    // shown.
    if (document.pageWidth != unwrappedPageWidth)
        pageWidth = document.pageWidth = geometry.canvasClient.width() - pageMargin;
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
    // The list starts with the first tab, so its first row stands for slot firstDocTab, not slot
    // 0.
    for (int slot = firstDocTab; slot < docSlotCount; ++slot)
        slotRow(openDocList).appendText(slotName(slot));
}

bool roomForDocument()
{
    // The next document would take slot docSlotCount, and the slots from webPageDocSlot on are not
    // for tabs. The reason is printed here, so callers need only return.
    if (docSlotCount >= webPageDocSlot)
        printOut("!Out of file space\n");
    return docSlotCount < webPageDocSlot;
}

} // namespace tavrik
