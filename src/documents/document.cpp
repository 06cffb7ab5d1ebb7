#include "documents/document.h"

#include "documents/embedded.h"
#include "documents/flat_text.h"
#include "documents/layout_budget.h"
#include "documents/long_lines.h"
#include "documents/rich_content.h"
#include "documents/rtf_reader.h"
#include "documents/table_pieces.h"
#include "elements/messages.h"
#include "platform/text.h"
#include "shell/qt_text.h"

#include <QTextBlock>
#include <QUrl>
#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <new>
#include <optional>

namespace tavrik {

namespace {

/// Qt's layout of a document goes on for ever past some millions of pixels in height, so what would take more lines
/// than that is refused before it is laid out, and the document stays as it was.
bool fitsLayout(std::size_t lines, std::string_view what)
{
    if (lines <= mostScreenLines)
        return true;
    printOutf("!%s is too long to be shown: it would take about %zu lines on the screen, and a document lays out at "
              "most %zu.\n",
              what, lines, mostScreenLines);
    return false;
}

bool fitsLayout(const RichContent& content, std::size_t linesBefore, std::string_view what)
{
    if (const auto [rows, columns] = largestTable(content); rows * columns > mostTableCells) {
        printOutf("!%s holds a table of %zu rows and %zu columns, more than a document takes at once (%zu cells).\n",
                  what, rows, columns, mostTableCells);
        return false;
    }
    return fitsLayout(linesBefore + screenLines(content), what);
}

/// Reads RTF, or says in red that there was no memory for it; the document is not touched before it is read whole.
std::optional<RichContent> readWithin(const std::function<RichContent()>& reader, std::string_view what)
{
    try {
        return reader();
    } catch (const std::bad_alloc&) {
        printOutf("!%s could not be read: there was not enough memory for it, and the document was left as it was.\n",
                  what);
        return std::nullopt;
    }
}

constexpr std::string_view insertedText = "The text";

/// A change of more characters than this, or content of more lines, is laid out a piece at a time: its layout takes
/// a tenth of a second or more.
constexpr int largeChange = 50'000;
constexpr std::size_t largeContentLines = 5'000;

/// What a document of output has dropped since it was last emptied. The notice at its top carries it.
class DroppedNotice : public QTextBlockUserData {
public:
    explicit DroppedNotice(DroppedOutput dropped) : dropped(dropped) {}
    DroppedOutput dropped;
};

bool isBreakAt(QStringView text, qsizetype i)
{
    return text[i] == u'\n' || text[i] == u'\v' || (text[i] == u'\r' && !text.sliced(i).startsWith(u"\r\n"));
}

/// Where the end of the text begins that holds at most so many lines and characters, and what comes before it.
struct OutputTail {
    qsizetype start = 0;
    DroppedOutput before;
};

OutputTail tailWithin(QStringView text, int lines, int characters)
{
    OutputTail tail;
    for (qsizetype i = text.size(), breaks = 0; i-- > 0;) {
        if (isBreakAt(text, i) && ++breaks > lines) {
            tail.start = i + 1;
            break;
        }
    }
    if (text.size() - tail.start > characters) {
        tail.start = text.size() - characters;
        if (text[tail.start].isLowSurrogate() || text.sliced(tail.start - 1).startsWith(u"\r\n"))
            ++tail.start;
    }
    for (qsizetype i = 0; i < tail.start; ++i) {
        if (i == 0 || isBreakAt(text, i - 1))
            ++tail.before.lines;
        if (!isBreakAt(text, i))
            ++tail.before.characters;
    }
    return tail;
}

/// As much of the text as one piece of an append carries: whole lines, and one line at least, which is laid out again
/// as a whole with each piece that it takes.
qsizetype pieceLength(QStringView text, qsizetype longest)
{
    if (text.size() <= longest)
        return text.size();
    qsizetype lineEnd = text.first(longest).lastIndexOf(u'\n');
    if (lineEnd < 0)
        lineEnd = text.indexOf(u'\n', longest);
    return lineEnd < 0 ? text.size() : lineEnd + 1;
}

/// A burst of appends is laid out once it holds this many characters, and a longer text goes in in pieces of it.
constexpr int longestBurst = 1 << 14;

} // namespace

Document::Document(QObject* parent) : QTextDocument(parent), selection_(this)
{
    connect(this, &QTextDocument::contentsChange, this,
            [this](int from, int removed, int added) { noteChange(from, removed, added); });
    // A new step takes the place of those that were undone.
    connect(this, &QTextDocument::undoCommandAdded, this, &Document::forgetUndoneSteps);
}

// Qt tells of a change once its undo step is on the stack.
void Document::noteChange(int from, int removed, int added)
{
    if (replaying_ || !isUndoRedoEnabled())
        return;
    if (std::max(removed, added) > largeChange)
        largeSteps_.insert(availableUndoSteps());
    // The document can't be edited while it tells of an edit.
    if (removed > 0)
        QMetaObject::invokeMethod(
            this, [this, from] { mendPiecesAround(*this, from); }, Qt::QueuedConnection);
}

void Document::forgetUndoneSteps()
{
    largeSteps_.erase(largeSteps_.lower_bound(availableUndoSteps()), largeSteps_.end());
}

void Document::changeInSteps(const std::function<void()>& change, const std::function<void(double)>& progress)
{
    const QSizeF page = pageSize();
    setPageSize(QSizeF(0, 0));
    change();
    setPageSize(page);
    layOutInSteps(*this, progress);
}

void Document::undoEdit(const std::function<void(double)>& progress)
{
    finishAppends();
    replaying_ = true;
    // The caret goes to where the step was made.
    QTextCursor caret = selection();
    if (largeSteps_.contains(availableUndoSteps()))
        changeInSteps([&] { undo(&caret); }, progress);
    else
        undo(&caret);
    replaying_ = false;
    select(caret);
}

void Document::redoEdit(const std::function<void(double)>& progress)
{
    finishAppends();
    replaying_ = true;
    QTextCursor caret = selection();
    if (largeSteps_.contains(availableUndoSteps() + 1))
        changeInSteps([&] { redo(&caret); }, progress);
    else
        redo(&caret);
    replaying_ = false;
    select(caret);
}

void Document::setEditor(Editor editor)
{
    editor_ = std::move(editor);
}

QTextCursor Document::selection() const
{
    return editor_.selection ? editor_.selection() : selection_;
}

QTextCursor& Document::appendCursor()
{
    // The end of a burst's edit lays its text out in one piece, which took a second for some millions of characters
    // printed at once; a long burst is laid out a piece at a time.
    if (appends_ && characterCount() - burstStart_ > longestBurst)
        finishAppends();
    if (!appends_) {
        appends_.emplace(this);
        appends_->beginEditBlock();
        burstStart_ = characterCount();
        QMetaObject::invokeMethod(this, &Document::finishAppends, Qt::QueuedConnection);
    }
    appends_->movePosition(QTextCursor::End);
    return *appends_;
}

void Document::finishAppends()
{
    if (!appends_)
        return;
    QTextCursor cursor = *std::exchange(appends_, std::nullopt);
    cursor.endEditBlock();
    // The burst is laid out alone before the oldest lines go, in an edit of their own: in one edit with the burst,
    // all that is kept was laid out again, for most of a second near the bound.
    if (latestLines_ > 0) {
        // A document that keeps only its latest output keeps no way back through it: the undo steps of a long run,
        // and the text that Qt keeps for them, held every line that it had printed long after it had let them go.
        setUndoRedoEnabled(false);
        dropOldestOutput();
        setUndoRedoEnabled(true);
        largeSteps_.clear();
        QMetaObject::invokeMethod(
            this, [this] { mendPiecesAround(*this, 0); }, Qt::QueuedConnection);
    }
    // A caret that stood at the end has moved along, and spares the editor a search for its place.
    if (const QTextCursor caret = selection(); caret.hasSelection() || !caret.atEnd())
        moveToEnd();
}

void Document::keepLatestOutput(int lines, int characters)
{
    latestLines_ = lines;
    latestCharacters_ = characters;
}

void Document::appendOutput(QStringView text, const QTextCharFormat& format, const std::function<void()>& progress)
{
    // A text longer than what is kept takes the place of all there is, and only its end goes in: the rest would be
    // inserted, laid out and dropped at once, unseen.
    if (latestLines_ > 0) {
        if (const OutputTail tail = tailWithin(text, latestLines_ / 5 * 4, keptCharacters()); tail.start > 0) {
            finishAppends();
            QTextCursor cursor(this);
            cursor.beginEditBlock();
            dropOutput(cursor, characterCount() - 1, tail.before);
            cursor.endEditBlock();
            text = text.sliced(tail.start);
        }
    }
    while (!text.isEmpty()) {
        const QStringView piece = text.first(pieceLength(text, longestBurst));
        insertLines(appendCursor(), piece, format, Break::Line);
        text = text.sliced(piece.size());
        if (progress)
            progress();
    }
}

void Document::dropOldestOutput()
{
    if (latestLines_ <= 0 || (blockCount() <= latestLines_ && characterCount() <= latestCharacters_))
        return;
    // Down to four fifths of each bound, so that a long run of output trims now and then rather than at every burst.
    const int keepLines = latestLines_ / 5 * 4;
    const int keepCharacters = keptCharacters();
    int cut = findBlockByNumber(std::max(0, blockCount() - keepLines)).position();
    int byCharacters = std::max(0, characterCount() - keepCharacters);
    const QTextBlock block = findBlock(byCharacters);
    const int blockEnd = block.next().isValid() ? block.next().position() : characterCount();
    if (block.position() == byCharacters) {
        cut = std::max(cut, byCharacters);
    } else if (blockEnd - byCharacters <= keepCharacters / 2) {
        cut = std::max(cut, blockEnd);
    } else {
        // A line longer than what is kept loses its beginning, not the whole of it: it may be the latest output.
        if (characterAt(byCharacters).isLowSurrogate())
            ++byCharacters;
        cut = std::max(cut, byCharacters);
    }
    if (cut <= 0)
        return;
    QTextCursor cursor(this);
    cursor.beginEditBlock();
    dropOutput(cursor, cut, {});
    cursor.endEditBlock();
}

void Document::dropOutput(QTextCursor& cursor, int cut, DroppedOutput alsoDropped)
{
    // What an earlier trim dropped stays counted; the notice that says it is no output.
    DroppedOutput dropped = alsoDropped;
    int from = 0;
    if (const QTextBlock first = firstBlock(); const auto* notice = dynamic_cast<DroppedNotice*>(first.userData())) {
        dropped.lines += notice->dropped.lines;
        dropped.characters += notice->dropped.characters;
        from = std::min(cut, first.position() + first.length());
    }
    if (cut > from) {
        const int wholeLines = findBlock(cut).blockNumber() - findBlock(from).blockNumber();
        dropped.lines += findBlock(cut - 1).blockNumber() - findBlock(from).blockNumber() + 1;
        dropped.characters += cut - from - wholeLines;
    }
    cursor.setPosition(0);
    cursor.setPosition(cut, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    QTextCharFormat notice;
    notice.setForeground(Qt::red);
    cursor.insertText(
        QString::fromUtf8(fmt::format("Earlier output was dropped: {} lines, {} characters in all; the Trace "
                                      "holds at most {} lines and {} characters.",
                                      dropped.lines, dropped.characters, latestLines_, latestCharacters_)),
        notice);
    cursor.insertBlock();
    firstBlock().setUserData(new DroppedNotice(dropped));
    cursor.movePosition(QTextCursor::End);
}

void Document::select(const QTextCursor& range)
{
    finishAppends();
    if (editor_.select)
        editor_.select(range);
    else
        selection_ = range;
}

void Document::select(int start, int end)
{
    finishAppends();
    if (editor_.reach)
        editor_.reach(std::clamp(std::max(start, end), 0, characterCount() - 1));
    select(range(start, end));
}

void Document::moveToStart()
{
    select(0, 0);
}

void Document::moveToEnd()
{
    select(characterCount(), characterCount());
}

QTextCursor Document::range(int start, int end) const
{
    const int last = characterCount() - 1;
    QTextCursor cursor(const_cast<Document*>(this));
    cursor.setPosition(std::clamp(start, 0, last));
    cursor.setPosition(std::clamp(end, 0, last), QTextCursor::KeepAnchor);
    return cursor;
}

QTextCursor Document::wholeRange() const
{
    return range(0, characterCount());
}

bool Document::insertRtf(std::string_view rtf, const std::function<void(double)>& progress)
{
    finishAppends();
    std::optional<RichContent> content = readWithin([&] { return readRtf(rtf); }, insertedText);
    if (!content || !fitsLayout(*content, screenLines(*this), insertedText))
        return false;
    QTextCursor cursor = selection();
    if (screenLines(*content) > largeContentLines)
        changeInSteps([&] { insertContent(cursor, std::move(*content)); }, progress);
    else
        insertContent(cursor, std::move(*content));
    select(cursor);
    return true;
}

bool Document::insertPlain(std::string_view text)
{
    finishAppends();
    if (!fitsLayout(screenLines(*this) + screenLines(text), insertedText))
        return false;
    QTextCursor cursor = selection();
    if (holdsSource_)
        insertSourceLines(cursor, toQString(text), textFormatOf(cursor.charFormat()));
    else
        insertLines(cursor, toQString(text), textFormatOf(cursor.charFormat()), Break::Paragraph);
    select(cursor);
    return true;
}

std::size_t Document::insertPlainWithin(std::string_view text, const std::function<void()>& progress)
{
    finishAppends();
    const std::size_t used = screenLines(*this);
    const std::size_t taken = used < mostScreenLines ? wholeLinesWithin(text, mostScreenLines - used) : 0;
    QTextCursor cursor = selection();
    const QTextCharFormat format = textFormatOf(cursor.charFormat());
    const QString within = toQString(text.substr(0, taken));
    for (QStringView rest = within; !rest.isEmpty();) {
        const QStringView piece = rest.first(pieceLength(rest, longestBurst));
        insertLines(cursor, piece, format, Break::Paragraph);
        rest = rest.sliced(piece.size());
        select(cursor);
        if (progress)
            progress();
    }
    return taken;
}

void Document::insertImage(const QImage& image)
{
    finishAppends();
    Embedded record;
    record.picture = image;
    // A picture as tall as many pages would be more than the layout can take.
    if (const QSizeF own = image.deviceIndependentSize(); withinLargestPage(own) != own)
        record.size = withinLargestPage(own);
    QTextCursor cursor = selection();
    insertEmbedded(cursor, embed(std::move(record)));
    select(cursor);
}

void Document::insertLineBreak()
{
    finishAppends();
    QTextCursor cursor = selection();
    insertBreak(cursor, Break::Line);
    select(cursor);
}

bool Document::load(std::string_view fileContent, std::string_view what, const std::function<void(double)>& progress)
{
    finishAppends();
    // Reading, inserting and laying out take about the same time on plain text; a table's layout takes longer.
    constexpr double readShare = 0.2;
    constexpr double insertShare = 0.4;
    const auto share = [&](double from, double size) {
        return progress ? LoadProgress([&progress, from, size](double done) { progress(from + done * size); })
                        : LoadProgress();
    };
    const LoadProgress reading = share(0, readShare);
    const LoadProgress inserting = share(readShare, insertShare);
    const LoadProgress layingOut = share(readShare + insertShare, 1 - readShare - insertShare);
    const bool isRtf = trimLeft(fileContent).starts_with("{\\rtf");
    std::optional<RichContent> content;
    LeftOut leftOut;
    if (isRtf &&
        !(content = readWithin([&] { return readRtfDocument(trimLeft(fileContent), reading, &leftOut); }, what)))
        return false;
    const QString text = isRtf ? QString() : toQString(decodeText(std::string(fileContent)));
    if (isRtf ? !fitsLayout(*content, 0, what) : !fitsLayout(screenLines(std::string_view(fileContent)), what))
        return false;
    // The edits of a load are forgotten when it ends, and recording them took longer than making them.
    setUndoRedoEnabled(false);
    changeInSteps(
        [&] {
            QTextCursor cursor = wholeRange();
            cursor.beginEditBlock();
            removeSelection(cursor);
            // Taking out a long document takes a while too.
            if (inserting)
                inserting(0);
            cursor.setBlockFormat({});
            cursor.setBlockCharFormat({});
            if (isRtf)
                insertContent(cursor, std::move(*content), inserting);
            else
                insertLines(cursor, text, {}, Break::Paragraph, inserting);
            cursor.endEditBlock();
        },
        layingOut);
    setUndoRedoEnabled(true);
    moveToStart();
    markPristine();
    if (const std::string described = describeLeftOut(leftOut); !described.empty())
        printOutf("!%s: this document cannot hold %s, which a save leaves out.\n", what, described);
    return true;
}

void Document::markPristine()
{
    finishAppends();
    clearUndoRedoStacks();
    largeSteps_.clear();
    setModified(false);
    // Without undo, pictures that left the text can no longer come back.
    releaseUnreachable();
}

std::string Document::text() const
{
    if (auto plain = plainText(*this, holdsSource_))
        return std::move(*plain);
    // Not through `wholeRange`: a cursor at the end of a source of some megabytes would have it laid out whole, for
    // seconds, before it is read.
    return visibleText(*this, 0, characterCount() - 1, holdsSource_);
}

std::string Document::selectedText() const
{
    return visibleText(selection(), holdsSource_);
}

void Document::announceButton()
{
    if (editor_.buttonWritten)
        editor_.buttonWritten();
}

/// Only embedded pictures are served: a document never makes the program read another file.
QVariant Document::loadResource(int, const QUrl& name)
{
    if (const Embedded* record = embeddedNamed(name.toString()); record && record->isVisible())
        return record->picture;
    QImage nothing(1, 1, QImage::Format_ARGB32);
    nothing.fill(Qt::transparent);
    return nothing;
}

// These are never destroyed: a text layout cannot be taken down once the application object has gone.

Document& traceDocument()
{
    static auto* const document = [] {
        auto* trace = new Document;
        // Qt's layout of a document can't go on past some millions of pixels; these stay well inside, however
        // narrow the window.
        trace->keepLatestOutput(100'000, 4'000'000);
        return trace;
    }();
    return *document;
}

Document& reportDocument()
{
    static auto* const document = new Document;
    return *document;
}

Document& guideDocument()
{
    static auto* const document = new Document;
    return *document;
}

Document& markerDocument(MarkerDoc which)
{
    return which == MarkerDoc::Report ? reportDocument() : guideDocument();
}

} // namespace tavrik
