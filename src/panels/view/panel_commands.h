#pragma once

#include "elements/types.h"

#include <string_view>

namespace tavrik {

enum class ButtonKind : int; // documents/marker.h

/// Opens the panel of a definition as a tab, or rebuilds the open panel of that name, and shows the panel view.
/// False, after a message, when the panel is refused; the view then stays as it was.
bool showMenu(NodeId definition, int menuEntry = 0);

/// Opens the panel of a definition with the properties of the property panel's element.
void showPropertyPanel(NodeId definition);

/// Opens the named panel ".About", ".Munge"...
void openPanelByName(std::string_view name);

/// Makes `row` the property panel's element and opens the named panel ".Element", ".Cell", ".Passage", "Gate"...
/// for it.
void openPropertyPanel(std::string_view name, int row);

/// Shows elements that travel as element-file text in the tab "Interim", under a row "Embedded" or without it.
void showInterimPanel(std::string_view text, bool embeddedRow = true);

/// After the venues were edited or loaded: each open panel whose definition was edited is built again from it, and one
/// whose definition has gone is closed, with a word in Trace.
void followPanelDefinitions();

/// Opens the next panel of the running Mimic chain.
void stepChain();

} // namespace tavrik
