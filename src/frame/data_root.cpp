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

/// Copies the installation's files into a data root, and counts what could not be copied.
struct Seeding {
    bool restores = false; ///< the data root was used before, so each file copied is said
    int failures = 0;

    void copyMissingFiles(const std::string& from, const std::string& to, std::string_view except = {})
    {
        for (const std::string& name : listFiles(from)) {
            const std::string target = joinPath(to, name);
            if (fileExists(target) || name == except)
                continue;
            if (const std::error_code error = copyFile(joinPath(from, name), target)) {
                printOutf("!Cannot create \"%s\": %s\n", target, error.message());
                ++failures;
            } else if (restores) {
                printOutf("?Restored \"%s\", which the data folder lacked, from the installation.\n", target);
            }
        }
    }

    bool createFolder(const std::string& path)
    {
        const std::error_code error = makeFolders(path);
        if (error)
            printOutf("!Cannot create \"%s\": %s\n", path, error.message());
        failures += error ? 1 : 0;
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
};

/// Written once every file of the installation has reached the data root. Until then each start copies those that
/// are missing, such as those that a full disk kept out; after it, a sample that the user deleted stays away.
constexpr std::string_view seededMark = "Temp/seeded";

void reportUnfinishedWrite(const UnfinishedWrite& write)
{
    switch (write.outcome) {
    case UnfinishedWrite::Removed:
        printOutf("?Removed \"%s\", which a save that was cut short left behind.\n", write.path);
        break;
    case UnfinishedWrite::Finished:
        printOutf("?Finished saving \"%s\", which a save that was cut short left half written.\n", write.target);
        break;
    case UnfinishedWrite::Kept:
        printOutf("!A save of \"%s\" that was cut short half way cannot be finished (%s): what was saved is in "
                  "\"%s\"%s.\n",
                  write.target, write.reason, write.path,
                  write.oldBytes.empty()
                      ? ""
                      : ", and what the file held before, after a line and its name, in \"" + write.oldBytes + '"');
        break;
    }
}

} // namespace

std::optional<std::string> prepareFolders()
{
    folders().szInstallDir = executableFolder();
    const std::string documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
    if (documents.empty())
        return "Unable to locate application directory.\n\nThere is no folder for documents.";
    folders().szDataRoot = normalPath(joinPath(documents, dataRootName));
    if (const std::error_code error = makeFolders(folders().szDataRoot)) {
        std::string existing = folderOf(folders().szDataRoot);
        while (!existing.empty() && !folderExists(existing) && folderOf(existing) != existing)
            existing = folderOf(existing);
        return "Cannot create the data folder \"" + folders().szDataRoot + "\" in \"" + existing +
               "\": " + error.message() + '.';
    }

    folders().szPath = folders().szDataRoot;
    settings().szXML = settings().szRTF = settings().szVQZT = joinPath(folders().szDataRoot, "DataSpace");
    seedDataRoot(seedFolder(), folders().szDataRoot);
    return std::nullopt;
}

std::string seedFolder()
{
    return joinPath(folders().szInstallDir, "seed");
}

void seedDataRoot(const std::string& seed, const std::string& dataRoot)
{
    const bool usedBefore =
        fileExists(joinPath(dataRoot, settingsCopyName)) || fileExists(joinPath(dataRoot, settingsFileName));
    const std::string mark = joinPath(dataRoot, seededMark);
    const bool seeded = fileExists(mark);
    // Temp is made by the first start, also one that could make little else.
    Seeding seeding{.restores = usedBefore || folderExists(joinPath(dataRoot, "Temp"))};
    for (const std::string_view folder : dataFolders)
        seeding.createFolder(joinPath(dataRoot, folder));
    // A fresh copy would be newer than the user's own in Temp, and win over it.
    seeding.copyMissingFiles(seed, dataRoot, usedBefore ? settingsFileName : "");
    if (seeded)
        return;
    seeding.copyMissingFolders(seed, dataRoot);
    if (seeding.failures == 0)
        (void)writeFileAtomic(mark, "The installation's files have all been copied here.\n");
}

void removeUnfinishedSaves(std::vector<std::string> folders)
{
    for (std::string& folder : folders)
        folder = normalPath(folder);
    std::ranges::sort(folders);
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    for (const std::string& folder : folders)
        for (const UnfinishedWrite& write : sweepUnfinishedWrites(folder))
            reportUnfinishedWrite(write);
}

void removeUnfinishedSavesInDataRoot()
{
    // The program's own folders, two deep, such as DataSpace/Bitmaps, and where a file is written first whose folder
    // takes no new file.
    const std::string& root = folders().szDataRoot;
    std::vector<std::string> swept{root, spareTemporaryFolder()};
    for (const std::string& folder : listFolders(root)) {
        swept.push_back(joinPath(root, folder));
        for (const std::string& inner : listFolders(swept.back()))
            swept.push_back(joinPath(joinPath(root, folder), inner));
    }
    removeUnfinishedSaves(std::move(swept));
}

} // namespace tavrik
