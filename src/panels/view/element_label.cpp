/*
 * Draws the label of an element: its icon, its lines of text and, while it is being edited, the
 * caret and the selection. drawElementText draws the icon first and shifts the text by the width
 * this returns, while drawLabelLines also serves callers that want the text alone. Positions are
 * offsets into the measured text, which turns them into lines and horizontal distances. Which row
 * is being edited comes from the shell's shared edit buffer.
 */
#include "panels/view/element_label.h"

#include "elements/element_rows.h"
#include "elements/fixed_rows.h"
#include "panels/frame_items.h"
#include "panels/view/element_pictures.h"
#include "shell/canvas_geometry.h"
#include "shell/edit_buffer.h"
#include "shell/flag_words.h"
#include "shell/interaction.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "ui/paint_set.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tavrik {
namespace {

constexpr int indentWithoutIcons = 4;
constexpr int caretOverhang = 2;

/// The icon of a row's state, or else its own.
Word iconOf(int row)
{
    const Element& element = elem(row);
    // The order of the tests is the priority: a monospaced row keeps its own icon even when fixed
    // or selected, and the lock wins over the selection.
    if (element.flags.has(ElemFlag::Monospaced))
        return element.icon;
    if (element.flags.has(ElemFlag::Fixed))
        return elem(fixedRow::lockIcon).icon;
    if (element.flags.has(ElemFlag::Selected))
        return elem(fixedRow::selectedIcon).icon;
    // The first row of the level is left out and keeps its own icon.
    if (element.is(ElemType::Literal) && element.flags.has(ElemFlag::SearchIcon) && row > levelFirst[curLevel])
        return elem(fixedRow::searchIcon).icon;
    return element.icon;
}

/// Returns how far the text moves right.
int drawLabelIcon(Painter& painter, int row, Point at)
{
    const Element& element = elem(row);
    if (settings().sys1Flags.has(Sys1::RunOnDll))
        return indentWithoutIcons;
    const bool inPanel = row >= firstPanelRow;
    if (row == fixedRow::hintBox || isGroupBox(element) || (inPanel && element.is(ElemType::Group)) ||
        !hasIconRoom(element))
        return 0;

    const Word icon = iconOf(row);
    // The pixel image stands for the element's own icon, so it gives way when a state has put
    // another in its place.
    if (element.pixelText != 0 && icon == element.icon)
        drawPixelImage(painter, row, at);
    else if (!(inPanel && element.is(ElemType::Popup)))
        drawIconPixels(painter, icon, at);
    // The room is also kept for a popup in a panel that draws no icon.
    return iconRoom;
}

Color colorOf(TagPart part)
{
    if (part == TagPart::Name)
        return colorMaroon;
    return part == TagPart::Attribute ? colorSteel : colorBlack;
}

void drawTagLine(Painter& painter, const MeasuredText& text, const std::vector<TagPart>& parts, int line, Point at)
{
    const std::size_t start = text.lineStarts[line];
    // Neighbouring characters of the same part are drawn in one call. The inner loop advances at
    // least once, as parts[from] equals itself, so the outer loop ends. Parts Name, Name,
    // Attribute give the runs 0 to 2 and 2 to 3.
    for (std::size_t from = start, to = start; from < text.lineEnd(line); from = to) {
        while (to < text.lineEnd(line) && parts[to] == parts[from])
            ++to;
        painter.setTextColor(colorOf(parts[from]));
        painter.text(at.x + text.extent(start, from), at.y, text.shown(from, to));
    }
}

void drawCaretAndSelection(Painter& painter, const MeasuredText& text, Point at)
{
    EditBuffer& editBuffer = shell().interaction().edit;
    const CharMetrics metrics = slotMetrics(text.font);
    // The buffer counts boundaries from 1 and uses 0 for none. In a text of size 5, boundary 1
    // becomes 0 and 6 becomes 5; anything beyond is held at 5.
    const auto position = [&](int boundary) { return std::min<std::size_t>(boundary - 1, text.text.size()); };
    const auto xOf = [&](int line, std::size_t byte) { return at.x + text.extent(text.lineStarts[line], byte); };

    const std::size_t caret = position(editBuffer.caret);
    const int caretLine = text.lineOf(caret);
    const int caretTop = at.y + metrics.lineHeight * caretLine;
    painter.setPen(penMark);
    painter.line(xOf(caretLine, caret), caretTop - caretOverhang, xOf(caretLine, caret),
                 caretTop + metrics.charHeight + caretOverhang);

    painter.setPen(penBlack);
    // Without an anchor the selection starts and ends at the caret, so no line below has anything
    // to mark.
    const std::size_t anchor = editBuffer.anchor > 0 ? position(editBuffer.anchor) : caret;
    for (int line = 0; line <= text.lineBreaks(); ++line) {
        // The selection is clipped to each line and underlined. If it runs from 3 to 12 and the
        // second line starts at 8, that line is marked from 8 to 12.
        const std::size_t from = std::max(std::min(anchor, caret), text.lineStarts[line]);
        const std::size_t to = std::min(std::max(anchor, caret), text.lineEnd(line));
        const int y = at.y + metrics.lineHeight * line + metrics.charHeight - caretOverhang;
        if (from < to)
            painter.line(xOf(line, from), y, xOf(line, to), y);
    }
}

} // namespace

void drawElementText(Painter& painter, int row, const MeasuredText& text, Point at)
{
    at.x += drawLabelIcon(painter, row, at);
    drawLabelLines(painter, row, text, at);
}

void drawLabelLines(Painter& painter, int row, const MeasuredText& text, Point at)
{
    EditBuffer& editBuffer = shell().interaction().edit;
    const Element& element = elem(row);
    const bool isMarkup = element.is(ElemType::Tag) || element.is(ElemType::TestText);
    const std::vector<TagPart> parts = isMarkup ? classifyTagText(text.text) : std::vector<TagPart>();
    if (element.routeFlags.has(RouteFlag::BuiltinCall) && element.targetRule >= builtinClassFirst)
        painter.setTextColor(colorSteel);

    painter.setFont(text.font);
    // The height is a divisor below, so it must not be 0.
    const int lineHeight = std::max(painter.metrics().lineHeight, 1);
    // A label of many thousand lines is drawn from the first line in sight to the last.
    int first = 0;
    int last = text.lineBreaks();
    if (const std::optional<QRectF> reach = painter.reach()) {
        first = std::max(first, static_cast<int>(std::floor((reach->top() - at.y) / lineHeight)));
        last = std::min(last, static_cast<int>(std::ceil((reach->bottom() - at.y) / lineHeight)));
    }
    for (int line = first; line <= last; ++line) {
        const int y = at.y + lineHeight * line;
        if (isMarkup)
            drawTagLine(painter, text, parts, line, {at.x, y});
        else
            painter.text(at.x, y, text.shown(text.lineStarts[line], text.lineEnd(line)));
    }
    // The caret must be above 0 here, because the conversion of boundaries subtracts 1 from it.
    if (row == editBuffer.row && editBuffer.caret > 0)
        drawCaretAndSelection(painter, text, at);
}

} // namespace tavrik
