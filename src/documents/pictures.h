#pragma once

#include "documents/document.h"

#include <QImage>

#include <string>
#include <string_view>

namespace tavrik {

/// Inserts the picture of an 8-bit BMP file at the selection. Another depth prints its headers and inserts nothing.
bool loadDibFromBytes(Document& document, std::string_view bmpBytes);

/// The same for the bytes written as a Python literal.
bool loadDibFromHex(Document& document, std::string_view literal);

/// Writes a .bmp file, or reports why it could not.
bool saveBitmapFile(const QImage& image, const std::string& path);

} // namespace tavrik
