#pragma once

namespace tavrik {

/// Opens the Diagram and Automaton Manager, a modeless dialog kept in `dialogs().dgmManager`.
void openDgmManager();

} // namespace tavrik
