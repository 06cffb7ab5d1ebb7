/*
 * Drives the placeholder picker, the gate dialog and the object browser as a user would, with keys
 * and buttons, and checks both what they show and what they write. The fixture starts the frame
 * with an empty last run, and its helpers find a dialog's lists, read their entries and choose one
 * from the keyboard. Two tests need no frame: they call the functions behind the picker and the
 * gate members directly, where odd input is easier to try.
 */
#include "frame_test_support.h"

#include "elements/attr_line.h"
#include "elements/documents.h"
#include "elements/tree.h"
#include "frame/gate_dialog.h"
#include "frame/placeholder_list.h"
#include "shell/shell.h"
#include "ui/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QTest>
#include <QTextLayout>
#include <QTreeWidget>

namespace tavrik::test {

using testing::ElementsAre;
using testing::HasSubstr;

class FramePickers : public FrameTest {
protected:
    FramePickers()
    {
        writeLastRun({});
        start();
    }

    static QListWidget& listOf(QDialog* dialog, int index = 0)
    {
        // Thrown so that a dialog which failed to open fails this one test; going on would read
        // through a null pointer and end the whole run.
        if (dialog == nullptr)
            throw std::runtime_error("the dialog is not open");
        // Lists are numbered in the order in which the search meets them among the dialog's
        // children, so a change to the dialog's layout can change which one an index means.
        return *dialog->findChildren<QListWidget*>().at(index);
    }

    static std::vector<std::string> entries(const QListWidget& list)
    {
        std::vector<std::string> all;
        for (int row = 0; row < list.count(); ++row)
            all.push_back(list.item(row)->text().toStdString());
        return all;
    }

    /// The editor keeps the keyboard, and hands the picker its arrows and Tab.
    static void chooseEntry(QWidget& editor, int downs)
    {
        // The first Down selects the first entry, so a count of 1 means row 0. The keys go to the
        // editor because it has the focus.
        for (int step = 0; step < downs; ++step)
            QTest::keyClick(&editor, Qt::Key_Down);
        QTest::keyClick(&editor, Qt::Key_Tab);
    }
};

TEST_F(FramePickers, DollarListsThePlaceholdersAndThenTheirModifiers)
{
    QWidget& pad = view(Pane::Pad0);
    type(pad, "df = $");
    QListWidget& list = listOf(dialogs().picker);
    ASSERT_EQ(list.count(), 17);
    EXPECT_EQ(list.item(0)->text(), "X\tSelected X DataFrame/Columns");
    EXPECT_TRUE(pad.hasFocus()) << "the editor keeps the keyboard";

    // The entry shows a capital X but types a small one. The same list is then filled anew with
    // the modifiers of $x.
    chooseEntry(pad, 1);
    EXPECT_THAT(text(Pane::Pad0), testing::EndsWith("$x"));
    ASSERT_EQ(list.count(), 10);
    // An item's text starts a few pixels in, and its tab reaches the layout's next tab stop.
    const int textMargins = 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
    for (int row = 0; row < list.count(); ++row) {
        // The text is laid out as the list would draw it, tab included, because a plain text width
        // would not count the jump to the tab stop.
        QTextLayout layout(list.item(row)->text(), list.font());
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        EXPECT_LE(line.naturalTextWidth() + textMargins, list.viewport()->width())
            << "cut short: " << list.item(row)->text().toStdString();
    }
    chooseEntry(pad, 1);
    EXPECT_THAT(text(Pane::Pad0), testing::EndsWith("$xm"));
    ASSERT_EQ(list.count(), 10);
    // An entry already used is dimmed and not removed, so the count stays at 10 and the rows keep
    // their places.
    EXPECT_FALSE(list.item(0)->flags().testFlag(Qt::ItemIsEnabled)) << "M is there already";
    chooseEntry(pad, 1);
    EXPECT_THAT(text(Pane::Pad0), testing::EndsWith("$xm")) << "a dimmed entry types nothing";

    type(pad, "q");
    // Row 1 is the entry for Q. The picker reads the typed text itself, so it makes no difference
    // whether a modifier was chosen or typed.
    EXPECT_FALSE(list.item(1)->flags().testFlag(Qt::ItemIsEnabled)) << "a typed modifier counts too";
    type(pad, " ");
    EXPECT_FALSE(dialogs().picker) << "a blank ends the placeholder";
}

TEST(FramePlaceholders, EachPlaceholderTakesItsOwnModifiers)
{
    struct Case {
        std::string typed;
        std::size_t count;
        std::string first;
    };
    // Case matters: $b has three modifiers and $B none, while $Y has ten. A "?" in front marks a
    // modifier that the typed text already holds, as M in $cm. The bracket in "$x)" ends the
    // placeholder, so nothing is offered.
    for (const auto& [typed, count, first] : {
             Case{"no dollar", 0, ""},
             Case{"$b", 3, "M\tAccept multiple arguments (separated with commas)"},
             Case{"$cm", 3, "?M\tAccept multiple arguments (separated with commas)"},
             Case{"$B", 0, ""},
             Case{"$s", 0, ""},
             Case{"$Y", 10, "M\tAccept multiple arguments (separated with commas)"},
             Case{"$x)", 0, ""},
         }) {
        const auto listed = placeholderEntries(typed);
        EXPECT_EQ(listed.size(), count) << typed;
        if (!listed.empty()) {
            EXPECT_EQ(listed.front(), first) << typed;
        }
    }
    // Only "$c" is typed, yet C is marked as used, because the letter that names the placeholder
    // is counted along with the modifiers after it.
    EXPECT_EQ(placeholderEntries("$c").back(), "?C\tCount: number of rows") << "the placeholder letter counts";
}

TEST_F(FramePickers, GateMembersAreAddedAndRemovedAtOnce)
{
    shell().showGateConfiguration();
    QDialog* dialog = dialogs().tool;
    auto* gates = dialog->findChild<QComboBox*>();
    ASSERT_NE(gates, nullptr);
    gates->setCurrentIndex(gates->findText("Private"));
    QListWidget& unassigned = listOf(dialog, 0);
    QListWidget& assigned = listOf(dialog, 1);
    EXPECT_THAT(entries(assigned), ElementsAre("owner"));
    // Only what Save reads can be set.
    std::vector<std::string> settable;
    // Both kinds of control have a "text" property, so one expression reads a check box's label
    // and a line edit's content.
    for (const QWidget* control : dialog->findChildren<QWidget*>())
        if (control->isEnabled() &&
            (qobject_cast<const QCheckBox*>(control) || qobject_cast<const QLineEdit*>(control)))
            settable.push_back(control->property("text").toString().toStdString());
    EXPECT_THAT(settable, ElementsAre("Invisible"));

    // Guests is selected before analysts but comes after it in the result, so new members do not
    // follow the order of selection. They go behind the owner, who was there first.
    unassigned.findItems("guests", Qt::MatchExactly).front()->setSelected(true);
    unassigned.findItems("analysts", Qt::MatchExactly).front()->setSelected(true);
    pressButton(*dialog, "Add");
    EXPECT_THAT(entries(assigned), ElementsAre("owner", "analysts", "guests"));

    assigned.findItems("owner", Qt::MatchExactly).front()->setSelected(true);
    pressButton(*dialog, "Remove");
    EXPECT_THAT(entries(assigned), ElementsAre("analysts", "guests"));
    std::string stored;
    // Save has not been pressed: the member list must already be in the document after Add and
    // Remove.
    for (const auto [node, level] : descendants(documents().slot(policyDocSlot).rootEntry))
        if (attrOf(node, "id") == "Private")
            stored = attrOf(node, "im");
    EXPECT_EQ(stored, "analysts,guests") << "written into the policy document";
}

TEST(FrameGates, MembersAreWholeNames)
{
    EXPECT_EQ(withMembers("", {"a", "b"}), "a,b");
    EXPECT_EQ(withoutMembers("a,b", {"a"}), "b");
    // A plain search for "x" would also hit the one inside "xy"; the names have to be compared
    // whole.
    EXPECT_EQ(withoutMembers("xy,x", {"x"}), "xy");
    // Blanks around a name are dropped, and an empty place between two commas gives no member.
    EXPECT_THAT(memberNames(" xy , ,x"), ElementsAre("xy", "x"));
}

TEST_F(FramePickers, TheObjectBrowserListsTheMembersOfADottedName)
{
    shell().showObjectBrowser("os.path");
    auto* tree = window().findChild<QTreeWidget*>();
    ASSERT_NE(tree, nullptr);
    const QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), "os.path");
    std::vector<std::string> members;
    for (int index = 0; index < root->childCount(); ++index)
        members.push_back(root->child(index)->text(0).toStdString());
    EXPECT_THAT(members, testing::Contains("join"));
    EXPECT_THAT(members, testing::Each(testing::Not(testing::StartsWith("_"))));
    EXPECT_EQ(members.front(), "abspath") << "the answer's first line is no member";

    // An unknown name still becomes the root of the tree, which the last check relies on.
    shell().showObjectBrowser("no_such_module");
    EXPECT_THAT(traceErrors(), HasSubstr("knows no object \"no_such_module\""));
    clearTrace();
    shell().showObjectBrowser("os.path; import sys");
    EXPECT_THAT(traceErrors(), HasSubstr("is not the name of a Python object"));
    // Text that is not a dotted name is refused before the tree is touched, so the root is still
    // that of the call before.
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "no_such_module");
}

} // namespace tavrik::test
