#include "platform/child_process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string_view>

namespace tavrik {
namespace {

std::vector<std::string> environmentWith(const ChildProcess::Variables& added)
{
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text = *entry;
        if (!added.contains(std::string(text.substr(0, text.find('=')))))
            entries.emplace_back(text);
    }
    for (const auto& [name, value] : added)
        entries.push_back(name + "=" + value);
    return entries;
}

std::vector<char*> pointersTo(const std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (const std::string& text : texts)
        pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

/// `vfork` spares copying the page tables of a large process. Until `execve` the child makes only system calls.
[[gnu::noinline]] pid_t spawn(char* const* arguments, char* const* environment, int input)
{
    const pid_t parent = ::getpid();
    const pid_t child = ::vfork();
    if (child != 0)
        return child;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Out of the terminal's job, so that Ctrl+C there reaches only the parent, which asks before it ends; the child
    // ends with the parent all the same.
    ::setpgid(0, 0);
    if (::getppid() == parent) {
        ::dup2(input, STDIN_FILENO);
        ::close_range(STDERR_FILENO + 1, ~0U, 0);
        ::execve(arguments[0], arguments, environment);
    }
    ::_exit(EXIT_FAILURE);
}

} // namespace

std::optional<ChildProcess> ChildProcess::start(const std::vector<std::string>& arguments, const Variables& added)
{
    if (arguments.empty() || ::access(arguments[0].c_str(), X_OK) != 0)
        return std::nullopt;
    const std::vector<std::string> environment = environmentWith(added);
    const Descriptor input(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    const pid_t id = spawn(pointersTo(arguments).data(), pointersTo(environment).data(), input.get());
    if (id < 0)
        return std::nullopt;
    return ChildProcess(id, Descriptor(static_cast<int>(::syscall(SYS_pidfd_open, id, 0))));
}

ChildProcess::~ChildProcess()
{
    end();
}

void ChildProcess::end()
{
    if (!running())
        return;
    ::kill(id_, SIGKILL);
    TEMP_FAILURE_RETRY(::waitpid(id_, nullptr, 0));
    id_ = 0;
}

bool ChildProcess::running()
{
    // The id is forgotten with the process, because the system may give it to another.
    if (id_ != 0 && ::waitpid(id_, nullptr, WNOHANG) != 0)
        id_ = 0;
    return id_ != 0;
}

int currentProcessId()
{
    return ::getpid();
}

} // namespace tavrik
