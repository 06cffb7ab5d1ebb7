/*
 * Draws one row of the railway diagram. drawElementBox works out the row's place, records its
 * painted rectangle, drops rows too far to the side and then draws the line stubs, the box, the
 * text and the corner labels in that order. The box style depends on the element type first and on
 * its Entry route flag second. The edited row, the hovered row and the sys1Flags switches decide
 * which text appears and whether it gets corner labels.
 */
#include "diagrams/view/element_box.h"

#include "diagrams/frame_items.h"
#include "diagrams/geometry.h"
#include "diagrams/interaction.h"
#include "diagrams/side_labels.h"
#include "diagrams/view/connectors.h"
#include "elements/element_rows.h"
#include "elements/xml_text.h"
#include "panels/view/element_label.h"
#include "panels/view/element_state.h"
#include "shell/flag_words.h"
#include "shell/shell.h"

namespace tavrik {
namespace {

constexpr Color colorOchre = 0x137798;
constexpr Color colorTeal = 0x987713;
/// From the top of a box to its lower corner label.
constexpr int lowerLabelDrop = 10;
/// How far the marks of an element may reach beyond its stretch of line.
constexpr int overhang = 80;

BoxStyle frameItemStyle(const Element& item)
{
    if (itemKind(item) == ItemKind::Button)
        return {BoxShape::Button, penBlack, brushSilver};
    return {itemKind(item) == ItemKind::TextBlock ? BoxShape::Capsule : BoxShape::Shaded, penBlack};
}

/// The look of the types that only have one while they head no rule.
BoxStyle bodyStyle(const Element& element)
{
    switch (element.kind()) {
    case ElemType::FrameItem:
        return frameItemStyle(element);
    case ElemType::FileFilter:
        return {.pen = penBlack, .textColor = colorBlack};
    case ElemType::FileEntry:
        return {.shape = BoxShape::None, .textColor = colorBlue};
    case ElemType::Folder:
        return {.shape = BoxShape::None, .textColor = colorBlack};
    case ElemType::Operator:
    case ElemType::Panel:
        return {.textColor = colorOchre};
    case ElemType::CodeLine:
        return {.textColor = colorBlack};
    case ElemType::Setting:
        return {.textColor = colorTeal};
    default:
        return {};
    }
}

// Types listed here look the same with or without the Entry flag. Any other type gets the default
// box when it has the flag and goes to bodyStyle when it has not: a Folder with Entry is a default
// box, one without it is black text with BoxShape::None.
BoxStyle styleOf(const Element& element)
{
    switch (element.kind()) {
    case ElemType::Literal:
    case ElemType::Place:
        return {BoxShape::Capsule, penBlack};
    case ElemType::Instruction:
    case ElemType::Doctype:
        return {.pen = penBlue};
    case ElemType::Data:
    case ElemType::CData:
        return {.pen = penBlack};
    case ElemType::Remark:
        return {.shape = BoxShape::None, .textColor = colorMauve};
    case ElemType::XmlComment:
        return {.pen = penGreen, .textColor = colorGreen};
    case ElemType::PageBreak:
        return {.pen = penGrey, .brush = brushInfo};
    case ElemType::Inert:
    case ElemType::Database:
        return {.pen = penGrey, .textColor = colorDim};
    case ElemType::Url:
    case ElemType::Desktop:
        return {.shape = BoxShape::None, .textColor = colorBlack};
    default:
        return element.routeFlags.has(RouteFlag::Entry) ? BoxStyle{} : bodyStyle(element);
    }
}

bool isSunken(const Element& element)
{
    return element.is(ElemType::FrameItem) && !element.routeFlags.has(RouteFlag::Entry) &&
           (itemKind(element) == ItemKind::TextBox || itemKind(element) == ItemKind::EditField);
}

/// Returns the x at which the label starts.
int drawCornerLabel(Painter& painter, const ElementPlace& place, int y, const std::string& label, Color color)
{
    // An empty label reports the right edge itself, so the negation line that ends just before the
    // returned x then runs nearly the full text width.
    if (label.empty())
        return place.textRight();
    const int x = place.textRight() - painter.textWidth(label);
    painter.setTextColor(color);
    painter.text(x, y, label);
    return x;
}

void drawCornerLabels(Painter& painter, const ElementPlace& place)
{
    const Element& element = elem(place.row);
    const int y = place.box.bottom - boxHeight(0);
    painter.setFont(FontSlot::SmallItalic);

    // A reference label takes the place of the tag text. An Operator stays in this branch even
    // when its reference is empty, so its tag text is not drawn.
    if (const std::string reference = referenceLabel(place.row); !reference.empty() || element.is(ElemType::Operator)) {
        const bool stressed = element.is(ElemType::Operator) || element.flags.has(ElemFlag::Unquoted);
        drawCornerLabel(painter, place, y, reference, stressed ? colorMark : colorLabel);
    } else {
        // The first character alone decides: "x1" is drawn blue, while "X1" and "12" sort before
        // 'a' and take colorMark. The empty test comes first because front() needs a character.
        const bool isNumber = !element.tagText.empty() && element.tagText.front() >= 'a';
        const int x = drawCornerLabel(painter, place, y, element.tagText, isNumber ? colorBlue : colorMark);
        painter.setPen(penBlack);
        if (element.flags.has(ElemFlag::Negated))
            painter.line(place.textLeft() + iconRoom - 1, place.textTop(), x - 2, place.textTop());
    }
    drawCornerLabel(painter, place, y + lowerLabelDrop, programLabel(place.row), colorGreen);
}

void drawBoxAndText(Painter& painter, const ElementPlace& place)
{
    const int row = place.row;
    const Element& element = elem(row);
    if (isSunken(element)) {
        drawSunkenBox(painter, place.box, row);
        painter.setTextColor(colorBlack);
    } else {
        drawElementState(painter, place.box, styleOf(element), row);
    }

    // The row being edited keeps its label even when program texts are switched on; any other
    // Literal then shows its code.
    const bool edited = row == shell().interaction().edit.row;
    const bool showsProgram = !edited && element.is(ElemType::Literal) && sys1Flags.has(Sys1::ShowProgramText);
    std::string text = showsProgram ? plainText(getElemCode(row)) : elementLabel(row);
    drawElementText(painter, row, sizeElementText(labelFont(row), std::move(text), row),
                    {place.textLeft(), place.textTop()});

    const bool quiet = element.is(ElemType::FileEntry) && row != shell().interaction().hover.element;
    if (!edited && !showsProgram && !quiet && !sys1Flags.has(Sys1::RunOnDll))
        drawCornerLabels(painter, place);
}

} // namespace

void drawElementBox(Painter& painter, int row)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    Element& element = elem(row);
    if (!geometry.takesRow(element))
        return;
    const ElementPlace place(row);
    // Recorded before the sideways test, so that a row scrolled out of view does not keep the
    // rectangle of an earlier position. Mouse presses are compared with this rectangle during an
    // edit.
    setPaintedRect(element, place.box);
    // With the canvas ending at 800, a row whose leftEnd is 880 is still drawn and one at 881 is
    // not. drawBoxlessElement is called only for rows in range, and when it returns true no stubs,
    // box or text follow.
    if (place.leftEnd > geometry.canvasRect.right + overhang || place.rightEnd < geometry.canvasRect.left - overhang ||
        drawBoxlessElement(painter, place))
        return;

    drawStubs(painter, place);
    // Such a call gets two parallel lines instead of a box and text: with lineY at 50 they lie at
    // 49 and 51.
    if (element.routeFlags.hasAll({RouteFlag::BuiltinCall, RouteFlag::Paragraph})) {
        for (const int y : {place.lineY - 1, place.lineY + 1})
            painter.line(place.box.left, y, place.box.right, y);
        return;
    }
    drawBoxAndText(painter, place);
}

} // namespace tavrik
