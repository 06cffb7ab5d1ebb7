/*
 * Wraps POSIX shared memory in an object that owns the mapping and, on the creating side, the
 * name. Both sides map through one helper, and the descriptor is needed only until then, as a
 * mapping outlives it.
 */
#include "platform/shared_memory.h"

#include "platform/descriptor.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrik {

std::optional<SharedMemory> SharedMemory::create(const std::string& name, std::size_t size)
{
    const std::string path = "/" + name;
    const Descriptor file(::shm_open(path.c_str(), O_RDWR | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR));
    if (!file)
        return std::nullopt;
    SharedMemory memory;
    // Set before the steps that can fail, so that the destructor removes the name then too.
    memory.ownName_ = path;
    if (::ftruncate(file.get(), static_cast<off_t>(size)) != 0 || !memory.map(file.get(), size))
        return std::nullopt;
    return memory;
}

std::optional<SharedMemory> SharedMemory::open(const std::string& name, std::size_t size)
{
    const std::string path = "/" + name;
    const Descriptor file(::shm_open(path.c_str(), O_RDWR, 0));
    struct stat status {};
    // The owner is checked before the name is removed, so another user's memory keeps its name.
    // Memory that proves too small below has already lost it.
    if (!file || ::fstat(file.get(), &status) != 0 || status.st_uid != ::geteuid())
        return std::nullopt;
    ::shm_unlink(path.c_str());
    SharedMemory memory;
    if (static_cast<std::size_t>(status.st_size) < size || !memory.map(file.get(), size))
        return std::nullopt;
    return memory;
}

bool SharedMemory::map(int descriptor, std::size_t size)
{
    void* address = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
    if (address == MAP_FAILED)
        return false;
    bytes_ = {static_cast<char*>(address), size};
    return true;
}

SharedMemory::~SharedMemory()
{
    // Empty after a failed map or a move, when there is nothing to unmap.
    if (!bytes_.empty())
        ::munmap(bytes_.data(), bytes_.size());
    if (!ownName_.empty())
        ::shm_unlink(ownName_.c_str());
}

} // namespace tavrik
