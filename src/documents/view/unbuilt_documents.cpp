/*
 * Fallback bodies for functions of the document views: each hands its own name to notBuilt, and
 * those with a result then return false. They are weak symbols, so the linker takes an ordinary
 * definition of the same signature instead, as with vocalize and speakAndWait from speech.cpp. A
 * changed signature breaks that match, and both would then stand side by side.
 */
#include "documents/view/button_actions.h"
#include "documents/view/marker_dialogs.h"
#include "documents/view/speech.h"
#include "shell/not_built.h"

#include <cstdlib>

#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace tavrik {

[[gnu::weak]] auto vocalize(std::string_view text) -> bool
{
    notBuilt("vocalize");
    return {};
}
[[gnu::weak]] auto speakAndWait(std::string_view text) -> void
{
    notBuilt("speakAndWait");
}
[[gnu::weak]] auto showPassageManagement(MarkerDoc which) -> void
{
    notBuilt("showPassageManagement");
}
[[gnu::weak]] auto showSpreadsheetManagement(MarkerDoc which) -> void
{
    notBuilt("showSpreadsheetManagement");
}
[[gnu::weak]] auto pressButton(MarkerDoc which, const DocButton& button) -> void
{
    notBuilt("pressButton");
}
[[gnu::weak]] auto runMarkedText(std::string_view text, std::string_view name) -> bool
{
    notBuilt("runMarkedText");
    return {};
}
[[gnu::weak]] auto resumeMarkedText() -> bool
{
    notBuilt("resumeMarkedText");
    return {};
}
[[gnu::weak]] auto runAutoRun(MarkerDoc which) -> void
{
    notBuilt("runAutoRun");
}
[[gnu::weak]] auto loadButtonElement() -> void
{
    notBuilt("loadButtonElement");
}

} // namespace tavrik
