/*
 * Cuts a bitmap name out of a row's preset, checks it against the names in a slot and loads each
 * picture once, keeping it for later calls.
 */
#include "panels/panel_bitmaps.h"

#include "elements/element_rows.h"
#include "elements/slot_table.h"
#include "elements/xml_text.h"
#include "platform/paths.h"
#include "shell/folders.h"
#include "shell/qt_text.h"

#include <QImage>

#include <map>

namespace tavrik {

const QImage& presetBitmap(int row)
{
    constexpr std::string_view extension = ".bmp";
    static const QImage none;
    static std::map<std::string, QImage> pictures;

    const std::string preset = plainText(getElemPreset(row));
    const std::size_t dot = preset.find(extension);
    if (dot == std::string::npos)
        return none;
    // What follows the extension is dropped: leaf.bmp,3 gives leaf.bmp.
    const std::string name = preset.substr(0, dot + extension.size());
    if (slotRow(bitmapNameSlot).indexOfText(name) < 0)
        return none;
    const std::string path = joinPath(folders().szDataRoot, "DataSpace/Bitmaps/" + name);
    // A file that fails to load stays here as a null image and is not tried again.
    const auto [picture, isNew] = pictures.try_emplace(path);
    if (isNew)
        picture->second.load(toQString(path));
    return picture->second;
}

} // namespace tavrik
