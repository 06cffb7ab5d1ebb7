#pragma once

#include <string>

class QImage;

namespace tavrik {

class RichEdit;

/// Puts a picture of the panel or the diagram into a document, and keeps it as DataSpace/Bitmaps/last.bmp.
bool snapshotDiagram(RichEdit& target);

/// Writes a picture as a BMP file of 32 bits a pixel. Prints why when it cannot.
bool writeTileBmp(const QImage& picture, const std::string& path);

} // namespace tavrik
