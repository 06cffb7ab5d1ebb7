#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

/// The newest lines of a log, in a ring of line slots over a ring of text. The oldest lines make room.
class RingLog {
public:
    static RingLog forConsole();
    static RingLog forHistory();

    /// The history log that `block` wrote.
    static RingLog fromBlock(std::string_view block);

    /// Adds each line of the text with its line feed, if it has one.
    void append(std::string_view text);
    void clear() { head_ = tail_ = ends_[0] = 0; }

    /// Oldest first.
    std::vector<std::string> lines() const;

    /// The log as it travels in the Command Map: head, tail and each slot's end as 32-bit words, then the text.
    std::string block() const;

    std::uint32_t head() const { return head_; }
    std::uint32_t tail() const { return tail_; }

private:
    RingLog(std::size_t slots, std::size_t textSize) : ends_(slots), text_(textSize, '\0') {}
    std::uint32_t slotAfter(std::uint32_t slot) const;
    std::size_t distance(std::uint32_t from, std::uint32_t to) const;
    void appendLine(std::string_view line);

    std::uint32_t head_ = 0;          ///< the newest line's slot
    std::uint32_t tail_ = 0;          ///< the slot before the oldest line's
    std::vector<std::uint32_t> ends_; ///< where each slot's line ends and the next begins
    std::string text_;
};

} // namespace tavrik
