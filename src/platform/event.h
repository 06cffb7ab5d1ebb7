#pragma once

#include "platform/descriptor.h"

#include <optional>
#include <string>

namespace tavrik {

/// An auto-reset event between two threads or processes: however often it is set, it ends one wait.
///
/// It is a FIFO rather than a semaphore so that a thread can wait for it and for other things at once. One side
/// creates it and the other opens it, which removes the name: not even a crash leaves it behind.
class Event {
public:
    static std::optional<Event> create(const std::string& path);
    static std::optional<Event> open(const std::string& path);

    Event(Event&&) = default;
    ~Event();

    void set();
    /// True, and clear again, if the event is set within the time.
    bool wait(std::chrono::milliseconds timeout = waitForever);
    /// Readable while the event is set.
    int descriptor() const { return fifo_.get(); }

private:
    Event(Descriptor fifo, std::string path) : fifo_(std::move(fifo)), path_(std::move(path)) {}

    Descriptor fifo_;
    std::string path_;
};

} // namespace tavrik
