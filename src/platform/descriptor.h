#pragma once

#include <chrono>
#include <initializer_list>
#include <unistd.h>
#include <utility>

namespace tavrik {

/// Owns a file descriptor.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int number) : number_(number) {}
    Descriptor(Descriptor&& other) noexcept : number_(std::exchange(other.number_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        std::swap(number_, other.number_);
        return *this;
    }
    ~Descriptor()
    {
        if (number_ >= 0)
            ::close(number_);
    }

    int get() const { return number_; }
    explicit operator bool() const { return number_ >= 0; }

private:
    int number_ = -1;
};

inline constexpr std::chrono::milliseconds waitForever{-1};

/// Waits until one of the descriptors is readable; false after the time-out. Negative ones are passed over.
bool waitReadable(std::initializer_list<int> descriptors, std::chrono::milliseconds timeout);

} // namespace tavrik
