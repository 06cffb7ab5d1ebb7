#pragma once

/// The chain of panel frames that stand open on the diagram, in the order in which they are drawn.
namespace tavrik {

/// Puts the panel that a row belongs to on top of the others, and withdraws its request to close.
void moveEntryToEnd(int row);

/// Records where a panel's frame stands, and withdraws its request to close. A negative value keeps the old one.
void setListEntry(int frameRow, int x, int y);

/// Closes the panel that a row belongs to, without layout or repaint. False for a row outside any rule.
bool closePanelQuiet(int row);

/// The values of `OpenPanelEntry::state`: the occasion on which a panel closes by itself.
enum class PanelClosing { Never = 0, OnClick = 1, OnLeave = 2 };

void closePanelsWaitingFor(PanelClosing occasion);

} // namespace tavrik
