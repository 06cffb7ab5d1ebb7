/*
 * Applies configuration records to the shared program state, clears element rows for reuse and
 * hands out rising numbers. The three functions don't depend on each other.
 */
#include "panels/node_line.h"

#include "diagrams/interaction.h"
#include "elements/attr_line.h"
#include "elements/element.h"
#include "elements/element_rows.h"
#include "elements/node_store.h"
#include "elements/scan.h"
#include "panels/venue_expansion.h"
#include "platform/paths.h"
#include "shell/flag_words.h"
#include "shell/folders.h"
#include "shell/fonts.h"
#include "shell/shell.h"

#include <ctime>

namespace tavrik {
namespace {

/// The places of the values that count among the twelve of a configuration record.
enum ConfValue { FontHeight = 4, SystemFlags = 7, CurrentRow = 10, HoveredRow = 11, ConfValueCount };

constexpr Word smallestFont = 6;
constexpr Word largestFont = 72;

int documentRowOrNone(Word value)
{
    return value <= lastDocumentRow ? static_cast<int>(value) : 0;
}

} // namespace

bool parsePanelConf(std::string_view line)
{
    auto conf = rawAttr(line, "conf");
    // A line that also has an rl attribute is not taken as a record. Nothing has been changed when
    // false is returned.
    if (!conf || rawAttr(line, "rl"))
        return false;
    std::array<Word, ConfValueCount> values{};
    // The values are read in order, so each enum value is a position in the record: FontHeight is
    // the fifth number.
    for (Word& value : values)
        value = scanHex(*conf);

    sys1Flags = Flags<Sys1>::fromRaw(values[SystemFlags]);
    shell().interaction().curElement = documentRowOrNone(values[CurrentRow]);
    shell().interaction().hover.element = documentRowOrNone(values[HoveredRow]);
    if (const auto folder = getAttrValue(line, "dir"))
        szPath = normalPath(*folder);
    // A height outside 6 to 72 leaves the font as it is, and the face is then not looked up
    // either.
    if (const Word height = values[FontHeight]; height >= smallestFont && height <= largestFont) {
        const std::string face = getAttrValue(line, "font").value_or(std::string(monoFace));
        setSlotFont(FontSlot::Mono, fontOfCellHeight(substituteFace(face), static_cast<int>(height)));
    }
    return true;
}

void freeElemTexts(int row)
{
    Element& element = elem(row);
    // The texts go first, because the assignment at the end overwrites the ids that lead to them.
    for (const TextId text :
         {element.idText, element.cpText, element.imText, element.syText, element.dtText, element.pixelText})
        freeText(text);

    // A refresh usually gives a row its old node again, so its timer and its place on the screen stay.
    Element fresh;
    fresh.timerDue = element.timerDue;
    fresh.left = element.left;
    fresh.top = element.top;
    fresh.right = element.right;
    fresh.bottom = element.bottom;
    element = std::move(fresh);
}

Word uniqueTimeId()
{
    constexpr Word idsPerSecond = 4;
    static Word last = 0;
    const Word fromClock = static_cast<Word>(std::time(nullptr)) * idsPerSecond;
    // If the clock gives 4000, five calls within that second return 4000 to 4004. The next second
    // gives 4004 too, so the next call returns 4005. The + 1 also keeps the numbers rising when
    // the clock is set back.
    last = std::max(last + 1, fromClock);
    return last;
}

} // namespace tavrik
