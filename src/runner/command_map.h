#pragma once

// The Command Map: shared memory and two events through which the workbench (the client) drives one interpreter
// (the server). The two take turns, and each ends its turn by setting the event that the other waits for.

#include "platform/event.h"
#include "platform/shared_memory.h"

#include <cstdint>
#include <string_view>

namespace tavrik {

/// The low byte of the command word.
enum class MapOp : std::uint8_t {
    None = 0,
    Run = 1,     ///< a script, statement by statement
    Query = 2,   ///< one statement, without its comments
    Eval = 3,    ///< one statement as it stands; errors stay silent
    Init = 4,    ///< starts the Python installed in the given folder
    History = 5, ///< the reply is the block of a RingLog
    Quit = 6,
    More = 7, ///< a chunk of a long request; the server acknowledges it with an empty reply
    Show = 8,
    Output = 9, ///< the reply is what the interpreter's threads have printed since the last request
};

enum class MapFlag : std::uint32_t {
    Ack = 0x100,          ///< the client has taken an intermediate text
    More = 0x200,         ///< the text is intermediate, and the server waits for the client
    NoEcho = 0x1000,      ///< the statements stay out of the logs
    Paused = 0x4000,      ///< in the pause status: the run stopped after a pause point
    Error = 0x10000,      ///< the text is an error message
    Unfinished = 0x20000, ///< the text goes on in the next one: a long text comes in pieces
    Continued = 0x40000,  ///< the text goes on from the output before it, as the rest of a statement's output
};

/// The events' names are paths.
struct MapNames {
    std::string mapping;
    std::string requestEvent;
    std::string replyEvent;
};

class CommandMap {
public:
    /// The most text that one turn carries.
    static constexpr std::size_t chunkSize = 0x100000;
    /// What the request length counts beyond the text.
    static constexpr std::size_t requestPadding = 4;

    static std::optional<CommandMap> create(const MapNames& names);
    static std::optional<CommandMap> open(const MapNames& names);

    /// Clears the header for a request of this many bytes of text.
    void beginRequest(std::size_t textLength);
    std::size_t requestTextLength() const;

    MapOp op() const;
    /// Writes the command word afresh, without flags.
    void setOp(MapOp op);
    bool has(MapFlag flag) const;
    void set(MapFlag flag, bool on = true);

    /// How much of the script a paused run has taken; nothing when it did not pause.
    std::optional<std::size_t> pauseOffset() const;
    void setPauseOffset(std::size_t offset);

    /// The bytes of output that wait for an `Output` request, which the server notes while it is idle.
    std::size_t waitingOutput() const;
    void setWaitingOutput(std::size_t bytes);

    /// Asks the server to interrupt the running statement; any thread of the server's sees it.
    void requestStop();
    std::uint32_t stopRequests() const;

    /// How tracebacks name the script of a run; empty for Python's own name.
    std::string sourceName() const;
    void setSourceName(std::string_view name);

    /// The whole data area, and its text up to the zero byte.
    std::string_view data() const;
    std::string_view text() const;
    /// At most `chunkSize` bytes.
    void setText(std::string_view text);

    Event requestEvent; ///< set by the client
    Event replyEvent;   ///< set by the server

private:
    struct Header;

    static std::optional<CommandMap> assemble(std::optional<SharedMemory>, std::optional<Event>, std::optional<Event>);
    CommandMap(SharedMemory memory, Event request, Event reply);
    Header& header() const;

    SharedMemory memory_;
};

} // namespace tavrik
