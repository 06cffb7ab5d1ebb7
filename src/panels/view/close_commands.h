#pragma once

namespace tavrik {

/// Asks, then clears or closes what the active view shows.
void closeCurrent();

/// Closes the current diagram document.
void closeDiagram();

} // namespace tavrik
