/*
 * Keeps lines in two rings, one of slots and one of bytes. A line lies between the end of the slot
 * before it and its own end. Appending first moves the tail past old lines in the way, then writes
 * at the head; `lines` walks from tail to head.
 */
#include "runner/ring_log.h"

#include <algorithm>

namespace tavrik {
namespace {

constexpr std::size_t consoleSlots = 2048;
constexpr std::size_t consoleTextSize = 0x10000;
constexpr std::size_t historySlots = 8192;
constexpr std::size_t historyTextSize = 0x40000;

/// How far the writer stays from the oldest line.
constexpr std::size_t safetyGap = 256;

} // namespace

RingLog RingLog::forConsole()
{
    return {consoleSlots, consoleTextSize};
}

RingLog RingLog::forHistory()
{
    return {historySlots, historyTextSize};
}

std::uint32_t RingLog::slotAfter(std::uint32_t slot) const
{
    return static_cast<std::uint32_t>((slot + 1) % ends_.size());
}

/// The bytes between the ends of two slots.
std::size_t RingLog::distance(std::uint32_t from, std::uint32_t to) const
{
    // In a text of 65536 bytes, from 65530 to 10 is 16. Equal ends give 0, so a full ring would
    // look empty.
    return (ends_[to] + text_.size() - ends_[from]) % text_.size();
}

void RingLog::append(std::string_view text)
{
    do {
        // Without a line feed, `substr` clamps the length to the rest. An empty text still adds
        // one empty line.
        const std::string_view line = text.substr(0, std::min(text.find('\n'), text.size()) + 1);
        appendLine(line);
        text.remove_prefix(line.size());
    } while (!text.empty());
}

void RingLog::appendLine(std::string_view line)
{
    const std::size_t capacity = text_.size() - safetyGap;
    line = line.substr(0, capacity);
    // One slot stays free, since equal head and tail mean an empty log: 2048 slots hold at most
    // 2047 lines.
    while (slotAfter(head_) == tail_ || distance(tail_, head_) + line.size() > capacity)
        tail_ = slotAfter(tail_);

    std::uint32_t end = ends_[head_];
    for (const char c : line) {
        text_[end] = c;
        end = static_cast<std::uint32_t>((end + 1) % text_.size());
    }
    head_ = slotAfter(head_);
    ends_[head_] = end;
}

std::vector<std::string> RingLog::lines() const
{
    std::vector<std::string> lines;
    for (std::uint32_t slot = tail_; slot != head_; slot = slotAfter(slot)) {
        const std::size_t length = distance(slot, slotAfter(slot));
        std::string line = text_.substr(ends_[slot] % text_.size(), length);
        line += text_.substr(0, length - line.size());
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string RingLog::block() const
{
    std::vector<std::uint32_t> words = {head_, tail_};
    words.insert(words.end(), ends_.begin(), ends_.end());
    return std::string(reinterpret_cast<const char*>(words.data()), words.size() * sizeof words[0]) + text_;
}

RingLog RingLog::fromBlock(std::string_view block)
{
    RingLog log = forHistory();
    const auto take = [&block](void* target, std::size_t size) {
        // A short block leaves the remaining bytes zero. The calls below must keep the order in
        // which `block` writes.
        block.remove_prefix(block.copy(static_cast<char*>(target), size));
    };
    take(&log.head_, sizeof log.head_);
    take(&log.tail_, sizeof log.tail_);
    take(log.ends_.data(), log.ends_.size() * sizeof log.ends_[0]);
    take(log.text_.data(), log.text_.size());
    // Both serve as indexes into `ends_`, so a block with either out of range becomes an empty
    // log.
    if (log.head_ >= historySlots || log.tail_ >= historySlots)
        log.clear();
    return log;
}

} // namespace tavrik
