#pragma once

namespace tavrik {

/// Fires the "_timer" element of a row or, with 0, every one of the current diagram that is due: its pass path
/// runs, and its next time is read from its text. True when one fired and the clock is now running.
bool fireTimers(int row);

} // namespace tavrik
