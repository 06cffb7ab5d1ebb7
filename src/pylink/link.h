#pragma once

// What the parts of the Python link need of each other.

#include "pylink/channel.h"
#include "pylink/client.h"

namespace tavrik {

/// The channel of an interpreter, primed; null when it was never started or can't be primed. A bridge starts its
/// Python only here, on first use, so that idle installations cost next to nothing.
std::shared_ptr<Channel> primedChannel(int index);

/// `runScript` and `checkedQuery` for a given interpreter; the query does `whileWaiting` while it waits.
RunStatus runScriptOn(int index, std::string_view script, const RunOptions& options = {});
std::optional<std::string> checkedQueryOn(int index, std::string_view statement,
                                          const std::function<void()>* whileWaiting = nullptr);

/// True while a chain of scripts that started one another too deep comes to its end; no queued line runs then.
bool scriptChainStopped();

} // namespace tavrik
