#pragma once

#include "documents/buttons.h"
#include "documents/marker.h"

#include <deque>

namespace tavrik {

/// Does what a click on the button asks for.
void pressButton(const DocButton& button);

/// Performs the buttons of a passage in order. True when the run stopped at a dialog button and waits for the user.
/// Under the names "AutoRun" and "Actuate" it saves venues and loads datasets without asking.
bool runMarkedText(std::string_view text, std::string_view name);

/// Goes on with the buttons of a run that waited at a dialog button; true when it stops again.
bool resumeMarkedText(std::deque<ButtonMarker> waiting);

/// Runs the first collapsed passage whose caption begins with "AutoRun".
void runAutoRun(MarkerDoc which);

/// Copies the element of `curButton` into the button row and opens the panel that edits it.
void loadButtonElement();

} // namespace tavrik
