#include "shell/shell.h"

#include "platform/check.h"

namespace tavrik {

namespace {

Shell* installedShell = nullptr;

} // namespace

Shell& shell()
{
    check(installedShell != nullptr, "a shell is installed");
    return *installedShell;
}

void setShell(Shell* shell)
{
    installedShell = shell;
}

} // namespace tavrik
