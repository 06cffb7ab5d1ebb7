#include "platform/file_lock.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace tavrik {

namespace {

constexpr mode_t lockFileMode = 0600;

Descriptor openLockFile(const std::string& path)
{
    return Descriptor(TEMP_FAILURE_RETRY(::open(normalPath(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, lockFileMode)));
}

} // namespace

std::optional<FileLock> FileLock::take(const std::string& path, std::string_view note)
{
    Descriptor file = openLockFile(path);
    // A folder where no lock can be made has no other user that one would keep out.
    if (!file)
        return FileLock(std::move(file));
    if (TEMP_FAILURE_RETRY(::flock(file.get(), LOCK_EX | LOCK_NB)) != 0)
        return errno == EWOULDBLOCK ? std::nullopt : std::optional(FileLock(std::move(file)));
    // The lock holds without its note, which only lets another start say who holds it; a part of one says nothing.
    if (::ftruncate(file.get(), 0) == 0 && ::pwrite(file.get(), note.data(), note.size(), 0) != std::ssize(note))
        (void)::ftruncate(file.get(), 0);
    return FileLock(std::move(file));
}

std::string FileLock::holderNote(const std::string& path)
{
    const Descriptor file = openLockFile(path);
    if (!file || TEMP_FAILURE_RETRY(::flock(file.get(), LOCK_SH | LOCK_NB)) == 0)
        return {};
    return readFile(path).value_or("");
}

} // namespace tavrik
