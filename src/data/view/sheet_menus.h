#pragma once

namespace tavrik {

/// Without it, the sheet's menus offer the lists whose names end in "OE", which leave the DataFrame commands out.
constexpr bool frameMenus = true;

/// A right press in the sheet: shows the menu for what lies under the mouse, or ends the edit of another cell.
void showSheetMenu();

} // namespace tavrik
