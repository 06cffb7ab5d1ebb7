#pragma once

#include <QIcon>
#include <QImage>

#include <string_view>

namespace tavrik {

/// icon/NAME.ico of the install folder, at every size it holds; a null icon when there is none. The images are
/// cached. On a dark desktop the dark grey glyphs take the colour of its text.
QIcon namedIcon(std::string_view name);

/// The same as an image for the screen's density, whose device-independent size is the icon's first. Cached.
const QImage& namedImage(std::string_view name);

} // namespace tavrik
