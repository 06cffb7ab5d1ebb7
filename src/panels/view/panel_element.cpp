/*
 * Draws one frame or frame item from its row. drawElement works out the row's place, stores it as
 * the element's painted rectangle, and then draws either an edit field alone or the body, the
 * content and the resize handle, in that order. The look follows from the item kind, the element's
 * flags and the pressed row held in the panel selection. Items of a panel's frame are placed on
 * the x left behind by the frame drawn last, so a frame has to be drawn before its items.
 */
#include "panels/view/panel_element.h"

#include "diagrams/frame_items.h"
#include "diagrams/geometry.h"
#include "diagrams/interaction.h"
#include "elements/element_rows.h"
#include "panels/view/element_label.h"
#include "panels/view/element_pictures.h"
#include "panels/view/element_state.h"
#include "shell/panel_view_state.h"
#include "shell/shell.h"

#include <QGuiApplication>

namespace tavrik {
namespace {

constexpr Color colorBits = 0xFFFFFF;
constexpr int faceFillBits = 0xFF;

/// The x of the frame drawn last, on which the items of a panel's frame are placed.
int lastFrameX = 0;

Rect placeOf(int row, Point origin)
{
    const Element& element = elem(row);
    const bool isItem = element.is(ElemType::FrameItem);
    // An item takes its x from its ruleHead row, any other row from itself. With x 100, origin 30
    // and pnl3 5 the result is 75; a panel item then adds lastFrameX on top.
    int x = (isItem ? elem(element.ruleHead).x : element.x) - origin.x + element.pnl3;
    if (isItem && row >= firstPanelRow)
        x += lastFrameX;

    Point size = itemKind(element) == ItemKind::TextBlock ? panelTextSize(row) : Point{element.pnl1, element.pnl2};
    if (element.is(ElemType::Frame)) {
        lastFrameX = x;
        size = {size.x + element.pnl5, size.y + element.pnl6};
    }
    return Rect{0, 0, size.x, size.y}.moved(x, element.y - origin.y + element.pnl4);
}

int pressedItem()
{
    return shell().panelState().selection.pressed;
}

Brush fillOf(int row)
{
    const Element& element = elem(row);
    if (row == pressedItem())
        return brushGrey;
    // A negative pnl9 means no colour of its own. Otherwise the low 24 bits count, so 0x1FF0000
    // gives 0xFF0000. The pressed grey has been decided before this and wins over it.
    if (element.pnl9 >= 0)
        return {static_cast<Color>(element.pnl9) & colorBits};
    if (element.routeFlags.has(RouteFlag::Entry))
        return brushLight;
    return itemKind(element) == ItemKind::Button ? brushFace : brushWhite;
}

void drawEditField(Painter& painter, int row, const Rect& box)
{
    painter.setBrush(row == shell().interaction().edit.row ? brushInfo : brushWhite);
    drawSunkenFrame(painter, box);
    drawElementText(painter, row, sizeElementText(FontSlot::Small, elementLabel(row), row),
                    {box.left + elemPad, box.top + textInset});
}

void drawBody(Painter& painter, int row, const Rect& box)
{
    const Element& element = elem(row);
    painter.setPen(penBlack);
    painter.setBrush(fillOf(row));
    switch (itemKind(element)) {
    case ItemKind::Button: {
        // A pressed button is mauve while the left mouse button is down and keeps the grey from
        // fillOf once it is up.
        const bool held = row == pressedItem() && QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
        if (isGroupBox(element))
            painter.setPen(penGrey);
        draw3DBox(painter, held ? brushMauve : painter.brush(), box, row);
        break;
    }
    case ItemKind::TextBlock:
        painter.setBrush(brushHollow);
        if (!isGroupBox(element))
            painter.rectangle(box);
        break;
    case ItemKind::TextBox:
    case ItemKind::EditField:
        drawSunkenBox(painter, box, row);
        break;
    default:
        painter.setPen(penGrey);
        painter.rectangle(box);
    }
}

void drawToolButton(Painter& painter, int row, const Rect& box)
{
    // Centres the icon: in a box 8 pixels wider than the icon it starts 4 pixels in.
    const Point corner{box.left + (box.width() - iconSize) / 2, box.top + (box.height() - iconSize) / 2};
    drawIconPixels(painter, elem(row).icon, corner);
    if (row != pressedItem())
        return;
    // White runs along the bottom and up the right side, black up the left side and along the top,
    // which makes the pressed button look sunken.
    painter.setPen(penWhite);
    drawElbow(painter, {box.left, box.bottom}, {box.right, box.top}, Elbow::HorizontalFirst);
    painter.setPen(penBlack);
    drawElbow(painter, {box.left, box.bottom}, {box.right, box.top}, Elbow::VerticalFirst);
}

void drawContent(Painter& painter, int row, const Rect& box)
{
    const Element& element = elem(row);
    const bool isItem = element.is(ElemType::FrameItem);
    // Any bit in the low byte of pnl8 covers the inside with the face colour and leaves out icon
    // and text; 0x100 does not count. The fill starts one pixel in, so the left and top border
    // lines stay.
    if ((element.pnl8 & faceFillBits) != 0) {
        painter.fill({box.left + 1, box.top + 1, box.right, box.bottom}, colorFace);
    } else if (isGroupBox(element) && itemKind(element) == ItemKind::Button) {
        if (isItem || row == pressedItem())
            drawToolButton(painter, row, box);
    } else if (isItem || (isGroupBox(element) && row >= levelFirst[curLevel])) {
        drawPanelText(painter, row, box);
    }
}

void drawResizeHandle(Painter& painter, int row)
{
    const Element& element = elem(row);
    if (!isFrameOrItem(element) || itemKind(element) == ItemKind::TextBlock || isGroupBox(element) ||
        row >= firstPanelRow || (shell().interaction().edit.row != 0 && row == shell().interaction().curElement))
        return;
    const bool grey = itemKind(element) == ItemKind::TextBox && !element.flags.has(ElemFlag::OpenHandle);
    painter.setPen(penBlack);
    painter.setBrush(grey ? brushSilver : brushWhite);
    painter.rectangle(resizeHandleRect(element));
}

} // namespace

void drawElement(Painter& painter, int row, Point origin)
{
    const FontSlot font = painter.font();
    painter.setFont(FontSlot::Small);
    painter.setTextColor(colorBlack);
    const Rect place = placeOf(row, origin);
    setPaintedRect(elem(row), place);

    // The box reaches one pixel further right and down than the stored rectangle: a place from 5
    // to 15 is drawn from 5 to 16.
    const Rect box{place.left, place.top, place.right + 1, place.bottom + 1};
    if (isEditField(elem(row))) {
        drawEditField(painter, row, box);
    } else {
        drawBody(painter, row, box);
        drawContent(painter, row, box);
        drawResizeHandle(painter, row);
    }
    // Only the font is put back. Pen, brush and text colour stay as the drawing left them, so a
    // caller sets its own.
    painter.setFont(font);
}

} // namespace tavrik
