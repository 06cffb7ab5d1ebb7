#pragma once

#include <string_view>

namespace tavrik {

/// Brings the current panel's boxes, option groups and fields in line with the program's state.
void syncPanelStates();

/// Fills the current panel's fields and boxes with the properties of the property panel's element.
void refreshPropertyPanel();

/// Points the property panel's element at the element that the current panel was filled from, wherever its row is by
/// now. False, with a message, when that element is no longer shown.
bool recallPropertyTarget();

/// Fills a property panel again when its element was changed elsewhere since, as by Undo or an edit in the diagram;
/// what was typed into the panel and not applied stays while the element is unchanged.
void followPropertyTarget();

/// The width of the current panel's widest frame, 0 when it has none.
int widestPanelFrame();

/// Ticks a box, and unticks the other members of its option group; or unticks it.
void setBoxChecked(int row, bool checked);

/// Stores what a field shows and hands to programs.
void setFieldValue(int row, std::string_view plain);

} // namespace tavrik
