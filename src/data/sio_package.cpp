#include "data/sio_package.h"

#include "data/recent_files.h"
#include "elements/file_output.h"
#include "elements/messages.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "shell/folders.h"
#include "shell/shell.h"
#include "shell/state.h"

#include <algorithm>

namespace tavrik {
namespace {

/// The records of these files run as settings words at the next start.
constexpr std::string_view settingsFiles[] = {"vqzt_set.xml", "Temp/vqzt_set.xml", "vqztset.xml"};

std::optional<std::string> assemblePackage()
{
    std::string package(sioHeader);
    bool loadHasEnded = false;
    for (const std::string& text : sioEntries) {
        printOutf(";Assemble: %s\n", text);
        const SioEntry entry = parseSioEntry(text);
        const auto data = readFile(normalPath(entry.path));
        if (!data) {
            printOutf("!Cannot locate: %s (%s)\nOperation aborted\n", entry.path, readFailureReason());
            return std::nullopt;
        }
        if (loadHasEnded)
            printOutf("!%s follows a report or guide, so it will not be loaded from the package.\n", entry.path);
        loadHasEnded = loadHasEnded || entry.endsLoad();
        appendSioRecord(package, text, *data);
    }
    if (package.size() > maxSioBytes) {
        printOutf("!A package holds at most %d MB.\nOperation aborted\n", maxSioBytes >> 20);
        return std::nullopt;
    }
    return package;
}

std::optional<std::string> expandPackage(const std::string& path)
{
    const auto file = readFile(path);
    if (!file) {
        printOutf("!Cannot locate: %s (%s)\n", path, readFailureReason());
        return std::nullopt;
    }
    addRecentFile(path);
    auto package = inflateSio(*file);
    const auto version = package ? sioVersionOf(*package) : std::nullopt;
    if (!version) {
        printOutf("!Could not load SIO file: '%s' is damaged, is no package or holds more than %d MB.\n", path,
                  maxSioBytes >> 20);
        return std::nullopt;
    }
    if (*version > sioVersion) {
        printOutf("!Could not load SIO file: '%s' (version: 1.%d) as it requires an newer version of QZ/DRAV.\n", path,
                  *version);
        return std::nullopt;
    }
    printOutf(";Loading SIO file: '%s' (version: 1.%d)\n", path, *version);
    return package;
}

/// Transfer scripts have their own names for two folders of the data root.
std::string localFolder(const std::string& folder)
{
    const std::string_view name = trimRight(folder, "/\\");
    return name == "Venue" ? "Venues" : name == "Bitmaps" ? "DataSpace/Bitmaps" : folder;
}

bool namesAPad(std::string_view number)
{
    return number.size() == 1 && number[0] >= '0' && number[0] <= '0' + formulaEditor;
}

/// Where a member goes; nothing when it may not be loaded.
std::optional<std::string> destinationOf(const SioEntry& entry)
{
    const std::string name = entry.path.substr(entry.path.find_last_of("\\/:") + 1);
    if (!isPlainFileName(name) || (entry.kind == SioKind::Pad && !namesAPad(entry.argument)))
        return std::nullopt;
    const auto path = safeJoin(szDataRoot, entry.folder.empty() ? name : localFolder(entry.folder) + "/" + name);
    const auto isTarget = [&path](std::string_view file) {
        return equalsNoCase(normalPath(*path), normalPath(joinPath(szDataRoot, file)));
    };
    return !path || std::any_of(std::begin(settingsFiles), std::end(settingsFiles), isTarget) ? std::nullopt : path;
}

bool mayReplace(const std::vector<std::string>& files)
{
    constexpr std::size_t mostListed = 10;
    if (files.empty())
        return true;
    const std::span listed(files.data(), std::min(files.size(), mostListed));
    return shell().confirm(fmt::format("The package replaces {} of your files with different contents:\n\n{}{}",
                                       files.size(), join(listed, "\n"), files.size() > mostListed ? "\n..." : ""));
}

void reportMemberFailure(const std::string& path, std::error_code folderError)
{
    printOutf("!Cannot locate or create: %s%s\n", path, folderError ? " (" + folderError.message() + ")" : "");
}

bool writeMember(const std::string& path, std::string_view data)
{
    const std::error_code error = makeFolders(folderOf(path));
    if (!error && writeBuf(data, path))
        return true;
    reportMemberFailure(path, error);
    return false;
}

/// A sheet's file is written while its rows are made from the same bytes, unless another member goes to that file too.
bool writesAside(const SioEntry& entry, const std::string& destination, const std::vector<std::string>& destinations)
{
    return entry.kind == SioKind::Sheet && std::ranges::count(destinations, destination) == 1;
}

} // namespace

bool saveSioFile(const std::string& path)
{
    const auto package = assemblePackage();
    if (!package)
        return false;
    const FileRequest request{"Save SIO File", std::string(sioFileFilter), joinPath(szDataRoot, "SIO"), "sio"};
    const auto target = path.empty() ? shell().askSaveFile(request) : normalPath(path);
    if (!target)
        return false;
    const auto file = deflateSio(*package);
    if (!file)
        printOut("!There is not enough memory to compress the package.\n");
    if (!file || !writeBuf(*file, *target))
        return false;
    lastSioPath = *target;
    return true;
}

std::optional<std::vector<SioFile>> unpackSioFile(const std::string& path, const SioApproval& approve)
{
    auto expanded = expandPackage(path);
    if (!expanded)
        return std::nullopt;
    const auto package = std::make_shared<const std::string>(std::move(*expanded));
    const auto contents = parseSioRecords(*package);
    if (!contents) {
        printOutf("!Could not load SIO file: '%s' has a damaged record.\n", path);
        return std::nullopt;
    }

    std::vector<std::string> destinations;
    std::vector<std::string> replaced;
    for (const auto& [entry, data] : contents->members) {
        const auto destination = destinationOf(entry);
        if (!destination) {
            printOutf("!Could not load SIO file: '%s' may not put \"%s\" where it asks to. Nothing was written.\n",
                      path, entry.path);
            return std::nullopt;
        }
        destinations.push_back(*destination);
        if (fileExists(*destination) && readFile(*destination) != data)
            replaced.push_back(*destination);
    }
    std::vector<SioEntry> entries;
    std::ranges::transform(contents->members, std::back_inserter(entries), &SioMember::entry);
    if ((approve && !approve(entries)) || !mayReplace(replaced))
        return std::nullopt;

    std::vector<SioFile> files;
    for (std::size_t i = 0; i < destinations.size(); ++i) {
        const auto& [entry, data] = contents->members[i];
        const std::string& destination = destinations[i];
        if (!writesAside(entry, destination, destinations)) {
            if (writeMember(destination, data))
                files.push_back({entry, destination});
        } else if (const std::error_code error = makeFolders(folderOf(destination))) {
            reportMemberFailure(destination, error);
        } else {
            auto writing = std::async(std::launch::async, [target = normalPath(destination), data, package] {
                return writeFileAtomic(target, data);
            });
            files.push_back({entry, destination, data, package, writing.share()});
        }
    }
    if (contents->moreAfterEnd)
        printOutf("!The members that follow %s are not loaded.\n", fileNameOf(destinations.back()));
    return files;
}

bool finishWriting(const SioFile& file)
{
    if (!file.writing.valid())
        return true;
    const std::error_code error = file.writing.get();
    if (error) {
        reportSaveFailure(file.path, error);
        reportMemberFailure(file.path, {});
    }
    return !error;
}

} // namespace tavrik
