#pragma once

#include "elements/element.h"

#include <string>
#include <string_view>

class QImage;

namespace tavrik {

/// The icon store's handle of the named icon, which is read from the install folder at its first use; 0 for none.
Word iconHandle(std::string_view name);

/// Stores an icon image (a directory entry followed by its bitmap) under a name, and returns its handle; 0 when it
/// is no picture.
Word storeIcon(std::string_view name, std::string_view entryAndImage);

/// The name and the picture of a stored icon; empty and null for handle 0.
const std::string& iconName(Word handle);
const QImage& iconImage(Word handle);

/// Gives every row of the current display level its icon.
void assignElementIcons();

/// Gives a row the named icon. Returns its handle; 0, with the row unchanged, when there is no such icon.
Word loadElemIcon(int row, std::string_view name);

/// The default icon of a type; empty when it has none.
std::string_view defaultIconName(ElemType type);

/// The icons of the types that choose by subtype; empty for no icon.
std::string_view chartIconName(int subtype);
std::string_view circuitIconName(int subtype);
std::string_view controlIconName(int subtype);
std::string_view typeIconName(int subtype);
std::string_view miscIconName(int subtype);

/// Stores the 16 x 16 form of a picture as the row's pixel image. False for a null picture.
bool iconToArgb(int row, const QImage& icon);

} // namespace tavrik
