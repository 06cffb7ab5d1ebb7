#include "pylink/client.h"
#include "pylink/interpreters.h"
#include "pylink/request_pipe.h"
#include "shell/not_built.h"

#include <cstdlib>

#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace tavrik {

[[gnu::weak]] auto runScript(std::string_view script, Echo echo) -> RunStatus
{
    notBuilt("runScript");
    return {};
}
[[gnu::weak]] auto evalText(std::string_view statement) -> std::string
{
    notBuilt("evalText");
    return {};
}
[[gnu::weak]] auto evalQuery(std::string_view statement) -> std::string
{
    notBuilt("evalQuery");
    return {};
}
// The empty optional reads as a failed query, not as an empty answer.
[[gnu::weak]] auto checkedQuery(std::string_view statement) -> std::optional<std::string>
{
    notBuilt("checkedQuery");
    return {};
}
[[gnu::weak]] auto runScriptFile(int index, const std::string& path) -> void
{
    notBuilt("runScriptFile");
}
[[gnu::weak]] auto fetchHistory(int index) -> std::vector<std::string>
{
    notBuilt("fetchHistory");
    return {};
}
// The value is 0, which is also the index of the embedded interpreter's record.
[[gnu::weak]] auto currentInterpreter() -> int
{
    notBuilt("currentInterpreter");
    return {};
}
[[gnu::weak]] auto startPythonLink() -> bool
{
    notBuilt("startPythonLink");
    return {};
}
[[gnu::weak]] auto stopPythonLink() -> void
{
    notBuilt("stopPythonLink");
}
[[gnu::weak]] auto runPrimeScripts() -> void
{
    notBuilt("runPrimeScripts");
}
// False tells the caller that nothing was restarted, so it has no new state to show.
[[gnu::weak]] auto restartInterpreter(int index, BridgeConsole console) -> bool
{
    notBuilt("restartInterpreter");
    return {};
}
// False keeps callers from treating an interpreter as running.
[[gnu::weak]] auto wasStarted(int index) -> bool
{
    notBuilt("wasStarted");
    return {};
}
[[gnu::weak]] auto openRequestPipe() -> bool
{
    notBuilt("openRequestPipe");
    return {};
}
[[gnu::weak]] auto closeRequestPipe() -> void
{
    notBuilt("closeRequestPipe");
}
[[gnu::weak]] auto requestPipeDescriptor() -> int
{
    notBuilt("requestPipeDescriptor");
    return {};
}
[[gnu::weak]] auto servePipeRequests() -> void
{
    notBuilt("servePipeRequests");
}
[[gnu::weak]] auto sendCmdPipe(std::string_view text) -> bool
{
    notBuilt("sendCmdPipe");
    return {};
}

} // namespace tavrik
