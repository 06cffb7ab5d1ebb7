#include "panels/element_icons.h"

#include "elements/base64.h"
#include "elements/node_store.h"
#include "elements/symbols.h"
#include "panels/icon_file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "shell/folders.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

#include <deque>
#include <map>

namespace tavrik {
namespace {

using namespace std::string_view_literals;

/// The header of an icon file that holds one image; the store keeps each image behind its directory entry.
constexpr auto oneIconHeader = "\0\0\1\0\1\0"sv;

constexpr std::string_view knownToBeAbsent = "_";
/// An icon is at most 256 pixels square, but the bitmap inside may claim to be far larger.
constexpr int largestIconMegabytes = 1;
constexpr int pixelImageSide = 16;

struct Icon {
    std::string name;
    QImage image;
};

/// A cache of the icons read so far, for the whole run: a handle is a position here; position 0 is no icon.
std::deque<Icon> icons(1);
/// The cache's handles by name. Names without an icon are kept too, so that each is looked for once.
std::map<std::string, Word, std::less<>> handles;

const Icon& iconAt(Word handle)
{
    return icons[handle < icons.size() ? handle : 0];
}

/// The first image of an icon file as the store keeps it; nothing when the file holds none.
std::optional<std::string> firstImageOf(std::string_view file)
{
    std::vector<std::string> images = splitIconFile(file);
    if (images.empty())
        return std::nullopt;
    return std::move(images.front());
}

/// Icons are kept with the settings, so that one outlives its file.
Word loadFromFile(const std::string& name)
{
    if (!isPlainFileName(name))
        return 0;
    const auto data = firstImageOf(readFile(joinPath(folders().szInstallDir, "icon/" + name + ".ico")).value_or(""));
    const Word handle = data ? storeIcon(name, *data) : 0;
    if (handle != 0)
        putSymbol(name, packText(*data), SymList::PackedIcons);
    return handle;
}

Word loadFromSettings(const std::string& name)
{
    const auto packed = getSymbol(name, SymList::PackedIcons);
    const auto words = packed && *packed != knownToBeAbsent ? unpackWords(*packed) : std::nullopt;
    if (!words)
        return 0;
    std::string data(words->size() * sizeof(quint16), '\0');
    qToLittleEndian<quint16>(words->data(), static_cast<qsizetype>(words->size()), data.data());
    return storeIcon(name, data);
}

} // namespace

Word storeIcon(std::string_view name, std::string_view entryAndImage)
{
    QByteArray file = QByteArray::fromStdString(std::string(oneIconHeader).append(entryAndImage));
    QBuffer buffer(&file);
    QImageReader reader(&buffer, "ICO");
    reader.setAllocationLimit(largestIconMegabytes);
    const QImage image = reader.read();
    if (image.isNull())
        return 0;
    icons.push_back({std::string(name), image});
    return handles[std::string(name)] = static_cast<Word>(icons.size() - 1);
}

Word iconHandle(std::string_view name)
{
    name = name.substr(0, name.find('.'));
    if (const auto known = handles.find(name); known != handles.end())
        return known->second;
    const std::string key(name);
    const Word fromFile = loadFromFile(key);
    return handles[key] = fromFile != 0 ? fromFile : loadFromSettings(key);
}

const std::string& iconName(Word handle)
{
    return iconAt(handle).name;
}

const QImage& iconImage(Word handle)
{
    return iconAt(handle).image;
}

Word loadElemIcon(int row, std::string_view name)
{
    const Word handle = iconHandle(name);
    if (handle != 0)
        elem(row).icon = handle;
    return handle;
}

bool iconToArgb(int row, const QImage& icon)
{
    if (icon.isNull())
        return false;
    constexpr int leastVisibleAlpha = 128;
    constexpr Word opaque = 0xFF000000;
    const QImage small = icon.scaled(pixelImageSide, pixelImageSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    std::vector<Word> words{pixelImageSide << 8 | pixelImageSide};
    for (int y = 0; y < pixelImageSide; ++y) {
        for (int x = 0; x < pixelImageSide; ++x) {
            const QColor color = small.pixelColor(x, y);
            words.push_back((color.alpha() >= leastVisibleAlpha ? opaque : 0) | color.blue() << 16 |
                            color.green() << 8 | color.red());
        }
    }
    std::string bytes(words.size() * sizeof(Word), '\0');
    qToLittleEndian<Word>(words.data(), static_cast<qsizetype>(words.size()), bytes.data());
    replaceText(elem(row).pixelText, bytes);
    return true;
}

} // namespace tavrik
