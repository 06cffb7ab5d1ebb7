#pragma once

namespace tavrik {

/// Brings the current panel's boxes, option groups and fields in line with the program's state.
void syncPanelStates();

/// Fills the current panel's fields and boxes with the properties of `propElement`.
void refreshPropertyPanel();

} // namespace tavrik
