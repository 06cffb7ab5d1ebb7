// A lock that one process at a time holds on a file, such as a data folder's, which the system lets go when its
// holder ends, however it ends.
#pragma once

#include "platform/descriptor.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavrik {

class FileLock {
public:
    /// Takes the lock on the file at `path`, which it makes when missing, and leaves `note` in it for the processes
    /// that find it taken. Nothing when another process holds it; then `holderNote` reads what that one left.
    static std::optional<FileLock> take(const std::string& path, std::string_view note);
    /// What the holder of the lock left in the file; empty when nobody holds it or the file cannot be read.
    static std::string holderNote(const std::string& path);

private:
    explicit FileLock(Descriptor file) : file_(std::move(file)) {}

    Descriptor file_;
};

} // namespace tavrik
