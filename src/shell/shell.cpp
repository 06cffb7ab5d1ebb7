#include "shell/shell.h"

#include "platform/check.h"
#include "shell/settings.h"

namespace tavrik {

namespace {

// The frame, or a test's or a tool's stand-in, for as long as it lives: set at its start and cleared at its end.
Shell* installedShell = nullptr;

} // namespace

Shell& shell()
{
    check(installedShell != nullptr, "a shell is installed");
    return *installedShell;
}

Settings& settings()
{
    return shell().settings();
}

Folders& folders()
{
    return shell().settings().folders;
}

void setShell(Shell* shell)
{
    installedShell = shell;
}

} // namespace tavrik
