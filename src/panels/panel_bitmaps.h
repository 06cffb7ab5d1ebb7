#pragma once

class QImage;

namespace tavrik {

/// The picture of the data root's Bitmaps folder that a row's preset names; null when it names none.
const QImage& presetBitmap(int row);

} // namespace tavrik
