#pragma once

#include "shell/settings.h"
#include "shell/view_kind.h"

#include <QImage>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace tavrik {

/// How much output a document has dropped to stay within its bounds.
struct DroppedOutput {
    qint64 lines = 0;
    qint64 characters = 0;
};

/// A rich-text document with its selection. It works alone, or behind an editor that then holds the selection.
class Document : public QTextDocument {
public:
    /// What the editor that shows the document does for it.
    struct Editor {
        std::function<QTextCursor()> selection;
        std::function<void(const QTextCursor&)> select;
        std::function<void()> buttonWritten;
        /// Lays the text out down to a position, a piece at a time, before the selection goes there: Qt would lay
        /// all of it out in one go, holding the window for seconds in a document of megabytes.
        std::function<void(int position)> reach;
    };

    explicit Document(QObject* parent = nullptr);

    void setEditor(Editor editor);

    QTextCursor selection() const;
    void select(const QTextCursor& range);
    void select(int start, int end);
    void moveToStart();
    void moveToEnd();
    /// A cursor that selects from `start` to `end`; the document's own selection stays.
    QTextCursor range(int start, int end) const;
    QTextCursor wholeRange() const;

    /// A cursor at the end for text that is appended in a burst. Its edit stays open until the event loop runs again
    /// or the document is edited in another way, so that the burst is laid out once; its text is there at once.
    QTextCursor& appendCursor();
    void finishAppends();

    /// Keeps a document of output within what its layout can take, which is some millions of pixels in height: once
    /// it holds more than `lines` lines or `characters` characters, a burst of appends drops the oldest lines and says
    /// in the first line, in red, how many it has dropped.
    void keepLatestOutput(int lines, int characters);
    /// Appends output at the end as part of a burst, a piece at a time, each laid out alone; `progress` is told after
    /// each piece. Of a text longer than a document of output keeps, only the end goes in.
    void appendOutput(QStringView text, const QTextCharFormat& format, const std::function<void()>& progress = {});
    /// The most characters of output that such a document keeps through a trim; 0 when it keeps everything.
    int keptCharacters() const { return latestCharacters_ / 5 * 4; }

    /// Each of these replaces the selection in one undo step and leaves the caret behind the new content. The two that
    /// take text refuse it, saying so, when the document would then be taller than its layout can take.
    bool insertRtf(std::string_view rtf, const std::function<void(double)>& progress = {});
    bool insertPlain(std::string_view text);
    /// Inserts as many whole lines of the text as the layout can take, a piece at a time, each laid out alone, telling
    /// `progress` after each piece; returns the number of bytes it took. The selection ends behind them.
    std::size_t insertPlainWithin(std::string_view text, const std::function<void()>& progress = {});
    void insertImage(const QImage& image);
    void insertLineBreak();

    /// Replaces everything by an RTF file's content, or by its text when it is no RTF. The result counts as unmodified.
    /// Content taller than the layout can take is refused, naming `what`, and the document stays as it was. A long
    /// load tells `progress` how far it has come, before the document is laid out again.
    bool load(std::string_view fileContent, std::string_view what = "The text",
              const std::function<void(double)>& progress = {});

    /// Forgets the edits made so far.
    void markPristine();

    /// Undo and Redo. A step that changed much of the document is laid out again a piece at a time, telling
    /// `progress` how far it has come.
    void undoEdit(const std::function<void(double)>& progress = {});
    void redoEdit(const std::function<void(double)>& progress = {});

    /// The document holds program source from now on: its text keeps the characters that a document of prose makes line
    /// ends of, the vertical tab and the Unicode separators, which Python reads as blanks or letters of a line.
    void holdSource() { holdsSource_ = true; }

    /// Plain text with line feeds for line ends; pictures and buttons are left out.
    std::string text() const;
    std::string selectedText() const;

    /// Tells the editor that a button was inserted or rewritten.
    void announceButton();

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    Editor editor_;
    QTextCursor selection_;
    std::optional<QTextCursor> appends_;
    int burstStart_ = 0; ///< the length of the text when the open burst began
    int latestLines_ = 0;
    int latestCharacters_ = 0;
    std::set<int> largeSteps_; ///< the undo steps, by their number, that changed much of the document
    bool replaying_ = false;   ///< while a step is undone or redone
    bool holdsSource_ = false;

    void dropOldestOutput();
    /// Removes everything before `cut`, and counts it, with `alsoDropped`, in the notice that takes its place.
    void dropOutput(QTextCursor& cursor, int cut, DroppedOutput alsoDropped);
    void noteChange(int from, int removed, int added);
    void forgetUndoneSteps();
    /// Makes a change with the layout put off, and then lays the document out a piece at a time, so that a change
    /// whose layout takes long lets the window paint.
    void changeInSteps(const std::function<void()>& change, const std::function<void(double)>& progress);
};

/// The side documents live for the whole run, with or without their windows.
Document& traceDocument();
Document& reportDocument();
Document& guideDocument();
Document& markerDocument(MarkerDoc which);

} // namespace tavrik
