#include "platform/event.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrik {
namespace {

// Holding both ends means that neither side blocks in `open` or ever sees the other hang up.
Descriptor openFifo(const std::string& path)
{
    return Descriptor(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
}

} // namespace

std::optional<Event> Event::create(const std::string& path)
{
    if (::mkfifo(path.c_str(), S_IRUSR | S_IWUSR) != 0)
        return std::nullopt;
    Descriptor fifo = openFifo(path);
    if (!fifo)
        return std::nullopt;
    return Event(std::move(fifo), path);
}

std::optional<Event> Event::open(const std::string& path)
{
    Descriptor fifo = openFifo(path);
    struct stat status {};
    if (!fifo || ::fstat(fifo.get(), &status) != 0 || !S_ISFIFO(status.st_mode))
        return std::nullopt;
    ::unlink(path.c_str());
    return Event(std::move(fifo), {});
}

Event::~Event()
{
    if (fifo_ && !path_.empty())
        ::unlink(path_.c_str());
}

void Event::set()
{
    // The write fails only when the FIFO is full, and then the event is set.
    [[maybe_unused]] const auto written = ::write(fifo_.get(), "!", 1);
}

bool Event::wait(std::chrono::milliseconds timeout)
{
    if (timeout.count() != 0 && !waitReadable({fifo_.get()}, timeout))
        return false;
    char signals[64];
    ssize_t count = 0;
    bool wasSet = false;
    do {
        count = ::read(fifo_.get(), signals, sizeof signals);
        wasSet |= count > 0;
    } while (count == sizeof signals);
    return wasSet;
}

} // namespace tavrik
