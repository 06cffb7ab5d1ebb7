/*
 * Carries each call to the workbench over a connection of its own and waits for the reply. A
 * picture goes ahead through shared memory, and its size travels in the numbers of the request.
 * Those numbers are shared state, so one lock covers a call from start to end.
 */
#include "module/host_call.h"

#include "module/wire_format.h"
#include "platform/child_process.h"
#include "platform/local_socket.h"
#include "platform/shared_memory.h"

#include <fmt/format.h>

#include <cstdlib>
#include <mutex>

namespace tavrik {
namespace {

// Recursive because putBitmap holds it while callHost takes it again.
std::recursive_mutex oneCallAtATime;
std::uint32_t lastReplyNumber = 0;
std::size_t lastBitmapSize = 0;

} // namespace

HostReply callHost(std::string_view word, std::string_view text)
{
    const std::scoped_lock lock(oneCallAtATime);
    // A first call of "run" with the text "a,b,c" gives "run 0 0 0 a,b,c"; the limit below counts
    // this whole line, not the text alone.
    const std::string request = fmt::format("{} {:x} 0 {:x} {}", word, lastReplyNumber, lastBitmapSize, text);
    if (request.size() > maxRequestSize)
        return {.failure = fmt::format("The argument is too long: the call of tr.{} takes {} bytes, and one call "
                                       "carries at most {}; pass a long text in a file",
                                       word, request.size(), maxRequestSize)};

    const char* path = std::getenv(pipeVariable);
    auto connection = path ? LocalConnection::connect(path) : std::nullopt;
    if (!connection || !connection->send(request))
        return {.failure = "Tavrik cannot be reached"};
    // Messages with another word are passed over, though their first number is still kept for the
    // next request.
    while (const auto received = connection->receive()) {
        PipeMessage message = parsePipeMessage(*received);
        lastReplyNumber = message.a;
        if (message.word == replyWord)
            return {std::move(message.text)};
    }
    return {.failure = "Tavrik did not answer"};
}

HostReply putBitmap(std::string_view bytes)
{
    const std::scoped_lock lock(oneCallAtATime);
    const auto mapping = SharedMemory::create(bitmapMappingName(currentProcessId()), bytes.size() + 1);
    if (!mapping)
        return {.failure = "There is no shared memory for the picture"};
    bytes.copy(mapping->bytes().data(), bytes.size());
    lastBitmapSize = bytes.size();
    // The mapping lives only until this returns, so the picture has to be read before the reply is
    // sent.
    return callHost("bitmap", "xxxx");
}

} // namespace tavrik
