#pragma once

#include "platform/descriptor.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <string>

namespace tavrik {

/// Everything that the interpreter's process prints, by whatever thread and by whatever means, gathered in the order
/// it was written: Python's standard streams write into the pipe, and so, while they are taken, do descriptors 1 and
/// 2, which C code and child processes write to.
class OutputPipe {
public:
    OutputPipe();
    ~OutputPipe();

    OutputPipe(const OutputPipe&) = delete;
    OutputPipe& operator=(const OutputPipe&) = delete;

    /// The end that Python writes to.
    int writeDescriptor() const { return writeEnd_.get(); }

    /// Points descriptors 1 and 2 at the pipe, until `releaseStandardStreams`.
    void takeStandardStreams();
    void releaseStandardStreams();

    /// Waits until something has been written, at most this long.
    void awaitText(std::chrono::milliseconds timeout) const;

    enum class Cut {
        WholeText,  ///< up to the last whole character
        WholeLines, ///< up to the last line end, or, once a line has waited a moment unfinished, the whole text
    };

    /// What has been written since the last call.
    std::string take(Cut cut = Cut::WholeText);
    /// How many bytes `take` would give.
    std::size_t waiting(Cut cut);
    /// Reads what the pipe holds into memory, up to a bound, so that a writer waiting on the pipe goes on.
    void collect();

private:
    void drain();
    std::size_t takenLength(Cut cut);

    Descriptor readEnd_;
    Descriptor writeEnd_;
    Descriptor savedOutput_; ///< descriptor 1 and 2 as they were, while they are taken
    Descriptor savedError_;
    std::mutex mutex_;
    std::string pending_;
    std::optional<std::chrono::steady_clock::time_point> unfinishedSince_;
};

} // namespace tavrik
