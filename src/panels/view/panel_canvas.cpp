/*
 * Turns Qt's mouse, wheel, key and input method events into calls on the panel code and redraws
 * the canvas. A draw lays the panel out, then sets the scroll bars, then paints; bars and wheel
 * merely change the scroll position, which the next draw picks up. Moving the mouse also moves the
 * selection, so a click and what it runs act on the row under the pointer. While a click is
 * carried out or a toolbar tip is made, a busy mark makes the handlers for presses, moves, keys
 * and the wheel return at once, which keeps the selection in place.
 */
#include "panels/view/panel_canvas.h"

#include "diagrams/edit_buffer.h"
#include "diagrams/element_text.h"
#include "diagrams/interaction.h"
#include "elements/element_rows.h"
#include "panels/panel_hits.h"
#include "panels/panel_layout.h"
#include "panels/panel_rows.h"
#include "panels/subtypes.h"
#include "panels/view/field_editing.h"
#include "panels/view/panel_clicks.h"
#include "panels/view/panel_menus.h"
#include "panels/view/panel_painter.h"
#include "panels/view/series_list.h"
#include "platform/scope.h"
#include "shell/cursor_kind.h"
#include "shell/shell.h"
#include "ui/dialogs.h"

#include <QMouseEvent>
#include <QScrollBar>

namespace tavrik {
namespace {

constexpr int wheelStep = 20;
constexpr int horizontalPage = 80;
/// A panel that ends within this distance of the view's bottom can be scrolled.
constexpr int scrollSlack = 200;

Point trackMouse(const QSinglePointEvent& event)
{
    Interaction& interaction = shell().interaction();
    const QPoint position = event.position().toPoint();
    interaction.mouse.x = position.x();
    interaction.mouse.y = position.y();
    return {interaction.mouse.x, interaction.mouse.y};
}

// hover() selects only rows of these kinds. Over other rows the cursor is an arrow and the
// selection stays where it was.
bool isClickable(const Element& element)
{
    using enum ElemType;
    return isBox(element) || isField(element) ||
           isOneOf(element.type, {Operator, Group, Popup, ElemType::Panel, CodeLine, OptionGroup, Results, FrameItem,
                                  Comment, Execute, Link});
}

void showRange(QScrollBar& bar, bool needed, int maximum, int position)
{
    // setRange() and setValue() would otherwise emit valueChanged, whose handler asks for a
    // redraw, and this runs within a draw.
    const QSignalBlocker silent(bar);
    bar.setRange(0, maximum);
    bar.setValue(position);
    // A scrolled panel keeps its bar even when the content would fit by now, so that the user can
    // get back to the start.
    bar.setVisible(needed || position > 0);
}

} // namespace

PanelCanvas::PanelCanvas(QWidget* parent)
    : Canvas(parent), vertical_(new QScrollBar(Qt::Vertical, this)), horizontal_(new QScrollBar(Qt::Horizontal, this))
{
    // Qt sends input method events only to widgets with this attribute, and inputMethodEvent()
    // depends on them.
    setAttribute(Qt::WA_InputMethodEnabled);
    horizontal_->setPageStep(horizontalPage);
    for (const auto& [bar, position] : {std::pair{vertical_, &scroll_.y}, {horizontal_, &scroll_.x}}) {
        bar->hide();
        bar->setCursor(Qt::ArrowCursor);
        bar->setSingleStep(wheelStep);
        // The handler holds a pointer into scroll_, so each bar writes its own coordinate and the
        // next draw reads it from there.
        connect(bar, &QScrollBar::valueChanged, this, [this, position = position](int value) {
            *position = value;
            redraw();
        });
    }
}

void PanelCanvas::draw(Painter& painter)
{
    // The order matters: the bars take their ranges from scroll_, which the layout gets first, and
    // the painted width depends on whether the vertical bar is hidden.
    layoutPanel(width(), scroll_);
    updateScrollBars();
    paintPanel(painter, {0, 0, vertical_->isHidden() ? width() : vertical_->x(), height()}, pointer_, state_);
}

void PanelCanvas::updateScrollBars()
{
    // With a height of 600 the vertical bar appears once yMax exceeds 400. The horizontal one has
    // no such slack: xMax must exceed the width.
    showRange(*vertical_, height() - scrollSlack < scroll_.yMax, scroll_.yMax, scroll_.y);
    showRange(*horizontal_, width() < scroll_.xMax, scroll_.xMax, scroll_.x);
}

void PanelCanvas::resizeEvent(QResizeEvent* event)
{
    state_.width = width();
    const int thickness = vertical_->sizeHint().width();
    vertical_->setGeometry(width() - thickness, 0, thickness, height());
    // Stays at 1 even when the canvas is no taller than panelPageTop.
    vertical_->setPageStep(std::max(height() - panelPageTop, 1));
    horizontal_->setGeometry(0, height() - thickness, width() - thickness, thickness);
    Canvas::resizeEvent(event);
}

void PanelCanvas::mousePressEvent(QMouseEvent* event)
{
    Interaction& interaction = shell().interaction();
    // What a click runs may let Qt handle further events, and a second click must not change the
    // selection under it.
    if (busy_)
        return;
    const ScopedValue busy(busy_, true);
    const Point point = trackMouse(*event);
    if (event->button() == Qt::LeftButton)
        clickPanel(point, state_);
    else if (event->button() == Qt::RightButton)
        rightClickPanel(point, state_);
    // The zone steers all output, so it must not outlast the click.
    interaction.hitZone = HitZone::Text;
    // Forgets the toolbar button as well, so the next move over it makes the tip anew, after
    // whatever the click has changed.
    pointer_ = {};
    shell().redraw(Pane::Panel);
}

void PanelCanvas::mouseReleaseEvent(QMouseEvent*)
{
    if (elem(state_.selection.element).is(ElemType::FrameItem))
        redraw();
}

void PanelCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    EditBuffer& editBuffer = shell().interaction().edit;
    const PanelHit hit = panelHitAt(trackMouse(*event));
    // Row 0 means no row in the hit and no edit in the buffer. Without the first test, a double
    // click beside the rows would pass for one in the edited field.
    if (hit.row != 0 && hit.row == editBuffer.row) {
        editBuffer.selectWord();
        redraw();
    } else if (isBox(elem(hit.row))) {
        // Qt reports the second press of a quick pair as a double click. Passed on as a press, it
        // lets two fast clicks toggle the box twice.
        mousePressEvent(event);
    }
}

void PanelCanvas::mouseMoveEvent(QMouseEvent* event)
{
    EditBuffer& editBuffer = shell().interaction().edit;
    if (busy_ || dialogs().picker)
        return;
    const Point point = trackMouse(*event);
    // Dragging in an edited field moves the caret and nothing else; returning here keeps hover()
    // from selecting the rows passed on the way.
    if (event->buttons().testFlag(Qt::LeftButton) && isEditingField()) {
        editBuffer.caret = caretFromX(editBuffer.row, point);
        redraw();
        return;
    }
    // std::tuple copies the three values, so before keeps the state from ahead of hover() and a
    // redraw follows only when one of them has changed.
    const auto shown = [this] { return std::tuple(pointer_, state_.selection.element, state_.selection.hovered); };
    const auto before = shown();
    hover(point);
    if (shown() != before)
        redraw();
}

void PanelCanvas::hover(Point point)
{
    if (const int button = toolbarButtonAt(point, state_.selection.element)) {
        hoverButton(button);
        return;
    }
    const PanelHit hit = seriesListHolds(point, state_.series) ? PanelHit{} : panelHitAt(point);
    const bool clickable = hit.row != 0 && isClickable(elem(hit.row));
    // Must come before the selection moves, since the mark is on the element being left. It is
    // cleared even when the new row isn't clickable and the selection stays.
    if (hit.row != 0 && hit.row != state_.selection.element)
        elem(state_.selection.element).behaviourFlags.clear(Behaviour::SelectionMissing);
    if (clickable)
        state_.selection.element = state_.selection.hovered = hit.row;
    pointer_ = {.zone = clickable ? hit.zone : HitZone::Text};
    setCursorKind(clickable ? CursorKind::Hand : CursorKind::Arrow);
}

/// A tooltip may have to ask Python, so it is made once, when the mouse arrives.
void PanelCanvas::hoverButton(int button)
{
    if (button == pointer_.toolbarButton)
        return;
    const ScopedValue busy(busy_, true);
    pointer_ = {.toolbarButton = button, .toolbarTip = toolbarTip(button)};
    setCursorKind(CursorKind::Hand);
}

void PanelCanvas::leaveEvent(QEvent*)
{
    if (busy_)
        return;
    setCursorKind(CursorKind::Arrow);
    // exchange() resets the pointer and yields its old value, so leaving a panel with nothing
    // highlighted costs no redraw. The selection is kept.
    if (std::exchange(pointer_, {}) != PanelPointer{})
        redraw();
}

void PanelCanvas::wheelEvent(QWheelEvent* event)
{
    if (busy_ || event->angleDelta().y() == 0)
        return;
    // Only the sign of the turn counts: one event moves the list by one row or the panel by 20,
    // however large its delta.
    const int direction = event->angleDelta().y() < 0 ? 1 : -1;
    // Over the series list the wheel moves the list and stops at its first row: from top 0, an
    // upward turn gives max(-1, 0) = 0. Elsewhere the panel scrolls, unless a field of subtype
    // text is being edited.
    if (wheelStepsSeries(trackMouse(*event), state_.series))
        state_.series.top = std::max(state_.series.top + direction, 0);
    else if (shell().interaction().edit.row == 0 || elem(shell().interaction().edit.row).subtype != fieldSubtype::text)
        scroll_.y += direction * wheelStep;
    redraw();
}

void PanelCanvas::keyPressEvent(QKeyEvent* event)
{
    if (busy_)
        return;
    handlePanelKey(*event);
    redraw();
}

void PanelCanvas::inputMethodEvent(QInputMethodEvent* event)
{
    // Text still being composed comes with an empty commit string and is passed over.
    if (busy_ || event->commitString().isEmpty())
        return;
    typeIntoField(event->commitString().toStdString());
    redraw();
}

} // namespace tavrik
