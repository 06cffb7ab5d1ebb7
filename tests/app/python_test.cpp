/*
 * Runs Python through the application and checks where the results arrive: output, errors and
 * figures in Trace or Report, and objects in the Python Components dialog. The fixture starts
 * nothing, so a test calls start() before anything else. Trace keeps growing during a test, which
 * is why it is cleared ahead of a check on what one step printed. The last test switches the
 * active Pad to other interpreters, and python() then runs in whichever the Pad uses.
 */
#include "documents/view/pad_window.h"
#include "platform/text.h"
#include "pylink/client.h"
#include "pylink/interpreters.h"
#include "shell/flag_words.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "support/app_test.h"
#include "ui/dialogs.h"
#include "ui/tab_strip.h"
#include "ui/views.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QListWidget>
#include <QTreeWidget>

namespace tavrik::test {
namespace {

using namespace testing;

class PythonApp : public AppTest {
protected:
    // The second button is reached through the first, so the order of the presses matters.
    QDialog& openComponents()
    {
        pressTool("Control and Communications");
        pressTool("Python Components");
        return *dialogs().tool;
    }

    // Takes the first column of the top-level rows in the order shown, so it can check sorting
    // too.
    static std::vector<std::string> entities(const QTreeWidget& list)
    {
        std::vector<std::string> names;
        for (int row = 0; row < list.topLevelItemCount(); ++row)
            names.push_back(list.topLevelItem(row)->text(0).toStdString());
        return names;
    }

    // visualRect() gives viewport coordinates, so the events go to the viewport and not to the
    // list. The row has to be scrolled into view, or the point falls outside.
    static void doubleClickRow(QAbstractItemView& list, int row)
    {
        const QPoint at = list.visualRect(list.model()->index(row, 0)).center();
        click(*list.viewport(), at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    }

    // Qt stands an object replacement character in the plain text for each embedded image.
    static qsizetype pictureCount(Pane pane)
    {
        return editor(pane).toPlainText().count(QChar::ObjectReplacementCharacter);
    }
};

TEST_F(PythonApp, OutputTracebacksAndFiguresReachTheirDocuments)
{
    start();
    clearTrace();
    // The division fails on its own: the statement after it still runs and prints b.
    EXPECT_THAT(python("print('a')\n1/0\nprint('b')"), AllOf(StartsWith("a\n"), EndsWith("\nb")));
    EXPECT_THAT(traceErrors(), MatchesRegex(".*ZeroDivisionError: division by zero\n*"));

    constexpr std::string_view plot = "plt.plot([1,2,3])\nplt.show()";
    EXPECT_THAT(python(plot), StartsWith("[<matplotlib.lines.Line2D"));
    EXPECT_EQ(pictureCount(Pane::Trace), 1);

    // Compared by difference, because the report may hold pictures already.
    const qsizetype before = pictureCount(Pane::Report);
    // Sent to Report, the run leaves nothing in Trace, and the echo of the Line2D list is dropped.
    EXPECT_EQ(python(plot, RunOutput::Report), "");
    EXPECT_EQ(pictureCount(Pane::Report), before + 1);
    EXPECT_THAT(text(Pane::Report), Not(HasSubstr("Line2D")));
}

// The second character, C3 A9, is split over two writes, so the first byte has to wait for the
// other. Assigning to n keeps the byte counts from being echoed.
TEST_F(PythonApp, StandardOutputTakesBytesAndNamesItsEncodingAsAConsoleDoes)
{
    start();
    clearTrace();
    // A byte that is no UTF-8 shows as its escape, and a character may come in pieces.
    EXPECT_EQ(python("import sys; w = sys.stdout.buffer.write; n = w(b'a\\xffb \\xc3'); n = w(b'\\xa9\\n'); "
                     "sys.stdout.buffer.flush()\nprint(sys.stdout.encoding, sys.stderr.encoding)"),
              "a\\xffb \xc3\xa9\n\nutf-8 utf-8");
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(PythonApp, CallsOfTheModuleTakeStringsOfEveryKind)
{
    start();
    settings().sys3Flags.set(Sys3::NoCommandAssist);
    shell().showPane(Pane::Pad3);
    clearTrace();
    // The # inside the last f-string must not start a comment. B2 and C3 have to give 2002 and
    // 3003, however the name is spelled.
    type(*views().pads[3], "print(tr.job(f'{1+1}'), tr.job(r'a\\b'), tr.job(u'x'), tr.job(f\"{'#'}\"))\n"
                           "print(tr.run.get(f'B{2}'), tr.run.get(rb'C3'.decode()))\n");
    EXPECT_EQ(trim(replaceAll(trace(), "\n\n", "\n")), "2 a\\b x #\n2002 3003");
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(PythonApp, TheComponentsDialogListsSortsAndPrintsObjects)
{
    start();
    // Column a can be listed as df.a, but b c needs the bracket form. Zed tests sorting without
    // regard to case.
    python("df=pd.DataFrame({'a':[1],'b c':[2]})\nZed='last'");
    QDialog& dialog = openComponents();
    auto& objects = *dialog.findChild<QTreeWidget*>();
    EXPECT_THAT(entities(objects), IsSupersetOf({"df", "df.a", "df['b c']", "os", "np"}));
    EXPECT_THAT(entities(objects), Not(Contains("tr_gain")));

    dialog.findChild<QCheckBox*>("ownNames")->click();
    // Hides modules such as os, while tr_gain stays because its box was ticked first.
    dialog.findChild<QCheckBox*>("dataOnly")->click();
    EXPECT_THAT(entities(objects), AllOf(Contains("tr_gain"), Not(Contains("os"))));

    click(*objects.header()->viewport(), {20, 5});
    EXPECT_EQ(entities(objects).back(), "Zed");
    // Reverses the order, so Zed moves to row 0 and the double click prints its value, last.
    click(*objects.header()->viewport(), {60, 5});
    clearTrace();
    doubleClickRow(objects, 0);
    EXPECT_THAT(trace(), HasSubstr("last"));

    pressButton(dialog, "Modules");
    EXPECT_THAT(entities(objects), Contains(StartsWith("numpy ")));
}

TEST_F(PythonApp, APadMovesToABridgeWhichRestartsEmpty)
{
    start();
    // The process id of the embedded interpreter; a bridge is a process of its own and must print
    // another.
    const std::string workbench = python("os.getpid()");
    QDialog& dialog = openComponents();
    doubleClickRow(*dialog.findChild<QListWidget*>(), 1);
    EXPECT_EQ(currentInterpreter(), 1);
    EXPECT_THAT(python("z=1\nos.getpid()"), AllOf(MatchesRegex("[0-9]+"), Ne(workbench)));

    pressButton(dialog, "Restart");
    // A restarted bridge has lost z, and np is usable again after Prime.
    EXPECT_THAT(python("z"), HasSubstr("NameError"));
    pressButton(dialog, "Prime");
    EXPECT_EQ(python("print(np.sum([1,2]))"), "3");

    // The Pad's tab names each bridge by its number, also one to the embedded interpreter's own installation.
    EXPECT_EQ(views().padTabs->caption(shell().frameState().activeEditor), "Python 1");
    auto& interpreters = *dialog.findChild<QListWidget*>();
    // The number of installations differs between machines, so the last row is computed.
    const int last = interpreters.count() - 1;
    doubleClickRow(interpreters, last);
    EXPECT_EQ(views().padTabs->caption(shell().frameState().activeEditor), fmt::format("Python {}", last));
    doubleClickRow(interpreters, 0);
    EXPECT_EQ(views().padTabs->caption(shell().frameState().activeEditor), "Python");
}

} // namespace
} // namespace tavrik::test
