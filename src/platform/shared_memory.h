#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace tavrik {

/// Named memory that two threads or processes of one user share. One side creates it and the other opens it, which
/// removes the name.
class SharedMemory {
public:
    /// Zero-filled. Fails when the name is taken.
    static std::optional<SharedMemory> create(const std::string& name, std::size_t size);
    /// Maps the first `size` bytes. Fails when there are fewer, or when they belong to another user.
    static std::optional<SharedMemory> open(const std::string& name, std::size_t size);

    SharedMemory(SharedMemory&& other) noexcept
        : bytes_(std::exchange(other.bytes_, {})), ownName_(std::exchange(other.ownName_, {}))
    {
    }
    ~SharedMemory();

    std::span<char> bytes() const { return bytes_; }

private:
    SharedMemory() = default;
    bool map(int descriptor, std::size_t size);

    std::span<char> bytes_;
    std::string ownName_;
};

} // namespace tavrik
