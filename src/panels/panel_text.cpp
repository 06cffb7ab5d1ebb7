#include "panels/panel_text.h"

#include "diagrams/edit_buffer.h"
#include "diagrams/geometry.h"
#include "diagrams/interaction.h"
#include "elements/element_rows.h"
#include "elements/xml_text.h"
#include "panels/panel_rows.h"
#include "platform/text.h"
#include "shell/shell.h"

#include <unordered_map>

namespace tavrik {
namespace {

constexpr int narrowestText = 40;

struct Wrapped {
    MeasuredText measured;
    int lineLimit = 0;
    int widestLine = 0;
};

/// A cache of the line breaks of each row, by row: a row is broken again only when its text, its font, its editing or
/// its width changes.
std::unordered_map<int, Wrapped> wrappedRows;

std::string shownText(int row)
{
    EditBuffer& editBuffer = shell().interaction().edit;
    if (row == editBuffer.row)
        return editBuffer.text;
    if (!isField(elem(row)))
        return std::string(trimRight(elemTitle(row), "\r\n"));
    return plainText(elem(row).imText != 0 ? getElemPreset(row) : getElemRef(row));
}

bool isBreakPoint(char c)
{
    return c == ' ' || c == '\t' || c == ',' || c == '/';
}

void breakLines(MeasuredText& measured, int limit)
{
    const std::string& text = measured.text;
    measured.lineStarts = {0};
    std::size_t breakAt = 0;
    int width = 0;
    int widthAtBreak = 0;
    for (std::size_t at = 0, next = 0; at < text.size(); at = next) {
        next = nextCharacter(text, at);
        const std::size_t lineStart = measured.lineStarts.back();
        const int characterWidth = measured.extent(at, next);
        if (text[at] == '\r' || (text[at] == '\n' && (at == 0 || text[at - 1] != '\r'))) {
            measured.lineStarts.push_back(at);
            width = 0;
        } else if (width + characterWidth > limit && at > lineStart && text[at] != ' ') {
            measured.lineStarts.push_back(breakAt > lineStart ? breakAt : at);
            width = breakAt > lineStart ? width - widthAtBreak : 0;
        }
        width += characterWidth;
        if (isBreakPoint(text[at])) {
            breakAt = next;
            widthAtBreak = width;
        }
    }
}

int widestLineOf(const MeasuredText& measured)
{
    int widest = narrowestText;
    for (int line = 0; line <= measured.lineBreaks(); ++line)
        widest = std::max(widest, measured.extent(measured.lineStarts[line], measured.lineEnd(line)));
    return widest;
}

} // namespace

bool showsHint(int row)
{
    const Element& element = elem(row);
    return row != shell().interaction().edit.row &&
           (element.is(ElemType::Comment) || (isField(element) && element.imText == 0));
}

int rowIconRoom(int row)
{
    return hasIconRoom(elem(row)) && !elem(row).is(ElemType::Group) ? iconRoom : 0;
}

const MeasuredText& wrapPanelText(int row, int lineLimit)
{
    Wrapped& wrapped = wrappedRows[row];
    MeasuredText& measured = wrapped.measured;
    std::string text = shownText(row);
    const FontSlot font = showsHint(row) ? FontSlot::Italic : FontSlot::Label;
    const bool edited = row == shell().interaction().edit.row;
    if (wrapped.lineLimit != lineLimit || measured.text != text || measured.font != font ||
        measured.showsControls != edited) {
        measured = {.text = std::move(text), .font = font, .showsControls = edited};
        breakLines(measured, lineLimit);
        wrapped.lineLimit = lineLimit;
        wrapped.widestLine = widestLineOf(measured);
    }
    measured.width = wrapped.widestLine + rowIconRoom(row);
    return measured;
}

const MeasuredText& wrappedText(int row)
{
    return wrappedRows[row].measured;
}

} // namespace tavrik
