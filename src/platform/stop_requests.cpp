#include "platform/stop_requests.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace tavrik {

namespace {

// Ctrl+C and Ctrl+\ in the terminal that started the program are requests to end like the others, and so is the
// warning that the process has used up its time of the processor, which is followed by SIGKILL.
constexpr int stopSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGXCPU};
// Signals that would end the process without a word though nobody asked it to end: a stray `kill -USR1`, a timer of
// a library or a profiler, a closed pipe, a file past its size limit (whose write then fails with its own error). A
// handler that does nothing, unlike ignoring them, does not pass on to the programs that the process starts. SIGUSR2
// breaks into a blocked call of Python once its interpreter has taken it, and is passed over until then.
constexpr int harmlessSignals[] = {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
                                   SIGIO,   SIGPWR,  SIGPIPE, SIGXFSZ,   SIGSTKFLT};
// Sent by another program these mean nothing either; raised by the system they report a fault of this process, a
// breakpoint with no debugger or a call that a sandbox forbids, which ends it as before.
constexpr int faultSignals[] = {SIGTRAP, SIGSYS};

// A signal handler can reach nothing but the process's own variables: the pipe that it writes the request into is
// made once, when the process starts to catch them.
int pipeEnds[2] = {-1, -1};
// A child forked without exec inherits the handler; it must not ask this process's window to close.
std::atomic<pid_t> owner = 0;

extern "C" void noteStopRequest(int number)
{
    const int saved = errno;
    if (getpid() == owner.load()) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &byte, 1);
    } else {
        signal(number, SIG_DFL);
        raise(number);
    }
    errno = saved;
}

extern "C" void passOver(int) {}

extern "C" void passOverWhatIsSent(int number, siginfo_t* info, void*)
{
    if (info->si_code <= 0) // SI_USER, SI_QUEUE, SI_TKILL: sent, not raised by the system
        return;
    signal(number, SIG_DFL);
    raise(number);
}

} // namespace

int catchStopRequests()
{
    if (pipeEnds[0] < 0 && pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return pipeEnds[0] = pipeEnds[1] = -1;
    owner = getpid();
    struct sigaction action {};
    action.sa_handler = noteStopRequest;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int number : stopSignals)
        sigaction(number, &action, nullptr);
    action.sa_handler = passOver;
    for (const int number : harmlessSignals)
        sigaction(number, &action, nullptr);
    // The real-time signals are the application's own, and this one uses none.
    for (int number = SIGRTMIN; number <= SIGRTMAX; ++number)
        sigaction(number, &action, nullptr);
    action.sa_sigaction = passOverWhatIsSent;
    action.sa_flags = SA_RESTART | SA_SIGINFO;
    for (const int number : faultSignals)
        sigaction(number, &action, nullptr);
    return pipeEnds[0];
}

void releaseStopRequests()
{
    for (const int number : stopSignals)
        signal(number, SIG_DFL);
    takeStopRequests();
}

bool takeStopRequests()
{
    bool any = false;
    char bytes[64];
    while (pipeEnds[0] >= 0 && read(pipeEnds[0], bytes, sizeof bytes) > 0)
        any = true;
    return any;
}

} // namespace tavrik
