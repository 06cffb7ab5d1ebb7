#include "frame/data_root.h"

#include "elements/messages.h"
#include "frame/settings_files.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "shell/folders.h"
#include "shell/settings.h"

#include <QStandardPaths>

#include <algorithm>

namespace tavrik {

namespace {

constexpr std::string_view dataRootName = "Tavrik 3.0";
constexpr std::string_view dataFolders[] = {"DataSpace/Bitmaps", "Venues", "Guides", "SIO", "Temp", "Automatons"};

void copyMissingFiles(const std::string& from, const std::string& to, std::string_view except = {})
{
    for (const std::string& name : listFiles(from)) {
        const std::string target = joinPath(to, name);
        if (fileExists(target) || name == except)
            continue;
        if (const std::error_code error = copyFile(joinPath(from, name), target))
            printOutf("!Cannot create \"%s\": %s\n", target, error.message());
    }
}

bool createFolder(const std::string& path)
{
    const std::error_code error = makeFolders(path);
    if (error)
        printOutf("!Cannot create \"%s\": %s\n", path, error.message());
    return !error;
}

void copyMissingFolders(const std::string& from, const std::string& to)
{
    for (const std::string& name : listFolders(from)) {
        const std::string source = joinPath(from, name);
        const std::string target = joinPath(to, name);
        if (!createFolder(target))
            continue;
        copyMissingFiles(source, target);
        copyMissingFolders(source, target);
    }
}

} // namespace

std::optional<std::string> prepareFolders()
{
    szInstallDir = executableFolder();
    const std::string documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
    if (documents.empty())
        return "Unable to locate application directory.\n\nThere is no folder for documents.";
    szDataRoot = normalPath(joinPath(documents, dataRootName));
    if (const std::error_code error = makeFolders(szDataRoot)) {
        std::string existing = folderOf(szDataRoot);
        while (!existing.empty() && !folderExists(existing) && folderOf(existing) != existing)
            existing = folderOf(existing);
        return "Cannot create the data folder \"" + szDataRoot + "\" in \"" + existing + "\": " + error.message() + '.';
    }

    szPath = szDataRoot;
    szXML = szRTF = szVQZT = joinPath(szDataRoot, "DataSpace");
    seedDataRoot(seedFolder(), szDataRoot);
    return std::nullopt;
}

std::string seedFolder()
{
    return joinPath(szInstallDir, "seed");
}

void seedDataRoot(const std::string& seed, const std::string& dataRoot)
{
    const bool usedBefore =
        fileExists(joinPath(dataRoot, settingsCopyName)) || fileExists(joinPath(dataRoot, settingsFileName));
    for (const std::string_view folder : dataFolders)
        createFolder(joinPath(dataRoot, folder));
    // A fresh copy would be newer than the user's own in Temp, and win over it.
    copyMissingFiles(seed, dataRoot, usedBefore ? settingsFileName : "");
    if (!usedBefore)
        copyMissingFolders(seed, dataRoot);
}

void removeUnfinishedSaves(std::vector<std::string> folders)
{
    // The program's own folders, two deep, such as DataSpace/Bitmaps.
    folders.push_back(szDataRoot);
    for (const std::string& folder : listFolders(szDataRoot)) {
        folders.push_back(joinPath(szDataRoot, folder));
        for (const std::string& inner : listFolders(folders.back()))
            folders.push_back(joinPath(joinPath(szDataRoot, folder), inner));
    }
    for (std::string& folder : folders)
        folder = normalPath(folder);
    std::ranges::sort(folders);
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    for (const std::string& folder : folders)
        for (const std::string& path : removeStaleTemporaries(folder))
            printOutf("?Removed \"%s\", which a save that was cut short left behind.\n", path);
}

} // namespace tavrik
