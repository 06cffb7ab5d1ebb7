/*
 * Turns folders on disk into nodes of the tree. Two of the entry points share listFolderTree,
 * which asks a Listing for the line of each folder and file and counts down a budget of entries
 * held by the caller. The desktop listing goes one level deep and chooses a link type for each
 * file by its name. Names that begin with a dot are left out throughout.
 */
#include "diagrams/folder_listing.h"

#include "data/data_slots.h"
#include "diagrams/maps_index.h"
#include "elements/attr_line.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "elements/tree_edit.h"
#include "panels/venue_expansion.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "shell/cursor_kind.h"
#include "shell/interaction.h"
#include "shell/shell.h"

#include <QStandardPaths>

#include <algorithm>
#include <functional>

namespace tavrik {
namespace {

constexpr int deepestListedFolder = 10; ///< In separators. It also ends a loop of symbolic links.
constexpr std::size_t mostQueuedFolders = 100;

constexpr ElemType desktopGroupType{0x3B};
constexpr ElemType pageLinkType = withSubtype(ElemType::Url, 0xF0);
constexpr ElemType pdfLinkType = withSubtype(ElemType::Url, 0xF1);
constexpr ElemType shortcutType = withSubtype(ElemType::Url, 0x49);
constexpr ElemType otherLinkType = withSubtype(ElemType::Url, 0x40);
constexpr ElemType droppedFileType = withSubtype(ElemType::Url, 0x44);
constexpr auto droppedFolderFlags = Flags<ElemFlag>::fromRaw(0x40);

std::vector<std::string> withoutHidden(std::vector<std::string> names)
{
    std::erase_if(names, [](const std::string& name) { return name.starts_with('.'); });
    return names;
}

/// How a walk over a folder tree writes what it finds. A file's line is empty when it is left out.
struct Listing {
    std::function<std::string(const std::string& name)> folderLine;
    std::function<std::string(const std::string& name)> fileLine;
    bool announcesFolders = false;
};

// Walks the tree with the queue used as a stack, so the folder found last is entered first. Each
// added entry takes one from room, and the caller sees what is left; a budget of 0 or less lists
// nothing.
void listFolderTree(NodeId top, const std::string& topFolder, const Listing& listing, int& room)
{
    std::vector<std::pair<NodeId, std::string>> queue{{top, topFolder}};
    while (!queue.empty() && room > 0) {
        // The entry is copied, because pop_back destroys the original and later additions can move
        // the queue's storage.
        const auto [parent, folder] = queue.back();
        queue.pop_back();
        if (listing.announcesFolders)
            printOutf("Entries:  %d   %s\n", queue.size(), joinPath(folder, "*"));

        NodeId last = noNode;
        // The first entry becomes the parent's first child and each later one follows the entry
        // before it, which keeps the order of the listing.
        const auto add = [&, parent = parent](const std::string& line) {
            --room;
            return last = insertNamed(line, last ? last : parent, last ? RelCode::After : RelCode::FirstChild);
        };
        // A folder path with 8 separators gives 9 and is still searched for subfolders; one with 9
        // gives 10, so its files are listed but its subfolders are not.
        const bool mayDescend = std::count(folder.begin(), folder.end(), '/') + 1 < deepestListedFolder;
        for (const std::string& name : withoutHidden(listFolders(folder))) {
            // Adding the line and queueing the folder happen together, so a folder that finds no
            // place in the queue is not listed either.
            if (mayDescend && queue.size() < mostQueuedFolders && room > 0)
                queue.emplace_back(add(listing.folderLine(name)), joinPath(folder, name));
        }
        for (const std::string& name : withoutHidden(listFiles(folder))) {
            if (const std::string line = listing.fileLine(name); !line.empty() && room > 0)
                add(line);
        }
        if (room == 0)
            printOutf("!The listing ends in %s: it has %d entries.\n", folder, maxListedEntries);
    }
}

/// "py, CSV" gives ".py..csv.".
std::string filterPattern(std::string_view filter)
{
    std::string pattern = toLower(filter);
    // The parameter is an unsigned char because std::isalnum is undefined for negative values. The
    // asterisk is kept so that a filter can ask for every file.
    const auto separates = [](unsigned char c) { return !std::isalnum(c) && c != '_' && c != '-' && c != '*'; };
    std::replace_if(pattern.begin(), pattern.end(), separates, '.');
    // The outer dots let the first and last extensions match as whole words too: ".cs." is not
    // found in ".csv.".
    return "." + pattern + ".";
}

std::optional<std::string> addressInUrlFile(const std::string& path)
{
    constexpr std::string_view key = "URL=";
    // A file that cannot be read counts as empty and so has no address.
    const std::string text = readTextFile(path).value_or("");
    if (!contains(text, key))
        return std::nullopt;
    const std::size_t start = text.find(key) + key.size();
    // For "URL=abc" followed by a blank, start is 4 and the blank is at 7, so 3 characters are
    // taken. Without white space the count becomes huge and substr stops at the end of the text.
    return text.substr(start, text.find_first_of(whiteSpace, start) - start);
}

std::optional<AttrLine> desktopFileLine(const std::string& desktop, const std::string& name)
{
    const auto link = [&name](ElemType type, std::string_view target) {
        return AttrLine(mapsEntryLine(type, stemOf(name))).set("cp", target);
    };
    const std::string path = joinPath(desktop, name);
    if (contains(name, "desktop.ini") || contains(name, "tavrik.exe"))
        return std::nullopt;
    if (extensionOf(name) == ".url") {
        const auto address = addressInUrlFile(path);
        return address ? std::optional(link(pageLinkType, *address)) : std::nullopt;
    }
    if (contains(name, ".html"))
        return link(pageLinkType, path);
    // The shortcut test comes first, so "report.pdf.lnk" is a shortcut and not a PDF link.
    return link(contains(name, ".lnk") ? shortcutType : contains(name, ".pdf") ? pdfLinkType : otherLinkType, path);
}

} // namespace

std::string mapsEntryLine(ElemType type, std::string_view title, Flags<ElemFlag> flags)
{
    return AttrLine(RlValues{.type = type, .flags = flags}, title).str();
}

void listFilteredFolder(NodeId parent, const std::string& folder, std::string_view filter, int& room)
{
    const std::string pattern = filterPattern(filter);
    const auto fileLine = [&pattern](const std::string& name) {
        // "data.CSV" gives ".csv.". In a name without a dot, rfind gives npos and adding 1 wraps
        // to 0, so the whole name is compared as if it were an extension.
        const std::string extension = "." + toLower(name.substr(name.rfind('.') + 1)) + ".";
        return contains(pattern, extension) || contains(pattern, ".*.") ? mapsEntryLine(listedFileType, name) : "";
    };
    const auto folderLine = [](const std::string& name) { return mapsEntryLine(listedFolderType, name); };
    listFolderTree(parent, folder, {folderLine, fileLine, true}, room);
}

void listDesktopFolder(NodeId after)
{
    const NodeId group = insertNamed(mapsEntryLine(desktopGroupType, "DeskTop Apps", openEntry), after, RelCode::After);
    const std::string desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString();
    for (const std::string& name : withoutHidden(listFolders(desktop)))
        appendChild(group, AttrLine(mapsEntryLine(otherLinkType, name)).set("cp", joinPath(desktop, name)).str());
    for (const std::string& name : withoutHidden(listFiles(desktop))) {
        if (const auto line = desktopFileLine(desktop, name))
            appendChild(group, line->str());
    }
}

void dropFolder(const std::string& folder)
{
    const NodeId target = shell().interaction().curElement >= firstDocumentRow
                              ? elem(shell().interaction().curElement).nodeAddress
                              : noNode;
    if (!target)
        return;
    const BusyCursor busy;
    const auto folderLine = [](const std::string& name) {
        return mapsEntryLine(ElemType::Database, name, droppedFolderFlags);
    };
    const auto fileLine = [](const std::string& name) { return mapsEntryLine(droppedFileType, name); };
    // The rows already in use count against the limit. If nothing is left, the dropped folder is
    // still inserted, but without contents.
    int room = maxListedEntries - levelEnd[curLevel];
    const NodeId listed = [&] {
        // The bracket covers the insertion of the folder's own node and closes before the walk,
        // which hangs everything else below that node.
        const UndoBracket step(editedJournal());
        return insertNode(editedJournal(), folderLine(folder), target, RelCode::After);
    }();
    listFolderTree(listed, normalPath(folder), {folderLine, fileLine}, room);
    refreshVenue();
}

} // namespace tavrik
