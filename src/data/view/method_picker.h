#pragma once

namespace tavrik {

/// Opens the completion list for `curWord`, the name being typed in a Pad or the Formula window: the attributes of
/// the object before its last dot, or the workspace names when it has none. Opens nothing when there is nothing to
/// offer. The editor then sends its keys through `EditorPicker`.
void showMethodPicker();

} // namespace tavrik
