/*
 * Lays out a block of shared memory through which a client and a server exchange requests, and
 * gives typed access to it. A fixed header holds the command, lengths and status words, and the
 * text follows at `dataOffset`. Nothing here signals: the two events are only created or opened
 * along with the memory. A request starts with `beginRequest`, since that clears what the other
 * setters write.
 */
#include "runner/command_map.h"

#include "platform/check.h"

#include <algorithm>
#include <atomic>

namespace tavrik {
namespace {

constexpr std::size_t createdSize = 0x301000;
// The opening side asks for less than was created, so whatever both sides use must lie within this
// size.
constexpr std::size_t usedSize = 0x101000;
// Leaves room for the header, which takes 80 bytes.
constexpr std::size_t dataOffset = 256;

} // namespace

// Both processes read this layout, so fields can't be moved or resized on one side alone.
struct CommandMap::Header {
    std::uint32_t command;
    std::uint32_t requestLength;
    std::uint32_t waitingOutput; ///< written by the server
    std::uint32_t stopRequests;  ///< counted up by the client
    // Not terminated when a name fills all 16 characters.
    char sourceName[16];
    std::uint32_t reserved[10];
    std::uint32_t pauseStatus;
    std::uint32_t pauseOffset;
};

CommandMap::CommandMap(SharedMemory memory, Event request, Event reply)
    : requestEvent(std::move(request)), replyEvent(std::move(reply)), memory_(std::move(memory))
{
}

// All or nothing: if one part is missing, the others are released with their optionals.
std::optional<CommandMap> CommandMap::assemble(std::optional<SharedMemory> memory, std::optional<Event> request,
                                               std::optional<Event> reply)
{
    if (!memory || !request || !reply)
        return std::nullopt;
    return CommandMap(std::move(*memory), std::move(*request), std::move(*reply));
}

std::optional<CommandMap> CommandMap::create(const MapNames& names)
{
    return assemble(SharedMemory::create(names.mapping, createdSize), Event::create(names.requestEvent),
                    Event::create(names.replyEvent));
}

std::optional<CommandMap> CommandMap::open(const MapNames& names)
{
    return assemble(SharedMemory::open(names.mapping, usedSize), Event::open(names.requestEvent),
                    Event::open(names.replyEvent));
}

CommandMap::Header& CommandMap::header() const
{
    // Four words, 16 characters and ten reserved words make 16 + 16 + 40 = 72 bytes before the
    // pause status.
    static_assert(offsetof(Header, pauseStatus) == 72 && offsetof(Header, pauseOffset) == 76);
    return *reinterpret_cast<Header*>(memory_.bytes().data());
}

void CommandMap::beginRequest(std::size_t textLength)
{
    // The words that the server's other thread reads or writes at any time stay as they are.
    Header& words = header();
    // Clears the operation and the flags together, so `setOp` and `set` must come afterwards.
    words.command = 0;
    words.requestLength = static_cast<std::uint32_t>(textLength + requestPadding);
    std::ranges::fill(words.reserved, 0);
    std::ranges::fill(words.sourceName, '\0');
    words.pauseStatus = 0;
    words.pauseOffset = 0;
}

std::string CommandMap::sourceName() const
{
    const char* const name = header().sourceName;
    // The search is bounded by the field, because a full one has no terminator.
    return std::string(name, std::ranges::find(name, name + sizeof header().sourceName, '\0'));
}

void CommandMap::setSourceName(std::string_view name)
{
    char* const field = header().sourceName;
    // Without this, a shorter name would leave the tail of the previous one behind.
    std::ranges::fill(field, field + sizeof header().sourceName, '\0');
    std::ranges::copy(name.substr(0, sizeof header().sourceName), field);
}

std::size_t CommandMap::waitingOutput() const
{
    return std::atomic_ref(header().waitingOutput).load();
}

void CommandMap::setWaitingOutput(std::size_t bytes)
{
    std::atomic_ref(header().waitingOutput).store(static_cast<std::uint32_t>(bytes));
}

void CommandMap::requestStop()
{
    // A count rather than a flag: repeated stops add up, and `beginRequest` leaves it alone.
    std::atomic_ref(header().stopRequests).fetch_add(1);
}

std::uint32_t CommandMap::stopRequests() const
{
    return std::atomic_ref(header().stopRequests).load();
}

std::size_t CommandMap::requestTextLength() const
{
    // A stored length below the padding gives 0 instead of wrapping round to a huge size.
    return std::max<std::size_t>(header().requestLength, requestPadding) - requestPadding;
}

MapOp CommandMap::op() const
{
    // The operation is the low byte; bits above it don't disturb the result.
    return static_cast<MapOp>(static_cast<std::uint8_t>(header().command));
}

void CommandMap::setOp(MapOp op)
{
    // Replaces the whole word, flags included, so flags are set after the operation.
    header().command = static_cast<std::uint32_t>(op);
}

bool CommandMap::has(MapFlag flag) const
{
    return (header().command & static_cast<std::uint32_t>(flag)) != 0;
}

void CommandMap::set(MapFlag flag, bool on)
{
    const auto bit = static_cast<std::uint32_t>(flag);
    header().command = on ? header().command | bit : header().command & ~bit;
}

std::optional<std::size_t> CommandMap::pauseOffset() const
{
    // The Paused bit is looked up in its own status word, not in the command word that `has`
    // reads.
    if ((header().pauseStatus & static_cast<std::uint32_t>(MapFlag::Paused)) == 0)
        return std::nullopt;
    return header().pauseOffset;
}

void CommandMap::setPauseOffset(std::size_t offset)
{
    header().pauseStatus = static_cast<std::uint32_t>(MapFlag::Paused);
    header().pauseOffset = static_cast<std::uint32_t>(offset);
}

std::string_view CommandMap::data() const
{
    // The whole chunk, whatever it holds; `text` stops at the first zero byte.
    return {memory_.bytes().data() + dataOffset, chunkSize};
}

std::string_view CommandMap::text() const
{
    return data().substr(0, data().find('\0'));
}

void CommandMap::setText(std::string_view text)
{
    // Checked before the copy, which has no bound of its own. A text of exactly `chunkSize` is
    // allowed; its terminator then lands one byte past what `data` covers.
    check(text.size() <= chunkSize, "a text fits the Command Map");
    *std::ranges::copy(text, memory_.bytes().data() + dataOffset).out = '\0';
}

} // namespace tavrik
