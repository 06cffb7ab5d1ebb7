#pragma once

#include "runner/ring_log.h"

#include <functional>
#include <mutex>

namespace tavrik {

/// What a bridge has printed: written by the server's thread, read by the window's.
class ConsoleLog {
public:
    void consoleOut(std::string_view text)
    {
        const std::scoped_lock lock(mutex_);
        ring_.append(text);
        if (listener_)
            listener_();
    }

    std::vector<std::string> lines() const
    {
        const std::scoped_lock lock(mutex_);
        return ring_.lines();
    }

    /// The listener is called on the thread that prints, and must not use the log there.
    void setListener(std::function<void()> listener)
    {
        const std::scoped_lock lock(mutex_);
        listener_ = std::move(listener);
    }

private:
    mutable std::mutex mutex_;
    RingLog ring_ = RingLog::forConsole();
    std::function<void()> listener_;
};

/// The one entry of console.so: shows the log in a window until the user closes it.
extern "C" void runBridgeConsole(ConsoleLog& log, const char* bridgeName, const char* iconPath);

} // namespace tavrik
