#include "automata/browser_link.h"
#include "automata/interpreter.h"
#include "automata/recursion.h"
#include "shell/not_built.h"

#include <cstdlib>

#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace tavrik {

[[gnu::weak]] auto runAutomaton(int start, std::string_view input) -> int
{
    notBuilt("runAutomaton");
    return {};
}
[[gnu::weak]] auto callRuleByName(std::string_view name, std::string_view input) -> int
{
    notBuilt("callRuleByName");
    return {};
}
[[gnu::weak]] auto consumedInput() -> std::string
{
    notBuilt("consumedInput");
    return {};
}
[[gnu::weak]] auto testRecursion() -> bool
{
    notBuilt("testRecursion");
    return {};
}
[[gnu::weak]] auto browserSocketPath(std::string_view name) -> std::string
{
    notBuilt("browserSocketPath");
    return {};
}
[[gnu::weak]] auto browserHelperListens() -> bool
{
    notBuilt("browserHelperListens");
    return {};
}
[[gnu::weak]] auto sendOutPipe(std::string_view text) -> bool
{
    notBuilt("sendOutPipe");
    return {};
}
[[gnu::weak]] auto resetBrowserSignal(BrowserSignal signal) -> void
{
    notBuilt("resetBrowserSignal");
}
[[gnu::weak]] auto waitForBrowserSignal(BrowserSignal signal) -> std::optional<std::string>
{
    notBuilt("waitForBrowserSignal");
    return {};
}

} // namespace tavrik
