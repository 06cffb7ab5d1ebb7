/// The link to the helper that runs inside the user's web browser. The helper is not part of Tavrik.
///
/// All of it is Unix sockets in the run's private folder, one message to a connection. The helper serves
/// "TavRikOutPipe", and "TavRik<window in hex>OutPipe" for each of its windows. The workbench serves the two signals,
/// to which the helper sends "set ", followed by the address that was reached or the value that was asked for.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavrik {

struct RuleRun;

// The program has one link to the browser helper, whichever run or link uses it, so these two belong to the program.

/// The browser window that the Learn button chose; 0 until then.
inline std::uint32_t browserWindow = 0;

/// How long the helper may take to answer.
inline std::chrono::milliseconds browserTimeout = std::chrono::seconds(20);

/// What the helper can tell the workbench.
enum class BrowserSignal {
    Ready,       ///< "EventTavrikAccess": a browser has reached its page
    ReturnValue, ///< "EventTavrikMon": carries the value that was asked for
};

/// The path of a socket of the link, such as "TavRikOutPipe", in a folder that only this user can enter.
std::string browserSocketPath(std::string_view name);

/// Whether a helper is listening.
bool browserHelperListens();

/// Whether browserWindow is open and has reported that it shows this address.
bool browserShowsPage(std::string_view address);

/// Sends one message to the helper; false when none is listening. A message with a secret brings a text to log instead.
bool sendOutPipe(std::string_view text, std::string_view loggedAs = {});

/// Forgets a signal that came earlier, and listens for the next.
void resetBrowserSignal(BrowserSignal signal);
/// The text that came with the signal; nothing when browserTimeout passes first or the user halts the run, which is
/// paused meanwhile. It says at once what it waits for: `awaited` completes "Waiting ... for the browser helper to".
std::optional<std::string> waitForBrowserSignal(RuleRun& run, BrowserSignal signal, std::string_view awaited);

} // namespace tavrik
