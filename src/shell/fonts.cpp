/*
 * Keeps one font for each slot, built from a fixed design on first use or supplied by setSlotFont,
 * together with its metrics and a cache of text widths. Queries for font, metrics and width go
 * through loaded, which fills an empty slot, so they need no set-up call beyond an existing
 * application object. The functions that choose a face, style or pixel size leave the slots
 * untouched.
 */
#include "shell/fonts.h"

#include "platform/text.h"
#include "shell/qt_text.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>

#include <array>
#include <cstdlib>
#include <limits>
#include <optional>
#include <unordered_map>

namespace tavrik {

namespace {

struct SlotDesign {
    std::string_view face;
    int cellHeight;
    bool italic = false;
    bool underlined = false;
    int angle = 0;
};

// Indexed by the value of FontSlot, so the order must match that enum. The angle is not part of
// the loaded font; callers get it from slotAngle.
constexpr std::array<SlotDesign, 8> slotDesigns = {{
    {.face = sansFace, .cellHeight = 16},
    {.face = monoFace, .cellHeight = 13},
    {.face = sansFace, .cellHeight = 13},
    {.face = monoFace, .cellHeight = 14, .underlined = true},
    {.face = monoFace, .cellHeight = 14, .angle = 30},
    {.face = sansFace, .cellHeight = 14, .italic = true},
    {.face = sansFace, .cellHeight = 13, .italic = true},
    {.face = monoFace, .cellHeight = 14, .angle = 90},
}};

constexpr std::size_t mostCachedWidths = 1 << 16;

struct LoadedFont {
    explicit LoadedFont(const QFont& chosen) : font(chosen), metrics(chosen)
    {
        charMetrics = {metrics.horizontalAdvance('x') + 1, metrics.lineSpacing(), metrics.lineSpacing() + 2};
    }

    QFont font;
    QFontMetrics metrics;
    CharMetrics charMetrics{};
    std::unordered_map<std::string, int> widths;
};

std::optional<LoadedFont>& slotEntry(FontSlot slot)
{
    // A cache of the fonts loaded so far, one for each slot. Never destroyed: a font must not outlive the application
    // object.
    static auto& entries = *new std::array<std::optional<LoadedFont>, slotDesigns.size()>;
    return entries[static_cast<std::size_t>(slot)];
}

LoadedFont& loaded(FontSlot slot)
{
    auto& entry = slotEntry(slot);
    if (!entry) {
        const SlotDesign& design = slotDesigns[static_cast<std::size_t>(slot)];
        QFont font = fontOfCellHeight(design.face, design.cellHeight);
        font.setItalic(design.italic);
        font.setUnderline(design.underlined);
        entry.emplace(font);
    }
    return *entry;
}

} // namespace

std::string_view substituteFace(std::string_view face)
{
    if (equalsNoCase(face, "Verdana"))
        return sansFace;
    return equalsNoCase(face, "Consolas") || equalsNoCase(face, "Lucida Console") ? monoFace : face;
}

QFont fontInUse(QFont font)
{
    // QFontInfo gives the family that Qt really uses in place of a missing one, so the style
    // search below has styles to look through.
    if (!QFontDatabase::hasFamily(font.family()))
        font.setFamilies({QFontInfo(font).family()});
    const QString family = font.family();
    int nearest = std::numeric_limits<int>::max();
    for (const QString& style : QFontDatabase::styles(family)) {
        // An oblique style slants as an italic one does, though the database does not call it italic.
        constexpr int anySize = 12;
        const bool slanted = QFontDatabase::font(family, style, anySize).style() != QFont::StyleNormal;
        const int distance = std::abs(QFontDatabase::weight(family, style) - font.weight());
        // Only styles of the same slant compete, and the smallest weight gap wins: for weight 600,
        // styles of 400 and 700 are 200 and 100 away, so 700 is taken. A tie keeps the earlier
        // style, and without a match the style name stays as it was.
        if (slanted == font.italic() && distance < nearest) {
            nearest = distance;
            font.setStyleName(style);
        }
    }
    return font;
}

QFont fontOfCellHeight(std::string_view face, int cellHeight)
{
    QFont font(toQString(substituteFace(face)));
    font.setKerning(false); // a text's width is then the sum of its parts, which carets rely on
    // A line is usually taller than the pixel size, so sizes are tried downwards until the rounded
    // height fits. A cell height of zero or less starts at 1, and size 1 is kept even if it is too
    // tall.
    for (int size = std::max(cellHeight, 1); size > 0; --size) {
        font.setPixelSize(size);
        if (qRound(QFontMetricsF(font).height()) <= cellHeight)
            break;
    }
    return font;
}

const QFont& slotFont(FontSlot slot)
{
    return loaded(slot).font;
}

void setSlotFont(FontSlot slot, const QFont& font)
{
    // Rebuilds the whole entry, so metrics and widths measured with the old font go too, and
    // references from slotFont to it become invalid.
    slotEntry(slot).emplace(font);
}

int slotAngle(FontSlot slot)
{
    return slotDesigns[static_cast<std::size_t>(slot)].angle;
}

CharMetrics slotMetrics(FontSlot slot)
{
    return loaded(slot).charMetrics;
}

int textWidth(FontSlot slot, std::string_view text)
{
    LoadedFont& font = loaded(slot);
    // Emptying the map at 65536 texts bounds its memory; a dropped width is simply measured again.
    if (font.widths.size() >= mostCachedWidths)
        font.widths.clear();
    const auto [entry, isNew] = font.widths.try_emplace(std::string(text));
    if (isNew)
        entry->second = font.metrics.horizontalAdvance(toQString(text));
    return entry->second;
}

} // namespace tavrik
