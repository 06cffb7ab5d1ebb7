#include "data/sio_package.h"

#include "data/csv_import.h"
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
#include <fstream>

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

std::shared_ptr<SioExpansion> startExpansion(const std::string& path)
{
    auto file = readFile(path);
    if (!file) {
        printOutf("!Cannot locate: %s (%s)\n", path, readFailureReason());
        return nullptr;
    }
    addRecentFile(path);
    return std::make_shared<SioExpansion>(std::move(*file));
}

/// The package once it has expanded in whole, after the message that says so or why not.
std::optional<std::string_view> expandedPackage(const std::string& path, const SioExpansion& expansion)
{
    const auto package = expansion.whole();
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
    const auto path =
        safeJoin(folders().szDataRoot, entry.folder.empty() ? name : localFolder(entry.folder) + "/" + name);
    const auto isTarget = [&path](std::string_view file) {
        return equalsNoCase(normalPath(*path), normalPath(joinPath(folders().szDataRoot, file)));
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

/// A sheet's file, written beside the file that it is to replace while the package expands, and compared with that
/// file meanwhile. It replaces the file only on `commit`.
class SheetAside {
public:
    SheetAside(std::shared_ptr<const SioExpansion> expansion, std::size_t begin, std::size_t size,
               const std::string& destination)
        : expansion_(std::move(expansion)), begin_(begin), size_(size), destination_(destination),
          differs_(differsPromise_.get_future().share()), written_(writtenPromise_.get_future().share())
    {
        // Writing waits for the approval of the members when it would have to make the folder.
        if (folderExists(folderOf(destination)))
            writer_.emplace(normalPath(destination));
        thread_ = std::thread([this] { run(); });
    }
    ~SheetAside()
    {
        stopping_ = true;
        thread_.join();
    }
    SheetAside(const SheetAside&) = delete;
    SheetAside& operator=(const SheetAside&) = delete;

    /// Whether the bytes, once all there, differ from those of the file that they replace.
    bool differs() const { return differs_.get(); }
    /// Whether the bytes are all in the file beside, so that `commit` can replace the old one with it.
    bool isWritten() const { return written_.get(); }
    std::error_code commit() { return writer_->commit(); }

private:
    void run()
    {
        std::ifstream old;
        bool differs = false;
        if (fileExists(destination_)) {
            old.open(normalPath(destination_), std::ios::binary);
            differs = !old;
        }
        std::string oldBytes;
        std::size_t done = 0;
        while (done < size_ && !stopping_) {
            const std::string_view expanded = expansion_->waitBeyond(begin_ + done);
            if (expanded.size() <= begin_ + done)
                break; // the package ends short
            const std::string_view piece = expanded.substr(begin_ + done, size_ - done);
            if (writer_)
                writer_->write(piece);
            if (old.is_open() && !differs) {
                oldBytes.resize(piece.size());
                differs = !old.read(oldBytes.data(), static_cast<std::streamsize>(piece.size())) || oldBytes != piece;
            }
            done += piece.size();
        }
        if (old.is_open() && !differs)
            differs = old.peek() != std::ifstream::traits_type::eof();
        differsPromise_.set_value(differs);
        writtenPromise_.set_value(done == size_ && writer_ && !writer_->sync());
    }

    std::shared_ptr<const SioExpansion> expansion_;
    std::size_t begin_;
    std::size_t size_;
    std::string destination_;
    std::optional<AtomicFileWriter> writer_;
    std::promise<bool> differsPromise_;
    std::promise<bool> writtenPromise_;
    std::shared_future<bool> differs_;
    std::shared_future<bool> written_;
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
};

/// Follows the records of a package while it expands, and starts on its first sheet: the rows are made and the file
/// is written aside as the bytes come.
class Forerunner {
public:
    explicit Forerunner(std::shared_ptr<const SioExpansion> expansion) : expansion_(std::move(expansion)) {}

    /// Follows the bytes that have expanded so far.
    void follow(std::string_view expanded)
    {
        while (!rows_ && !hasStopped_ && findSheet(expanded)) {
        }
        if (rows_)
            rows_->arrived(expanded.substr(begin_, std::min(size_, expanded.size() - begin_)));
    }

    /// The rows and the file beside of the member, when it is the one followed.
    std::shared_ptr<ArrivingCsvFile> rowsOf(const SioMember& member, std::string_view package) const
    {
        return isFollowed(member, package) ? rows_ : nullptr;
    }
    std::shared_ptr<SheetAside> asideOf(const SioMember& member, std::string_view package) const
    {
        return isFollowed(member, package) ? aside_ : nullptr;
    }

private:
    /// Takes one more record head; false when it is not yet all there.
    bool findSheet(std::string_view expanded)
    {
        // A head is a few hundred bytes: where there is none in a step's bytes, the whole parse will say why.
        constexpr std::size_t longestHead = 1 << 20;
        if (next_ == 0) {
            next_ = expanded.find(';') + 1;
            hasStopped_ = next_ == 0 && expanded.size() > longestHead;
            if (next_ == 0)
                return false;
        }
        if (next_ > expanded.size())
            return false;
        std::string_view rest = expanded.substr(next_);
        const auto head = takeSioRecordHead(rest);
        hasStopped_ = (!head && rest.size() > longestHead) || (head && head->word == sioEndWord);
        if (!head || hasStopped_)
            return false;
        const std::size_t data = expanded.size() - rest.size();
        next_ = data + head->size;
        if (head->word != sioMemberWord)
            return true;
        entry_ = parseSioEntry(head->entry);
        const auto destination = destinationOf(entry_);
        hasStopped_ = entry_.path.size() < 2 || entry_.endsLoad() || !destination;
        if (!hasStopped_ && entry_.kind == SioKind::Sheet) {
            begin_ = data;
            size_ = head->size;
            rows_ = std::make_shared<ArrivingCsvFile>(*destination, size_);
            aside_ = std::make_shared<SheetAside>(expansion_, begin_, size_, *destination);
        }
        return !hasStopped_;
    }

    bool isFollowed(const SioMember& member, std::string_view package) const
    {
        const SioEntry& entry = member.entry;
        return rows_ && member.data.data() == package.data() + begin_ && member.data.size() == size_ &&
               entry.path == entry_.path && entry.folder == entry_.folder && entry.kind == entry_.kind &&
               entry.argument == entry_.argument;
    }

    std::shared_ptr<const SioExpansion> expansion_;
    std::size_t next_ = 0; ///< where the next record begins, once the header has been passed
    bool hasStopped_ = false;
    SioEntry entry_;
    std::size_t begin_ = 0;
    std::size_t size_ = 0;
    std::shared_ptr<ArrivingCsvFile> rows_;
    std::shared_ptr<SheetAside> aside_;
};

} // namespace

bool saveSioFile(const std::string& path)
{
    const auto package = assemblePackage();
    if (!package)
        return false;
    const FileRequest request{"Save SIO File", std::string(sioFileFilter), joinPath(folders().szDataRoot, "SIO"),
                              "sio"};
    const auto target = path.empty() ? shell().askSaveFile(request) : normalPath(path);
    if (!target)
        return false;
    const auto file = deflateSio(*package);
    if (!file)
        printOut("!There is not enough memory to compress the package.\n");
    return file && writeBuf(*file, *target);
}

std::optional<std::vector<SioFile>> unpackSioFile(const std::string& path, const SioApproval& approve)
{
    const auto expansion = startExpansion(path);
    if (!expansion)
        return std::nullopt;
    Forerunner forerunner(expansion);
    for (std::string_view expanded;;) {
        const std::string_view more = expansion->waitBeyond(expanded.size());
        if (more.size() == expanded.size())
            break;
        forerunner.follow(expanded = more);
    }
    const auto package = expandedPackage(path, *expansion);
    if (!package)
        return std::nullopt;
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
        const auto aside = forerunner.asideOf({entry, data}, *package);
        if (aside ? aside->differs() : fileExists(*destination) && readFile(*destination) != data)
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
            // The file written beside while the package expanded, or else one written now.
            const SioMember& member = contents->members[i];
            auto writing = std::async(std::launch::async, [target = normalPath(destination), member, expansion,
                                                           aside = forerunner.asideOf(member, *package)] {
                return aside && aside->isWritten() ? aside->commit() : writeFileAtomic(target, member.data);
            });
            files.push_back(
                {entry, destination, data, expansion, writing.share(), forerunner.rowsOf(member, *package)});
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
