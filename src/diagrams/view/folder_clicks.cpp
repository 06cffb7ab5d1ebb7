/*
 * Opens files and folders from the entries of a folder tree and adds new directories to it. An
 * entry's path is put together from the titles above it and passed through resolveFolder; a file
 * then goes to the first matching opener in a table, and a folder becomes the current one.
 * addDirectory works on the tree itself and inserts a copy of a model element that receives the
 * chosen folder as its id.
 */
#include "diagrams/view/folder_clicks.h"

#include "data/view/load_file.h"
#include "diagrams/doc_loaders.h"
#include "diagrams/edit_commands.h"
#include "diagrams/maps_index.h"
#include "elements/attr_line.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "platform/text.h"
#include "shell/commands.h"
#include "shell/folders.h"
#include "shell/interaction.h"
#include "shell/shell.h"
#include "ui/prompts.h"

#include <filesystem>

namespace tavrik {
namespace {

/// The titles from the tree's root down to the entry. File filters only group entries, and are no part of a path.
std::string pathOfEntry(int row)
{
    std::string path = elemTitle(row);
    NodeId node = elem(row).nodeAddress;
    // The walk ends at a Database or where there is no parent. A file "a.txt" under a filter in
    // folder "src" of database "data" gives "data/src/a.txt"; a Database itself gives just its
    // title.
    while (typeOf(node) != ElemType::Database && (node = parentOf(node)) != noNode) {
        if (const ElemType type = typeOf(node); type == ElemType::Folder || type == ElemType::Database)
            path = titleOf(node) + '/' + path;
    }
    return path;
}

void openPad(const std::string& path)
{
    loadTextPad(path);
}

void openDiagram(const std::string& path)
{
    if (loadDiagram(path))
        shell().command(Cmd::ShowDiagram);
}

void openPage(const std::string& path)
{
    if (loadHtmlDoc(path))
        shell().command(Cmd::ShowDiagram);
}

void printPath(const std::string& path)
{
    printAs(MsgClass::Plain, path + '\n');
}

void openSheet(const std::string& path)
{
    importSheet(path, ".csv");
    shell().command(Cmd::ShowSheets);
}

struct FileOpener {
    std::string_view extension;
    void (*open)(const std::string& path);
};

/// The first whose extension occurs anywhere in the path opens it.
constexpr FileOpener fileOpeners[] = {
    {".py", openPad},     {".vqzt", openDiagram}, {".xml", openDiagram}, {".html", openPage},
    {".rtf", loadRtfDoc}, {".txt", printPath},    {".csv", openSheet},
};

/// The current folder may stand between angle brackets.
std::string startFolder()
{
    // Without a '>' find returns npos and the whole string is kept. "<work/maps>rest" gives
    // "work/maps".
    std::string folder = folders().szPath.substr(0, folders().szPath.find('>'));
    std::erase(folder, '<');
    return folder;
}

} // namespace

void openFileEntry(int row)
{
    const std::string path = pathOfEntry(row);
    // Table order decides when several extensions occur: "site.html/notes.txt" opens as a page,
    // because ".html" stands before ".txt". A path that matches none does nothing.
    for (const FileOpener& opener : fileOpeners) {
        if (contains(path, opener.extension)) {
            opener.open(resolveFolder(path));
            return;
        }
    }
}

void enterFolder(int row)
{
    const std::string folder = resolveFolder(pathOfEntry(row));
    std::error_code error;
    // Changes the folder of the whole process. The error_code form reports a failure instead of
    // throwing, and szPath is updated only after success, so the two stay in step.
    std::filesystem::current_path(folder, error);
    if (error) {
        printOutf("!Cannot open the folder %s (%s)\n", folder, error.message());
        return;
    }
    folders().szPath = folder;
    shell().setFileMenu("Maps", true);
}

void addDirectory()
{
    Interaction& interaction = shell().interaction();
    // Mouse moves choose the place anew, and the dialog lets some through.
    const bool placeChosen = interaction.drop.relation != DropRelation::None;
    // Target, relation and model are copied before the dialog opens. Without a chosen place the
    // menu's element serves as both model and target, and the copy goes after it.
    const int target = placeChosen ? interaction.drop.target : interaction.menuElement;
    const DropRelation relation = placeChosen ? interaction.drop.relation : DropRelation::After;
    const NodeId model = placeChosen ? interaction.drop.node : elem(target).nodeAddress;

    const auto folder = askFolder("Add Directory", startFolder());
    if (const NodeId node = folder ? insertElementCopy(model, target, relation) : noNode) {
        setAttr(node, "id", *folder);
        showEditedDiagram();
    }
}

} // namespace tavrik
