/*
 * Puts an editor on a Document that it does not own, and hands that document callbacks for its
 * cursor, its layout and written buttons. Layout can lag behind the text, so whatever jumps to the
 * end first goes through `reach()`, which shows progress. Keys for Undo, Redo and Select All are
 * caught to take the same path, while copy and paste carry RTF beside plain text. Each caret move
 * passes through `stepOverJoint()`, which keeps the caret out of the joints between table pieces.
 */
#include "documents/view/rich_edit.h"

#include "documents/layout_budget.h"
#include "documents/long_lines.h"
#include "documents/rich_content.h"
#include "documents/rtf_writer.h"
#include "documents/table_pieces.h"
#include "documents/view/load_notice.h"
#include "shell/fonts.h"
#include "shell/qt_text.h"
#include "shell/state.h"

#include "ui/painter.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextFrame>
#include <QTextTable>

namespace tavrik {

namespace {

const QString rtfMimeType = QStringLiteral("text/rtf");

/// RTF measures fonts in half points, so a document's own font must be a whole number of them.
QFont documentFont(int cellHeight)
{
    // With 15 twips to a pixel and 20 to a point the factor is 1.5: a 15-pixel font gives 22.5
    // half points, rounded to 23, and so is set at 11.5 points.
    constexpr double halfPointsPerPixel = 2.0 * twipsPerPixel / twipsPerPoint;
    QFont font = fontOfCellHeight(monoFace, cellHeight);
    font.setPointSizeF(std::round(QFontInfo(font).pixelSize() * halfPointsPerPixel) / 2);
    return font;
}

} // namespace

RichEdit::RichEdit(Document& document, QWidget* parent) : QTextEdit(parent), document_(&document)
{
    for (const std::string_view face : {"Consolas", "Lucida Console", "Verdana"})
        QFont::insertSubstitution(toQString(face), toQString(substituteFace(face)));

    setDocument(&document);
    setFrameShape(QFrame::NoFrame);
    setActiveBackground(true);
    document.setEditor({[this] { return textCursor(); }, [this](const QTextCursor& range) { setTextCursor(range); },
                        [this] { buttonWritten(); }, [this](int position) { reach(position); }});
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichEdit::stepOverJoint);
}

RichEdit::~RichEdit()
{
    // The callbacks capture `this`, so a document that outlives its editor must drop them. If the
    // document went first, the QPointer is null and there is nothing to clear.
    if (document_)
        document_->setEditor({});
}

void RichEdit::reach(int position)
{
    // A paint asks only for what it shows, which is laid out.
    if (laidOutTo(doc(), position) || viewport()->paintingActive())
        return;
    LoadNotice notice(*viewport(), "Laying out the text:  ");
    layOutUpTo(doc(), position, [&](double done) { notice(done); });
}

void RichEdit::selectAll()
{
    // Qt counts the final paragraph end as a character, so the last caret position is one less:
    // "abc" counts 4 and ends at 3.
    reach(doc().characterCount() - 1);
    QTextEdit::selectAll();
}

void RichEdit::setActiveBackground(bool active)
{
    // `active` chooses only the background. The palette's Inactive group, set below, is Qt's own
    // state for a window without the focus.
    QPalette colors = palette();
    colors.setColor(QPalette::Base, active ? QColor(Qt::white) : toQColor(inactiveBkColor));
    colors.setColor(QPalette::Text, defaultTextColor);
    // The selection stays visible while a dialog has the focus.
    for (const auto role : {QPalette::Highlight, QPalette::HighlightedText})
        colors.setColor(QPalette::Inactive, role, colors.color(QPalette::Active, role));
    setPalette(colors);
}

void RichEdit::deleteSelection()
{
    QTextCursor selection = textCursor();
    removeSelection(selection);
}

void RichEdit::setLook(const Look& look)
{
    const QFont font = documentFont(look.fontHeight);
    setFont(font);
    doc().setDefaultFont(font);
    setTabStopDistance(look.tabColumns * QFontMetricsF(font).horizontalAdvance(u' '));

    QTextFrameFormat page = doc().rootFrame()->frameFormat();
    page.setLeftMargin(look.leftMargin);
    doc().rootFrame()->setFrameFormat(page);
    // This comes last because setting the frame format is itself a change to the document.
    doc().markPristine();
}

void RichEdit::undoEdit()
{
    LoadNotice notice(*viewport(), "Undoing... ");
    doc().undoEdit([&](double done) { notice(done); });
}

void RichEdit::redoEdit()
{
    LoadNotice notice(*viewport(), "Redoing... ");
    doc().redoEdit([&](double done) { notice(done); });
}

void RichEdit::pasteText(const QMimeData& source)
{
    LoadNotice notice(*viewport(), "Pasting... ");
    // RTF wins when both formats are offered, as they are in what `createMimeDataFromSelection()`
    // copies.
    if (source.hasFormat(rtfMimeType))
        doc().insertRtf(source.data(rtfMimeType).toStdString(), [&](double done) { notice(done); });
    else
        doc().insertPlain(source.text().toStdString());
}

void RichEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers().testFlag(Qt::AltModifier) && !event->text().isEmpty() && event->text().front().isPrint()) {
        // An ignored key event goes on to the parent widget.
        event->ignore();
    } else if (event->matches(QKeySequence::Undo) && !isReadOnly()) {
        undoEdit();
    } else if (event->matches(QKeySequence::Redo) && !isReadOnly()) {
        redoEdit();
    } else if (event->matches(QKeySequence::SelectAll)) {
        // `QTextEdit::selectAll()` is not virtual, so the base class's key handling would skip the
        // layout done here.
        selectAll();
    } else {
        if (event->matches(QKeySequence::MoveToEndOfDocument) || event->matches(QKeySequence::SelectEndOfDocument))
            reach(doc().characterCount() - 1);
        // `stepOverJoint()` runs inside the base call, through the caret's signal, and reads the
        // flag there. It is cleared right after, so that clicks and cursors set by code do not
        // count as line moves.
        movingByLine_ = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
        QTextEdit::keyPressEvent(event);
        movingByLine_ = false;
    }
}

void RichEdit::stepOverJoint()
{
    QTextCursor caret = textCursor();
    const QTextBlock block = caret.block();
    if (!isJoint(block)) {
        caretBefore_ = caret.position();
        return;
    }
    // The side the caret came from gives the direction: for a joint at 40, a caret from 38 goes on
    // to 41, and one from 45 goes back to 39.
    const bool forward = caretBefore_ <= block.position();
    int target = forward ? block.position() + 1 : block.position() - 1;
    // A line up or down goes to the nearest line of the cell in the same column, at the same place across.
    QTextCursor before(document());
    // The text may have shrunk since the position was noted, and Qt refuses a position past the
    // end.
    before.setPosition(std::min(caretBefore_, document()->characterCount() - 1));
    if (const QTextTable* from = before.currentTable(); movingByLine_ && from) {
        if (const QTextTable* to = forward ? nextPiece(*from) : previousPiece(*from)) {
            const QTextTableCell cell = to->cellAt(forward ? 0 : to->rows() - 1, from->cellAt(before).column());
            const QRectF line = document()->documentLayout()->blockBoundingRect(
                document()->findBlock(forward ? cell.firstPosition() : cell.lastPosition()));
            // The block's rectangle is in document coordinates, but `cursorForPosition()` takes
            // viewport ones: a line top of 500 scrolled by 480 is probed at 21, one pixel inside
            // the line.
            const QPoint across(cursorRect(before).center().x(),
                                int(forward ? line.top() + 1 : line.bottom() - 1) - verticalScrollBar()->value());
            // The hit test may land outside the cell, so the result is held within it.
            target = std::clamp(cursorForPosition(across).position(), cell.firstPosition(), cell.lastPosition());
        }
    }
    // Keeping the anchor lets a selection grow across the joint. Setting the cursor then fires the
    // signal again, and once outside a joint that call notes the new position.
    caret.setPosition(target, caret.hasSelection() ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    setTextCursor(caret);
}

QMimeData* RichEdit::createMimeDataFromSelection() const
{
    auto* selection = new QMimeData;
    LoadNotice notice(*viewport(), "Copying:  ");
    selection->setText(toQString(selectedText()));
    notice(0);
    selection->setData(rtfMimeType,
                       QByteArray::fromStdString(selectionToRtf(textCursor(), [&](double done) { notice(done); })));
    return selection;
}

bool RichEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source && (source->hasImage() || source->hasText() || source->hasFormat(rtfMimeType));
}

void RichEdit::insertFromMimeData(const QMimeData* source)
{
    if (!canInsertFromMimeData(source))
        return;
    // An image is taken before any text that comes with it. The editor's own copies hold no
    // separate image, so they go in through `pasteText()`.
    if (source->hasImage())
        doc().insertImage(qvariant_cast<QImage>(source->imageData()));
    else
        pasteText(*source);
}

} // namespace tavrik
