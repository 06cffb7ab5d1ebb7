#pragma once

namespace tavrik {

/// What the four context buttons do. In the two special modes they ignore the view.
enum class ToolbarMode { View, Control, Resize };

/// Gives the context buttons and the file buttons the state, tooltip and icon of the mode or the active view.
void setToolbarContext(bool hasSelection);

} // namespace tavrik
