/*
 * Runs the pieces that processes use to signal, share memory, talk and start each other, mostly
 * with both ends in this one process. Where a second process or thread matters, the test makes its
 * own: a forked child for the signal handlers, a short-lived thread as the starter of a program.
 * Sockets and events live at private paths, and the shared memory carries the process number in
 * its name.
 */
#include "platform/child_process.h"
#include "platform/event.h"
#include "platform/files.h"
#include "platform/local_socket.h"
#include "platform/paths.h"
#include "platform/shared_memory.h"
#include "platform/stop_requests.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <thread>

namespace tavrik {
namespace {

using namespace std::chrono_literals;

TEST(Event, EndsOneWaitHoweverOftenItIsSet)
{
    const std::string path = privateFilePath("");
    auto mine = Event::create(path).value();
    auto theirs = Event::open(path).value();
    for (int time = 0; time < 200; ++time)
        theirs.set();
    EXPECT_TRUE(mine.wait());
    EXPECT_FALSE(mine.wait(1ms));
    // The event has been opened once already, and its path can't be opened a second time.
    EXPECT_FALSE(Event::open(path));
}

TEST(StopRequests, AreNotedForThisProcessAloneUntilReleased)
{
    const int requests = catchStopRequests();
    ASSERT_GE(requests, 0);
    EXPECT_EQ(catchStopRequests(), requests);
    EXPECT_FALSE(takeStopRequests());
    raise(SIGTERM);
    raise(SIGHUP);
    EXPECT_TRUE(waitReadable({requests}, 0ms));
    EXPECT_TRUE(takeStopRequests());
    EXPECT_FALSE(takeStopRequests());

    // A child forked without exec keeps the handler, but the signal ends it as before.
    const pid_t child = fork();
    if (child == 0) {
        for (;;)
            pause();
    }
    ASSERT_GT(child, 0);
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    // The child inherited the handler and the descriptors, yet its SIGTERM must not show up as a
    // request to the parent.
    EXPECT_FALSE(takeStopRequests());

    releaseStopRequests();
    for (const int number : {SIGTERM, SIGHUP}) {
        struct sigaction current {};
        sigaction(number, nullptr, &current);
        EXPECT_EQ(current.sa_handler, SIG_DFL) << strsignal(number);
    }
}

TEST(SharedMemory, IsExclusiveAndNeverMappedBeyondItsSize)
{
    const std::string name = "tavrik-test-" + std::to_string(currentProcessId());
    const auto mine = SharedMemory::create(name, 16).value();
    EXPECT_FALSE(SharedMemory::create(name, 16));
    mine.bytes()[15] = 'x';
    EXPECT_EQ(SharedMemory::open(name, 16).value().bytes()[15], 'x');

    // The same name was refused above while the first block had not been opened; after the open it
    // can be created anew.
    const auto small = SharedMemory::create(name, 16).value();
    EXPECT_FALSE(SharedMemory::open(name, 17));
}

TEST(LocalSocket, ServesACallerWhileAnotherIsSilent)
{
    const std::string folder = privateFilePath(std::string(150, 'f')); // longer than any socket address
    ASSERT_FALSE(makeFolders(folder));
    auto server = LocalServer::listen(folder + "/socket").value();
    const auto silent = LocalConnection::connect(folder + "/socket").value();
    auto caller = LocalConnection::connect(folder + "/socket").value();
    // Two callers are connected but neither has sent anything, so there is no call to take and
    // `take` returns without waiting for one.
    EXPECT_FALSE(server.take());

    caller.send("ping");
    auto call = server.take();
    EXPECT_EQ(call.value().message, "ping");
    EXPECT_EQ(call->connection.peerProcessId(), currentProcessId());
    call->connection.send("pong");
    // Dropping the call closes its connection, so the caller still reads the answer and after it
    // finds the end.
    call.reset();
    EXPECT_EQ(caller.receive(), "pong");
    EXPECT_FALSE(caller.receive());
}

TEST(ChildProcess, EndsWithWhoeverStartedIt)
{
    EXPECT_FALSE(ChildProcess::start({"/no/such/program"}));
    std::optional<ChildProcess> child;
    // The starter is this thread, which ends at the join while the process lives on. The sleep of
    // 600 s must therefore be ended early for the 30 s wait to succeed.
    std::thread([&child] {
        child.emplace(ChildProcess::start({"/bin/sleep", "600"}).value());
        EXPECT_TRUE(child->running());
    }).join();
    EXPECT_TRUE(waitReadable({child->descriptor()}, 30s));
    EXPECT_FALSE(child->running());
}

} // namespace
} // namespace tavrik
