// A load never replaces what the user has changed without the question that exit asks.

#include "documents/view/document_panes.h"
#include "documents/view/document_window.h"
#include "documents/view/formula_window.h"
#include "documents/view/pad_window.h"
#include "elements/attr_line.h"
#include "elements/documents.h"
#include "elements/tree.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "shell/flag_words.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "support/canvas_test.h"
#include "ui/views.h"

#include <QContextMenuEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QTreeWidget>

namespace tavrik::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

// Drives the window as a user does: a marker line is typed into a pane, answers are queued for the
// dialogs to come, and a load is started by command, menu, drop, recent file or package. Answers
// have to be queued before the action and in the order in which the dialogs appear, because the
// dialogs open while the action runs. An answer left over afterwards shows that a dialog never
// came. Many tests go through expectAskedBothWays, which cancels and then agrees over the same
// change; the rest queue their answers themselves. Later steps of a test often build on the text
// and file name that earlier ones left in the pane.
constexpr std::string_view unsaved = "unsaved = 1";

// The helpers hold no state of their own: what is modified, which file a Pad has and which pane is
// shown all live in the running program, so the order of calls inside a test matters.
class ReplaceQuestion : public CanvasTest {
protected:
    void SetUp() override
    {
        start();
        settings().sys3Flags.set(Sys3::NoCommandAssist);
        clearTrace();
    }

    // Reads the text document's own modified flag, which typing sets and which a completed load or
    // save is expected to clear.
    static bool isModified(Pane pane) { return documentWindow(pane)->document()->isModified(); }

    /// Picks SQL from the Pad's language list.
    void makeSqlPad(Pane pad)
    {
        // The pane is shown first, so that the context menu opens on a visible editor.
        shell().showPane(pad);
        QTextEdit& pane = editor(pad);
        // The choice is queued before the event is sent, as sendEvent returns only once the event
        // has been handled.
        expectPopup({"SQL"});
        QContextMenuEvent event(QContextMenuEvent::Mouse, {}, pane.viewport()->mapToGlobal(QPoint()));
        QApplication::sendEvent(pane.viewport(), &event);
        // A failed ASSERT leaves this helper but not the test that called it, so later failures in
        // the same test may just follow from this one.
        ASSERT_TRUE(isSqlPad(static_cast<int>(pad)));
    }

    /// Types a line at the end of a pane, as the user does.
    static void change(Pane pane)
    {
        // Showing the pane has a lasting effect that callers use: a drop names no pane, and goes
        // to the one shown here.
        shell().showPane(pane);
        // Moving to the end also clears any selection, so the typed line is added to the text
        // instead of replacing part of it. No line end is typed: "select 1\n" becomes "select
        // 1\nunsaved = 1".
        editor(pane).moveCursor(QTextCursor::End);
        type(view(pane), unsaved);
        ASSERT_TRUE(isModified(pane));
    }

    /// Cancelling keeps the changed text and its mark; "No" lets the load replace it. The load queues the answer after
    /// any file dialog of its own.
    void expectAskedBothWays(Pane pane, const std::function<void(std::string answer)>& load, std::string_view loaded)
    {
        // One change serves both loads, since cancelling the first must leave it in place. The
        // text that the load brings must not be in the pane beforehand, or the check after
        // "Cancel" fails.
        change(pane);
        load("Cancel");
        EXPECT_THAT(text(pane), AllOf(HasSubstr(unsaved), Not(HasSubstr(loaded))));
        EXPECT_TRUE(isModified(pane));
        // dropAnswers also empties the queue, so an answer that was not used here cannot be taken
        // by the second load.
        EXPECT_FALSE(dropAnswers()) << "the question was asked";

        // "No" declines to save, so the marker is lost and the load goes on.
        load("No");
        EXPECT_THAT(text(pane), AllOf(HasSubstr(loaded), Not(HasSubstr(unsaved))));
        EXPECT_FALSE(dropAnswers()) << "the question was asked";
    }

    /// A load that shows no dialog before its question.
    std::function<void(std::string)> answering(std::function<void()> load)
    {
        // The load is moved into the returned function, which may be called several times and
        // queues one fresh answer for each call. What the load itself captured by reference must
        // still exist at those calls.
        return [this, load = std::move(load)](std::string answer) {
            expectButton(std::move(answer));
            load();
        };
    }
};

TEST_F(ReplaceQuestion, EveryRichTextWindowAsksBeforeAFileReplacesItsChanges)
{
    const std::string file = writeDataFile("DataSpace/loaded.rtf", "{\\rtf1 from the file\\par}");
    for (const Pane pane : {Pane::Pad1, Pane::Formula, Pane::Trace, Pane::Report, Pane::Guide}) {
        SCOPED_TRACE(static_cast<int>(pane));
        // The answers refer to locals of the loop by reference, which is sound because both loads
        // run before this statement ends.
        expectAskedBothWays(pane, answering([&] { shell().commandTo(pane, Cmd::OpenRtf, file); }), "from the file");
        EXPECT_FALSE(isModified(pane));
    }
}

TEST_F(ReplaceQuestion, ARichTextFileThatNamesAWindowIsAllItHolds)
{
    const std::string first = joinPath(dataRoot(), "first.rtf");
    const std::string second = joinPath(dataRoot(), "second.rtf");
    for (const Pane pane : {Pane::Pad1, Pane::Formula, Pane::Trace, Pane::Report, Pane::Guide}) {
        SCOPED_TRACE(static_cast<int>(pane));
        // This change is saved to the first file and so is part of what the load must bring back.
        change(pane);
        expectFileDialog(first);
        shell().commandTo(pane, Cmd::SaveRtf);
        // The second change makes the window differ from its file again. Without it there would be
        // nothing to ask about, and the later comparison could not tell a full replacement from a
        // load that adds to the text.
        change(pane);
        expectButton("No");
        shell().commandTo(pane, Cmd::OpenRtf, first);
        EXPECT_FALSE(isModified(pane));
        expectFileDialog(second);
        shell().commandTo(pane, Cmd::SaveRtf);
        // If the load had kept any of the replaced text, the second file would hold the marker
        // once more than the first.
        EXPECT_EQ(readFile(second), readFile(first));
    }
}

TEST_F(ReplaceQuestion, TheMenusDropsAndReopenListsOfRichTextAsk)
{
    const std::string file = writeDataFile("DataSpace/menu.rtf", "{\\rtf1 menu file\\par}");
    const auto fromMenu = [&](std::string item) {
        // The item is captured by value, because it is a parameter of the outer lambda and is gone
        // when the inner one runs; the file is a local of the test and outlives it. The file
        // dialog comes before the question here, so it is queued first.
        return [this, item, &file](std::string answer) {
            expectFileDialog(file);
            expectButton(std::move(answer));
            pickMenu({"FILE", item});
        };
    };
    shell().showPane(Pane::Report);
    expectAskedBothWays(Pane::Report, fromMenu("Load Report from DataSpace..."), "menu file");
    shell().showPane(Pane::Guide);
    expectAskedBothWays(Pane::Guide, fromMenu("Load Guide from DataSpace..."), "menu file");
    shell().showPane(Pane::Pad1);
    expectAskedBothWays(Pane::Pad1, fromMenu("Load PAD from RTF file..."), "menu file");

    const std::string dropped = writeDataFile("dropped.rtf", "{\\rtf1 dropped file\\par}");
    expectAskedBothWays(Pane::Report, answering([&] { drop({dropped}); }), "dropped file");

    // The list of recent files is a window of its own.
    const auto reopen = [this, &file](std::string answer) {
        expectButton(std::move(answer));
        openRecentFile(file, "Report");
    };
    expectAskedBothWays(Pane::Report, reopen, "menu file");

    // Saving first keeps the changes in the document's own file, and asks for a name only where it has none.
    change(Pane::Report);
    // The reopened menu.rtf is now the Report's own file, so "Yes" writes there and no file dialog
    // is queued. The drop then goes on as after "No".
    expectButton("Yes");
    drop({dropped});
    EXPECT_THAT(readFile(file).value_or(""), HasSubstr(unsaved));
    EXPECT_THAT(text(Pane::Report), HasSubstr("dropped file"));

    // Clearing also parts the Report from its file, so the next "Yes" has to ask for a name. The
    // question now comes before the file dialog, the reverse of a load from the menu.
    shell().commandTo(Pane::Report, Cmd::ClearText);
    change(Pane::Report);
    const std::string kept = joinPath(dataRoot(), "kept.rtf");
    expectButton("Yes");
    expectFileDialog(kept);
    drop({dropped});
    EXPECT_THAT(readFile(kept).value_or(""), HasSubstr(unsaved));
}

TEST_F(ReplaceQuestion, APythonFileThatNamesAPadIsAllItHolds)
{
    // The CR LF line ends matter: the editor shows the text with plain LF, yet the save must give
    // CR LF back.
    const std::string source = "from_file = 2\r\nprint(from_file)\r\n";
    const std::string file = writeDataFile("DataSpace/script.py", source);
    const std::string saved = joinPath(dataRoot(), "saved.py");
    const auto saveAndCompare = [&](Pane pane) {
        // The number of the pane is also the index of the Pad's file name, so Pad1 is looked up at
        // 1.
        EXPECT_EQ(settings().padFileName.at(static_cast<int>(pane)), file);
        shell().showPane(pane);
        expectFileDialog(saved);
        shell().commandTo(pane, Cmd::SaveText);
        EXPECT_EQ(readFile(saved), source);
    };
    shell().showPane(Pane::Pad1);
    const auto fromMenu = [this, &file](std::string answer) {
        expectFileDialog(file);
        expectButton(std::move(answer));
        pickMenu({"FILE", "Load PAD from source file..."});
    };
    expectAskedBothWays(Pane::Pad1, fromMenu, "from_file = 2");
    EXPECT_EQ(text(Pane::Pad1), "from_file = 2\nprint(from_file)\n");
    EXPECT_FALSE(isModified(Pane::Pad1));
    saveAndCompare(Pane::Pad1);

    // A drop on a selection asks as well, and never replaces the selection alone.
    shell().showPane(Pane::Pad2);
    change(Pane::Pad2);
    editor(Pane::Pad2).selectAll();
    expectAskedBothWays(Pane::Pad2, answering([&] { drop({file}); }), "from_file = 2");
    saveAndCompare(Pane::Pad2);
    // The list of recent files and a load of the same file again.
    shell().showPane(Pane::Pad3);
    expectAskedBothWays(Pane::Pad3, answering([&] { openRecentFile(file, "Pad 3"); }), "from_file = 2");
    saveAndCompare(Pane::Pad3);
}

TEST_F(ReplaceQuestion, TextGivenToAPythonPadGoesInAtTheSelectionAsOneStep)
{
    const std::string named = writeDataFile("DataSpace/named.py", "kept = 1\n");
    shell().showPane(Pane::Pad1);
    // No answer is queued, as the Pad has no changes to lose at this point.
    drop({named});
    editor(Pane::Pad1).selectAll();
    // Text passed to the command is an edit of the open document, not a load of another one: it
    // replaces the selection without a question and leaves the file name alone.
    shell().commandTo(Pane::Pad1, Cmd::LoadText, std::string("given = 2\n"));
    EXPECT_EQ(text(Pane::Pad1), "given = 2\n");
    EXPECT_EQ(settings().padFileName.at(1), named) << "the Pad still holds its own file";
    EXPECT_TRUE(isModified(Pane::Pad1));
    // A single undo has to restore the whole old text, so removing the selection and inserting the
    // new text must form one step.
    editor(Pane::Pad1).undo();
    EXPECT_EQ(text(Pane::Pad1), "kept = 1\n");
}

TEST_F(ReplaceQuestion, AnSqlFileReplacesAChangedSqlPadOnlyWhenTheUserAgrees)
{
    const std::string file = writeDataFile("DataSpace/query.sql", "select 1 as loaded\n");
    makeSqlPad(Pane::Pad2);
    shell().showPane(Pane::Pad2);
    expectAskedBothWays(Pane::Pad2, answering([&] { drop({file}); }), "select 1 as loaded");
    EXPECT_FALSE(isModified(Pane::Pad2));
    EXPECT_EQ(settings().padFileName.at(2), file);

    // A load that the user cancels leaves the Pad's file as it was.
    change(Pane::Pad2);
    // The file name is checked after a cancelled load because it must not be set before the
    // question is answered; otherwise a later save would write this Pad's text into other.sql.
    expectButton("Cancel");
    drop({writeDataFile("DataSpace/other.sql", "select 3\n")});
    EXPECT_EQ(settings().padFileName.at(2), file);
}

TEST_F(ReplaceQuestion, APackageAsksOnceForAllItReplacesBeforeItWritesAnything)
{
    openSheet("x,y\n1,2\n");
    // The typed 9 is added to the 1 already in the cell, giving 19. The row then reads "0,19,2":
    // the frame's index 0, then x and y.
    doubleClick(sheet(), cellAt(2, 1));
    type(sheet(), "9\n");
    ASSERT_EQ(sheetRow(2), "0,19,2");
    makeSqlPad(Pane::Pad1);
    change(Pane::Pad1);
    change(Pane::Report);
    // Each member's name carries its path, the data folder it is unpacked into and the window that
    // opens it. The three targets are those that were changed above, so one question has to cover
    // them all.
    const std::string package =
        writePackage("SIO/work.sio", {{"C:\\w\\q.sql;DataSpace;PAD1", "select 2 as packed\n"},
                                      {"C:\\w\\sheet.csv;DataSpace;sheet", "x,y\n7,8\n"},
                                      {"C:\\w\\r.rtf;DataSpace;report", "{\\rtf1 packed report\\par}"}});
    // Where the first member is unpacked. That it is missing after "Cancel" shows that the
    // question comes before the first write.
    const std::string member = joinPath(dataRoot(), "DataSpace/q.sql");

    // One question for all, however many documents and sheets the package fills.
    const auto answer = [this](std::string button) {
        // The button is captured by value, since the handler runs during the drop, after this
        // lambda has returned. The box is checked before the button is pressed, while it is still
        // open.
        expectDialog([button](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            ASSERT_TRUE(box);
            EXPECT_THAT(box->text().toStdString(),
                        AllOf(HasSubstr("Pad 1"), HasSubstr("the sheet sheet"), HasSubstr("the Report")));
            pressButton(dialog, button);
        });
    };
    answer("Cancel");
    drop({package});
    EXPECT_FALSE(fileExists(member));
    for (const Pane pane : {Pane::Pad1, Pane::Report}) {
        EXPECT_THAT(text(pane), HasSubstr(unsaved));
        EXPECT_TRUE(isModified(pane));
    }
    EXPECT_EQ(sheetRow(2), "0,19,2");

    // The cancelled drop left all three changes in place, so the same package raises the same
    // question again.
    answer("No");
    drop({package});
    EXPECT_TRUE(fileExists(member));
    EXPECT_EQ(text(Pane::Pad1), "select 2 as packed\n");
    EXPECT_EQ(sheetRow(2), "0,7,8");
    EXPECT_THAT(text(Pane::Report), AllOf(HasSubstr("packed report"), Not(HasSubstr(unsaved))));
    EXPECT_FALSE(dropAnswers());
}

TEST_F(ReplaceQuestion, APackagedSourceReplacesAChangedPythonPadOnlyWhenTheUserAgrees)
{
    const std::string package = writePackage("SIO/script.sio", {{"C:\\w\\s.py;DataSpace;PAD0", "packed = 3\n"}});
    expectAskedBothWays(Pane::Pad0, answering([&] { drop({package}); }), "packed = 3");
    EXPECT_EQ(text(Pane::Pad0), "packed = 3\n");
    EXPECT_FALSE(isModified(Pane::Pad0));
    // The Pad takes the path of the unpacked file under the data folder, not the C: path recorded
    // in the package.
    EXPECT_EQ(settings().padFileName.at(0), joinPath(dataRoot(), "DataSpace/s.py"));
}

TEST_F(ReplaceQuestion, ExitAsksAboutTheTextOfTheFormulaWindow)
{
    change(Pane::Formula);
    expectButton("Cancel");
    pickMenu({"FILE", "Exit"});
    EXPECT_TRUE(window().isVisible());
    EXPECT_THAT(text(Pane::Formula), HasSubstr(unsaved));
    EXPECT_TRUE(isModified(Pane::Formula));

    const std::string kept = joinPath(dataRoot(), "formula.rtf");
    // Nothing is typed again, as the cancelled exit kept the change. The window has no file yet,
    // so saving asks for a name before the program can close.
    expectButton("Yes");
    expectFileDialog(kept);
    pickMenu({"FILE", "Exit"});
    EXPECT_FALSE(window().isVisible());
    EXPECT_THAT(readFile(kept).value_or(""), HasSubstr(unsaved));
}

TEST_F(ReplaceQuestion, ExitSavesEachPadToItsOwnFileInItsOwnFormat)
{
    // The bytes above 0x7F are in the code page that the first line declares. Saving the text as
    // UTF-8 would change them, which the comparison after exit would show.
    const std::string poe =
        writeDataFile("DataSpace/poe.py", "# -*- coding: cp1251 -*-\nraven = '\xE2\xEE\xF0\xEE\xED'\n");
    const std::string query = writeDataFile("DataSpace/query.sql", "select 1\n");
    const std::string rich = writeDataFile("DataSpace/rich.rtf", "{\\rtf1 rich pad\\par}");
    shell().showPane(Pane::Pad0);
    drop({poe});
    // This shows Pad1 as well, so the drop that follows lands there.
    makeSqlPad(Pane::Pad1);
    drop({query});
    shell().showPane(Pane::Pad2);
    expectFileDialog(rich);
    pickMenu({"FILE", "Load PAD from RTF file..."});
    for (const Pane pane : {Pane::Pad0, Pane::Pad1, Pane::Pad2, Pane::Pad3})
        change(pane);

    // Only the Pad without a file asks for a name, as a Python source.
    const std::string named = joinPath(dataRoot(), "named.py");
    // One answer for each of the four changed Pads. The first three have a file and are saved
    // without a dialog, so the single dialog handler below is left for Pad3.
    for (int pad = 0; pad < 4; ++pad)
        expectButton("Yes");
    expectDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Save Python Source File");
        dialog.reject();
    });
    pickMenu({"FILE", "Exit"});
    EXPECT_TRUE(window().isVisible()) << "a save that does not happen keeps the program";
    // One answer is enough this time: the first three Pads were saved before the exit was given up
    // and no longer count as changed.
    expectButton("Yes");
    expectFileDialog(named);
    pickMenu({"FILE", "Exit"});
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(readFile(poe), "# -*- coding: cp1251 -*-\nraven = '\xE2\xEE\xF0\xEE\xED'\nunsaved = 1");
    EXPECT_EQ(readFile(query), "select 1\nunsaved = 1");
    EXPECT_THAT(readFile(rich).value_or(""), AllOf(HasSubstr("\\rtf1"), HasSubstr("rich pad"), HasSubstr(unsaved)));
    EXPECT_EQ(readFile(named).value_or(""), unsaved);
    EXPECT_EQ(settings().padFileName.at(0), poe) << "the next start opens the same file";
    EXPECT_EQ(settings().padFileName.at(2), rich);
    EXPECT_EQ(settings().padFileName.at(3), named);
}

TEST_F(ReplaceQuestion, TheHistoryAsksBeforeItReplacesTheFormulaWindow)
{
    // Puts a known line into the history, so that its text can be recognised in the Formula
    // window.
    python("print('ran before')");
    const auto history = [] { shell().commandTo(Pane::Formula, Cmd::ShowHistory, 16); };
    expectAskedBothWays(Pane::Formula, answering(history), "ran before");
}

TEST_F(ReplaceQuestion, AChangedPolicyIsOfferedForSavingBeforeAnotherReplacesIt)
{
    const std::string first = documents().slot(policyDocSlot).path;
    // The steps below go two levels down from this root, so the test needs a policy that is
    // already open at the start.
    ASSERT_NE(documents().root(policyDocSlot), noNode);
    const std::string other = writeDataFile("other.vn.xml", R"(<vqzt rl="0"><vqzt rl="10" id="other"/></vqzt>)");
    shell().showDiagramView(DiagramView::Policy);
    // The change is made in the element tree itself. There is no text pane to type into, so
    // expectAskedBothWays does not fit, and the lambda below checks for a leftover answer itself.
    setAttr(firstChild(firstChild(documents().root(policyDocSlot))), "id", "changed");
    const auto load = [&](std::string answer) {
        expectFileDialog(other);
        expectButton(std::move(answer));
        pickMenu({"FILE", "Load Policy from XML file..."});
        EXPECT_FALSE(dropAnswers()) << "the question was asked";
    };

    load("Cancel");
    // Both the path and the changed id are checked, as a cancelled load must replace neither the
    // slot's file nor its tree.
    EXPECT_EQ(documents().slot(policyDocSlot).path, first);
    EXPECT_EQ(titleOf(firstChild(firstChild(documents().root(policyDocSlot)))), "changed");
    load("No");
    EXPECT_EQ(documents().slot(policyDocSlot).path, other);
}

} // namespace
} // namespace tavrik::test
