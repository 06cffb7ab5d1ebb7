/*
 * Drives the program's window from a test by sending Qt events, triggering actions and reading the
 * panes' documents. A modal dialog or popup blocks the call that opens it, so the expect...
 * methods queue handlers beforehand, and a timer that also fires in the modal's own event loop
 * hands the front one to whatever has opened. Handlers are used in the order they were queued.
 * start() must come before anything that touches the window or a pane. The free functions find and
 * choose menu items by the captions a user reads.
 */
#include "support/app_test.h"

#include "data/sio_format.h"
#include "data/view/sheet_canvas.h"
#include "diagrams/view/diagram_canvas.h"
#include "documents/view/formula_window.h"
#include "documents/view/guide_window.h"
#include "documents/view/pad_window.h"
#include "documents/view/report_window.h"
#include "documents/view/trace_window.h"
#include "elements/element_rows.h"
#include "panels/panel_table.h"
#include "panels/view/panel_view.h"
#include "platform/check.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "pylink/client.h"
#include "shell/qt_text.h"
#include "ui/views.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QTextBlock>
#include <QToolButton>
#include <QTreeWidget>

namespace tavrik::test {

namespace {

constexpr int patienceMs = 120'000;
// The timer's period in milliseconds, and so roughly how long an opened modal waits to be noticed.
constexpr int modalPollMs = 5;
// Relative to the home folder, as writeHomeFile() takes it; dataRoot() puts the home folder in
// front.
constexpr std::string_view dataRootInHome = "Documents/Tavrik 3.0";

QString withoutMnemonic(QString caption)
{
    // A doubled ampersand stands for a real one, so it is parked as \1 while the single ones go:
    // "&Cut && Paste" becomes "Cut & Paste".
    return caption.replace("&&", "\1").remove('&').replace('\1', '&').trimmed();
}

// An exact caption wins over an earlier one that just starts with the text: "Save" finds "Save"
// even behind "Save As...". Without an exact match the first prefix counts, and disabled actions
// are found too, so callers check for that.
QAction* findByCaption(const QList<QAction*>& actions, const QString& wanted)
{
    QAction* byPrefix = nullptr;
    for (QAction* action : actions) {
        const QString caption = withoutMnemonic(action->text());
        if (caption == wanted)
            return action;
        if (!byPrefix && caption.startsWith(wanted))
            byPrefix = action;
    }
    return byPrefix;
}

// Rejecting gives the code that waits for the dialog the same result as its Cancel; a popup has no
// result and is just closed.
void cancel(QWidget& modal)
{
    if (auto* dialog = qobject_cast<QDialog*>(&modal))
        dialog->reject();
    else
        modal.close();
}

} // namespace

void choose(QMenu& popup, const std::vector<std::string>& path)
{
    QMenu* menu = &popup;
    for (const std::string& caption : path) {
        QAction* action = menu ? findByCaption(menu->actions(), toQString(caption)) : nullptr;
        // A path that goes on behind an item without a submenu ends here too, as menu is then
        // null.
        if (!action || !action->isEnabled()) {
            ADD_FAILURE() << "the popup has no enabled item " << caption;
            // Closing the popup lets the call that opened it return; otherwise the test would hang
            // after the failure.
            popup.close();
            return;
        }
        // Read before the key press, because Return on a final item closes the popup and runs its
        // choice, after which the action may be gone.
        QMenu* submenu = action->menu();
        menu->setActiveAction(action);
        // Return opens the submenu of an item that has one, and the next caption is looked up
        // there.
        QTest::keyClick(menu, Qt::Key_Return);
        menu = submenu;
    }
}

// Nothing is shown or triggered. The result may be disabled, and it is null for an empty path or
// one that leads past an item without a submenu.
QAction* findMenuItem(QWidget& menu, const std::vector<std::string>& path)
{
    QWidget* owner = &menu;
    QAction* action = nullptr;
    for (const std::string& caption : path) {
        // Menus that fill themselves when they open would be empty or stale without this signal. A
        // menu bar is no QMenu and is skipped.
        if (auto* popup = qobject_cast<QMenu*>(owner))
            Q_EMIT popup->aboutToShow();
        action = owner ? findByCaption(owner->actions(), toQString(caption)) : nullptr;
        owner = action ? action->menu() : nullptr;
    }
    return action;
}

std::string captionOf(const QAction& action)
{
    return withoutMnemonic(action.text()).toStdString();
}

namespace {

// The path works as a stack shared by the whole recursion: a caption is pushed before its submenu
// is entered and popped afterwards, so items gets a copy of the full path at each final item.
void collectItems(QWidget& menu, std::vector<std::string>& path, std::vector<std::vector<std::string>>& items)
{
    if (auto* popup = qobject_cast<QMenu*>(&menu))
        Q_EMIT popup->aboutToShow();
    for (QAction* action : menu.actions()) {
        // A disabled or hidden submenu is passed over with everything in it.
        if (action->isSeparator() || !action->isEnabled() || !action->isVisible())
            continue;
        path.push_back(captionOf(*action));
        if (action->menu())
            collectItems(*action->menu(), path, items);
        else
            items.push_back(path);
        path.pop_back();
    }
}

} // namespace

std::vector<std::vector<std::string>> enabledItems(QWidget& menu)
{
    std::vector<std::string> path;
    std::vector<std::vector<std::string>> items;
    collectItems(menu, path, items);
    return items;
}

void pressButton(QWidget& dialog, std::string_view caption)
{
    for (auto* button : dialog.findChildren<QAbstractButton*>())
        if (withoutMnemonic(button->text()) == toQString(caption))
            return button->click();
    ADD_FAILURE() << "the dialog has no button " << caption;
    // The dialog still blocks its opener, so it has to go even though the test has failed already.
    cancel(dialog);
}

AppTest::AppTest()
{
    // A timer keeps firing in the nested event loop of a modal, where the test's own code stands
    // still.
    QObject::connect(&modalWatch_, &QTimer::timeout, [this] { answerModal(); });
    modalWatch_.start(modalPollMs);
}

AppTest::~AppTest()
{
    // Comes before the look at HasFailure(), so that a left-over answer gets Trace printed as
    // well.
    EXPECT_TRUE(answers_.empty()) << "an expected dialog or popup never opened";
    // Without a started workbench there is no Trace to read. The output is cut to 4000 bytes.
    if (workbench_ && HasFailure())
        fmt::print("Trace:\n{}\n", trace().substr(0, 4000));
}

void AppTest::start(std::vector<std::string> arguments)
{
    static bool startedBefore = false;
    // The exchange sets the flag in the same step that tests it: the first call sees false and
    // passes, a second one sees true.
    check(!std::exchange(startedBefore, true), "one workbench a process: run the tests through ctest, or filter one");
    workbench_ = std::make_unique<Workbench>(std::move(arguments));
    check(waitUntil([this] { return workbench_->started(); }), "the workbench starts");
    evalText("__import__('pytavrik').await_preloads()");
    window().activateWindow();
    QApplication::processEvents();
}

std::string AppTest::dataRoot()
{
    return joinPath(homeFolder(), dataRootInHome);
}

std::string AppTest::writeDataFile(std::string_view relative, std::string_view content)
{
    return writeHomeFile(joinPath(dataRootInHome, relative), content);
}

std::string AppTest::writePackage(std::string_view relative,
                                  const std::vector<std::pair<std::string, std::string>>& members)
{
    // The header comes first, then the records in the order of members, and the whole is
    // compressed in one piece.
    std::string records(sioHeader);
    for (const auto& [entry, data] : members)
        appendSioRecord(records, entry, data);
    return writeDataFile(relative, *deflateSio(records));
}

QWidget& AppTest::view(Pane pane)
{
    // The order of this array must match the values of Pane, which serve as its index. A new or
    // moved pane needs the same change here, or tests read the wrong widget.
    const Views& all = views();
    QWidget* const byPane[] = {all.pads[0], all.pads[1], all.pads[2], all.pads[3], all.formula, all.trace,
                               all.report,  all.guide,   all.panel,   all.diagram, all.sheet};
    return *byPane[static_cast<int>(pane)];
}

QTextEdit& AppTest::editor(Pane pane)
{
    // Some views may be the text edit themselves and others a frame around one, so the view is
    // tried first and then its children.
    auto* edit = qobject_cast<QTextEdit*>(&view(pane));
    edit = edit ? edit : view(pane).findChild<QTextEdit*>();
    check(edit != nullptr, "the pane holds a document");
    return *edit;
}

std::string AppTest::text(Pane pane)
{
    // Serves pending events first, so that text they bring to the document is included.
    QApplication::processEvents();
    return editor(pane).toPlainText().toStdString();
}

std::string AppTest::traceErrors()
{
    QApplication::processEvents();
    QString errors;
    // Walks the document's blocks and picks the pieces whose colour is exactly Qt::red. Format
    // ranges count from the start of their block, so they index its text directly. A block with
    // red in it adds one line: "a = bad" with a red "bad" gives "bad\n".
    for (QTextBlock block = editor(Pane::Trace).document()->begin(); block.isValid(); block = block.next()) {
        const qsizetype before = errors.size();
        for (const QTextLayout::FormatRange& range : block.textFormats())
            if (range.format.foreground().color() == QColor(Qt::red))
                errors += block.text().mid(range.start, range.length);
        if (errors.size() > before)
            errors += '\n';
    }
    return errors.toStdString();
}

void AppTest::clearTrace()
{
    QApplication::processEvents();
    editor(Pane::Trace).clear();
}

std::string AppTest::python(std::string_view script, RunOutput output)
{
    // The script's share is what stands behind the old length. Trace must not shrink below that
    // length during the run, or substr throws.
    const std::size_t before = trace().size();
    runScript(std::string(script) + '\n', {.output = output});
    return std::string(trim(trace().substr(before)));
}

int AppTest::rowTitled(std::string_view title)
{
    // Of several rows with the same title the first one counts.
    for (int row = currentPanel().firstElem; row < currentPanel().endElem; ++row)
        if (elemTitle(row) == title)
            return row;
    ADD_FAILURE() << "no row " << title;
    return 0;
}

void AppTest::type(QWidget& widget, std::string_view keys)
{
    // Going by code points and not bytes makes "é", two bytes in UTF-8, one key event. Characters
    // outside ASCII have no key code here and travel as the event's text.
    for (char32_t character : toCodePoints(keys)) {
        if (character == '\n')
            QTest::keyClick(&widget, Qt::Key_Return);
        else if (character == '\t')
            QTest::keyClick(&widget, Qt::Key_Tab);
        else if (character < 0x80)
            QTest::keyClick(&widget, static_cast<char>(character));
        else
            QTest::sendKeyEvent(QTest::Click, &widget, Qt::Key_unknown, QString::fromUcs4(&character, 1), {});
    }
}

void AppTest::hover(QWidget& widget, QPoint at)
{
    // Goes straight to the widget with no button held; the system's pointer doesn't move.
    QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}

void AppTest::click(QWidget& widget, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // A real pointer arrives before it presses, and a widget may keep what lies under it from the
    // move.
    hover(widget, at);
    QTest::mouseClick(&widget, button, modifiers, at);
}

void AppTest::pickMenu(const std::vector<std::string>& path)
{
    QAction* action = findMenuItem(*window().menuBar(), path);
    // A failed ASSERT leaves just this method, and the test itself runs on.
    ASSERT_TRUE(action && action->isEnabled()) << "no enabled menu item " << join(path, " > ");
    action->trigger();
}

void AppTest::pressTool(std::string_view textOrTooltip)
{
    const QString wanted = toQString(textOrTooltip);
    // Disabled buttons are passed over, so an enabled one further on with the same text is still
    // found. Tooltips are compared as they are, with any ampersand.
    for (auto* button : window().findChildren<QToolButton*>())
        if (button->isEnabled() && (withoutMnemonic(button->text()) == wanted || button->toolTip() == wanted))
            return button->click();
    ADD_FAILURE() << "no enabled toolbar button " << textOrTooltip;
}

void AppTest::pickTab(std::string_view caption)
{
    QApplication::processEvents();
    // A hidden bar fails the inner loop's condition at once, so its tabs are never compared.
    for (auto* bar : window().findChildren<QTabBar*>())
        for (int position = 0; bar->isVisible() && position < bar->count(); ++position)
            if (withoutMnemonic(bar->tabText(position)) == toQString(caption))
                return click(*bar, bar->tabRect(position).center());
    ADD_FAILURE() << "no visible tab " << caption;
}

void AppTest::openRecentFile(const std::string& path, std::string_view destination)
{
    pickMenu({"FILE", "Recent Files..."});
    QWidget* recent = nullptr;
    // The list must not block, since pickMenu() has to return before it is looked for here. It is
    // known by its child named "files".
    for (QWidget* shown : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(shown) && shown->isVisible() && shown->findChild<QTreeWidget*>("files"))
            recent = shown;
    ASSERT_TRUE(recent);
    auto* files = recent->findChild<QTreeWidget*>("files");
    const auto chosen = files->findItems(toQString(path), Qt::MatchExactly);
    // A path that is listed twice fails just as a missing one does.
    ASSERT_EQ(chosen.size(), 1) << path;
    // The file must be current before the destination is activated, as the double-click signal
    // carries the destination alone.
    files->setCurrentItem(chosen.front());
    auto* destinations = recent->findChild<QListWidget*>("destinations");
    const auto where = destinations->findItems(toQString(destination), Qt::MatchExactly);
    ASSERT_EQ(where.size(), 1) << destination;
    Q_EMIT destinations->itemDoubleClicked(where.front());
    recent->close();
}

void AppTest::drop(const std::vector<std::string>& paths)
{
    QList<QUrl> urls;
    for (const std::string& path : paths)
        urls << QUrl::fromLocalFile(toQString(path));
    // Both events point to this object, so it must outlive them.
    QMimeData files;
    files.setUrls(urls);
    QDragEnterEvent enter({1, 1}, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window(), &enter);
    QDropEvent release({1, 1}, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window(), &release);
    QApplication::processEvents();
}

void AppTest::expectDialog(std::function<void(QDialog&)> answer)
{
    // Wraps the handler so that dialogs and popups share one queue. If a popup comes up instead,
    // it is cancelled after the failure, which frees the call that opened it.
    answers_.emplace_back([answer = std::move(answer)](QWidget& modal) {
        if (auto* dialog = qobject_cast<QDialog*>(&modal))
            return answer(*dialog);
        ADD_FAILURE() << "a popup opened where a dialog was expected";
        cancel(modal);
    });
}

void AppTest::expectButton(std::string caption)
{
    expectDialog([caption = std::move(caption)](QDialog& dialog) { pressButton(dialog, caption); });
}

void AppTest::expectTextPrompt(std::string answer)
{
    expectDialog([answer = std::move(answer)](QDialog& dialog) {
        auto* field = dialog.findChild<QLineEdit*>();
        ASSERT_TRUE(field);
        field->setText(toQString(answer));
        dialog.accept();
    });
}

void AppTest::expectFileDialog(std::string path)
{
    expectDialog([path = std::move(path)](QDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_TRUE(name);
        // Without this, accepting the path of an existing file would ask about overwriting in a
        // further dialog, which no queued answer covers.
        static_cast<QFileDialog&>(dialog).setOption(QFileDialog::DontConfirmOverwrite);
        name->setText(toQString(path));
        dialog.accept();
    });
}

void AppTest::expectPopup(std::vector<std::string> path)
{
    expectPopup([path = std::move(path)](QMenu& menu) { choose(menu, path); });
}

void AppTest::expectPopup(std::function<void(QMenu&)> answer)
{
    answers_.emplace_back([answer = std::move(answer)](QWidget& modal) {
        if (auto* menu = qobject_cast<QMenu*>(&modal))
            return answer(*menu);
        ADD_FAILURE() << "the dialog \"" << modal.windowTitle().toStdString() << "\" opened where a popup was expected";
        cancel(modal);
    });
}

bool AppTest::waitUntil(const std::function<bool()>& condition)
{
    // Events are served while it waits, so modals are still answered in the meantime.
    return QTest::qWaitFor(condition, patienceMs);
}

void AppTest::screenshot(const std::string& path)
{
    QApplication::processEvents();
    EXPECT_TRUE(window().grab().save(toQString(path)));
}

void AppTest::answerModal()
{
    constexpr char beingAnswered[] = "beingAnswered";
    // A popup is looked for first, as it may lie over a modal dialog. One that is no QMenu, such
    // as a combo box's list, doesn't count.
    QWidget* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    const QPointer<QWidget> modal = popup ? popup : QApplication::activeModalWidget();
    // The timer ticks on while an answer runs. Without the mark, a second tick would spend the
    // next answer on the same modal.
    if (!modal || modal->property(beingAnswered).toBool())
        return;
    if (answers_.empty()) {
        EXPECT_FALSE(unexpectedFails_) << "unexpected: " << modal->metaObject()->className() << " \""
                                       << modal->windowTitle().toStdString() << '"';
        // Cancelled whether or not it fails the test, since an open modal would block for good.
        return cancel(*modal);
    }
    // The answer runs outside this timer's handler, so that a dialog which it opens in turn is answered too.
    modal->setProperty(beingAnswered, true);
    // The timer as context drops the call if the fixture goes first. The QPointer turns null when
    // the modal is deleted, which can happen before the answer runs or because of it, hence both
    // tests.
    QTimer::singleShot(0, &modalWatch_, [modal, beingAnswered, answer = std::move(answers_.front())] {
        if (modal)
            answer(*modal);
        // A modal that its answer left open can be handled again: the next tick takes the next
        // answer or, with none queued, cancels it.
        if (modal)
            modal->setProperty(beingAnswered, false);
    });
    // Runs before the answer does, as the single shot waits for the event loop. A dialog opened by
    // that answer therefore meets the next entry in the queue.
    answers_.pop_front();
}

} // namespace tavrik::test
