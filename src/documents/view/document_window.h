#pragma once

#include "documents/view/rich_edit.h"
#include "platform/files.h"
#include "shell/commands.h"
#include "shell/shell.h"

#include <QDeadlineTimer>

#include <optional>
#include <string>

namespace tavrik {

/// What all document windows share: files, printing, the editing commands and their context menu items.
class DocumentWindow : public RichEdit, public CommandTarget {
public:
    bool command(Cmd id, const CommandArgument& argument = {}) override;

    /// Loads an RTF file; an empty path asks for one. After a failure the document is as it was.
    virtual bool openRtfFile(std::string path = {});
    bool saveRtfFile();
    /// Saves the document to its own file in its own format, asking for a name only where it has none. False when it
    /// is not saved.
    virtual bool saveOwnFile();

    /// Offers to save a modified document. False when the user cancels, or the save does not happen.
    bool confirmSaveModified();
    /// Before a load replaces the whole content: offers to save what the user has changed. False when the user keeps
    /// it.
    bool mayReplace();

    /// Sets the Undo and Redo buttons from this document.
    void updateUndoRedo();

    /// Has the frame show the document's file name, if this is the active view.
    void refreshCaption();

    /// Shows what a long edit, such as a run's output, has put in so far, while the event loop waits. It paints ten
    /// times a second at most.
    void showProgress();

    /// The file whose name the frame's caption shows in brackets.
    const std::string& captionFile() const { return *paths_.title; }
    void setCaptionFile(std::string path) { *paths_.title = std::move(path); }

protected:
    /// Where a window remembers the file that the settings keep for it, and the name that the caption shows when
    /// the settings keep that too (a Pad's file). Without them the window keeps the caption's name itself.
    struct RtfPaths {
        std::string* file = nullptr;
        std::string* title = nullptr;
    };

    DocumentWindow(Document& document, QWidget* parent, RtfPaths paths);

    /// The file whose name the frame's caption shows; null for a window without one.
    std::string* titleFile() const { return paths_.title; }

    /// The name under which the frame knows this kind of window.
    virtual std::string_view viewName() const = 0;
    /// A window that is still being constructed is not.
    virtual bool isActiveView() const { return false; }
    virtual void fillContextMenu(QMenu& menu) = 0;
    /// Readies the view to show progress; the Trace lays out what has come and follows its end.
    virtual void beforeProgress() {}

    /// Cut, Copy, Paste and Delete, then a separator.
    void addClipboardItems(QMenu& menu);
    /// Search, Set Font and Paragraph.
    void addFormatItems(QMenu& menu);
    void addItem(QMenu& menu, Cmd id, std::string_view text, bool enabled = true);

    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    /// Writes the document as RTF to a file of its choice, which becomes its file.
    bool writeRtfFile(const std::string& path);

    /// Notes the file as this window has just read or written it.
    void noteFileState(const std::string& path);
    /// Whether a save may write the file. One that another program or window has saved since this window read or
    /// wrote it, as a second window of the same file does, is written over only when the user says so.
    bool mayWriteOver(const std::string& path);

private:
    std::optional<std::string> askRtfToOpen() const;
    std::string offeredSaveName() const;
    void rememberFile(const std::string& path);
    void newDocument();
    void pasteClipboard();

    RtfPaths paths_;
    struct KnownFile {
        std::string path;
        FileIdentity state;
    };
    std::optional<KnownFile> known_; ///< the file as this window last read or wrote it
    /// The folder that "Open RTF File" offers first: that of the file last opened or saved here.
    std::string offered_;
    std::string ownTitle_;
    QDeadlineTimer nextProgress_;
};

} // namespace tavrik
