/*
 * Turns a small index of folders and filters into the Maps tree, and that tree back into an index.
 * loadMaps reads a file into the INDEX document, then buildMapsIndex walks INDEX and has a
 * MapsBuilder copy its entries into a newly started Maps document. In the other direction,
 * saveIndexAs has rebuildIndexDoc derive INDEX from Maps before it writes the file. Changes are
 * found by comparing a text of the folder and filter entries with documents().mapsIndexEntries, so
 * that text has to be renewed after each build and each successful save.
 */
#include "diagrams/maps_index.h"

#include "diagrams/doc_loaders.h"
#include "diagrams/folder_listing.h"
#include "elements/attr_line.h"
#include "elements/documents.h"
#include "elements/messages.h"
#include "elements/readers.h"
#include "elements/tree_edit.h"
#include "elements/writers.h"
#include "panels/venue_expansion.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "shell/cursor_kind.h"
#include "shell/folders.h"
#include "shell/shell.h"

namespace tavrik {
namespace {

constexpr std::string_view indexName = "INDEX";
constexpr std::string_view mapsName = "Maps";
constexpr std::string_view goTitle = "Go";
constexpr ElemType groupType = withSubtype(ElemType::Rule, 0x30);

// The name given here is the one by which findDocument looks the document up later. The returned
// top element is where the callers start inserting or appending.
NodeId startDocument(DocSlotId slot, std::string_view name, std::string_view path)
{
    documents().init(slot, name, path);
    DocSlot& document = documents().slot(slot);
    document.readerKind = ReaderKind::ElementFile;
    return document.addNode("rl=\"0\"", 0);
}

/// Copies the index's entries into the Maps tree, and lists the files of each filter under it.
class MapsBuilder {
public:
    explicit MapsBuilder(NodeId top)
        : go_(insertNamed(mapsEntryLine(ElemType::Database, goTitle, openEntry), top, RelCode::After)),
          dataSpace_(appendChild(go_, mapsEntryLine(ElemType::Database, dataSpaceFolder() + "/", openEntry))),
          anchor_(go_), folder_(dataSpace_), copies_{go_}
    {
    }

    // Entries must arrive in document order, because the place of a copy depends on those before
    // it: a folder or group follows anchor_, a filter goes under folder_, and other entries go
    // under the copy made one level up. Listed folders and files are not copied from the index,
    // since addFilter lists them anew.
    void add(NodeId entry, int level)
    {
        const RlValues rl = rlOf(entry);
        if (rl.kind() == ElemType::Database)
            remember(addFolder(entry), level);
        else if (rl.kind() == ElemType::FileFilter)
            remember(addFilter(entry), level);
        else if (rl.type == groupType)
            remember(anchor_ = insertNamed(lineOf(entry), anchor_, RelCode::After), level);
        else if (rl.kind() != listedFolderType && rl.kind() != listedFileType)
            remember(appendChild(parentFor(level), lineOf(entry)), level);
    }

    void addDesktop() const { listDesktopFolder(anchor_); }

private:
    // The path has no slash at its end: addFolder compares it in this form, and the constructor
    // adds the slash for the entry's line.
    static std::string dataSpaceFolder() { return joinPath(folders().szDataRoot, "DataSpace"); }

    /// A saved index holds the two entries that every Maps tree starts with.
    NodeId addFolder(NodeId entry)
    {
        const std::string title = titleOf(entry);
        // The existing entry is returned instead of a second copy, so that children of the index
        // entry still find it as their parent. folder_ stays as it was.
        if (title == goTitle)
            return go_;
        if (resolveFolder(title) == dataSpaceFolder())
            return folder_ = dataSpace_;
        const std::string line = parseNodeAttrs(entry).set("id", resolveFolder(title) + "/").str();
        return folder_ = anchor_ = insertNamed(line, anchor_, RelCode::After);
    }

    NodeId addFilter(NodeId entry)
    {
        // The filter hangs under the folder met last, whatever its own level in the index is.
        const NodeId filter = appendChild(folder_, lineOf(entry));
        listFilteredFolder(filter, normalPath(titleOf(folder_)), titleOf(entry), room_);
        return filter;
    }

    void remember(NodeId copy, int level)
    {
        // Resizing forgets the copies at deeper levels, which belong to an earlier branch, and
        // fills skipped levels with this copy. With only level 0 known, an entry at level 2 fills
        // slots 1 and 2; a following entry at level 1 drops slot 2 again.
        copies_.resize(level + 1, copy);
        copies_[level] = copy;
    }

    // Level 0, and a level deeper than one below the last remembered copy, fall back to the "Go"
    // entry.
    NodeId parentFor(int level) const { return level > 0 && level <= std::ssize(copies_) ? copies_[level - 1] : go_; }

    // The constructor initialises the members in the order of declaration, and later ones are made
    // from go_ and dataSpace_, so these two must stay first and in this order.
    NodeId go_;
    NodeId dataSpace_;
    NodeId anchor_;              ///< The top-level entry that the next one follows.
    NodeId folder_;              ///< The entry whose folder the next filter lists.
    std::vector<NodeId> copies_; ///< The latest copy at each level of the index.
    int room_ = maxListedEntries;
};

/// The folders and filters of a Maps tree with their levels: what its index keeps, without the listed files.
std::string indexEntriesOf(NodeId maps)
{
    // Each entry becomes a line such as "2 *.cpp", so a change of level, title or order shows up
    // in a comparison, while listed files coming or going do not.
    std::string entries;
    for (const auto [node, level] : descendants(maps)) {
        if (typeOf(node) == ElemType::Database || typeOf(node) == ElemType::FileFilter)
            entries.append(std::to_string(level)).append(" ").append(titleOf(node)).append("\n");
    }
    return entries;
}

} // namespace

std::string resolveFolder(const std::string& id)
{
    const std::string folder = normalPath(id);
    return folder.starts_with('/') ? folder : joinPath(folders().szDataRoot, folder);
}

void loadMaps(const std::string& path)
{
    // A missing file leaves both mapsPath and the present tree as they were.
    if (!path.empty() && !fileExists(path)) {
        printOutf("!Cannot locate XML file: %s\n", path);
        return;
    }
    // Folders added to the Maps since it was built are kept only by saving its index.
    if (!path.empty() && documents().root(mapsDocSlot) && documents().confirmReplace &&
        !documents().confirmReplace(mapsDocSlot))
        return;
    mapsPath = path;
    // An empty path only clears mapsPath; no document is touched.
    if (path.empty())
        return;
    documents().init(indexDocSlot, indexName, mapsPath);
    DocSlot& index = documents().slot(indexDocSlot);
    index.readerKind = ReaderKind::ElementFile;
    index.nodesRead = 0;
    readElemFile(index, mapsPath);
    buildMapsIndex();
    refreshVenue();
}

bool buildMapsIndex()
{
    // Checked before the Maps document is started, so an empty index does not cost the user the
    // present tree.
    const NodeId indexTop = firstChild(findDocument(indexName));
    if (!indexTop)
        return false;
    const BusyCursor busy;
    MapsBuilder builder(startDocument(mapsDocSlot, mapsName, mapsName));
    for (const auto [entry, level] : descendants(findDocument(indexName))) {
        // The index's top element has its counterpart in the one that startDocument made, so it is
        // not copied.
        if (entry != indexTop)
            builder.add(entry, level);
    }
    builder.addDesktop();
    // Taken after the builder has finished, so that the entries it adds on its own do not count as
    // a change by the user.
    documents().mapsIndexEntries = indexEntriesOf(findDocument(mapsName));

    documents().shown = switchDoc(mapsDocSlot);
    documents().current().journal.clear();
    documents().current().scrollX = documents().current().scrollY = 0;
    return true;
}

void rebuildIndexDoc()
{
    // Without a Maps tree, INDEX is left alone instead of being replaced by an empty document.
    const NodeId maps = findDocument(mapsName);
    if (!firstChild(maps))
        return;
    const NodeId top = startDocument(indexDocSlot, indexName, joinPath(folders().szDataRoot, "Automatons/maps.xml"));
    std::vector<WalkStep> ancestors; // the copies above the walk, with the levels of their originals
    for (const auto [node, level] : descendants(maps)) {
        // Drops the copies that cannot be above this node. After a folder at level 1 and a filter
        // at level 2, another folder at level 1 removes both and is appended to the top element.
        std::erase_if(ancestors, [level](const WalkStep& copy) { return copy.level >= level; });
        if (typeOf(node) == ElemType::Database || typeOf(node) == ElemType::FileFilter)
            ancestors.push_back({appendChild(ancestors.empty() ? top : ancestors.back().node, lineOf(node)), level});
    }
}

bool saveIndexAs()
{
    const auto path = shell().askSaveFile(
        {"Save Index File", "Venue Files (*.xml);;All (*)", joinPath(folders().szDataRoot, "Automatons"), "xml"});
    if (!path)
        return false;
    rebuildIndexDoc();
    if (!saveXml(*path, documents().slot(mapsDocSlot), SaveScope::MapsIndex))
        return false;
    // Reached only when the file was written; after a failure the old text stays, and the tree
    // still counts as changed.
    documents().mapsIndexEntries = indexEntriesOf(findDocument(mapsName));
    return true;
}

bool isMapsIndexChanged()
{
    const NodeId maps = findDocument(mapsName);
    return firstChild(maps) && indexEntriesOf(maps) != documents().mapsIndexEntries;
}

} // namespace tavrik
