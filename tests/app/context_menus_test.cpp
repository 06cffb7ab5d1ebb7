// Every entry of the context menus of every view, on the sample data, with the dialogs that they open cancelled.

#include "data/font_names.h"
#include "diagrams/palette.h"
#include "elements/element_rows.h"
#include "panels/panel_table.h"
#include "panels/view/panel_canvas.h"
#include "panels/view/panel_view.h"
#include "shell/operations.h"
#include "support/canvas_test.h"
#include "ui/views.h"

#include <QContextMenuEvent>

#include <set>

namespace tavrik::test {
namespace {

using testing::HasSubstr;
using testing::Not;

/// The captions that lead to an item through its submenus.
using Entry = std::vector<std::string>;

/// Chooses with the keyboard, as a user does. A menu that no longer offers the entry is closed.
bool chooseIfOffered(QMenu& popup, const Entry& entry)
{
    // The root popup stays in its own variable, so that a caption missing at a deeper level closes
    // the whole chain of menus.
    QMenu* menu = &popup;
    for (const std::string& caption : entry) {
        const QList<QAction*> actions = menu->actions();
        const auto found = std::ranges::find_if(actions, [&caption](const QAction* action) {
            return !action->isSeparator() && action->isEnabled() && captionOf(*action) == caption;
        });
        if (found == actions.end()) {
            popup.close();
            return false;
        }
        // Read before the key press, since choosing an entry may take its menu and actions away.
        // Only the last caption may name an action without a submenu: the pointer is null after
        // it, and the loop has to end there.
        QMenu* submenu = (*found)->menu();
        menu->setActiveAction(*found);
        // Return opens the submenu of the active action or, at the last caption, triggers the
        // action.
        QTest::keyClick(menu, Qt::Key_Return);
        menu = submenu;
    }
    return true;
}

// {"A", "B"} gives "A > B"; an empty entry gives an empty text.
std::string joined(const Entry& entry)
{
    std::string text;
    for (const std::string& caption : entry)
        text += (text.empty() ? "" : " > ") + caption;
    return text;
}

// Each test hands spots to chooseEveryEntry() as closures that bring their view up again and
// right-click in it, because an entry may have closed, switched or edited what the one before it
// showed.
class ContextMenus : public CanvasTest {
protected:
    ContextMenus()
    {
        cancelUnexpected();
        start();
        // The clicks are given in pixels, so the layout needs a known size.
        window().resize(1366, 768);
    }

    // Checked after each test, before the base classes are destroyed and while the program is
    // still up.
    ~ContextMenus() override { EXPECT_EQ(python("print(6*7)"), "42") << "the workbench still runs Python"; }

    /// Opens the menu at a spot once to read it, then once for each enabled entry, and chooses that entry. An entry
    /// may change what the spot shows; one that is no longer offered is left out.
    void chooseEveryEntry(const std::string& spot, const std::function<void()>& rightClick)
    {
        std::vector<Entry> entries;
        expectPopup([&entries](QMenu& menu) {
            entries = enabledItems(menu);
            menu.close();
        });
        rightClick();
        // The handler above refers to the local list, so it must not wait beyond this call.
        if (dropAnswers())
            return;
        for (const Entry& entry : entries) {
            SCOPED_TRACE(spot + ": " + joined(entry));
            // Red lines found below then belong to this entry alone.
            clearTrace();
            // Each opening of the menu needs its own answer. The list was read once, so an entry
            // may have gone by now; it is then not counted.
            expectPopup([this, entry](QMenu& menu) { chosen_ += chooseIfOffered(menu, entry) ? 1 : 0; });
            rightClick();
            // An answer left waiting, as when the spot is gone and nothing was clicked, would
            // otherwise meet the next entry's menu.
            dropAnswers();
            EXPECT_THAT(traceErrors(), Not(HasSubstr("Nothing handles"))) << "chosen from " << spot;
        }
    }

    static void rightClickText(QTextEdit& editor, QPoint at)
    {
        // The event goes straight to the viewport, whose coordinates the spot is in; the global
        // position is passed along with it. sendEvent() returns only once it is handled, so the
        // event can live on the stack.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, editor.viewport()->mapToGlobal(at));
        QApplication::sendEvent(editor.viewport(), &event);
    }

    // A row with left 100, right 220 and top 40 is clicked at (106, 48) for its icon and at (214,
    // 50) for its text.
    static QPoint iconOf(int row) { return {elem(row).left + 6, elem(row).top + 8}; }
    static QPoint textOf(int row) { return {elem(row).right - 6, elem(row).top + 10}; }

    /// The first row of each kind on the current level, by title, so that a click finds it again after edits.
    static std::vector<std::string> oneTitlePerKind()
    {
        std::set<int> kinds;
        std::vector<std::string> titles;
        for (int row = levelFirst[curLevel]; row < levelEnd[curLevel]; ++row) {
            // The title is tested first, so that a row without one does not use up its kind.
            if (!elemTitle(row).empty() && kinds.insert(static_cast<int>(elem(row).kind())).second)
                titles.push_back(elemTitle(row));
        }
        return titles;
    }

    // Looks from first up to, but not including, end, and takes the first of several rows with the
    // same title. 0 means that there is none, so callers do not click then.
    static int rowTitled(std::string_view title, int first, int end)
    {
        for (int row = first; row < end; ++row) {
            if (elemTitle(row) == title)
                return row;
        }
        return 0;
    }

    /// Each element of the diagram that is shown, its icon and its text, then the background and the palette.
    void chooseInDiagram(const std::string& view, const std::function<void()>& show)
    {
        // The titles are read from the current level, which has to be that of this view.
        show();
        for (const std::string& title : oneTitlePerKind()) {
            for (const bool onIcon : {true, false}) {
                chooseEveryEntry(view + " " + title, [show, title, onIcon] {
                    show();
                    if (const int row = rowTitled(title, levelFirst[curLevel], levelEnd[curLevel]))
                        click(diagram(), onIcon ? iconOf(row) : textOf(row), Qt::RightButton);
                });
            }
        }
        chooseEveryEntry(view + " background", [show] {
            show();
            click(diagram(), {30, diagram().height() - 30}, Qt::RightButton);
        });
    }

    // Counts entries really chosen, from 0 in each test. The tests demand a minimum, since without
    // one they would pass even if no menu opened.
    int chosen_ = 0;
};

TEST_F(ContextMenus, Documents)
{
    python("print(6*7)");
    pressTool("Execute, Send Result to Report");
    for (const Pane pane : {Pane::Pad0, Pane::Pad2, Pane::Formula, Pane::Trace, Pane::Report, Pane::Guide}) {
        chooseEveryEntry("pane " + std::to_string(static_cast<int>(pane)), [pane] {
            shell().showPane(pane);
            // Filled and selected anew before each click, as the entry before may have cut or
            // replaced the text, and entries that need a selection would be disabled without one.
            // Read-only panes keep what they show.
            if (editor(pane).toPlainText().isEmpty() && !editor(pane).isReadOnly())
                editor(pane).setPlainText("print(6*7)");
            editor(pane).selectAll();
            rightClickText(editor(pane), {40, 40});
        });
    }
    chooseEveryEntry("a button of the Guide", [] {
        shell().showPane(Pane::Guide);
        rightClickText(editor(Pane::Guide), {20, 130});
    });
    EXPECT_GT(chosen_, 20);
}

TEST_F(ContextMenus, Sheet)
{
    drop({dataRoot() + "/DataSpace/homes.csv"});
    // Row 0 is the header, row 1 the names, and column -1 the gutter left of the cells.
    const std::pair<const char*, QPoint> spots[] = {
        {"header", cellAt(0, 2)}, {"names", cellAt(1, 2)}, {"cell", cellAt(3, 2)}, {"gutter", cellAt(3, -1)}};
    for (const auto& [name, at] : spots) {
        chooseEveryEntry(name, [at] {
            shell().showPane(Pane::Sheet);
            click(sheet(), at, Qt::RightButton);
        });
    }
    // Marks the same column that the click below hits.
    curSheetSlot().columnMark[2] = ColumnMark::X;
    chooseEveryEntry("marked column", [] {
        shell().showPane(Pane::Sheet);
        click(sheet(), cellAt(3, 2), Qt::RightButton);
    });
    EXPECT_GT(chosen_, 10);
}

TEST_F(ContextMenus, Panels)
{
    drop({dataRoot() + "/DataSpace/homes.csv"});
    for (const char* name : {"Describe", "Regression"}) {
        const std::string path = std::string("@sample/ANALYSIS/") + name;
        shell().operations().selectByName(path);
        // Gathered before any entry is chosen; rows are then found again by title, as their
        // numbers may shift when the panel is reopened.
        std::vector<std::string> titles;
        for (int row = currentPanel().firstElem; row < currentPanel().endElem; ++row)
            titles.push_back(elemTitle(row));
        const auto openAgain = [path] {
            // A panel that is still open is kept with whatever the entries did to it; it is
            // selected again only when it is gone or hidden.
            if (panelCount == 0 || !views().panel->isVisible())
                shell().operations().selectByName(path);
        };
        for (const std::string& title : titles) {
            for (const bool onIcon : {true, false}) {
                chooseEveryEntry(std::string(name) + " " + title, [openAgain, title, onIcon] {
                    openAgain();
                    if (const int row = rowTitled(title, currentPanel().firstElem, currentPanel().endElem))
                        click(views().panel->canvas(), onIcon ? iconOf(row) : textOf(row), Qt::RightButton);
                });
            }
        }
        chooseEveryEntry(std::string(name) + " background", [openAgain] {
            openAgain();
            QWidget& canvas = views().panel->canvas();
            click(canvas, {canvas.width() / 2, canvas.height() - 5}, Qt::RightButton);
        });
    }
    EXPECT_GT(chosen_, 10);
}

TEST_F(ContextMenus, Diagrams)
{
    const auto showDiagram = [] { shell().showPane(Pane::Diagram); };
    pressTool("Diag");
    chooseInDiagram("venue", showDiagram);
    // front() needs at least one name.
    if (!fontNames.empty()) {
        chooseEveryEntry("palette", [] {
            shell().showPane(Pane::Diagram);
            const int member = findPanelGroup(fontNames.front()).first;
            click(diagram(), boxOf(member).center(), Qt::RightButton);
        });
    }
    drop({dataRoot() + "/DataSpace/grammar.xml"});
    chooseInDiagram("grammar", showDiagram);
    drop({dataRoot() + "/DataSpace/petri.xml"});
    chooseInDiagram("net", showDiagram);
    EXPECT_GT(chosen_, 20);
}

TEST_F(ContextMenus, DiagramViews)
{
    drop({dataRoot() + "/DataSpace/homes.csv"});
    for (const DiagramView view : {DiagramView::Mimic, DiagramView::Depend, DiagramView::Maps, DiagramView::Policy}) {
        // The view is chosen again before each click, so that an entry which leads to another view
        // does not divert the next one.
        chooseInDiagram("view " + std::to_string(static_cast<int>(view)), [view] { shell().showDiagramView(view); });
    }
    EXPECT_GT(chosen_, 5);
}

} // namespace
} // namespace tavrik::test
