#include "frame/dropped_files.h"

#include "data/view/load_file.h"
#include "diagrams/doc_loaders.h"
#include "elements/base64.h"
#include "elements/messages.h"
#include "elements/symbols.h"
#include "frame/active_view.h"
#include "frame/frame.h"
#include "frame/menu_bar.h"
#include "frame/view_switching.h"
#include "frame/wheel_install.h"
#include "panels/element_icons.h"
#include "panels/icon_file.h"
#include "panels/venue_files.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "shell/folders.h"
#include "shell/state.h"
#include "ui/prompts.h"

#include <algorithm>

#include <cerrno>
#include <system_error>

namespace tavrik {

namespace {

constexpr std::string_view droppedIconName = "license";
constexpr int droppedIconRow = 58;

/// ".vn" for a.vn.xml.
std::string secondExtension(std::string_view path)
{
    return extensionOf(stemOf(path));
}

/// Copies a file into a folder of the data root, and returns the copy's path. A different file of that name is
/// replaced only when the user agrees.
std::optional<std::string> copyInto(std::string_view folder, const std::string& path)
{
    const std::string target = joinPath(joinPath(folders().szDataRoot, folder), fileNameOf(path));
    if (fileExists(target) && readFile(target) != readFile(path) &&
        !confirm(fmt::format("The dropped file replaces your file of that name, whose contents differ:\n\n{}", target)))
        return std::nullopt;
    if (const std::error_code error = copyFile(path, target)) {
        printOutf("!Cannot copy \"%s\" to \"%s\": %s\n", path, target, error.message());
        return std::nullopt;
    }
    return target;
}

void listVenue(const std::string& path)
{
    const std::string name = fileNameOf(path);
    if (!name.starts_with('~') && std::ranges::find(venueFiles, path, &VenueMenuItem::path) == venueFiles.end())
        venueFiles.push_back({path, name.substr(0, name.find('.'))});
}

void dropElementFile(const std::string& path)
{
    if (secondExtension(path) == ".vn") {
        if (const auto copy = copyInto("Venues", path)) {
            listVenue(*copy);
            const std::string name = fileNameOf(*copy);
            printOutf(
                "?The venue is copied to %s and listed under VENUE as \"%s\": choose it there to show its menus.\n",
                *copy, name.substr(0, name.find('.')));
        }
    } else if (loadDiagram(path)) {
        showPane(Pane::Diagram);
    }
}

void dropRichText(const std::string& path)
{
    if (secondExtension(path) != ".gd") {
        showPane(Pane::Report);
        loadRtfDoc(path);
    } else if (copyInto("Guides", path)) {
        mainFrame().menus().buildGuideMenu();
        showLastSideDocument();
    }
}

template <bool (*Load)(const std::string&)>
void dropSource(const std::string& path)
{
    Load(path);
    showPane(editorPane(mainFrame().state().activeEditor));
}

void dropTable(const std::string& path)
{
    importSheet(path, extensionOf(path));
    showPane(Pane::Sheet);
}

void dropIcon(const std::string& path)
{
    const auto file = readFile(path);
    if (!file) {
        printOutf("!Cannot read the icon \"%s\": %s.\n", path, std::generic_category().message(errno));
        return;
    }
    const std::vector<std::string> images = splitIconFile(*file);
    if (images.empty() || !storeIcon(droppedIconName, images.back())) {
        printOutf("!\"%s\" holds no icon image that Tavrik can read.\n", path);
        return;
    }
    // Kept with the settings, like the icons of the install folder.
    putSymbol(droppedIconName, packText(images.back()), SymList::PackedIcons);
    loadElemIcon(droppedIconRow, droppedIconName);
}

struct DropHandler {
    std::string_view extension;
    void (*take)(const std::string& path);
};

constexpr DropHandler dropHandlers[] = {
    {".xml", dropElementFile},
    {".rtf", dropRichText},
    {".py", dropSource<loadTextPad>},
    {".sql", dropSource<loadSqlPad>},
    {".csv", dropTable},
    {".xls", dropTable},
    {".vqzt", insertElemFile},
    {".sio", runPackage},
    {".whl", installWheel},
    {".ico", dropIcon},
};

} // namespace

void dropFiles(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths) {
        const std::string extension = extensionOf(path);
        const auto* handler = std::ranges::find(dropHandlers, extension, &DropHandler::extension);
        // Of all the extensions, only ".rtf" has to be in lower case.
        const bool known = handler != std::end(dropHandlers) && (extension != ".rtf" || path.ends_with(".rtf"));
        if (shownView() == ViewKind::Maps)
            printOutf("szFilename: \"%s\"\n", path);
        else if (known)
            handler->take(normalPath(path));
        else
            printOutf("!Tavrik does not know how to process \"%s\".\n", path);
    }
    renewCaption();
}

} // namespace tavrik
