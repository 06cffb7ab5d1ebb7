/*
 * Measures, places and paints the boxes of the fixed rows: the hint, the edit box, the scroll
 * buttons and the wiring icons. Measuring comes first, because the size decides where a box fits
 * in its view. Apart from the hint, each box stores its painted rectangle in its row.
 * drawOpenEditBox takes its corner from there, so the edit box must have been drawn through
 * drawElementFrame before.
 */
#include "panels/view/floating_boxes.h"

#include "elements/element_rows.h"
#include "elements/fixed_rows.h"
#include "panels/view/element_label.h"
#include "panels/view/element_pictures.h"
#include "panels/view/element_state.h"
#include "shell/canvas_geometry.h"
#include "shell/edit_buffer.h"
#include "shell/interaction.h"
#include "shell/shell.h"

#include <algorithm>

namespace tavrik {
namespace {

/// A floating box stays this far from the right edge of its view.
constexpr int edgeMargin = 20;
constexpr int hintDrop = 8;
constexpr int narrowestEditBox = 100;
constexpr int fewestEditBreaks = 2;
constexpr int scrollButtonWidth = 70;

Rect keptInView(Painter& painter, const Rect& box)
{
    const QPaintDevice& device = *painter.qt().device();
    const int viewRight = qRound(device.width() / device.devicePixelRatioF());
    // In a view 500 wide, a box from 450 to 550 overflows by 70 and moves to 380. The shift is
    // capped at box.left so that the left edge doesn't pass 0, and the inner max keeps the clamp's
    // upper bound from falling below its lower one.
    const int overflow = std::clamp(box.right + edgeMargin - viewRight, 0, std::max(box.left, 0));
    return box.moved(-overflow, std::max(-box.top, 0));
}

void drawTextBox(Painter& painter, int row, const Rect& box, Brush brush, const MeasuredText& text)
{
    painter.setPen(penGrey);
    painter.setBrush(brush);
    painter.rectangle(box);
    painter.setTextColor(colorLabel);
    drawElementText(painter, row, text, {box.left + elemPad, box.top + textInset});
}

void drawEditBox(Painter& painter, std::string text, Point corner, Brush brush)
{
    Element& element = elem(fixedRow::editBox);
    const MeasuredText measured = sizeElementText(FontSlot::Label, std::move(text), fixedRow::editBox);
    // A short or empty text still gets a box 100 wide with room for three lines, that is, two
    // breaks.
    element.width = std::max(measured.width, narrowestEditBox);
    element.lineCount = std::max(measured.lineBreaks(), fewestEditBreaks);
    const Rect size{0, 0, element.width + 2 * elemPad, boxHeight(element.lineCount)};
    const Rect box = keptInView(painter, size.moved(corner.x, corner.y));
    element.x = box.left;
    element.y = box.top;
    setPaintedRect(element, box);
    drawTextBox(painter, fixedRow::editBox, box, brush, measured);
}

void drawLabelledBox(Painter& painter, int row, Point at)
{
    Element& element = elem(row);
    const MeasuredText text = sizeElementText(FontSlot::Label, elemTitle(row), row);
    const bool scrolls = row >= fixedRow::scrollTop && row <= fixedRow::scrollEnd;
    element.width = text.width;
    element.lineCount = text.lineBreaks();
    element.x = at.x + elemGap;
    element.y = at.y;
    // Scroll buttons share one width whatever their labels say; other boxes follow their text.
    // element.width holds the text's width without the padding.
    const int width = scrolls ? scrollButtonWidth : text.width + 2 * elemPad;
    const Rect box = Rect{0, 0, width, boxHeight(element.lineCount) - 2}.moved(element.x, element.y);
    setPaintedRect(element, box);
    drawElementState(painter, box, {.pen = penBlack, .textColor = scrolls ? colorDim : colorBlack}, row);
    drawElementText(painter, row, text, {box.left + elemPad, box.top + textInset});
}

} // namespace

void drawHintBox(Painter& painter, std::string text, Point at)
{
    const MeasuredText measured = sizeElementText(FontSlot::SmallItalic, std::move(text), fixedRow::hintBox);
    const CharMetrics metrics = slotMetrics(measured.font);
    // The first line takes charHeight and each further one lineHeight: 12 and 15 with two breaks
    // give 42, plus the insets.
    const int height = metrics.charHeight + metrics.lineHeight * measured.lineBreaks() + 2 * textInset;
    // The rectangle runs from -height to 0, so the point fixes the bottom edge and a longer text
    // grows upwards.
    const Rect box = Rect{0, -height, measured.width + 2 * elemPad + 2, 0}.moved(at.x + elemPad, at.y + hintDrop);
    // The caller's font is put back at the end, as the hint is drawn in a font of its own.
    const FontSlot font = painter.font();
    drawTextBox(painter, fixedRow::hintBox, keptInView(painter, box), brushInfo, measured);
    painter.setFont(font);
}

void drawElementFrame(Painter& painter, int row, Point at)
{
    switch (row) {
    case fixedRow::wireLeft:
    case fixedRow::wireRight:
        drawIconPixels(painter, elem(row).icon, at);
        setPaintedRect(elem(row), Rect{0, 0, iconSize, iconSize}.moved(at.x, at.y));
        break;
    case fixedRow::hintBox:
        drawHintBox(painter, elemTitle(row), at);
        break;
    case fixedRow::editBox:
        // Has to come before elemTitle, so that the title is read with the new id in place.
        setElemId(row, getElemRef(elem(row).image));
        drawEditBox(painter, elemTitle(row), {at.x + elemGap, at.y}, brushWhite);
        break;
    default:
        drawLabelledBox(painter, row, at);
    }
}

void drawOpenEditBox(Painter& painter)
{
    EditBuffer& editBuffer = shell().interaction().edit;
    const Element& element = elem(fixedRow::editBox);
    // The stored corner already includes elemGap; adding it again would push the box to the right
    // at every redraw.
    drawEditBox(painter, editBuffer.text, {element.left, element.top}, brushInfo);
}

} // namespace tavrik
