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
#include <sstream>
#include <sys/stat.h>
#include <sys/xattr.h>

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
    // Counts for the whole process, so that no two temporaries of its threads share a name.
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

/// A temporary and the record of a write in place carry this attribute while they are ours, holding their own device
/// and inode: a file that only bears a name like theirs, or a copy of one, has none that fits, and a sweep leaves it.
constexpr const char* madeByWriterAttribute = "user.tavrik.unfinished";

std::string identityText(const struct stat& status)
{
    return std::to_string(status.st_dev) + ' ' + std::to_string(status.st_ino);
}

/// Marks a file that the writer has just made. A file system that keeps no such attribute leaves it unmarked, and a
/// sweep then leaves it too: a stray temporary is the lesser harm.
void markAsUnfinished(const Descriptor& file)
{
    struct stat status {};
    if (fstat(file.get(), &status) != 0)
        return;
    const std::string identity = identityText(status);
    (void)fsetxattr(file.get(), madeByWriterAttribute, identity.data(), identity.size(), 0);
}

/// Makes a new file of the given name that bears the mark from the instant it has that name: made without a name,
/// marked and then named, where the file system allows, so that a writer killed on the way leaves nothing; else made
/// by its name and marked at once. Nothing, with the reason in errno, where the file cannot be made or the name is
/// taken.
Descriptor createUnfinished(const std::string& path, mode_t mode)
{
    const std::string folder = fs::path(path).parent_path();
    Descriptor file(open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
    if (file) {
        markAsUnfinished(file);
        const std::string self = "/proc/self/fd/" + std::to_string(file.get());
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return file;
        if (errno == EEXIST)
            return Descriptor();
    }
    file = Descriptor(open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (file)
        markAsUnfinished(file);
    return file;
}

/// Whether a name in a folder is a temporary or a record that a writer of this user's made, which a sweep may act on:
/// a file of the user's with a name like ours stays, and in a folder that others write too, such as the system's for
/// temporaries, theirs stay theirs.
bool isOwnUnfinished(const std::string& path)
{
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != geteuid())
        return false;
    const std::string identity = identityText(status);
    std::string mark(identity.size() + 1, '\0');
    const ssize_t size = lgetxattr(path.c_str(), madeByWriterAttribute, mark.data(), mark.size());
    return size >= 0 && std::string_view(mark).substr(0, static_cast<std::size_t>(size)) == identity;
}

/// What a file holds from its start; nothing, with the reason in errno, when it cannot be read.
std::optional<std::string> readAll(const Descriptor& file)
{
    std::string bytes;
    std::string piece(std::size_t{1} << 16, '\0');
    for (ssize_t count = 0;
         (count = pread(file.get(), piece.data(), piece.size(), static_cast<off_t>(bytes.size())));) {
        if (count < 0 && errno != EINTR)
            return std::nullopt;
        bytes.append(piece.data(), static_cast<std::size_t>(std::max<ssize_t>(count, 0)));
    }
    return bytes;
}

/// Set in the environment of a process that a test kills while it overwrites a file in place: the writer then stops
/// itself once the first piece of the new bytes is in the file.
constexpr const char* stopInPlaceVariable = "TAVRIK_TEST_STOP_IN_PLACE";

bool endOver(const Descriptor& file, off_t size)
{
    return ftruncate(file.get(), size) == 0 && fdatasync(file.get()) == 0;
}

/// Puts the bytes over what the file held, and makes them last.
bool putOver(const Descriptor& file, std::string_view bytes)
{
    return lseek(file.get(), 0, SEEK_SET) == 0 && writeAll(file, bytes) &&
           endOver(file, static_cast<off_t>(bytes.size()));
}

/// Puts what `source` holds over what the file held, and makes it last.
bool copyOver(const Descriptor& file, const Descriptor& source)
{
    if (lseek(file.get(), 0, SEEK_SET) != 0)
        return false;
    std::string piece(std::size_t{1} << 16, '\0');
    off_t size = 0;
    for (ssize_t count = 0; (count = pread(source.get(), piece.data(), piece.size(), size)) != 0;) {
        if (count < 0 && errno != EINTR)
            return false;
        if (count > 0 && !writeAll(file, std::string_view(piece.data(), static_cast<std::size_t>(count))))
            return false;
        if (size == 0 && count > 0 && std::getenv(stopInPlaceVariable))
            raise(SIGSTOP);
        size += std::max<ssize_t>(count, 0);
    }
    return endOver(file, size);
}

/// Before a writer overwrites a file in place, it leaves this record beside its complete temporary, named as the
/// temporary followed by ".old", so that the next start can finish a write that was cut short:
/// "TAVRIK-IN-PLACE DEVICE INODE OLDSIZE PATHSIZE\n", the file's path, and the bytes that the file held before, or
/// none, with an OLDSIZE of -1, where the disk had no room for them. A record shorter than it says was cut short
/// itself.
constexpr std::string_view recordSuffix = ".old";
constexpr std::string_view recordMark = "TAVRIK-IN-PLACE";

struct InPlaceRecord {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::string target;
    std::optional<std::string> old;
};

std::error_code writeRecord(const std::string& path, const struct stat& target, std::string_view targetPath,
                            std::string_view old)
{
    constexpr mode_t privateMode = 0600; // it holds the file's bytes, whoever may read the folder
    const Descriptor file = createUnfinished(path, privateMode);
    if (!file)
        return lastError();
    const auto put = [&](bool withOld) {
        const std::string header = std::string(recordMark) + ' ' + std::to_string(target.st_dev) + ' ' +
                                   std::to_string(target.st_ino) + ' ' + (withOld ? std::to_string(old.size()) : "-1") +
                                   ' ' + std::to_string(targetPath.size()) + '\n';
        return lseek(file.get(), 0, SEEK_SET) == 0 && ftruncate(file.get(), 0) == 0 && writeAll(file, header) &&
               writeAll(file, targetPath) && (!withOld || writeAll(file, old)) && fdatasync(file.get()) == 0;
    };
    if (put(true) || put(false)) {
        // The names of the record and of the temporary last as well.
        const Descriptor folder(open(fs::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder)
            fsync(folder.get());
        return {};
    }
    const std::error_code error = lastError();
    unlink(path.c_str());
    return error;
}

/// A complete record; nothing for one that was cut short or that is not one.
std::optional<InPlaceRecord> readRecord(const std::string& path)
{
    const auto bytes = isOwnUnfinished(path) ? readFile(path) : std::nullopt;
    const std::size_t lineEnd = bytes ? bytes->find('\n') : std::string::npos;
    if (lineEnd == std::string::npos || !bytes->starts_with(recordMark))
        return std::nullopt;
    std::istringstream header(bytes->substr(recordMark.size(), lineEnd - recordMark.size()));
    InPlaceRecord record;
    long long oldSize = 0;
    std::size_t pathSize = 0;
    if (!(header >> record.device >> record.inode >> oldSize >> pathSize) || oldSize < -1)
        return std::nullopt;
    const std::string_view rest = std::string_view(*bytes).substr(lineEnd + 1);
    if (rest.size() != pathSize + static_cast<std::size_t>(std::max(oldSize, 0LL)) || pathSize == 0)
        return std::nullopt;
    record.target = rest.substr(0, pathSize);
    if (oldSize >= 0)
        record.old = std::string(rest.substr(pathSize));
    return record;
}

/// Whether a file is what a write of `fresh` over `old`, from the start, leaves at some instant.
bool isPartlyOverwritten(std::string_view now, std::string_view fresh, std::string_view old)
{
    const std::size_t same = static_cast<std::size_t>(std::ranges::mismatch(now, fresh).in1 - now.begin());
    return now.substr(same) == (same < old.size() ? old.substr(same) : std::string_view());
}

/// Copies what a complete temporary holds over the file itself, which keeps its identity: its other names, its owner,
/// its permissions. Should that fail half way, the file gets its old bytes back; should that fail too, `kept` is set,
/// and the temporary and its record stay for the next start.
std::error_code overwriteInPlace(const Descriptor& complete, const std::string& temporary, const fs::path& target,
                                 bool& kept)
{
    const Descriptor file(open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
    struct stat status {};
    if (!file || fstat(file.get(), &status) != 0)
        return lastError();
    const auto old = readAll(file);
    if (!old)
        return lastError();
    const std::string record = temporary + std::string(recordSuffix);
    if (const std::error_code error = writeRecord(record, status, target.string(), *old))
        return error;
    if (copyOver(file, complete)) {
        unlink(record.c_str());
        return {};
    }
    const std::error_code error = lastError();
    kept = !putOver(file, *old);
    if (!kept)
        unlink(record.c_str());
    return error;
}

/// Finishes, at a later start, a write in place whose process was killed on the way.
UnfinishedWrite finishInPlace(const std::string& temporary, const std::string& recordPath, InPlaceRecord record)
{
    UnfinishedWrite result{UnfinishedWrite::Removed, temporary, std::move(record.target), {}, {}};
    const Descriptor complete(open(temporary.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    const Descriptor file(open(result.target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
    struct stat status {};
    const auto fresh = complete ? readAll(complete) : std::nullopt;
    if (!fresh) {
        result.outcome = UnfinishedWrite::Kept;
        result.reason = lastError().message();
        return result;
    }
    const bool same =
        file && fstat(file.get(), &status) == 0 && status.st_dev == record.device && status.st_ino == record.inode;
    const auto now = same ? readAll(file) : std::nullopt;
    result.outcome = UnfinishedWrite::Kept;
    if (!same)
        result.reason = "the file is no longer there";
    else if (!now)
        result.reason = lastError().message();
    else if (*now == *fresh)
        result.outcome = UnfinishedWrite::Removed;
    else if (!record.old)
        result.reason = "no copy of its old bytes shows whether it was changed since";
    else if (!isPartlyOverwritten(*now, *fresh, *record.old))
        result.reason = "it was changed since";
    else if (!putOver(file, *fresh))
        result.reason = lastError().message();
    else
        result.outcome = UnfinishedWrite::Finished;
    if (result.outcome != UnfinishedWrite::Kept) {
        unlink(recordPath.c_str());
        unlink(temporary.c_str());
    } else if (record.old) {
        result.oldBytes = recordPath;
    }
    return result;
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
        // A temporary that is only copied from never becomes the file, and is the user's alone.
        constexpr mode_t privateMode = 0600;
        temporary_ = temporaryIn(folder);
        file_ = createUnfinished(temporary_, inPlace_ ? privateMode : newFileMode);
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
    bool kept = false;
    if (!error_)
        error_ = checkTarget(path_, target, mode, links);
    if (!error_ && mode && !inPlace_)
        fchmod(file_.get(), *mode);
    if (!error_ && !sync()) {
        if (!inPlace_ && rename(temporary_.c_str(), target.c_str()) != 0)
            error_ = lastError();
        else if (!inPlace_)
            (void)fremovexattr(file_.get(), madeByWriterAttribute); // the file it became is no unfinished one
        else
            error_ = overwriteInPlace(file_, temporary_, target, kept);
    }
    if ((!error_ && !inPlace_) || kept)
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

std::string spareTemporaryFolder()
{
    return sparesFolder();
}

std::vector<UnfinishedWrite> sweepUnfinishedWrites(std::string_view folder)
{
    std::vector<UnfinishedWrite> swept;
    const std::vector<std::string> names = listFiles(folder);
    const auto isStale = [](std::string_view name) {
        const auto writer = temporaryWriter(name);
        return writer && !isRunning(*writer);
    };
    for (const std::string& name : names) {
        const std::string path = joinPath(folder, name);
        if (name.ends_with(recordSuffix)) {
            // A record whose temporary is gone belongs to a write that was complete.
            const std::string_view temporary = std::string_view(name).substr(0, name.size() - recordSuffix.size());
            if (isStale(temporary) && std::ranges::find(names, temporary) == names.end() && isOwnUnfinished(path) &&
                !removeFile(path))
                swept.push_back({UnfinishedWrite::Removed, path, {}, {}, {}});
            continue;
        }
        if (!isStale(name) || !isOwnUnfinished(path))
            continue;
        const std::string recordPath = path + std::string(recordSuffix);
        if (auto record = readRecord(recordPath)) {
            swept.push_back(finishInPlace(path, recordPath, std::move(*record)));
            continue;
        }
        // The temporary was not complete yet, and the file was not touched.
        if (isOwnUnfinished(recordPath))
            removeFile(recordPath);
        if (!removeFile(path))
            swept.push_back({UnfinishedWrite::Removed, path, {}, {}, {}});
    }
    return swept;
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
