/*
 * Paints the whole panel canvas in layers, each over the one before. After the background come the
 * body rows, then the rows of the inline group, the selected element's toolbar, the banner, the
 * series list, the tips and the attention mark. The order decides what covers what: the banner
 * hides rows that reach under it, and the inline group lies over the body.
 */
#include "panels/view/panel_painter.h"

#include "elements/element_rows.h"
#include "elements/xml_text.h"
#include "panels/panel_hits.h"
#include "panels/panel_layout.h"
#include "panels/panel_table.h"
#include "panels/view/element_state.h"
#include "panels/view/panel_element.h"
#include "panels/view/series_list.h"
#include "shell/canvas_geometry.h"
#include "shell/flag_words.h"
#include "shell/qt_text.h"
#include "shell/shell.h"
#include "ui/paint_set.h"
#include "ui/painter.h"

#include <QFontMetrics>

namespace tavrik {
namespace {

constexpr Color colorBanner = 0xE2DED6;
constexpr int bannerIndent = 20;
/// From the corner of an Operator's box to the origin of its toolbar.
constexpr Point toolbarOffset{-30, -5};

void drawInlineFrame(Painter& painter, int row)
{
    drawElementState(painter, paintedRect(elem(row)), {.shape = BoxShape::Face, .pen = penGrey}, row);
}

void drawRows(Painter& painter, Behaviour place, const Rect& view, const PanelSelection& selection)
{
    for (int row = currentPanel().firstElem; row < currentPanel().endElem; ++row) {
        const Element& element = elem(row);
        // Rows outside the view are skipped. The textInset at the upper edge keeps a row that ends
        // just above the view in the drawing.
        if (!isShown(element, place) || element.bottom + textInset < view.top || element.top > view.bottom)
            continue;
        if (element.is(ElemType::Frame))
            drawInlineFrame(painter, row);
        else
            drawPanelRow(painter, row, view, selection);
    }
}

void drawToolbar(Painter& painter, int selected)
{
    const int toolbar = toolbarOf(selected);
    if (toolbar == 0)
        return;
    // The toolbar is placed anew at each paint, before its rows are drawn, so it follows the
    // element: for an Operator at 100, 80 it starts at 70, 75.
    placeToolbar(toolbar, {elem(selected).left + toolbarOffset.x, elem(selected).top + toolbarOffset.y});
    for (int row = toolbar, end = toolbarEnd(toolbar); row < end; ++row)
        drawElement(painter, row);
}

void drawBanner(Painter& painter, const Rect& view)
{
    const int header = currentPanel().firstElem;
    // A panel without rows, or whose first row has no title text, gets no banner.
    if (!currentPanel().holds(header) || elem(header).idText == 0)
        return;
    const std::string reference = plainText(getElemRef(header));
    // The banner is one line; the blanks of a property title such as "Place p7:  w" stay as they are.
    QString title = toQString(elemTitle(header) + (reference.empty() ? "" : " - " + reference));
    // Each break or tab turns into one blank, so a "\r\n" leaves two, and trimming touches the
    // ends only.
    title = title.replace('\r', ' ').replace('\n', ' ').replace('\t', ' ').trimmed();
    // Measured in the font that the banner is drawn in, or the shortened title would not fit. A
    // view 400 wide leaves it 360, one indent free on either side.
    const QFontMetrics metrics(slotFont(FontSlot::Label));
    painter.fill({view.left, view.top, view.right, panelBannerHeight}, colorBanner);
    painter.setFont(FontSlot::Label);
    painter.setTextColor(colorLabel);
    painter.text(bannerIndent, textInset,
                 metrics.elidedText(title, Qt::ElideRight, view.width() - 2 * bannerIndent).toStdString());
}

} // namespace

void paintPanel(Painter& painter, const Rect& view, const PanelPointer& pointer, PanelViewState& state)
{
    painter.fill(view, paintFlags().has(ViewFlag::PanelActive) ? colorWhite : brushBack.color);
    drawRows(painter, Behaviour::InBody, view, state.selection);
    drawRows(painter, Behaviour::InInlineGroup, view, state.selection);
    drawToolbar(painter, state.selection.element);
    drawBanner(painter, view);
    drawSeriesList(painter, view, state.series);
    drawPanelTips(painter, pointer, state.selection.element);
    drawAttentionMark(painter, state.question);
}

} // namespace tavrik
