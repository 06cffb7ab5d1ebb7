// Every command that a new user can choose, with nothing loaded and nothing selected, either changes what the window
// shows, opens a dialog or a menu, or says in Trace why it does nothing.

#include "frame_test_support.h"

#include "data/recent_files.h"
#include "data/sheet_metrics.h"
#include "data/sheet_rows.h"
#include "diagrams/maps_index.h"
#include "elements/attr_line.h"
#include "elements/element_rows.h"
#include "frame/frame.h"
#include "frame/toolbar.h"
#include "frame/toolbar_context.h"
#include "panels/panel_table.h"
#include "panels/view/panel_canvas.h"
#include "panels/view/panel_view.h"
#include "shell/operations.h"
#include "shell/qt_text.h"
#include "shell/shell.h"
#include "ui/menus.h"
#include "ui/views.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QMenuBar>
#include <QTabBar>
#include <QTreeWidget>

namespace tavrik::test {
namespace {

using testing::HasSubstr;

/// What the user sees of the window, taken before and after a command.
struct Look {
    std::string title;
    std::string trace;
    std::string clipboard;
    // One text per pane, in the order of the list in look(); Trace has its own field.
    std::vector<std::string> texts;
    // One string per tab bar: the current position, + or - for visible, then the titles, such as
    // "0+Pad 0|Pad 1|".
    std::vector<std::string> tabs;
    std::vector<std::string> buttons;
    std::vector<bool> shown;
    std::vector<QSize> sizes;
    // Hashes of the drawn views, which is enough to tell that a picture changed.
    std::vector<std::size_t> pictures;
    std::vector<bool> ticks;

    // Vectors differ by length too, so a button, tab or tick that appears or goes counts as a
    // change.
    bool operator==(const Look&) const = default;
};

/// Counts the windows that open over the frame: dialogs and message boxes, and popup menus.
class WindowWatch : public QObject {
public:
    // Both counts only go up. A caller keeps the value from before and compares, so a window that
    // has closed again still counts.
    int dialogs = 0;
    int menus = 0;

protected:
    // Installed on the application, this sees the events of its widgets. isWindow() leaves out
    // child widgets being shown, and the frame itself is left out by name.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && widget && widget->isWindow() && widget != views().frame) {
            // Menus are counted apart from dialogs, because a command chosen from a context menu
            // has to open menus on its way and they prove nothing.
            if (qobject_cast<QMenu*>(widget))
                ++menus;
            else if (qobject_cast<QDialog*>(widget))
                ++dialogs;
        }
        // False lets the event go on to its widget; true would keep the window from being shown
        // properly.
        return false;
    }
};

/// Entries that have nothing to act on in a new user's empty texts and sheet, and leave them as the user sees them.
/// Entries that have nothing to act on in a new user's empty texts, sheet and diagram view: they leave what the user
/// sees as it was, or change only their own tick. A voice that reads the text aloud is heard, not seen.
constexpr std::string_view idleOnNothing[] = {"Select All", "Clear All Selections", "Clear all Row Selections",
                                              "Show Physical Dimensions", "Vocalize Selected Text"};

/// Element menu entries that delete the element, which the entries after them need.
constexpr std::string_view takesTheElement[] = {"Delete Element", "Delete Branch"};

// Tries commands one after the other and collects those that leave no trace. A look at the window
// is taken before and after each one, and windows that opened are counted in between. The tests
// list the panes, views and spots to try and expect `silent_` to be empty at the end. Window state
// carries over from command to command, which is why the `show` callbacks run again and again.
class SilentCommands : public FrameTest {
protected:
    /// On the sample, as the very first start shows it; else with nothing loaded.
    explicit SilentCommands(bool onTheSample = false)
    {
        // An empty record of a last run has to be there before start(), which otherwise finds a
        // first start and loads the sample.
        if (!onTheSample)
            writeLastRun({});
        cancelUnexpected();
        start();
        // A fixed size keeps the click positions and the pictures from depending on the screen.
        window().resize(1366, 768);
        // Installed after the start, so that windows shown while starting aren't counted.
        QApplication::instance()->installEventFilter(&watch_);
    }

    // The filter has to go while `watch_` still exists, since the base class is torn down after it
    // and may still cause events.
    ~SilentCommands() override { QApplication::instance()->removeEventFilter(&watch_); }

    Look look()
    {
        // Layout and repaints still waiting in the queue would otherwise show up in the next look
        // as the work of another command.
        QApplication::processEvents();
        Look seen{title(), trace(), QApplication::clipboard()->text().toStdString()};
        for (const Pane pane :
             {Pane::Pad0, Pane::Pad1, Pane::Pad2, Pane::Pad3, Pane::Formula, Pane::Report, Pane::Guide})
            seen.texts.push_back(text(pane));
        for (auto* bar : window().findChildren<QTabBar*>()) {
            std::string tabs = std::to_string(bar->currentIndex()) + (bar->isVisible() ? "+" : "-");
            for (int position = 0; position < bar->count(); ++position)
                tabs += bar->tabText(position).toStdString() + "|";
            seen.tabs.push_back(tabs);
        }
        for (QAction* action : mainFrame().toolbar().actions())
            seen.buttons.push_back(action->toolTip().toStdString() + (action->isChecked() ? "+" : "-") +
                                   (action->isEnabled() ? "e" : "d") + std::to_string(action->icon().cacheKey()));
        // Walks the pane numbers from 0 and relies on Sheet having the highest; a pane numbered
        // after it would not be watched.
        for (int pane = 0; pane <= static_cast<int>(Pane::Sheet); ++pane) {
            seen.shown.push_back(view(static_cast<Pane>(pane)).isVisible());
            seen.sizes.push_back(view(static_cast<Pane>(pane)).size());
        }
        for (const Pane pane : {Pane::Panel, Pane::Diagram, Pane::Sheet}) {
            // A hidden view gives an empty image of zero bytes, so changes to it don't count: the
            // user couldn't see them.
            const QImage picture = view(pane).isVisible() ? view(pane).grab().toImage() : QImage();
            seen.pictures.push_back(qHashBits(picture.constBits(), picture.sizeInBytes()));
        }
        collectTicks(*window().menuBar(), seen.ticks);
        return seen;
    }

    // Goes down into submenus and adds the tick of each checkable entry in menu order. An entry
    // that opens a submenu isn't itself counted.
    static void collectTicks(QWidget& menu, std::vector<bool>& ticks)
    {
        for (QAction* action : menu.actions()) {
            if (action->menu())
                collectTicks(*action->menu(), ticks);
            else if (action->isCheckable())
                ticks.push_back(action->isChecked());
        }
    }

    /// Closes what a command left open beside the frame, such as a modeless tool dialog.
    static void closeToolWindows()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != views().frame && top->isVisible() && qobject_cast<QDialog*>(top))
                top->close();
        QApplication::processEvents();
    }

    /// Runs a command from the view that `show` brings up; it goes into `silent_` when it left no trace. A command
    /// chosen from a context menu opens that menu first.
    void tryCommand(const std::string& where, const std::function<void()>& show, const std::function<void()>& choose,
                    int menusOnTheWay = 0, const std::function<void()>& prepare = {})
    {
        // An emptied trace makes even a message that repeats an earlier one show as a difference.
        clearTrace();
        // A copy that puts the same text on the clipboard again is seen by this.
        QApplication::clipboard()->setText("(before the command)");
        show();
        if (prepare)
            prepare();
        // Taken after `show` and `prepare`, so that what they change in the window isn't credited
        // to the command.
        const Look before = look();
        const int dialogs = watch_.dialogs;
        // The allowance is added beforehand: an entry in a submenu opens two menus on the way, so
        // only a third one counts as the command's answer.
        const int menus = watch_.menus + menusOnTheWay;
        choose();
        QApplication::processEvents();
        // Read from the counts, since a dialog that was cancelled at once is no longer there to be
        // seen.
        const bool spoke = watch_.dialogs != dialogs || watch_.menus > menus;
        // Leftover windows are closed before the second look, and would otherwise also lie over
        // the next command.
        closeToolWindows();
        // A menu that the spot no longer opens offers nothing to choose.
        const bool offered = !std::exchange(notOffered_, false);
        // std::exchange has reset the flag for the next command. One that wasn't offered counts
        // neither as tried nor as silent.
        tried_ += offered ? 1 : 0;
        // The look comes last in the condition because it draws the views; it is skipped once a
        // window has spoken for the command.
        if (!spoke && offered && look() == before)
            silent_.push_back(where);
    }

    /// Each enabled entry of the context menu that `rightClick` opens, chosen in turn.
    void tryEveryEntry(const std::string& spot, const std::function<void()>& show,
                       const std::function<void()>& rightClick, const std::function<void()>& afterEach = {})
    {
        show();
        std::vector<std::vector<std::string>> entries;
        // The first right click only collects the paths of the entries and closes the menu. They
        // are kept as texts because later clicks open the menu anew, and each path is looked up
        // again there.
        expectPopup([&entries](QMenu& menu) {
            // A ticked entry is the choice in force, or a display option whose tick shows its state.
            for (std::vector<std::string>& entry : enabledItems(menu))
                if (QAction* action = findMenuItem(menu, entry); action && !action->isChecked())
                    entries.push_back(std::move(entry));
            menu.close();
        });
        rightClick();
        // An answer still waiting means that the click opened no menu, so there is nothing to try.
        // It has to be dropped, or the next menu would get it.
        if (dropAnswers())
            return;
        for (const std::vector<std::string>& entry : entries) {
            // Entries that delete the element are skipped only when `afterEach` is given, which is
            // so for element menus; elsewhere they are tried like the others.
            if (std::ranges::find(idleOnNothing, entry.back()) != std::end(idleOnNothing) ||
                (afterEach && std::ranges::find(takesTheElement, entry.back()) != std::end(takesTheElement)))
                continue;
            // One menu opens for each step of the path: "A > B" is the context menu and one
            // submenu, so 2.
            const int menusOnTheWay = static_cast<int>(entry.size());
            tryCommand(
                spot + ": " + join(entry, " > "), show,
                [this, entry, rightClick] {
                    // An earlier command may have removed or disabled the entry. That sets
                    // `notOffered_` and closes the menu, so tryCommand leaves the entry out of its
                    // counts.
                    expectPopup([this, entry](QMenu& menu) {
                        QAction* action = findMenuItem(menu, entry);
                        if (action && action->isEnabled()) {
                            choose(menu, entry);
                        } else {
                            notOffered_ = true;
                            menu.close();
                        }
                    });
                    rightClick();
                    // If the click opened no menu at all, the answer is still queued and the entry
                    // wasn't offered either. dropAnswers() stands first so that it runs even when
                    // the flag is already set.
                    notOffered_ = dropAnswers() || notOffered_;
                },
                menusOnTheWay,
                // What the click itself changes, such as the row under the mouse, is not the command's doing.
                [this, rightClick] {
                    // The same click is made once with the menu closed at once, so its effect is
                    // already in the look taken before the command.
                    expectPopup([](QMenu& menu) { menu.close(); });
                    rightClick();
                    dropAnswers();
                });
            if (afterEach)
                afterEach();
        }
    }

    // Sends the event straight to the viewport, with the same point in both viewport and screen
    // coordinates, as a real right click would carry.
    static void rightClickText(Pane pane)
    {
        QTextEdit& edit = editor(pane);
        const QPoint at{40, 40};
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit.viewport()->mapToGlobal(at));
        QApplication::sendEvent(edit.viewport(), &event);
    }

    /// The elements with these titles, each on its icon and on its text. `rowOf` finds one again after a command.
    void tryEveryElementMenu(const std::string& where, const std::vector<std::string>& titles,
                             const std::function<void()>& show, QWidget& canvas,
                             const std::function<int(const std::string&)>& rowOf)
    {
        // Each title is tried twice, since the icon and the text of an element are separate spots.
        // Elements are known by title and not by row, because a command may move the rows.
        for (const std::string& title : titles) {
            for (const bool onIcon : {true, false}) {
                tryEveryEntry(
                    where + " " + title + (onIcon ? " icon" : " text"), show,
                    [&, title, onIcon] {
                        show();
                        // Row 0 means that the element is gone. No click is made then, no menu
                        // opens, and tryEveryEntry takes the unused answer as "not offered".
                        if (const int row = rowOf(title))
                            click(canvas,
                                  onIcon ? QPoint{elem(row).left + 6, elem(row).top + 8}
                                         : QPoint{elem(row).right - 6, elem(row).top + 10},
                                  Qt::RightButton);
                    },
                    [&canvas] {
                        // Leaves a copy or a move that a command began.
                        QTest::keyClick(&canvas, Qt::Key_Escape);
                    });
            }
        }
    }

    // Looks through the half-open range from `first` to `end` and gives the first match. 0 stands
    // for "not found", so row 0 itself can't be told from a miss.
    static int rowTitled(const std::string& title, int first, int end)
    {
        for (int row = first; row < end; ++row)
            if (elemTitle(row) == title)
                return row;
        return 0;
    }

    static std::vector<std::string> titlesOf(int first, int end)
    {
        std::vector<std::string> titles;
        // Empty titles and repeats are left out: rowTitled would find the first element of a
        // repeated title again and try it twice.
        for (int row = first; row < end; ++row)
            if (!elemTitle(row).empty() && std::ranges::find(titles, elemTitle(row)) == titles.end())
                titles.push_back(elemTitle(row));
        return titles;
    }

    /// The menus of the sheet's header, names row, a cell and the gutter, in this column.
    void tryEverySheetMenu(int column)
    {
        const std::pair<const char*, QPoint> spots[] = {{"header", cellAt(0, column)},
                                                        {"names", cellAt(1, column)},
                                                        {"cell", cellAt(3, column)},
                                                        {"gutter", cellAt(3, -1)}};
        for (const auto& [name, at] : spots) {
            tryEveryEntry(
                std::string("sheet ") + name, [] { shell().showPane(Pane::Sheet); },
                [at] { click(view(Pane::Sheet), at, Qt::RightButton); });
        }
    }

    static QPoint cellAt(int line, int field)
    {
        // The middle lies halfway between the left edge of the field and that of the next one. The
        // gutter runs from 0 to the edge of field 0, so half of that offset falls inside it.
        const int x = field < 0 ? columnOffset(0) / 2 : (columnOffset(field) + columnOffset(field + 1)) / 2;
        return {x, line * sheetRowPitch() + sheetRowPitch() / 2};
    }

    static bool mayChoose(const QAction* action)
    {
        // Exit ends the test, and the manuals and the website start a browser.
        const Cmd id = commandIdOf(*action);
        return action->isEnabled() && id != Cmd::Exit && id != Cmd::Website && id != Cmd::ManualVolume1 &&
               id != Cmd::ManualVolume2;
    }

    /// The toolbar first, since a menu item may load a document.
    void tryEveryCommand(const std::string& view, const std::function<void()>& show)
    {
        show();
        for (QAction* action : mainFrame().toolbar().actions()) {
            // Shown again before the check, because which buttons are enabled can depend on the
            // view, and the command before may have left another one.
            show();
            if (commandIdOf(*action) == Cmd::None || !mayChoose(action))
                continue;
            // A button without a tooltip is named by the number of its command, so that it can be
            // told apart in the list of silent ones.
            const std::string tip = action->toolTip().isEmpty()
                                        ? "blank button " + std::to_string(static_cast<int>(commandIdOf(*action)))
                                        : action->toolTip().toStdString();
            tryCommand(view + ": toolbar " + tip, show, [action] {
                if (action->isEnabled())
                    action->trigger();
            });
        }
        show();
        // The paths are taken once, in the state that the toolbar commands left behind.
        for (const std::vector<std::string>& path : enabledItems(*window().menuBar())) {
            QAction* action = findMenuItem(*window().menuBar(), path);
            if (action && mayChoose(action))
                tryCommand(view + ": " + join(path, " > "), show, [this, path] {
                    // Looked up again by its path when its turn comes, since `show` or a command
                    // before it may have rebuilt or disabled the entry.
                    if (QAction* again = findMenuItem(*window().menuBar(), path); again && again->isEnabled())
                        again->trigger();
                });
        }
    }

    // A member, so that it lasts as long as the filter is installed.
    WindowWatch watch_;
    // Where each silent command was chosen, in words; the tests print these as their failure
    // message.
    std::vector<std::string> silent_;
    // Set by the popup answers in tryEveryEntry and read and reset by tryCommand; it holds for one
    // command only.
    bool notOffered_ = false;
    // Commands really offered. Without a lower limit on it, a test that found no commands would
    // pass with an empty `silent_`.
    int tried_ = 0;
};

TEST_F(SilentCommands, EveryMenuItemAndButtonOfEveryView)
{
    for (const Pane pane :
         {Pane::Pad0, Pane::Formula, Pane::Trace, Pane::Report, Pane::Guide, Pane::Panel, Pane::Diagram, Pane::Sheet})
        tryEveryCommand("pane " + std::to_string(static_cast<int>(pane)), [pane] { shell().showPane(pane); });
    for (const DiagramView view : {DiagramView::Mimic, DiagramView::Depend, DiagramView::Maps, DiagramView::Policy})
        tryEveryCommand("view " + std::to_string(static_cast<int>(view)), [view] { shell().showDiagramView(view); });
    for (const ToolbarMode mode : {ToolbarMode::Control, ToolbarMode::Resize}) {
        tryEveryCommand("mode " + std::to_string(static_cast<int>(mode)), [mode] {
            shell().showPane(Pane::Pad0);
            // `show` runs before each command, so the mode is switched only when it isn't on yet.
            if (mainFrame().toolbar().contextMode() != mode)
                shell().command(mode == ToolbarMode::Control ? Cmd::ControlMode : Cmd::ResizeMode);
        });
    }
    EXPECT_THAT(silent_, testing::ElementsAre()) << join(silent_, "\n");
    EXPECT_GT(tried_, 300) << "the commands were offered";
}

TEST_F(SilentCommands, EveryEntryOfTheContextMenus)
{
    for (const Pane pane : {Pane::Pad0, Pane::Formula, Pane::Trace, Pane::Report, Pane::Guide}) {
        tryEveryEntry(
            "pane " + std::to_string(static_cast<int>(pane)), [pane] { shell().showPane(pane); },
            [pane] { rightClickText(pane); });
    }
    const auto rightClickBackground = [] {
        QWidget& canvas = view(Pane::Diagram);
        // Near the lower left corner, 30 pixels from both edges, to hit the background and not an
        // element.
        click(canvas, {30, canvas.height() - 30}, Qt::RightButton);
    };
    tryEveryEntry(
        "diagram", [] { shell().showPane(Pane::Diagram); }, rightClickBackground);
    for (const DiagramView diagramView :
         {DiagramView::Mimic, DiagramView::Depend, DiagramView::Maps, DiagramView::Policy}) {
        tryEveryEntry(
            "view " + std::to_string(static_cast<int>(diagramView)),
            [diagramView] { shell().showDiagramView(diagramView); }, rightClickBackground);
    }
    tryEverySheetMenu(1);
    tryEveryEntry(
        "panel", [] { shell().showPane(Pane::Panel); },
        [] {
            QWidget& panel = view(Pane::Panel);
            click(panel, {panel.width() / 2, panel.height() - 5}, Qt::RightButton);
        });
    EXPECT_THAT(silent_, testing::ElementsAre()) << join(silent_, "\n");
    EXPECT_GT(tried_, 80) << "the commands were offered";
}

TEST_F(SilentCommands, ThePanelButtonWithNoPanelOpenSaysSoAndLeavesThePads)
{
    shell().showPane(Pane::Pad1);
    const std::string before = title();
    pressTool("Panel");
    EXPECT_THAT(trace(), HasSubstr("No panel is open: the VENUE menu opens one."));
    EXPECT_EQ(title(), before);
    EXPECT_FALSE(view(Pane::Panel).isVisible());
    EXPECT_TRUE(view(Pane::Pad1).isVisible());
    // The toolbar has to agree with what is shown: the editors' button stays pressed, as the pads
    // are still there.
    EXPECT_TRUE(mainFrame().toolbar().isPressed(Cmd::ShowEditors));
}

// The program's own views were drawn only while a file of the user's was open.
TEST_F(SilentCommands, TheDependViewShowsItsAnalysisWithNoFileOpen)
{
    const std::string file = writeDataFile("deps.py", "x = 1\ny = x\nz = x + y\n");
    shell().showDiagramView(DiagramView::Depend);
    // Taken after the switch to the Depend view, so that a difference can only come from the
    // analysis and not from changing views.
    const QImage before = view(Pane::Diagram).grab().toImage();
    expectFileDialog(file);
    pickMenu({"FILE", "Analyze Dependency of Python file..."});
    EXPECT_NE(view(Pane::Diagram).grab().toImage(), before);
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(SilentCommands, RecentFilesOpensOrSaysWhyNot)
{
    // One file of each of four kinds: a dataset, a plain text, a Python script and an index. Only
    // the dataset can be opened in the destination chosen for it below; the others get a message.
    const std::string dataset =
        writeDataFile("DataSpace/cells.vqzt",
                      "<vqzt rl=\"0\" id=\"\">\n\t<vqzt rl=\"54 0 0 0\" id=\"cells\">\n\t\t<vqzt "
                      "rl=\"54\" id=\"\"/>\n\t\t<vqzt rl=\"53 0 0 0 2002\" id=\"kept\"/>\n\t</vqzt>\n</vqzt>\n");
    const std::string notes = writeDataFile("notes.txt", "a,b\n1,2\n");
    const std::string script = writeDataFile("deps.py", "x = 1\n");
    const std::string index = writeDataFile("rules.ix.xml", "<vqzt rl=\"0\" id=\"\"/>\n");
    for (const std::string& path : {dataset, notes, script, index})
        addRecentFile(path);
    pickMenu({"FILE", "Recent Files..."});
    QDialog* dialog = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == "RecentFilesDialog" && top->isVisible())
            dialog = qobject_cast<QDialog*>(top);
    ASSERT_TRUE(dialog);
    auto* files = dialog->findChild<QTreeWidget*>("files");
    auto* destinations = dialog->findChild<QListWidget*>("destinations");
    // The ASSERTs inside leave only this lambda, so after a failure the test goes on with the next
    // file. The trace is cleared first, so each message belongs to the file just opened.
    const auto openIn = [&](const std::string& path, const QString& destination) {
        clearTrace();
        const QList<QTreeWidgetItem*> rows = files->findItems(toQString(path), Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1) << path;
        files->setCurrentItem(rows.front());
        const QList<QListWidgetItem*> items = destinations->findItems(destination, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << destination.toStdString();
        // As a double click on it does.
        Q_EMIT destinations->itemDoubleClicked(items.front());
    };

    openIn(dataset, "Spreadsheet");
    ASSERT_EQ(documentCells().size(), 1U);
    EXPECT_EQ(titleOf(documentCells().front()), "kept");
    EXPECT_TRUE(view(Pane::Sheet).isVisible());

    openIn(notes, "Spreadsheet");
    EXPECT_THAT(trace(), HasSubstr("\"" + notes + "\" is not opened: the spreadsheet opens"));
    openIn(script, "Depend");
    EXPECT_THAT(trace(), HasSubstr("\"" + script + "\" is not analysed from here"));
    // The script isn't analysed, but its destination is shown all the same.
    EXPECT_EQ(shownView(), ViewKind::Depend);
    openIn(index, "Automaton");
    EXPECT_THAT(trace(), HasSubstr("\"" + index + "\" is not opened"));
    // The refusals are plain messages in the trace, not errors. This covers the last file, since
    // openIn clears the trace each time.
    EXPECT_EQ(traceErrors(), "");
    // The dialog stays open beside the frame after a choice, so the test has to close it.
    dialog->close();
}

// It asked whether to remove the diagram, and then did nothing.
TEST_F(SilentCommands, CloseDiagramWithNoDiagramOpenSaysSoWithoutAsking)
{
    pressTool("Diag");
    const int dialogs = watch_.dialogs;
    pickMenu({"FILE", "Close Diagram"});
    EXPECT_THAT(trace(), HasSubstr("No diagram is open, so there is none to close."));
    // The count of dialogs is compared rather than what is visible, because a question that was
    // cancelled at once would no longer be on the screen.
    EXPECT_EQ(watch_.dialogs, dialogs) << "nothing to ask about";
}

// The menus offer these, and nothing stands behind them.
TEST_F(SilentCommands, CanvasCommandsWithoutAnActionSaySo)
{
    // Remove Directory is offered on the folders of the Maps view; " Load RTF" while an element's text is edited.
    shell().showDiagramView(DiagramView::Maps);
    // Sent straight to the pane, since no menu offers these commands in the state that the test
    // sets up.
    shell().commandTo(Pane::Diagram, Cmd::RemoveDirectory);
    EXPECT_THAT(trace(), HasSubstr("Remove Directory is not available in this release."));

    clearTrace();
    shell().commandTo(Pane::Diagram, Cmd::LoadRtfIntoBox);
    EXPECT_THAT(trace(), HasSubstr("Loading an RTF file into an element's text is not available in this release."));
    EXPECT_EQ(traceErrors(), "");
}

// The same checks from a first start, where the sample's panels, diagram and data give the
// commands something to act on. More commands are enabled here than with nothing loaded.
class SilentCommandsOnTheSample : public SilentCommands {
protected:
    SilentCommandsOnTheSample() : SilentCommands(true) {}
};

TEST_F(SilentCommandsOnTheSample, EveryCommandOfItsPanelsAndItsDiagram)
{
    for (const char* name : {"Describe", "Regression"}) {
        const std::string path = std::string("@sample/ANALYSIS/") + name;
        // Selecting the panel by its path brings it back even when a command has opened another
        // one.
        const auto show = [path] { shell().operations().selectByName(path); };
        show();
        tryEveryCommand(name, show);
        // The commands may have left any view open, and the titles are read from the current
        // panel, so it is selected again first.
        show();
        tryEveryElementMenu(name, titlesOf(currentPanel().firstElem, currentPanel().endElem), show,
                            views().panel->canvas(), [](const std::string& title) {
                                // The range is read at each call and not kept, because commands
                                // can add or remove rows of the panel.
                                return rowTitled(title, currentPanel().firstElem, currentPanel().endElem);
                            });
    }
    const auto showDiagram = [] { shell().showPane(Pane::Diagram); };
    showDiagram();
    tryEveryCommand("diagram", showDiagram);
    showDiagram();
    std::vector<std::string> titles = titlesOf(levelFirst[curLevel], levelEnd[curLevel]);
    // min() matters here: resize() alone would fill a shorter list with empty titles. At most 12
    // titles on two spots each give 24 menus.
    titles.resize(std::min<std::size_t>(titles.size(), 12));
    tryEveryElementMenu("diagram", titles, showDiagram, view(Pane::Diagram), [](const std::string& title) {
        return rowTitled(title, levelFirst[curLevel], levelEnd[curLevel]);
    });
    EXPECT_THAT(silent_, testing::ElementsAre()) << join(silent_, "\n");
    EXPECT_GT(tried_, 250) << "the commands were offered";
}

TEST_F(SilentCommandsOnTheSample, EveryCommandOfAGrammarANetAndASheetOfData)
{
    const auto showDiagram = [] { shell().showPane(Pane::Diagram); };
    for (const char* file : {"grammar.xml", "petri.xml"}) {
        // Each file is loaded by a drop, and the diagram is then shown again, so that the commands
        // act on its elements.
        drop({dataRoot() + "/DataSpace/" + file});
        showDiagram();
        tryEveryCommand(file, showDiagram);
        showDiagram();
        std::vector<std::string> titles = titlesOf(levelFirst[curLevel], levelEnd[curLevel]);
        titles.resize(std::min<std::size_t>(titles.size(), 12));
        tryEveryElementMenu(file, titles, showDiagram, view(Pane::Diagram), [](const std::string& title) {
            return rowTitled(title, levelFirst[curLevel], levelEnd[curLevel]);
        });
    }
    // The sheet comes after both diagrams, and its menus are tried before the commands of the
    // whole window, which may close it or load something else.
    drop({dataRoot() + "/DataSpace/homes.csv"});
    tryEverySheetMenu(2);
    tryEveryCommand("sheet", [] { shell().showPane(Pane::Sheet); });
    tryEveryEntry(
        "guide", [] { shell().showPane(Pane::Guide); }, [] { rightClickText(Pane::Guide); });
    EXPECT_THAT(silent_, testing::ElementsAre()) << join(silent_, "\n");
    EXPECT_GT(tried_, 300) << "the commands were offered";
}

TEST_F(SilentCommandsOnTheSample, EveryCommandOnSelectedText)
{
    shell().showPane(Pane::Pad2);
    // Without this check the test could go through Pad 2 as an ordinary pad and never try the
    // commands of an SQL one.
    ASSERT_EQ(shownView(), ViewKind::SqlPad) << "the sample's Pad 2 is an SQL Pad";
    for (const Pane pane : {Pane::Pad0, Pane::Pad2, Pane::Formula, Pane::Trace, Pane::Report, Pane::Guide}) {
        // A command may change the text or drop the selection, so both are set anew before each
        // one.
        const auto show = [pane] {
            shell().showPane(pane);
            editor(pane).setPlainText("print(6*7)");
            editor(pane).selectAll();
        };
        const std::string where = "pane " + std::to_string(static_cast<int>(pane));
        tryEveryEntry(where, show, [pane] { rightClickText(pane); });
        tryEveryCommand(where, show);
    }
    EXPECT_THAT(silent_, testing::ElementsAre()) << join(silent_, "\n");
    EXPECT_GT(tried_, 200) << "the commands were offered";
}

TEST_F(SilentCommandsOnTheSample, EveryCommandOfTheProgramsOwnViewsAndOfTheGuidesButtons)
{
    // What the Depend and Maps views show once a file is analysed and a build index loaded.
    const std::string file = writeDataFile("deps.py", "x = 1\ny = x\nz = x + y\ndef f():\n    return z\n");
    shell().showDiagramView(DiagramView::Depend);
    expectFileDialog(file);
    pickMenu({"FILE", "Analyze Dependency of Python file..."});
    // A folder with one element in it is enough to give the Maps view something to right-click.
    loadMaps(writeDataFile("index.xml", R"(<vqzt rl="0" id=""><vqzt rl="a" id="folder"><vqzt rl="38" id="csv"/>)"
                                        "</vqzt></vqzt>"));
    for (const DiagramView dv : {DiagramView::Depend, DiagramView::Maps, DiagramView::Policy, DiagramView::Mimic}) {
        const auto show = [dv] { shell().showDiagramView(dv); };
        show();
        std::vector<std::string> titles = titlesOf(levelFirst[curLevel], levelEnd[curLevel]);
        // As many as 10 titles for each view; min() keeps a shorter list from being filled with
        // empty ones.
        titles.resize(std::min<std::size_t>(titles.size(), 10));
        tryEveryElementMenu(
            "view " + std::to_string(int(dv)), titles, show, view(Pane::Diagram),
            [](const std::string& title) { return rowTitled(title, levelFirst[curLevel], levelEnd[curLevel]); });
        tryEveryCommand("view " + std::to_string(int(dv)), show);
    }
    tryEveryEntry(
        "guide button", [] { shell().showPane(Pane::Guide); },
        [] {
            QTextEdit& edit = editor(Pane::Guide);
            // The spot is fixed, so what lies under it depends on the guide's text and on the
            // window size set in the constructor.
            const QPoint at{20, 130};
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit.viewport()->mapToGlobal(at));
            QApplication::sendEvent(edit.viewport(), &event);
        });
    const auto showPanel = [] { shell().operations().selectByName("@sample/ANALYSIS/Describe"); };
    tryEveryEntry("panel background", showPanel, [] {
        QWidget& canvas = views().panel->canvas();
        // The lower edge of the canvas, in the middle, lies clear of the elements and opens the
        // menu of the panel itself.
        click(canvas, {canvas.width() / 2, canvas.height() - 5}, Qt::RightButton);
    });
    EXPECT_THAT(silent_, testing::ElementsAre()) << join(silent_, "\n");
    EXPECT_GT(tried_, 300) << "the commands were offered";
}

/// A venue of the user's whose panel has Operators without a program, which run their captions as commands.
class CaptionCommands : public FrameTest {
protected:
    // The venue file and the record of the last run have to be written before start(), which then
    // opens the panel. Its path goes from the venue to the menu and the panel: tools/My
    // Menu/Tools.
    CaptionCommands()
    {
        const std::string venue = writeDataFile("Venues/tools.vn.xml", R"(<vqzt rl="0"><vqzt rl="b110" id="My Menu">
            <vqzt rl="12" id="Tools"><vqzt rl="1d" id="Search Column"/><vqzt rl="1d" id="Frobnicate"/></vqzt>
            </vqzt></vqzt>)");
        writeLastRun({{"user.szVenues", "tools/My Menu/Tools"}, {"user.szDiagFiles", venue + ";"}});
        start();
    }
};

TEST_F(CaptionCommands, ACaptionThatNamesNoCommandOrOneWithNothingBehindItSaysSo)
{
    // The clicks below go to rows of this panel, so without it the test stops here.
    ASSERT_THAT(title(), testing::StartsWith("Panel ( Tools )"));
    QWidget& canvas = views().panel->canvas();
    for (const auto& [caption, said] :
         {std::pair{"Search Column", "\"Search Column\" is not available in this release."},
          std::pair{"Frobnicate", "No command is named \"Frobnicate\"."}}) {
        // Cleared for each caption, so that a message is matched against the click that caused it.
        clearTrace();
        const int row = rowTitled(caption);
        // A click near the right end falls on the element's text, as in the element menus above,
        // and runs the caption as a command.
        click(canvas, {elem(row).right - 6, elem(row).top + 10});
        EXPECT_THAT(trace(), HasSubstr(said)) << caption;
    }
    EXPECT_EQ(traceErrors(), "");
}

} // namespace
} // namespace tavrik::test
