#include "platform/files.h"

#include "platform/descriptor.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

namespace tavrik {

namespace fs = std::filesystem;

namespace {

constexpr mode_t newFileMode = 0666; // less the umask
constexpr mode_t permissionBits = 0777;

std::error_code lastError()
{
    return {errno, std::generic_category()};
}

bool writeAll(const Descriptor& file, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = write(file.get(), bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(std::max<ssize_t>(written, 0)));
    }
    return true;
}

/// A temporary of writeFileAtomic is named ".tavrik-PID-N", after its process and its count in that process.
constexpr std::string_view temporaryPrefix = ".tavrik-";

std::string temporaryIn(const fs::path& folder)
{
    static std::atomic<unsigned> count = 0;
    return folder / (std::string(temporaryPrefix) + std::to_string(getpid()) + '-' + std::to_string(++count));
}

/// The system's folder for temporaries, where a file whose own folder takes no new file is written first.
fs::path sparesFolder()
{
    std::error_code error;
    fs::path folder = fs::temp_directory_path(error);
    return error ? fs::path("/tmp") : folder;
}

bool isNumber(std::string_view digits)
{
    return !digits.empty() && digits.size() < 10 && std::ranges::all_of(digits, isDigit);
}

/// The process that wrote a temporary; nothing for every other name.
std::optional<pid_t> temporaryWriter(std::string_view name)
{
    if (!name.starts_with(temporaryPrefix))
        return std::nullopt;
    name.remove_prefix(temporaryPrefix.size());
    const std::size_t dash = name.find('-');
    if (dash == name.npos || !isNumber(name.substr(0, dash)) || !isNumber(name.substr(dash + 1)))
        return std::nullopt;
    return static_cast<pid_t>(std::stol(std::string(name.substr(0, dash))));
}

bool isRunning(pid_t process)
{
    return process > 0 && (kill(process, 0) == 0 || errno == EPERM);
}

std::vector<std::string> listEntries(std::string_view folder, fs::file_type type, std::string_view suffix)
{
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(normalPath(folder), error), end; !error && entry != end; entry.increment(error)) {
        std::error_code unreadable;
        std::string name = entry->path().filename();
        if (entry->status(unreadable).type() == type && endsWithNoCase(name, suffix))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(),
              [](const auto& a, const auto& b) { return std::pair(toLower(a), a) < std::pair(toLower(b), b); });
    return names;
}

} // namespace

std::string readFailureReason()
{
    return lastError().message();
}

std::optional<std::string> readFile(std::string_view path)
{
    // Without O_NONBLOCK, opening a named pipe would wait for a writer.
    const Descriptor file(open(normalPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    if (!file || fstat(file.get(), &status) != 0)
        return std::nullopt;
    if (!S_ISREG(status.st_mode)) {
        errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(status.st_size) + 1, '\0');
    std::size_t size = 0;
    for (ssize_t count = 0; (count = read(file.get(), bytes.data() + size, bytes.size() - size)) != 0;) {
        if (count < 0 && errno != EINTR)
            return std::nullopt;
        size += static_cast<std::size_t>(std::max<ssize_t>(count, 0));
        if (size == bytes.size())
            bytes.resize(2 * size);
    }
    bytes.resize(size);
    return bytes;
}

std::optional<std::string> readTextFile(std::string_view path)
{
    auto file = readEncodedTextFile(path);
    if (!file)
        return std::nullopt;
    return std::move(file->text);
}

std::optional<TextFile> readEncodedTextFile(std::string_view path)
{
    auto bytes = readFile(path);
    if (!bytes)
        return std::nullopt;
    const TextEncoding encoding = encodingOf(*bytes);
    return TextFile{decodeText(std::move(*bytes), encoding), encoding};
}

namespace {

/// The file that a write to `path` replaces, and whether it may: nothing yet, a regular file that the user may write,
/// or else the reason why not.
std::error_code checkTarget(std::string_view path, fs::path& target, std::optional<mode_t>& mode, nlink_t& links)
{
    std::error_code error;
    target = fs::weakly_canonical(normalPath(path), error);
    if (error)
        return error;
    struct stat old {};
    mode.reset();
    links = 0;
    if (stat(target.c_str(), &old) != 0)
        return {};
    if (!S_ISREG(old.st_mode))
        return std::make_error_code(S_ISDIR(old.st_mode) ? std::errc::is_a_directory : std::errc::invalid_argument);
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return lastError();
    mode = old.st_mode & permissionBits;
    links = old.st_nlink;
    return {};
}

bool refusesNewFiles(int error)
{
    return error == EACCES || error == EPERM;
}

/// Copies what a complete temporary holds over the file itself, which keeps its identity: its other names, its owner,
/// its permissions. Should that fail half way, the file gets its old bytes back.
std::error_code overwriteInPlace(const Descriptor& complete, const fs::path& target)
{
    const Descriptor file(open(target.c_str(), O_RDWR | O_CLOEXEC));
    if (!file)
        return lastError();
    std::string old;
    std::string piece(std::size_t{1} << 16, '\0');
    for (ssize_t count = 0; (count = pread(file.get(), piece.data(), piece.size(), static_cast<off_t>(old.size())));) {
        if (count < 0 && errno != EINTR)
            return lastError();
        old.append(piece.data(), static_cast<std::size_t>(std::max<ssize_t>(count, 0)));
    }

    const auto putBytes = [&file](auto&& next) {
        if (lseek(file.get(), 0, SEEK_SET) != 0)
            return false;
        off_t size = 0;
        for (std::string_view bytes; !(bytes = next()).empty(); size += static_cast<off_t>(bytes.size()))
            if (!writeAll(file, bytes))
                return false;
        return ftruncate(file.get(), size) == 0 && fdatasync(file.get()) == 0;
    };
    off_t read = 0;
    const bool written = putBytes([&]() -> std::string_view {
        const ssize_t count = pread(complete.get(), piece.data(), piece.size(), read);
        read += std::max<ssize_t>(count, 0);
        return count > 0 ? std::string_view(piece.data(), static_cast<std::size_t>(count)) : std::string_view();
    });
    if (written)
        return {};
    const std::error_code error = lastError();
    bool restored = false;
    putBytes([&old, &restored]() -> std::string_view { return std::exchange(restored, true) ? "" : old; });
    return error;
}

} // namespace

AtomicFileWriter::AtomicFileWriter(std::string_view path) : path_(path)
{
    fs::path target;
    std::optional<mode_t> mode;
    nlink_t links = 0;
    error_ = checkTarget(path, target, mode, links);
    if (error_)
        return;
    // A file with more names than one is overwritten in place, or the others would keep the old bytes. So is one
    // that may be written in a folder that takes no new file: its temporary goes elsewhere.
    inPlace_ = links > 1;
    const auto create = [this](const fs::path& folder) {
        temporary_ = temporaryIn(folder);
        file_ = Descriptor(open(temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, newFileMode));
        return bool(file_);
    };
    if (create(target.parent_path()))
        return;
    if (mode && refusesNewFiles(errno) && create(sparesFolder())) {
        inPlace_ = true;
        return;
    }
    error_ = lastError();
    temporary_.clear();
}

AtomicFileWriter::~AtomicFileWriter()
{
    if (!temporary_.empty())
        unlink(temporary_.c_str());
}

std::error_code AtomicFileWriter::write(std::string_view bytes)
{
    if (!error_ && !writeAll(file_, bytes))
        error_ = lastError();
    // The disk starts on each piece at once, so that little is left for the sync.
    if (!error_)
        sync_file_range(file_.get(), static_cast<off_t>(written_), static_cast<off_t>(bytes.size()),
                        SYNC_FILE_RANGE_WRITE);
    written_ += bytes.size();
    return error_;
}

std::error_code AtomicFileWriter::sync()
{
    if (!error_ && !synced_ && fdatasync(file_.get()) != 0)
        error_ = lastError();
    synced_ = !error_;
    return error_;
}

std::error_code AtomicFileWriter::commit()
{
    fs::path target;
    std::optional<mode_t> mode;
    nlink_t links = 0;
    if (!error_)
        error_ = checkTarget(path_, target, mode, links);
    if (!error_ && mode && !inPlace_)
        fchmod(file_.get(), *mode);
    if (!error_ && !sync()) {
        if (!inPlace_ && rename(temporary_.c_str(), target.c_str()) != 0)
            error_ = lastError();
        else if (inPlace_)
            error_ = overwriteInPlace(file_, target);
    }
    if (!error_ && !inPlace_)
        temporary_.clear();
    return error_;
}

std::error_code writeFileAtomic(std::string_view path, std::string_view bytes)
{
    AtomicFileWriter file(path);
    return file.write(bytes) ? file.error() : file.commit();
}

std::string writeFailureReason(std::string_view path, std::error_code error)
{
    const std::string folder = folderOf(path);
    if (error == std::errc::no_such_file_or_directory && !folderExists(folder))
        return "there is no folder \"" + folder + '"';
    if (refusesNewFiles(error.value()) && !fileExists(path) &&
        faccessat(AT_FDCWD, normalPath(folder).c_str(), W_OK, AT_EACCESS) != 0)
        return error.message() + ": the folder \"" + folder + "\" takes no new file";
    return error.message();
}

std::string saveFailureText(std::string_view path, std::error_code error)
{
    return "Cannot save \"" + std::string(path) + "\": " + writeFailureReason(path, error);
}

std::vector<std::string> removeStaleTemporaries(std::string_view folder)
{
    std::vector<std::string> removed;
    for (const std::string& name : listFiles(folder)) {
        const auto writer = temporaryWriter(name);
        const std::string path = joinPath(folder, name);
        if (writer && !isRunning(*writer) && !removeFile(path))
            removed.push_back(path);
    }
    return removed;
}

std::error_code copyFile(std::string_view from, std::string_view to)
{
    std::error_code different;
    if (fs::equivalent(normalPath(from), normalPath(to), different))
        return {};
    const auto bytes = readFile(from);
    return bytes ? writeFileAtomic(to, *bytes) : lastError();
}

std::error_code makeFolders(std::string_view path)
{
    std::error_code error;
    fs::create_directories(normalPath(path), error);
    return error;
}

std::error_code removeFile(std::string_view path)
{
    return unlink(normalPath(path).c_str()) == 0 ? std::error_code() : lastError();
}

std::error_code renameFile(std::string_view from, std::string_view to)
{
    const std::string source = normalPath(from);
    const std::string target = normalPath(to);
    if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return {};
    if (errno != EINVAL && errno != ENOSYS)
        return lastError();
    // A file system that cannot refuse by itself: link and unlink refuse just as well.
    if (link(source.c_str(), target.c_str()) != 0)
        return lastError();
    return removeFile(source);
}

bool fileExists(std::string_view path)
{
    std::error_code error;
    return fs::is_regular_file(normalPath(path), error);
}

bool folderExists(std::string_view path)
{
    std::error_code error;
    return fs::is_directory(normalPath(path), error);
}

std::optional<std::uint64_t> fileSize(std::string_view path)
{
    std::error_code error;
    const std::uint64_t size = fs::file_size(normalPath(path), error);
    return error ? std::nullopt : std::optional(size);
}

std::optional<std::int64_t> modificationTime(std::string_view path)
{
    struct stat status {};
    if (stat(normalPath(path).c_str(), &status) != 0)
        return std::nullopt;
    constexpr std::int64_t nanoseconds = 1'000'000'000;
    return std::int64_t{status.st_mtim.tv_sec} * nanoseconds + status.st_mtim.tv_nsec;
}

std::optional<FileIdentity> fileIdentity(std::string_view path)
{
    struct stat status {};
    if (stat(normalPath(path).c_str(), &status) != 0)
        return std::nullopt;
    constexpr std::int64_t nanoseconds = 1'000'000'000;
    return FileIdentity{status.st_dev, status.st_ino,
                        std::int64_t{status.st_mtim.tv_sec} * nanoseconds + status.st_mtim.tv_nsec,
                        static_cast<std::uint64_t>(status.st_size)};
}

std::vector<std::string> listFiles(std::string_view folder, std::string_view suffix)
{
    return listEntries(folder, fs::file_type::regular, suffix);
}

std::vector<std::string> listFolders(std::string_view folder)
{
    return listEntries(folder, fs::file_type::directory, {});
}

} // namespace tavrik
