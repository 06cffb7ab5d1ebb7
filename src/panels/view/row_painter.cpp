/*
 * Paints one panel row in layers that depend on each other from left to right. The box comes first
 * and yields the ordinary text colour, then come a preset bitmap, the icon and text, the button
 * strip, and last a note that starts where the strip ended. Row data is read from the element
 * table, while hover, editing and hidden remarks come from state outside the row. Nothing is
 * stored here, so a change of state shows at the next paint.
 */
#include "panels/view/panel_painter.h"

#include "diagrams/geometry.h"
#include "diagrams/interaction.h"
#include "elements/element_rows.h"
#include "elements/xml_text.h"
#include "panels/element_icons.h"
#include "panels/panel_bitmaps.h"
#include "panels/panel_hits.h"
#include "panels/panel_rows.h"
#include "panels/panel_text.h"
#include "panels/subtypes.h"
#include "panels/view/element_label.h"
#include "panels/view/element_pictures.h"
#include "panels/view/element_state.h"
#include "shell/shell.h"
#include "ui/icons.h"
#include "ui/paint_set.h"
#include "ui/painter.h"

#include <QGuiApplication>

namespace tavrik {
namespace {

constexpr Color colorTeal = 0x987713;
constexpr Color colorOperator = 0x137798;
constexpr Color colorHint = 0x666666;
constexpr Color colorDisabled = 0xBBBBBB;
constexpr Color colorPressed = 0xF9D8B8;
constexpr Color colorSelectedTabTop = 0xD9E5EB;
constexpr Color colorSelectedTabBottom = 0x99B9C9;

// The selection marker starts this far left of the row's own left edge.
constexpr int markerOverhang = 12;
constexpr int noteGap = 6;

// Such a field has its reference written out by drawNote, and stripIconName leaves out its hover
// icon.
bool isReadOnlyNumber(const Element& element)
{
    return element.is(ElemType::TextField) && element.subtype == fieldSubtype::number &&
           element.flags.has(ElemFlag::ReadOnly);
}

// Boxes

/// A section is a tab on a line that runs across the view.
void drawSectionTab(Painter& painter, bool selected, const Rect& box, const Rect& view)
{
    constexpr int margin = 4;
    constexpr int bandHeight = 4;
    // The line runs on the last pixel row of the box and the band lies just below the box: with a
    // bottom of 40, the line is at 39 and the band spans 40 to 44.
    const int base = box.bottom - 1;
    painter.fill({view.left + margin, base + 1, view.right - margin, base + 1 + bandHeight}, brushLight.color);
    if (selected)
        painter.gradient(box, colorSelectedTabTop, colorSelectedTabBottom, Qt::Vertical);
    else
        painter.fill(box, brushLight.color);
    // The points run along the line, up and over the tab, and on along the line. No segment
    // crosses the foot of the tab, so it stays open towards the band.
    const Point outline[] = {{view.left + margin, base}, {box.left, base},  {box.left, box.top},
                             {box.right, box.top},       {box.right, base}, {view.right - margin, base}};
    painter.setPen(penGrey);
    painter.polyline(outline);
}

void drawPushButton(Painter& painter, int row, bool selected, const Rect& box)
{
    // The button is asked for at paint time, so the pressed look needs a repaint on both press and
    // release. It follows the left button wherever the mouse is, as long as the row is selected.
    const bool held = selected && QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
    draw3DBox(painter, held ? Brush{colorPressed} : brushLight, box, row);
}

void drawBitmap(Painter& painter, const QImage& bitmap, Point corner)
{
    // The frame is one pixel larger than the image, so the line surrounds it, and the hollow brush
    // keeps the rectangle from being filled.
    painter.setPen(penGrey);
    painter.setBrush(brushHollow);
    painter.rectangle(Rect{0, 0, bitmap.width(), bitmap.height()}.moved(corner.x, corner.y).grown(1, 1));
    painter.image(corner.x, corner.y, bitmap);
}

/// Returns the colour of the text that goes on the box.
Color drawBox(Painter& painter, int row, bool selected, const Rect& view)
{
    const Element& element = elem(row);
    const Rect box = paintedRect(element);
    // Kinds that only return a colour have no box of their own. A kind that is not listed gets a
    // box in the default style.
    switch (element.kind()) {
    case ElemType::TextField:
    case ElemType::ResultField:
        drawElementState(painter, box,
                         {BoxShape::Field, penGrey, element.flags.has(ElemFlag::ReadOnly) ? brushPale : brushWhite},
                         row);
        return colorLabel;
    case ElemType::OptionGroup:
    case ElemType::Setting:
        painter.fill(box, brushLight.color);
        return colorTeal;
    case ElemType::CodeLine:
        painter.fill(box, brushLight.color);
        return colorBlack;
    case ElemType::Popup:
        drawSectionTab(painter, selected, box, view);
        return colorLabel;
    case ElemType::FrameItem:
        if (element.subtype == itemSubtype::button)
            drawPushButton(painter, row, selected, box);
        return colorLabel;
    case ElemType::Group:
        // With a preset bitmap the group has no box, because drawPanelRow puts the framed bitmap
        // in its place.
        if (presetBitmap(row).isNull())
            drawElementState(painter, box, {.pen = penGrey}, row);
        return colorLabel;
    case ElemType::Operator:
        return colorOperator;
    case ElemType::Results:
        return colorBlack;
    case ElemType::Rule:
    case ElemType::CheckedBox:
    case ElemType::UncheckedBox:
    case ElemType::Comment:
    case ElemType::Execute:
    case ElemType::Link:
        return colorLabel;
    default:
        drawElementState(painter, box, {}, row);
        return colorOperator;
    }
}

// Icon and text

/// The icon of a row's state, or else its own.
std::string_view iconNameOf(int row)
{
    // The first match wins, so a disabled row shows "nocon" whatever its kind or folding.
    const Element& element = elem(row);
    const bool collapsed = element.flags.has(ElemFlag::Folded);
    const bool hasChildren = element.behaviourFlags.has(Behaviour::HasChildren);
    if (element.routeFlags.has(RouteFlag::Disabled))
        return "nocon";
    // Nesting is read from the levels: a popup of level 1 followed by a row of level 1 has nothing
    // inside and gets no icon, while a following row of level 2 gives it a folder, open or closed.
    // This looks at the row after, so one must exist.
    if (element.is(ElemType::Popup))
        return elem(row + 1).level <= element.level ? "" : collapsed ? "folderblue" : "openfolderblue";
    if (element.is(ElemType::Operator) && hasChildren && !elem(row - 1).is(ElemType::Frame))
        return "pnp";
    if (element.is(ElemType::CodeLine) && hasChildren)
        return collapsed ? "folder" : "openfolder";
    // Only the folded group changes its icon; an open one falls through to its own.
    if (element.is(ElemType::OptionGroup) && hasChildren && collapsed)
        return "folderblue";
    return iconName(element.icon);
}

void drawIcon(Painter& painter, int row, Point at)
{
    // A pixel image replaces the named icon, even that of a disabled row.
    const std::string_view name = iconNameOf(row);
    if (elem(row).pixelText != 0)
        drawPixelImage(painter, row, at);
    else if (!name.empty())
        painter.image(at.x, at.y, namedImage(name));
}

Color textColorOf(int row, bool pointedAt, Color ordinary)
{
    // Disabled comes before highlighting, so such a row stays grey under the mouse. A locked row
    // does not light up either, but may still show the hint or ordinary colour.
    const Element& element = elem(row);
    const bool acts = isBox(element) || isOneOf(element.type, {ElemType::Operator, ElemType::Execute, ElemType::Link});
    if (element.routeFlags.has(RouteFlag::Disabled))
        return colorDisabled;
    if (acts && pointedAt && !element.flags.has(ElemFlag::Locked))
        return colorMark;
    return showsHint(row) ? colorHint : ordinary;
}

void drawRowText(Painter& painter, int row, bool pointedAt, Color color)
{
    const Point at{elem(row).left + elemPad, elem(row).top + textInset};
    const MeasuredText& text = wrappedText(row);
    // A row without icon room gets no icon, and its text starts right at the padding.
    if (rowIconRoom(row) != 0)
        drawIcon(painter, row, at);
    painter.setTextColor(textColorOf(row, pointedAt, color));
    // Centres the first line within the label height: a height of 20 with characters of 14 moves
    // it down by 3.
    const int centring = (labelHeight() - slotMetrics(text.font).charHeight) / 2;
    drawLabelLines(painter, row, text, {at.x + rowIconRoom(row), at.y + centring});
}

// Beside the box

/// Empty for a button that does not show.
std::string_view stripIconName(int row, Behaviour button)
{
    const Element& element = elem(row);
    switch (button) {
    case Behaviour::ListButton:
        return "table_column";
    case Behaviour::FlipButton:
        return element.flags.has(ElemFlag::Flip) ? "t" : "t1";
    case Behaviour::PlotButton:
        return element.flags.has(ElemFlag::Plot) ? "plot" : "plot_gray";
    case Behaviour::ExampleButton:
        return "store";
    default:
        // The links button shows "web" all the time if the element has web links. Otherwise its
        // icon appears only under the mouse, and the empty name makes drawStrip leave the place
        // blank.
        if (element.behaviourFlags.has(Behaviour::WebLinks))
            return "web";
        return isHovered(row) && !isReadOnlyNumber(element) ? "comment" : "";
    }
}

/// Returns the x at which the strip ends.
int drawStrip(Painter& painter, int row)
{
    // A hidden button still uses up its slot, so the others do not shift when it appears. The end
    // moves only past painted icons: if the last of three is hidden, the note starts after the
    // second, and if none shows, at the right edge of the row.
    int slot = 0;
    int end = elem(row).right;
    for (const Behaviour button : stripButtons(row)) {
        const int x = stripSlotLeft(row, slot++) + 2;
        if (const std::string_view icon = stripIconName(row, button); !icon.empty()) {
            painter.image(x, elem(row).top + textInset, namedImage(icon));
            end = x + iconSize;
        }
    }
    return end;
}

std::string selectionLetters(const Element& element)
{
    using enum Behaviour;
    // The letters follow the order of this list, not that of the flags: an element needing T and X
    // gives "XT". A needed frame is written as D.
    std::string letters;
    for (const auto& [bit, letter] :
         {std::pair{NeedsX, 'X'}, {NeedsY, 'Y'}, {NeedsZ, 'Z'}, {NeedsT, 'T'}, {NeedsFrame, 'D'}})
        if (element.behaviourFlags.has(bit))
            letters += letter;
    return letters;
}

void drawNote(Painter& painter, int row, int x)
{
    const Element& element = elem(row);
    // The font is set before the metrics are read, because the vertical centring depends on the
    // character height of that font.
    const auto note = [&](FontSlot font, std::string_view text) {
        painter.setFont(font);
        painter.setTextColor(colorTeal);
        painter.text(x + noteGap, element.top + textInset + (labelHeight() - painter.metrics().charHeight) / 2, text);
    };
    // One note at most is drawn. An optional field that is also a read-only number says "optional"
    // and does not show its reference.
    if (element.is(ElemType::Operator))
        note(FontSlot::Label, selectionLetters(element));
    else if (element.is(ElemType::TextField) && element.flags.has(ElemFlag::Optional))
        note(FontSlot::SmallItalic, "optional");
    else if (isReadOnlyNumber(element))
        note(FontSlot::Italic, plainText(getElemRef(row)));
    else if (element.is(ElemType::CodeLine) && element.flags.has(ElemFlag::ReadOnly))
        note(FontSlot::SmallItalic, "readonly");
}

} // namespace

void drawPanelRow(Painter& painter, int row, const Rect& view, const PanelSelection& selection)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    const Element& element = elem(row);
    if (element.is(ElemType::Remark) && geometry.hideRemarks)
        return;
    const bool selected = row == selection.element;
    const Color color = drawBox(painter, row, selected, view);
    if (const QImage& bitmap = presetBitmap(row); !bitmap.isNull())
        drawBitmap(painter, bitmap, {element.left, element.top});
    // The selected row is coloured as if the mouse were on it.
    drawRowText(painter, row, selected || isHovered(row), color);
    // drawStrip paints the buttons first and returns the x for the note, so the note moves right
    // when an icon appears on hover.
    drawNote(painter, row, drawStrip(painter, row));
    // The marker is left out while any panel row is being edited.
    if (selected && shell().interaction().edit.row < firstPanelRow)
        painter.image(element.left - markerOverhang, element.top + textInset, namedImage("traffic"));
}

} // namespace tavrik
