/*
 * Carries out the commands that document windows share, and moves RTF between a window and its
 * files. Opening reads the file, asks through mayReplace and only then loads; saving passes
 * mayWriteOver before it writes. Both end in rememberFile, which notes the file's identity for the
 * next overwrite check and updates the names that the dialogs and the caption use. What concerns
 * the frame, such as its Undo buttons and caption, is touched only by the active view.
 */
#include "documents/view/document_window.h"

#include "data/recent_files.h"
#include "documents/rtf_writer.h"
#include "documents/view/document_panes.h"
#include "documents/view/find_dialog.h"
#include "documents/view/format_dialogs.h"
#include "documents/view/load_notice.h"
#include "elements/file_output.h"
#include "elements/messages.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/scope.h"
#include "shell/folders.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "ui/menus.h"
#include "ui/picker.h"
#include "ui/prompts.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

namespace tavrik {

namespace {

constexpr const char* rtfFilter = "RTF File (*.rtf);;All Files (*)";

} // namespace

DocumentWindow::DocumentWindow(Document& document, QWidget* parent, RtfPaths paths)
    : RichEdit(document, parent), paths_(paths)
{
    // From here on title is never null, so captionFile and newDocument use it without a test. file
    // may stay null and is tested wherever it is used.
    if (!paths_.title)
        paths_.title = &ownTitle_;
    connect(this, &QTextEdit::undoAvailable, this, &DocumentWindow::updateUndoRedo);
    connect(this, &QTextEdit::redoAvailable, this, &DocumentWindow::updateUndoRedo);
    connect(this, &QTextEdit::copyAvailable, this, [this](bool selected) {
        if (selected && isActiveView())
            shell().setToolbarContext(true);
    });
}

void DocumentWindow::showProgress()
{
    constexpr std::chrono::milliseconds interval{100};
    // A new QDeadlineTimer has already expired, so the first call paints.
    if (!nextProgress_.hasExpired())
        return;
    beforeProgress();
    // repaint paints at once, where update would wait for the event loop. The interval starts
    // after the painting, so a slow paint doesn't use it up.
    viewport()->repaint();
    nextProgress_.setRemainingTime(interval);
}

bool DocumentWindow::command(Cmd id, const CommandArgument& argument)
{
    using Handler = void (*)(DocumentWindow&, const CommandArgument&);
    // Lambdas without captures convert to plain function pointers, which lets the table be
    // constexpr. True from command means that the id was found here, not that the action
    // succeeded: a cancelled save also returns true. For other ids the false lets the caller look
    // further.
    static constexpr std::pair<Cmd, Handler> handlers[] = {
        {Cmd::OpenRtf, [](auto& window, auto& path) { window.openRtfFile(path.text); }},
        {Cmd::SaveRtf, [](auto& window, auto&) { window.saveRtfFile(); }},
        {Cmd::ClearText, [](auto& window, auto&) { window.newDocument(); }},
        {Cmd::ClearContent,
         [](auto& window, auto&) {
             // Deletes the text as an edit, without a question, and the window keeps its file
             // name. ClearText goes through newDocument, which asks first and clears the name.
             window.selectAll();
             window.deleteSelection();
         }},
        {Cmd::Print, [](auto& window, auto&) { printDocument(window); }},
        {Cmd::Undo, [](auto& window, auto&) { window.undoEdit(); }},
        {Cmd::Redo, [](auto& window, auto&) { window.redoEdit(); }},
        {Cmd::Cut, [](auto& window, auto&) { window.cut(); }},
        {Cmd::Copy, [](auto& window, auto&) { window.copy(); }},
        {Cmd::Paste, [](auto& window, auto&) { window.pasteClipboard(); }},
        {Cmd::DeleteText, [](auto& window, auto&) { window.deleteSelection(); }},
        {Cmd::SelectAll, [](auto& window, auto&) { window.selectAll(); }},
        {Cmd::Find, [](auto& window, auto&) { showFindDialog(window); }},
        {Cmd::SetFont, [](auto& window, auto&) { chooseDocFont(window); }},
        {Cmd::Paragraph, [](auto& window, auto&) { paragraphDialog(window); }},
        {Cmd::FocusEditor, [](auto& window, auto&) { window.setFocus(); }},
        {Cmd::SetBackground, [](auto& window, auto& active) { window.setActiveBackground(active.number != 0); }},
    };
    for (const auto& [handled, handler] : handlers) {
        if (handled == id) {
            handler(*this, argument);
            return true;
        }
    }
    return false;
}

bool DocumentWindow::openRtfFile(std::string path)
{
    // A cancelled dialog leaves the path empty, and the next test ends the call.
    if (path.empty())
        path = askRtfToOpen().value_or("");
    if (path.empty())
        return false;
    path = normalPath(path);
    // Read before the question, so that nobody is asked to save for the sake of a file that can't
    // be opened.
    const auto content = readFile(path);
    if (!content) {
        printOutf("!Cannot locate: %s (%s)\n", path, readFailureReason());
        return false;
    }
    if (!mayReplace())
        return false;
    // The window paints what the file dialog covered before a load that may take a while holds it.
    constexpr std::size_t largeFile = 1 << 20;
    // Only above 1,048,576 bytes. User input stays queued meanwhile, so no key or click can change
    // the document between the question and the load.
    if (content->size() > largeFile)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // A long file brings the vertical scroll bar, whose narrower page would have Qt lay all of the file's tables out a
    // second time: the bar comes before the file.
    const Qt::ScrollBarPolicy scrollBar = verticalScrollBarPolicy();
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Puts the old policy back on every way out, a failed load included.
    const ScopeExit restoreScrollBar([&] { setVerticalScrollBarPolicy(scrollBar); });
    LoadNotice notice(*viewport(), fmt::format("Loading {}... ", fileNameOf(path)));
    // A failed load leaves the recent files, the caption and the known file state as they were.
    if (!doc().load(*content, fmt::format("\"{}\"", path), [&](double done) { notice(done); }))
        return false;
    addRecentFile(path);
    rememberFile(path);
    return true;
}

bool DocumentWindow::saveRtfFile()
{
    const auto path = shell().askSaveFile({"Save RTF File", rtfFilter, offeredSaveName(), "rtf"});
    return path && writeRtfFile(*path);
}

bool DocumentWindow::writeRtfFile(const std::string& path)
{
    // The modified mark goes only after a successful write, so a refused or failed save leaves the
    // document counted as changed.
    if (!mayWriteOver(path) || !writeSz(documentToRtf(doc()), path))
        return false;
    doc().setModified(false);
    rememberFile(path);
    return true;
}

bool DocumentWindow::saveOwnFile()
{
    const std::string* file = titleFile();
    // The document is written as RTF, so only a file named .rtf is written directly. With
    // "notes.txt" in the caption, or no name, the user is asked for a file.
    if (file && !file->empty() && equalsNoCase(extensionOf(*file), ".rtf"))
        return writeRtfFile(*file);
    return saveRtfFile();
}

bool DocumentWindow::confirmSaveModified()
{
    if (!doc().isModified())
        return true;
    const Answer answer = askYesNoCancel("Pad Content", "The data in the control is modified. Want to save it ?");
    // Cancel gives false, and so does Yes when the save fails or its file dialog is cancelled.
    return answer == Answer::No || (answer == Answer::Yes && saveOwnFile());
}

bool DocumentWindow::mayReplace()
{
    const auto pane = paneOf(*this);
    // Going through confirmReplace makes a living ReplaceConsent count here too. A window that
    // isn't among the panes is replaced without a question.
    return !pane || confirmReplace({*pane});
}

void DocumentWindow::updateUndoRedo()
{
    // The frame has one pair of buttons for all its windows, so a document changing in the
    // background must leave them alone.
    if (isActiveView())
        shell().setUndoRedoEnabled(doc().isUndoAvailable(), doc().isRedoAvailable());
}

void DocumentWindow::addClipboardItems(QMenu& menu)
{
    addCommand(menu, *this, Cmd::Cut, "Cut", "text_cut")->setEnabled(hasSelection());
    addCommand(menu, *this, Cmd::Copy, "Copy", "text_copy")->setEnabled(hasSelection());
    addCommand(menu, *this, Cmd::Paste, "Paste", "text_paste")->setEnabled(canPaste());
    addCommand(menu, *this, Cmd::DeleteText, "Delete", "text_delete")->setEnabled(hasSelection());
    menu.addSeparator();
}

void DocumentWindow::addFormatItems(QMenu& menu)
{
    addItem(menu, Cmd::Find, "Search...");
    addItem(menu, Cmd::SetFont, "Set Font...");
    addItem(menu, Cmd::Paragraph, "Paragraph...");
}

void DocumentWindow::addItem(QMenu& menu, Cmd id, std::string_view text, bool enabled)
{
    addCommand(menu, *this, id, text)->setEnabled(enabled);
}

void DocumentWindow::contextMenuEvent(QContextMenuEvent*)
{
    closePicker();
    QMenu menu(this);
    // The menu is filled anew each time, so its enabled items match the selection and clipboard of
    // the moment.
    fillContextMenu(menu);
    runPopup(menu);
}

void DocumentWindow::mousePressEvent(QMouseEvent* event)
{
    closePicker();
    RichEdit::mousePressEvent(event);
}

void DocumentWindow::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class comes first, because the release may still change the selection that is
    // tested below.
    RichEdit::mouseReleaseEvent(event);
    if (shownView() != ViewKind::Report && isActiveView())
        shell().setToolbarContext(hasSelection());
}

std::optional<std::string> DocumentWindow::askRtfToOpen() const
{
    std::string start = joinPath(szDataRoot, "DataSpace");
    // Ctrl held down takes precedence over the last file used here, and that over the DataSpace
    // folder.
    if (QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier))
        start = szInstallDir;
    else if (!offered_.empty())
        start = offered_;
    return shell().askOpenFile({"Open RTF File", rtfFilter, start, {}});
}

std::string DocumentWindow::offeredSaveName() const
{
    return paths_.file && !paths_.file->empty() ? *paths_.file : joinPath(szPath, "new.rtf");
}

void DocumentWindow::noteFileState(const std::string& path)
{
    const auto state = fileIdentity(path);
    // If the file's identity can't be read, nothing is known about it, and mayWriteOver then lets
    // a save pass without asking.
    known_.reset();
    if (state)
        known_ = KnownFile{path, *state};
}

bool DocumentWindow::mayWriteOver(const std::string& path)
{
    // Asks only about the very path last read or written here, and only if its identity differs
    // now. A file that no longer exists has no identity; value_or then puts the known one in its
    // place, the two compare equal, and the save goes ahead.
    if (!known_ || known_->path != path || fileIdentity(path).value_or(known_->state) == known_->state)
        return true;
    const std::string question = fmt::format("\"{}\" has been saved by another program or window since this one "
                                             "read or saved it.\n\nSave this text over it?",
                                             path);
    // No and Cancel both refuse, and the message below tells that nothing was saved.
    if (askYesNoCancel(captionFile().empty() ? "Save" : fileNameOf(captionFile()), question) == Answer::Yes)
        return true;
    printOutf("!\"%s\" is not saved: another program or window has saved it since this one read it.\n", path);
    return false;
}

void DocumentWindow::rememberFile(const std::string& path)
{
    // Noting the state after a save keeps the window's own write from looking like another
    // program's next time.
    noteFileState(path);
    // file is null where the settings keep none. path may be the very string that title points to,
    // as when saveOwnFile passes it on; assigning a string to itself changes nothing.
    for (std::string* remembered : {&offered_, paths_.file, paths_.title}) {
        if (remembered)
            *remembered = path;
    }
    refreshCaption();
}

void DocumentWindow::refreshCaption()
{
    if (isActiveView())
        shell().setFileMenu(viewName(), true);
}

void DocumentWindow::newDocument()
{
    if (!mayReplace())
        return;
    doc().load({});
    // Without a name, saveOwnFile asks for one next time. known_ and offered_ stay, so a save to
    // the former file is still checked and the open dialog still starts there.
    paths_.title->clear();
    refreshCaption();
}

void DocumentWindow::pasteClipboard()
{
    const QMimeData* held = QGuiApplication::clipboard()->mimeData();
    // Tells apart content that can't be pasted and a clipboard with at most one format, no image
    // and no text, where paste would appear to do nothing. Content in several formats is left to
    // paste even if its text is empty.
    if (!canPaste())
        printOut("!Clipboard format not supported.");
    else if (held && !held->hasImage() && held->formats().size() <= 1 && held->text().isEmpty())
        printOut("?The clipboard holds no text to paste.\n");
    else
        paste();
}

} // namespace tavrik
