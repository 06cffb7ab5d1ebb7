/*
 * Gathers output from a pipe and hands it out as text cut at whole characters or lines. Bytes move
 * from the pipe into `pending_`; `take` removes what `takenLength` allows, while `waiting` only
 * measures it. `mutex_` guards `pending_` and the time at which an unfinished line was first seen.
 */
#include "runner/output_pipe.h"

#include "platform/check.h"

#include <fcntl.h>

#include <cstdio>

namespace tavrik {
namespace {

constexpr int standardOutput = 1, standardError = 2;

/// The length of the text without an unfinished UTF-8 sequence at its end.
std::size_t wholeCharacters(std::string_view text)
{
    constexpr int longestSequence = 4;
    for (std::size_t back = 1; back <= longestSequence && back <= text.size(); ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte
        const std::size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        // The lead byte tells how many bytes the character needs: for 'a' E2 82, `back` is 2 and
        // `length` 3, so 1 byte counts as whole.
        return length > back ? text.size() - back : text.size();
    }
    return text.size();
}

} // namespace

OutputPipe::OutputPipe()
{
    int ends[2] = {-1, -1};
    check(pipe2(ends, O_CLOEXEC) == 0, "a pipe for Python's output");
    readEnd_ = Descriptor(ends[0]);
    writeEnd_ = Descriptor(ends[1]);
    // Only the read end, so that the reading loops stop at an empty pipe while writers still wait
    // at a full one.
    fcntl(readEnd_.get(), F_SETFL, O_NONBLOCK);
}

OutputPipe::~OutputPipe()
{
    releaseStandardStreams();
}

void OutputPipe::takeStandardStreams()
{
    if (savedOutput_)
        return;
    // Text still in stdio buffers belongs to the old target, so it leaves before the switch.
    std::fflush(nullptr);
    savedOutput_ = Descriptor(fcntl(standardOutput, F_DUPFD_CLOEXEC, 0));
    savedError_ = Descriptor(fcntl(standardError, F_DUPFD_CLOEXEC, 0));
    dup2(writeEnd_.get(), standardOutput);
    dup2(writeEnd_.get(), standardError);
}

void OutputPipe::releaseStandardStreams()
{
    if (!savedOutput_)
        return;
    std::fflush(nullptr);
    dup2(savedOutput_.get(), standardOutput);
    dup2(savedError_.get(), standardError);
    savedOutput_ = {};
    savedError_ = {};
}

void OutputPipe::awaitText(std::chrono::milliseconds timeout) const
{
    waitReadable({readEnd_.get()}, timeout);
}

void OutputPipe::drain()
{
    char bytes[65536];
    for (ssize_t count; (count = read(readEnd_.get(), bytes, sizeof bytes)) > 0;)
        pending_.append(bytes, static_cast<std::size_t>(count));
}

std::size_t OutputPipe::takenLength(Cut cut)
{
    // A line printed in pieces, as `print` does with its arguments, is shown whole.
    constexpr std::chrono::milliseconds unfinishedLineWait{300};
    drain();
    const std::size_t lineEnd = pending_.rfind('\n');
    if (cut == Cut::WholeLines && lineEnd != std::string::npos)
        return lineEnd + 1;
    if (cut == Cut::WholeLines && !pending_.empty()) {
        const auto now = std::chrono::steady_clock::now();
        if (!unfinishedSince_)
            unfinishedSince_ = now;
        // The clock starts at the first call that sees the piece, `waiting` included: 100 ms later
        // the answer is 0, from 300 ms on the text.
        if (now - *unfinishedSince_ < unfinishedLineWait)
            return 0;
    }
    return wholeCharacters(pending_);
}

std::string OutputPipe::take(Cut cut)
{
    const std::lock_guard lock(mutex_);
    const std::size_t length = takenLength(cut);
    std::string text = pending_.substr(0, length);
    pending_.erase(0, length);
    // A take of nothing leaves the clock running.
    if (length != 0)
        unfinishedSince_.reset();
    return text;
}

void OutputPipe::collect()
{
    // A flood of output waits on the pipe as before once this much is held.
    constexpr std::size_t mostHeld = std::size_t{1} << 22;
    const std::lock_guard lock(mutex_);
    char bytes[65536];
    // The size is tested before the read, since bytes read but not appended would be lost. The
    // last read may pass the bound by up to 65535 bytes.
    for (ssize_t count = 0; pending_.size() < mostHeld && (count = read(readEnd_.get(), bytes, sizeof bytes)) > 0;)
        pending_.append(bytes, static_cast<std::size_t>(count));
}

std::size_t OutputPipe::waiting(Cut cut)
{
    const std::lock_guard lock(mutex_);
    return takenLength(cut);
}

} // namespace tavrik
