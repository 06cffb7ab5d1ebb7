#pragma once

#include "frame/workbench.h"
#include "shell/run_output.h"
#include "shell/view_kind.h"
#include "support/environment.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QMenu>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tavrik::test {

/// Runs the real frame with the real interpreter in a temporary home, and works it as a user does.
/// The program's tables are global, so a process starts the workbench once; ctest gives each test its own.
///
/// A modal dialog or popup menu blocks the call that opens it, so its answer is queued first with one of the
/// expect... calls. One that nobody expects is cancelled and fails the test, as does an answer that is left over.
class AppTest : public testing::Test {
protected:
    AppTest();
    ~AppTest() override;

    /// Starts the workbench and waits until it is ready, with the libraries that it imports in the background, which
    /// then take no memory or time from what a test measures. Files for the data root are written before this.
    void start(std::vector<std::string> arguments = {});
    QMainWindow& window() { return workbench_->window(); }

    static std::string dataRoot();
    static std::string writeDataFile(std::string_view relative, std::string_view content);
    /// A package of these members, each an entry line and its data, as a file of the data root.
    static std::string writePackage(std::string_view relative,
                                    const std::vector<std::pair<std::string, std::string>>& members);

    static QWidget& view(Pane pane);
    static QTextEdit& editor(Pane pane);
    static std::string text(Pane pane);

    /// Trace's text, and its red part, since clearTrace().
    static std::string trace() { return text(Pane::Trace); }
    static std::string traceErrors();
    static void clearTrace();

    /// Runs a script as a Pad would and returns what it added to Trace, trimmed.
    static std::string python(std::string_view script, RunOutput output = RunOutput::Trace);

    /// The row of the open panel's element with this title; a failure of the test, and 0, when there is none.
    static int rowTitled(std::string_view title);

    /// Real key events; "\n" is Enter and "\t" is Tab.
    static void type(QWidget& widget, std::string_view keys);
    static void hover(QWidget& widget, QPoint at);
    static void click(QWidget& widget, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers modifiers = {});

    /// Picks a menu-bar item by its texts, such as {"FILE", "Exit"}; a text may be just the start of the caption.
    void pickMenu(const std::vector<std::string>& path);
    /// Clicks the toolbar button with this text or tooltip.
    void pressTool(std::string_view textOrTooltip);
    /// Clicks the visible tab with this caption.
    void pickTab(std::string_view caption);
    /// Drops files on the frame.
    void drop(const std::vector<std::string>& paths);
    /// Opens a file of FILE > Recent Files... in a destination of its list, such as "Report", and closes the list.
    void openRecentFile(const std::string& path, std::string_view destination);

    void expectDialog(std::function<void(QDialog&)> answer);
    /// Presses the button with this text, such as "OK" or "No", in the next dialog.
    void expectButton(std::string caption);
    void expectTextPrompt(std::string answer);
    void expectFileDialog(std::string path);
    /// Picks an item of the next popup menu.
    void expectPopup(std::vector<std::string> path);
    void expectPopup(std::function<void(QMenu&)> answer);
    /// From now on, dialogs and popups that nobody expects are cancelled without failing the test.
    void cancelUnexpected() { unexpectedFails_ = false; }
    /// Forgets the answers whose dialog or popup never opened; false when there were none.
    bool dropAnswers() { return std::exchange(answers_, {}).size() != 0; }

    /// Serves events until the condition holds; false after a generous time-out.
    static bool waitUntil(const std::function<bool()>& condition);

    void screenshot(const std::string& path);

private:
    void answerModal();

    std::unique_ptr<Workbench> workbench_;
    std::deque<std::function<void(QWidget&)>> answers_;
    QTimer modalWatch_;
    bool unexpectedFails_ = true;
};

/// Walks a popup menu with the keyboard to the item at the end of a path of captions, so that it closes and reports
/// its choice as it does for a user. A path that the menu doesn't offer fails the test.
void choose(QMenu& popup, const std::vector<std::string>& path);

/// The item of a menu or menu bar at the end of a path of captions, or null.
QAction* findMenuItem(QWidget& menu, const std::vector<std::string>& path);

/// A menu item's caption as the user reads it.
std::string captionOf(const QAction& action);

/// The enabled items of a menu or menu bar that are no submenus, each by the path of captions that leads to it.
std::vector<std::vector<std::string>> enabledItems(QWidget& menu);

/// Clicks the button with this caption inside a dialog.
void pressButton(QWidget& dialog, std::string_view caption);

} // namespace tavrik::test
