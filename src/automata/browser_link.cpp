#include "automata/browser_link.h"

#include "automata/run_state.h"
#include "elements/messages.h"
#include "elements/symbols.h"
#include "platform/local_socket.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "shell/settings.h"

#include <algorithm>
#include <cerrno>

namespace tavrik {
namespace {

constexpr std::string_view outPipeName = "TavRikOutPipe";
constexpr std::string_view signalWord = "set";

/// Null when the socket cannot be made.
LocalServer* serverOf(BrowserSignal signal)
{
    // The sockets of the program's one link to the helper, which knows them by name: made when first waited on, and
    // kept while the program runs.
    static auto ready = LocalServer::listen(browserSocketPath("EventTavrikAccess"));
    static auto returnValue = LocalServer::listen(browserSocketPath("EventTavrikMon"));
    auto& server = signal == BrowserSignal::Ready ? ready : returnValue;
    return server ? &*server : nullptr;
}

std::string pageRecord(std::string_view address)
{
    return fmt::format("^~{}", address);
}

/// The text of a signal that has arrived.
std::optional<std::string> takeSignal(BrowserSignal signal)
{
    LocalServer* server = serverOf(signal);
    while (const auto call = server ? server->take() : std::nullopt) {
        if (!call->message.starts_with(signalWord))
            continue;
        std::string text = call->message.substr(std::min(signalWord.size() + 1, call->message.size()));
        if (signal == BrowserSignal::Ready && !text.empty())
            putSymbol(fmt::format("<{:x}>", browserWindow), pageRecord(text), SymList::BrowserPages);
        return text;
    }
    return std::nullopt;
}

} // namespace

std::string browserSocketPath(std::string_view name)
{
    return joinPath(privateFolder(), name);
}

bool browserHelperListens()
{
    return LocalConnection::connect(browserSocketPath(outPipeName)).has_value();
}

bool browserShowsPage(std::string_view address)
{
    const std::vector<Symbol> pages = listSymbols(SymList::BrowserPages);
    return std::ranges::count(pages, pageRecord(address), &Symbol::value) != 0 &&
           LocalConnection::connect(browserSocketPath(fmt::format("TavRik{:x}OutPipe", browserWindow)));
}

bool sendOutPipe(std::string_view text, std::string_view loggedAs)
{
    auto helper = LocalConnection::connect(browserSocketPath(outPipeName));
    const bool sent = helper && helper->send(text);
    if (settings().debugMode && sent)
        printOutf("Debug: fpwrite: %8x [%s]\n", browserWindow, loggedAs.empty() ? text : loggedAs);
    else if (settings().debugMode)
        printOutf("Debug: Data OutPipe Not Available: %x [%x]\n", browserWindow, errno);
    return sent;
}

void resetBrowserSignal(BrowserSignal signal)
{
    while (takeSignal(signal)) {
    }
}

std::optional<std::string> waitForBrowserSignal(RuleRun& run, BrowserSignal signal, std::string_view awaited)
{
    using std::chrono::steady_clock;
    const LocalServer* server = serverOf(signal);
    if (!server) {
        printOutf("!The browser helper can't reach the workbench: %s can't be made.\n",
                  browserSocketPath(signal == BrowserSignal::Ready ? "EventTavrikAccess" : "EventTavrikMon"));
        return std::nullopt;
    }
    const double seconds = std::chrono::duration<double>(browserTimeout).count();
    printOutf("?%sWaiting up to %g seconds for the browser helper to %s.\n",
              browserHelperListens() ? "" : "No browser helper is listening. ", seconds, awaited);
    for (const auto deadline = steady_clock::now() + browserTimeout;;) {
        if (auto text = takeSignal(signal))
            return text;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - steady_clock::now());
        if (left.count() <= 0 || pauseRun(run, left, server->descriptor()) != PauseEnd::Readable)
            break;
    }
    return std::nullopt;
}

} // namespace tavrik
