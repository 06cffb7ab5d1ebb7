#include "documents/view/button_window.h"

#include "documents/button_pictures.h"
#include "documents/embedded.h"
#include "documents/flat_text.h"
#include "documents/passages.h"
#include "documents/view/speech.h"
#include "shell/shell.h"
#include "ui/picker.h"

#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>

namespace tavrik {

namespace {

bool hasPicture(const DocButton& button)
{
    return embeddedAt(button.document(), button.markPos())->isVisible();
}

/// A link in a document from outside opens a page or a mail, never a file or a program.
std::optional<QUrl> webAddress(const QString& link)
{
    const QUrl url = QUrl::fromUserInput(link);
    const bool isWeb = url.scheme() == u"http" || url.scheme() == u"https" || url.scheme() == u"mailto";
    return isWeb ? std::optional(url) : std::nullopt;
}

} // namespace

ButtonWindow::ButtonWindow(MarkerDoc which, QWidget* parent, RtfPaths paths)
    : DocumentWindow(markerDocument(which), parent, paths), which_(which)
{
    setLook({.fontHeight = 16, .leftMargin = 20, .tabColumns = 2});
    viewport()->setMouseTracking(true);
}

bool ButtonWindow::command(Cmd id, const CommandArgument& argument)
{
    if (id != Cmd::Vocalize)
        return DocumentWindow::command(id, argument);
    vocalize(flatText(textCursor()));
    return true;
}

bool ButtonWindow::openRtfFile(std::string path)
{
    if (!DocumentWindow::openRtfFile(std::move(path)))
        return false;
    shell().frameState().markerDoc = which_;
    return true;
}

QRect ButtonWindow::buttonRect(const DocButton& button) const
{
    const QTextBlock block = doc().findBlock(button.markPos());
    const QPointF origin = doc().documentLayout()->blockBoundingRect(block).topLeft() -
                           QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const int offset = button.markPos() - block.position();
    const QTextLine line = block.layout()->lineForTextPosition(offset);
    if (!line.isValid())
        return {};
    const QPointF corner = origin + QPointF(line.cursorToX(offset), line.y());
    if (!hasPicture(button))
        return {corner.toPoint(), buttonSize};
    // A picture stands on the base line.
    const QSizeF size = embeddedAt(doc(), button.markPos())->size;
    return QRectF(corner + QPointF(0, std::max(0.0, line.ascent() - size.height())), size).toRect();
}

std::optional<DocButton> ButtonWindow::hitTestButton(QPoint point) const
{
    // Only the text near the point is searched: a button without a picture reaches down into the next lines.
    const int first = cursorForPosition(point - QPoint(buttonSize.width(), buttonSize.height())).block().position();
    const int nearest = cursorForPosition(point).position();
    std::optional<DocButton> hit;
    for (int position = std::min(first, nearest - 1); position <= nearest; ++position) {
        const auto button = buttonAt(doc(), position);
        if (button && button->marker->hasStop && buttonRect(*button).contains(point) && (!hit || hasPicture(*button)))
            hit = button;
    }
    return hit;
}

void ButtonWindow::buttonWritten()
{
    // A document behind another tab stays behind it, and the caption and menus keep to the one on show.
    if (!isVisible())
        return;
    shell().setFileMenu(viewName());
    setFocus();
}

void ButtonWindow::contextMenuEvent(QContextMenuEvent* event)
{
    curButton = hitTestButton(event->pos());
    if (curButton)
        doc().select(curButton->place);
    DocumentWindow::contextMenuEvent(event);
}

void ButtonWindow::keyPressEvent(QKeyEvent* event)
{
    if (!event->matches(QKeySequence::InsertParagraphSeparator) || isReadOnly()) {
        DocumentWindow::keyPressEvent(event);
        return;
    }
    // Qt's own Enter would hand a line break's mark on to the new paragraph.
    doc().insertPlain("\n");
}

void ButtonWindow::mousePressEvent(QMouseEvent* event)
{
    shell().frameState().markerDoc = which_;
    if (event->button() == Qt::LeftButton) {
        curButton = hitTestButton(event->pos());
        holdingButton_ = curButton.has_value();
    }
    if (holdingButton_)
        closePicker();
    else
        DocumentWindow::mousePressEvent(event);
}

void ButtonWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (hitTestButton(event->pos()))
        mousePressEvent(event);
    else
        DocumentWindow::mouseDoubleClickEvent(event);
}

void ButtonWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (holdingButton_)
        return;
    DocumentWindow::mouseMoveEvent(event);
    const auto button = hitTestButton(event->pos());
    const bool clickable = (button && button->marker->key != autoRunName) || !anchorAt(event->pos()).isEmpty();
    viewport()->setCursor(clickable ? Qt::PointingHandCursor : Qt::IBeamCursor);
}

void ButtonWindow::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasHolding = std::exchange(holdingButton_, false);
    if (!wasHolding)
        DocumentWindow::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    if (!wasHolding) {
        curButton.reset();
        openLink(event->pos());
    }
    clicked();
}

void ButtonWindow::openLink(QPoint point)
{
    if (const auto address = webAddress(anchorAt(point)); address && !hasSelection())
        QDesktopServices::openUrl(*address);
}

} // namespace tavrik
