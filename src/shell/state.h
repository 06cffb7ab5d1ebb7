#pragma once

// What the frame keeps and the other subsystems read.

namespace tavrik {

/// The active editor: 0 to 3 a Pad, 4 the Formula window.
inline int activePad = 0;

/// False until the deferred start-up has reached the Python link.
inline bool startupDone = false;

} // namespace tavrik
