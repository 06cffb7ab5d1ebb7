/*
 * Drives the text panes (Pads, Report, Guide, Trace and Formula) as a user would, by typing,
 * commands, clicks and dialogs, and checks the resulting text, files and trace. The fixture starts
 * the application, shows Pad 3 and empties the trace before each test. Most results are read from
 * the trace, so a test clears it again before a step whose output it wants alone. Answers to
 * popups and modal dialogs are queued with the expect functions before the action that opens them,
 * because that action does not return until the dialog is done.
 */
#include "data/data_slots.h"
#include "documents/button_payloads.h"
#include "documents/passages.h"
#include "documents/rtf_writer.h"
#include "documents/view/button_actions.h"
#include "documents/view/formula_window.h"
#include "documents/view/guide_window.h"
#include "documents/view/marker_dialogs.h"
#include "documents/view/pad_window.h"
#include "documents/view/report_window.h"
#include "documents/view/speech.h"
#include "elements/element_rows.h"
#include "elements/fixed_rows.h"
#include "elements/messages.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "shell/clipboard.h"
#include "shell/flag_words.h"
#include "shell/qt_text.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "support/app_test.h"
#include "ui/dialogs.h"
#include "ui/tab_strip.h"
#include "ui/views.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>

#include <thread>

namespace tavrik::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Documents : public AppTest {
protected:
    // The trace is cleared last, so that nothing written while starting or switching panes counts
    // as a test's output.
    void SetUp() override
    {
        start();
        settings().sys3Flags.set(Sys3::NoCommandAssist);
        shell().showPane(Pane::Pad3);
        clearTrace();
    }

    static PadWindow& pad() { return *views().pads[3]; }

    // Loading an empty document gives the test a Report without earlier content, so button 0 is
    // the first one the test inserts. Pad 3 can still be driven through pad() while the Report is
    // shown.
    static ReportWindow& showReport()
    {
        shell().showPane(Pane::Report);
        reportDocument().load({});
        return *views().report;
    }

    // Blank lines are left out, so tests can list just the printed values. The trace is held in a
    // named string because the loop works on views, and each line is copied before that string
    // goes.
    static std::vector<std::string> traceLines()
    {
        std::vector<std::string> lines;
        const std::string all = trace();
        for (const std::string_view line : splitLines(all)) {
            if (!line.empty())
                lines.emplace_back(line);
        }
        return lines;
    }

    // Pending events are processed first so that the layout is up to date; a rectangle taken
    // earlier could miss the button. The index follows the order of docButtons, and at() throws if
    // there is no such button.
    static QPoint centerOfButton(ButtonWindow& window, int index)
    {
        QCoreApplication::processEvents();
        return window.buttonRect(docButtons(window.doc()).at(index)).center();
    }

    // The position is in viewport coordinates, and {} means the top left corner. sendEvent
    // delivers at once, so the choice from the popup must be queued before this call.
    static void rightClick(QTextEdit& editor, QPoint at)
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, editor.viewport()->mapToGlobal(at));
        QApplication::sendEvent(editor.viewport(), &event);
    }

    // Writes a button as marked text, with its two middle fields empty, so that several can be
    // joined into one string for runMarkedText.
    static std::string spelled(ButtonKind kind, std::string_view payload)
    {
        return ButtonMarker::make(payload, "", "", kind).head() + " $[!stop]";
    }
};

TEST_F(Documents, EnterRunsEachFinishedStatementOnce)
{
    type(pad(), "print(6*7)\nprint(1)\nfor i in range(2):\n");
    // Enter after a colon opens the next line with four spaces and runs nothing yet.
    EXPECT_THAT(pad().text(), testing::EndsWith(":\n    "));
    // The first Enter continues the block, the second one, on an empty line, ends and runs it. The
    // loop adds 0 and 1 to the trace, while 42 and 1 from before are not printed again. The unused
    // indent is removed.
    type(pad(), "print(i)\n\n");
    EXPECT_THAT(traceLines(), ElementsAre("42", "1", "0", "1"));
    EXPECT_THAT(pad().text(), testing::EndsWith("    print(i)\n"));
    EXPECT_EQ(pad().doc().range(0, 1).charFormat().foreground().color(), inkColor(Ink::Builtin));

    const std::string before = pad().text();
    // Two letters must take exactly two undos: colouring the text may not add undo steps of its
    // own.
    type(pad(), "if");
    pad().undo();
    pad().undo();
    EXPECT_EQ(pad().text(), before);
}

TEST_F(Documents, AFileRunsAsInPythonAndIsSavedUnchanged)
{
    // Holds what a line-by-line runner could stumble over: a form feed, a control character in a
    // comment, tab indents, and empty lines inside both a string and a function body. The 4000
    // filler lines make it long, and their ç takes two bytes in UTF-8.
    const std::string source = "\x0c\ndef f():  # \x01\n\ta = '''x\n\ny'''\n\n\treturn a\n\nprint(repr(f()))\n" +
                               replaceAll(std::string(4000, '#'), "#", "# filler ç\n");
    // With CRLF endings the string must still print with plain \n, as Python reads it, yet the
    // saved file must get its CRLF back.
    for (const std::string& file : {source, replaceAll(source, "\n", "\r\n")}) {
        SCOPED_TRACE(file.substr(0, 3));
        clearTrace();
        pad().command(Cmd::ClearContent);
        pad().command(Cmd::LoadText, file);
        pad().command(Cmd::Run, static_cast<int>(RunMode::ToTrace));
        EXPECT_THAT(traceLines(), ElementsAre("'x\\n\\ny'"));

        const std::string path = dataRoot() + "/saved.py";
        expectFileDialog(path);
        pad().command(Cmd::SaveText);
        EXPECT_EQ(readFile(path), file);
    }
}

TEST_F(Documents, AFileIsSavedBackInTheEncodingItWasReadIn)
{
    // In Windows-1252 the byte E9 is é and 80 is €. Neither is valid UTF-8 here, so reading the
    // file as UTF-8 would lose them. The second variant starts with a UTF-8 byte order mark, which
    // must also survive.
    const std::string latin = "# -*- coding: cp1252 -*-\nprint('caf\xE9 \x80')\n";
    for (const std::string& bytes : {latin, std::string("\xEF\xBB\xBFprint('ça')\n")}) {
        for (const char* name : {"DataSpace/read.py", "DataSpace/read.sql"}) {
            const std::string path = writeDataFile(name, bytes);
            pad().command(Cmd::ClearContent);
            drop({path});
            expectFileDialog(path);
            pad().command(Cmd::SaveText);
            EXPECT_EQ(readFile(path), bytes) << name;
        }
    }
    // Python reads it by its coding line, as before.
    const std::string path = writeDataFile("DataSpace/read.py", latin);
    // The loop left the UTF-8 variant in read.py, which is why the Windows-1252 bytes were written
    // again just before.
    EXPECT_EQ(python(fmt::format("import runpy\n_ = runpy.run_path('{}')", path)), "café €");
    pad().command(Cmd::ClearContent);
    drop({path});
    EXPECT_EQ(pad().text(), "# -*- coding: cp1252 -*-\nprint('café €')\n");

    // A character that Windows-1252 cannot hold makes it UTF-8 once the user agrees, and the coding line says so.
    pad().moveCursor(QTextCursor::End);
    type(pad(), "# \xD0\xB6");
    clearTrace();
    expectFileDialog(path);
    expectButton("Yes");
    pad().command(Cmd::SaveText);
    EXPECT_EQ(readFile(path), "# -*- coding: utf-8 -*-\nprint('café €')\n# \xD0\xB6");
    // The new coding line must appear in the Pad too; otherwise the Pad would differ from the file
    // it was just saved to.
    EXPECT_EQ(readFile(path), pad().text());
    EXPECT_FALSE(pad().doc().isModified());
}

TEST_F(Documents, TheToolbarRunsAPadIntoTheTraceOrTheReportWithWhatItsOperationsWrite)
{
    python("d = pd.DataFrame({'column': [7]})");
    clearTrace();
    shell().showPane(Pane::Report);
    editor(Pane::Report).clear();
    shell().showPane(Pane::Pad3);
    pad().setSource("print(6*7)\ntr.gen.table(d)\n");
    // Methods sends both the printed text and the table to the Trace, and Execute sends both to
    // the Report. Each half of the test also checks that the table did not reach the other pane.
    shell().command(Cmd::Methods);
    EXPECT_THAT(trace(), testing::AllOf(HasSubstr("42"), HasSubstr("column")));
    EXPECT_EQ(text(Pane::Report), "");

    clearTrace();
    shell().command(Cmd::Execute);
    EXPECT_THAT(text(Pane::Report), testing::AllOf(HasSubstr("42"), HasSubstr("column")));
    EXPECT_EQ(traceErrors(), "");
    EXPECT_THAT(trace(), Not(HasSubstr("column")));

    // An SQL Pad's statements follow the toolbar too.
    pad().setSource("");
    expectPopup({"SQL"});
    rightClick(pad(), {});
    // Typed statements run as they are entered, so the table exists by the time setSource replaces
    // the text. The later select then gives 5 * 11 = 55 from the same connection.
    type(pad(), "connect\ncreate table t(a)\ninsert into t values(5)\ncommit\n");
    editor(Pane::Report).clear();
    pad().setSource("select a*11 from t");
    shell().command(Cmd::Execute);
    EXPECT_THAT(text(Pane::Report), HasSubstr("(55,)"));
    clearTrace();
    shell().command(Cmd::Methods);
    EXPECT_THAT(traceLines(), ElementsAre("(55,)"));
}

TEST_F(Documents, PastedTranscriptsLoseTheirPrompts)
{
    setClipboardText(">>> a=1\n>>> a\n1\n>>> b=2");
    pad().command(Cmd::Paste);
    EXPECT_EQ(pad().text(), "a=1\na\n#1\nb=2");
}

TEST_F(Documents, AnSqlPadRunsOnSqlite)
{
    expectPopup({"SQL"});
    rightClick(pad(), {});
    EXPECT_EQ(views().padTabs->caption(3), "SQL");
    // The doubled quote is one character and the backslash stays a plain character, so the second
    // value is O, ', B, \, n: length 5. An escape turned into a newline would give 4.
    type(pad(), "connect\ncreate table t(a,b)\ninsert into t values(1,'x'),(2,'O''B\\n')\ncommit\n"
                "select * from t where b='x'\nselect length(b) from t where a=2\n");
    EXPECT_THAT(traceLines(), ElementsAre("(1, 'x')", "(5,)"));

    // The failing statement ends the run, so the second line must leave nothing in the trace.
    pad().setSource("select * from missing\nprint('not reached')");
    pad().selectAll();
    pad().command(Cmd::Run, static_cast<int>(RunMode::ToTrace));
    EXPECT_THAT(trace(), testing::AllOf(HasSubstr("no such table"), Not(HasSubstr("not reached"))));
}

TEST_F(Documents, AGuideRunsItsAutoRunPassageOnce)
{
    // In the RTF, \'a7 and \'a6 are the signs § and ¦ that enclose a passage, and \v hides the
    // marker's text. Opening runs the passage and leaves it collapsed, so only Hello counts as
    // text, and the guide is not marked as modified.
    views().guide->command(
        Cmd::OpenRtf, writeDataFile("a.gd.rtf", R"({\rtf1\ansi \'a7[AutoRun]{\v$[!mark,4,k1,]HY8HpxCB0HBjCI9HJwG5p)"
                                                R"(Ch0DI0CIpD4v$[!last]} {\v$[!stop]}\'a6Hello})"));
    EXPECT_EQ(guideDocument().text(), "Hello");
    EXPECT_THAT(traceLines(), ElementsAre("42"));
    EXPECT_FALSE(guideDocument().isModified());
}

// Each passage went over the whole paragraph that holds it, so a guide of many passages in one paragraph took minutes
// to open.
TEST_F(Documents, AGuideOfManyPassagesInOneParagraphOpensCollapsed)
{
    std::string rtf = R"({\rtf1\ansi )";
    for (int passage = 0; passage < 50'000; ++passage)
        rtf += fmt::format(R"(\'a7[P{}]inside {}\'a6 )", passage, passage);
    views().guide->command(Cmd::OpenRtf, writeDataFile("many.gd.rtf", rtf + "end}"));
    // Each collapsed passage leaves only the space after its closing sign, which gives 50,000
    // spaces before the end. The passages themselves must all still be listed.
    EXPECT_EQ(guideDocument().text(), std::string(50'000, ' ') + "end");
    EXPECT_EQ(listMarkers(MarkerDoc::Guide).size(), 50'000u);
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(Documents, AnEmbeddedProgramSurvivesSavingAndTheClipboard)
{
    ReportWindow& report = showReport();
    // The quotes and the < need escaping in the payload, so they show whether it survives both the
    // file and the clipboard.
    pad().setSource("print(\"a<b\")");
    pad().selectAll();
    expectPopup({"Embed Execute"});
    rightClick(report, {});
    const std::string path = dataRoot() + "/r.rtf";
    expectFileDialog(path);
    report.command(Cmd::SaveRtf);
    report.command(Cmd::ClearText);
    report.command(Cmd::OpenRtf, path);

    clearTrace();
    click(*report.viewport(), centerOfButton(report, 0));
    expectPopup({"Cut"});
    rightClick(report, centerOfButton(report, 0));
    EXPECT_TRUE(docButtons(report.doc()).empty());
    // The cut put the button on the clipboard, and undo brings the original back. Pasting then
    // adds a second one. With the click before the cut, that makes three runs and three lines.
    report.command(Cmd::Undo);
    report.doc().moveToEnd();
    type(report, " typed ");
    report.command(Cmd::Paste);
    click(*report.viewport(), centerOfButton(report, 0));
    click(*report.viewport(), centerOfButton(report, 1));
    EXPECT_THAT(traceLines(), ElementsAre("a<b", "a<b", "a<b"));
}

TEST_F(Documents, PassageManagementCollapsesAndExpands)
{
    ReportWindow& report = showReport();
    type(report, "hi");
    report.selectAll();
    showPassageManagement();
    QDialog& dialog = *dialogs().tool;
    auto& kinds = *dialog.findChild<QListWidget*>();
    const QPoint autoRun = kinds.visualItemRect(kinds.item(1)).center();
    click(*kinds.viewport(), autoRun);
    QTest::mouseDClick(kinds.viewport(), Qt::LeftButton, {}, autoRun);
    EXPECT_EQ(report.text(), "§[AutoRun]hi¦");
    pressButton(dialog, "Enter");
    auto& markers = *dialog.findChild<QTreeWidget*>();
    // Returns only the errors of this one press, since the trace is cleared first. The first
    // marker is selected anew each time, as the buttons act on the selection.
    const auto refused = [&](const char* button) {
        clearTrace();
        markers.topLevelItem(0)->setSelected(true);
        pressButton(dialog, button);
        return traceErrors();
    };
    EXPECT_EQ(refused("Expand"), "Only a collapsed passage can be expanded.\n");
    EXPECT_EQ(report.text(), "§[AutoRun]hi¦");
    pressButton(dialog, "Collapse All");
    EXPECT_EQ(report.text(), "");
    EXPECT_EQ(refused("Collapse"), "Only an expanded passage can be collapsed.\n");
    EXPECT_EQ(report.text(), "");
    const std::string path = dataRoot() + "/passage.rtf";
    expectFileDialog(path);
    report.command(Cmd::SaveRtf);
    // A collapsed passage has no visible text, so its content must travel encoded inside the
    // marker. Expand All below shows that it can be restored.
    EXPECT_THAT(readFile(path).value_or(""), HasSubstr("$[!mark,5,AutoRun,AutoRun]FunHVBG90HVSF1uGloACm$[!last]"));
    pressButton(dialog, "Expand All");
    EXPECT_EQ(report.text(), "§[AutoRun]hi¦");
}

TEST_F(Documents, SpreadsheetManagementSaysWhatIsNotAvailable)
{
    showSpreadsheetManagement();
    QDialog& dialog = *dialogs().columns;
    auto& lines = *dialog.findChild<QListWidget*>("lines");
    // The first character of each message is the expected kind, not text to look for: ! means that
    // it must count as an error, ? that it must not. Column Width asks for a selection first,
    // while Set Layer answers without one.
    const std::tuple<bool, std::string_view, std::string_view> presses[] = {
        {false, "Column Width", "!Must select at least one entry."},
        {true, "Column Width", "?\"Column Width\" is not available in this release."},
        {false, "Set Layer", "?\"Set Layer\" is not available in this release."},
    };
    for (const auto& [selected, button, message] : presses) {
        clearTrace();
        lines.item(0)->setSelected(selected);
        pressButton(dialog, button);
        EXPECT_THAT(trace(), HasSubstr(message.substr(1))) << button;
        EXPECT_EQ(traceErrors().empty(), message.front() != '!') << button;
    }
}

TEST_F(Documents, AButtonSentToTheReportBehindTheGuideLeavesTheCaptionToThePad)
{
    shell().showPane(Pane::Guide);
    shell().showPane(Pane::Pad0); // which holds the sample program
    const std::string caption = window().windowTitle().toStdString();
    // The Report may already hold buttons from the start, so the test compares counts instead of
    // expecting exactly one.
    const std::size_t buttons = docButtons(reportDocument()).size();
    pressTool("Send Button/Executing-Code to Report");
    EXPECT_EQ(docButtons(reportDocument()).size(), buttons + 1);
    EXPECT_FALSE(view(Pane::Report).isVisible());
    EXPECT_EQ(window().windowTitle().toStdString(), caption);
    EXPECT_EQ(shownView(), ViewKind::Pad);
}

TEST_F(Documents, ARunWaitsAtEachDialogButton)
{
    // Looks the dialog up on each call, because the run may have replaced it by the next button's
    // dialog.
    const auto description = [] { return dialogs().description->findChild<QPlainTextEdit*>()->toPlainText(); };
    ASSERT_TRUE(runMarkedText(
        spelled(ButtonKind::Next, R"x(<vqzt id="One?" cp="print(tr.ask('tryes'))"/>)x") +
            spelled(ButtonKind::Venue, R"(<vqzt rl="b" id="../../out.vn.xml"/>)") +
            spelled(ButtonKind::Dataset,
                    "<vqzt rl=\"54\" id=\"kept\">\n<vqzt rl=\"54\" id=\"kept\">\n"
                    "<vqzt rl=\"55 0 0 0\" id=\"0,a\"/>\n<vqzt rl=\"55\" id=\"1,5\"/>\n</vqzt>\n</vqzt>\n") +
            spelled(ButtonKind::Ok, R"(<vqzt id="Two"/>)") +
            spelled(ButtonKind::Execute, programPayload("print('end')")),
        "Process"));
    EXPECT_EQ(description(), "One?");
    pressButton(*dialogs().description, "Yes");
    // After Yes the run passes the Venue and Dataset buttons without a stop and waits again at the
    // Ok button. Their results can therefore be checked while it waits.
    EXPECT_EQ(description(), "Two");
    // The ../../ of the button's id must not lead out of the Venues folder: only the file name is
    // kept.
    EXPECT_TRUE(fileExists(dataRoot() + "/Venues/out.vn.xml"));
    EXPECT_EQ(curSheetName(), "kept");
    EXPECT_EQ(curSheetSlot().rowCount, 2);
    pressButton(*dialogs().description, "Next");
    EXPECT_FALSE(dialogs().description);
    EXPECT_THAT(traceLines(), ElementsAre("1", "Creating  1 by 1  DataFrame: 'kept'", "end"));
}

TEST_F(Documents, ANextButtonPressedByHandEndsTheWaitingRun)
{
    ASSERT_TRUE(runMarkedText(spelled(ButtonKind::Next, R"(<vqzt id="Waiting"/>)") +
                                  spelled(ButtonKind::Execute, programPayload("print('rest of the run')")),
                              "Process"));
    ReportWindow& report = showReport();
    insertMarker(report.doc(), R"x(<vqzt id="By hand" cp="print('pressed')"/>)x", "", "", ButtonKind::Next);
    click(*report.viewport(), centerOfButton(report, 0));
    // The button pressed by hand takes over the dialog from the waiting run. Next then runs only
    // its own program, and the rest of the first run is never printed.
    EXPECT_EQ(dialogs().description->findChild<QPlainTextEdit*>()->toPlainText(), "By hand");
    pressButton(*dialogs().description, "Next");
    EXPECT_THAT(traceLines(), ElementsAre("pressed"));
}

TEST_F(Documents, FormulaHeadingsCannotBeEdited)
{
    FormulaWindow& formula = *views().formula;
    shell().showPane(Pane::Formula);
    setElemId(fixedRow::button, "{name}");
    // The code is stored with its line breaks as XML character references, and the window must
    // show them as real lines.
    setElemCode(fixedRow::button, "x=1&#x0a;&#x0a;print(x+1)");
    formula.showElement(fixedRow::button, FormulaLayout::Element);
    const std::string shown =
        "§[Identity]\n{name}\n\n§[Reference]\n\n§[Presets]\n\n§[Program]\nx=1\n\nprint(x+1)\n\n§[Payload]\n";
    EXPECT_EQ(formula.text(), shown);

    setClipboardText("pasted");
    type(formula, "a\n\t");
    formula.command(Cmd::Paste);
    // Moves to the start of {name}, where Backspace would join it to the heading above. From the
    // empty line after it, Delete would pull up the next heading.
    formula.moveCursor(QTextCursor::NextBlock);
    QTest::keyClick(&formula, Qt::Key_Backspace);
    formula.moveCursor(QTextCursor::NextBlock);
    QTest::keyClick(&formula, Qt::Key_Delete);
    EXPECT_EQ(formula.text(), shown);

    formula.command(Cmd::Run);
    EXPECT_THAT(traceLines(), ElementsAre("2"));
}

TEST_F(Documents, FindAndReplace)
{
    pad().setSource("cat Cat catalog");
    pad().doc().moveToEnd();
    pad().command(Cmd::Find);
    QDialog& dialog = *dialogs().find;
    dialog.findChild<QLineEdit*>("what")->setText("cat");
    dialog.findChild<QLineEdit*>("replacement")->setText("dog");
    // With whole words on and case ignored, the matches are at 0 and 4, and catalog at 8 is not
    // one. Find starts from the top although the cursor is at the end, the second Find Next stays
    // at 4 as there is no further match, and Replace moves on to the next match.
    dialog.findChild<QCheckBox*>("wholeWord")->setChecked(true);
    for (const auto& [button, start] :
         {std::pair{"Find", 0}, {"Find Next", 4}, {"Find Next", 4}, {"Find Prev", 0}, {"Replace", 4}}) {
        pressButton(dialog, button);
        EXPECT_EQ(pad().textCursor().selectionStart(), start) << button;
    }
    EXPECT_EQ(pad().text(), "dog Cat catalog");

    // A long line is found whole, wherever the view breaks it.
    pad().setSource("x" + std::string(3000, 'z') + "end");
    dialog.findChild<QLineEdit*>("what")->setText(toQString(std::string(2000, 'Z') + "end"));
    dialog.findChild<QCheckBox*>("wholeWord")->setChecked(false);
    pressButton(dialog, "Find");
    EXPECT_EQ(pad().selectedText(), std::string(2000, 'z') + "end");

    // A whole word beyond a long run of letters is found at once, and is a word whatever wrap points stand in it.
    pad().setSource("q" + std::string(3'000'000, 'z') + " zz zzz " + std::string(600, 'z') + "z q");
    dialog.findChild<QLineEdit*>("what")->setText("zz");
    dialog.findChild<QCheckBox*>("wholeWord")->setChecked(true);
    // Only the zz between spaces is a whole word, so the two further Find Next presses must stay
    // on it.
    const int word = int(pad().doc().toPlainText().indexOf(u" zz ")) + 1;
    pressButton(dialog, "Find");
    EXPECT_EQ(pad().textCursor().selectionStart(), word);
    for (int next = 0; next < 2; ++next)
        pressButton(dialog, "Find Next");
    EXPECT_EQ(pad().textCursor().selectionStart(), word);
    // The last run is 600 letters plus one, 601 in all. A wrap point counted as a character or as
    // a word boundary would hide it from a whole-word search.
    dialog.findChild<QLineEdit*>("what")->setText(toQString(std::string(601, 'z')));
    pressButton(dialog, "Find");
    EXPECT_EQ(pad().selectedText(), std::string(601, 'z'));
}

TEST_F(Documents, FormatDialogsChangeTheSelection)
{
    ReportWindow& report = showReport();
    type(report, "text");
    report.selectAll();
    expectDialog([](QDialog& dialog) {
        // RTF measures in twentieths of a point, so 36 becomes 720. The alignment shows up as \qr.
        dialog.findChild<QSpinBox*>("first")->setValue(36);
        dialog.findChild<QRadioButton*>("alignRight")->setChecked(true);
        pressButton(dialog, "OK");
    });
    report.command(Cmd::Paragraph);
    expectDialog([](QDialog& dialog) {
        for (QCheckBox* effect : dialog.findChildren<QCheckBox*>())
            effect->click();
        pressButton(dialog, "OK");
    });
    report.command(Cmd::SetFont);
    EXPECT_THAT(documentToRtf(report.doc()), testing::AllOf(HasSubstr("\\qr\\li720"), HasSubstr("\\ul\\strike text")));
}

TEST_F(Documents, ThePrintDialogOffersTheSelectionAndPrintsWhatIsChosen)
{
    ReportWindow& report = showReport();
    for (int line = 0; line < 150; ++line)
        report.insertPlainText("line\n");
    const std::string pdf = joinPath(dataRoot(), "printed.pdf");
    const auto print = [&](bool selected, const char* chosen) {
        QTextCursor cursor = report.textCursor();
        cursor.setPosition(0);
        // Selects the first line with its line break, or nothing when both positions are 0.
        cursor.setPosition(selected ? 5 : 0, QTextCursor::KeepAnchor);
        report.setTextCursor(cursor);
        QAbstractPrintDialog::PrintRange shown{};
        expectDialog([&](QDialog& dialog) {
            auto& printing = dynamic_cast<QPrintDialog&>(dialog);
            shown = printing.printRange();
            EXPECT_EQ(printing.testOption(QAbstractPrintDialog::PrintSelection), selected);
            printing.findChild<QRadioButton*>(chosen)->click();
            printing.findChild<QLineEdit*>("filename")->setText(toQString(pdf)); // without a printer, to a file
            printing.accept();
        });
        pickMenu({"FILE", "Print Report..."});
        const std::string printed = readFile(pdf).value_or("");
        // Counts the pages in the PDF. The line break in the pattern keeps the /Type /Pages node
        // out of the count.
        return std::pair(shown, static_cast<int>(QByteArray::fromStdString(printed).count("/Type /Page\n")));
    };
    EXPECT_EQ(print(true, "printSelection"), std::pair(QAbstractPrintDialog::Selection, 1));
    EXPECT_EQ(print(true, "printAll").second, print(false, "printAll").second);
    EXPECT_EQ(print(false, "printAll").first, QAbstractPrintDialog::AllPages);
    EXPECT_GE(print(false, "printAll").second, 3);
}

TEST_F(Documents, NothingIsLostToACancelledSaveOrAFailedLoad)
{
    ReportWindow& report = showReport();
    type(report, "precious");
    const std::string file = settings().szReportFile;
    // Clearing first offers to save. Answering Yes but then cancelling the file dialog must stop
    // the clearing as well, and the failed load after it may change neither the text nor the
    // remembered file name.
    expectButton("Yes");
    expectDialog([](QDialog& dialog) { dialog.reject(); });
    report.command(Cmd::ClearText);
    report.command(Cmd::OpenRtf, dataRoot() + "/missing.rtf");
    EXPECT_EQ(report.text(), "precious");
    EXPECT_EQ(settings().szReportFile, file);
    EXPECT_THAT(traceErrors(), HasSubstr("missing.rtf"));
}

TEST_F(Documents, MessagesFromOtherThreadsReachTheTrace)
{
    std::thread([] { printOut("!from afar"); }).join();
    // The thread has finished, but its message reaches the Trace only when the main thread handles
    // its events.
    QCoreApplication::processEvents();
    EXPECT_THAT(traceErrors(), HasSubstr("from afar"));
}

TEST_F(Documents, ALongLineReachesTheTraceWholeAndTheWindowStillAnswers)
{
    const std::string letters(1000000, 'z');
    // Builds the very line that Python prints for list(range(200000)), so the trace can be
    // searched for it whole.
    std::string numbers = "[0";
    for (int number = 1; number < 200000; ++number)
        numbers += ", " + std::to_string(number);
    numbers += ']';
    ASSERT_GT(numbers.size(), 0x100000u); // more than the Command Map carries at once

    shell().showPane(Pane::Trace);
    type(pad(), "print('z'*1000000)\nprint(list(range(200000)))\n");
    const std::string shown = traceDocument().text();
    EXPECT_THAT(splitLines(shown), testing::IsSupersetOf({letters, numbers}));

    const std::string path = dataRoot() + "/trace.rtf";
    expectFileDialog(path);
    pickMenu({"FILE", "Save Trace As..."});
    Document saved;
    saved.load(readFile(path).value_or(""));
    const std::string reread = saved.text();
    EXPECT_THAT(splitLines(reread), testing::IsSupersetOf({letters, numbers}));

    // After both long lines a short statement must still run and be shown.
    clearTrace();
    type(pad(), "print(6*7)\n");
    EXPECT_THAT(traceLines(), ElementsAre("42"));
}

TEST_F(Documents, TheTraceKeepsItsLatestLinesWithinWhatItsLayoutCanTake)
{
    // Past some millions of pixels in height Qt's layout goes on for ever, so a long run of output keeps its end.
    shell().showPane(Pane::Trace);
    type(pad(), "for i in range(130000): print(i)\nprint('done')\n");
    // Output reaches the Trace as it is printed; each burst of it is trimmed once it is in.
    QCoreApplication::processEvents();
    // A reference to the live document, so the checks at the end of the test see the state after
    // the later output too.
    const QTextDocument& trace = traceDocument();
    EXPECT_LE(trace.blockCount(), 100'000);
    EXPECT_GT(trace.blockCount(), 50'000);
    EXPECT_THAT(trace.firstBlock().text().toStdString(), HasSubstr("Earlier output was dropped"));
    const std::vector<std::string> lines = traceLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "129999");
    EXPECT_EQ(lines.back(), "done");

    type(pad(), "print(6*7)\n");
    EXPECT_EQ(traceLines().back(), "42");

    // A line longer than all the Trace holds keeps its end, which is the latest output.
    type(pad(), "print('a' + 'z' * 5000000 + 'end')\n");
    const std::string kept = traceLines().back();
    EXPECT_THAT(kept, testing::EndsWith("zzend"));
    // The front of the line is dropped, so the a is gone, but well over half of the 5,000,000
    // letters must remain.
    EXPECT_GT(std::ranges::count(kept, 'z'), 3'000'000);
    EXPECT_THAT(trace.firstBlock().text().toStdString(), HasSubstr("Earlier output was dropped"));
}

TEST_F(Documents, APadRefusesATextTallerThanItsLayoutCanTake)
{
    std::string source;
    for (int line = 0; line < 600'000; ++line)
        source += "x=1\n";
    // A short text goes in first, so that the refusal can be seen to keep the old content instead
    // of leaving a cut-off or empty Pad.
    pad().command(Cmd::LoadText, std::string("kept = 1\n"));
    const std::string before = pad().text();
    pad().command(Cmd::LoadText, source);
    EXPECT_EQ(pad().text(), before);
    EXPECT_THAT(traceErrors(), HasSubstr("The text is too long for a Pad"));
}

TEST_F(Documents, ALongLineInAPadIsRunSavedAndCopiedAsItStands)
{
    // A statement may be as long as the runner takes; a comment, any length.
    const std::string source =
        "x = '" + std::string(30000, 'z') + "'\n# " + std::string(300000, 'y') + "\nprint(len(x), x.count('z'))\n";
    pad().command(Cmd::LoadText, source);
    pad().command(Cmd::Run, static_cast<int>(RunMode::ToTrace));
    // Any wrap point that got into the string would make len larger than the count of z, so equal
    // numbers prove that the line ran as it was written.
    EXPECT_THAT(traceLines(), ElementsAre("30000 30000"));

    const std::string path = dataRoot() + "/long.py";
    expectFileDialog(path);
    pad().command(Cmd::SaveText);
    EXPECT_EQ(readFile(path), source);

    pad().selectAll();
    pad().command(Cmd::Copy);
    EXPECT_EQ(clipboardText(), source);
    pad().command(Cmd::CopyToReport);
    EXPECT_EQ(reportDocument().text(), source);
}

TEST_F(Documents, SpeechRefusesButtonsAndLongTexts)
{
    EXPECT_TRUE(vocalize("hello"));
    // The text is refused for its length alone, at 4001 letters. The marked button below is short
    // and is refused for being a button.
    EXPECT_FALSE(vocalize(std::string(4001, 'a')));
    EXPECT_FALSE(vocalize(spelled(ButtonKind::Ok, "x")));
}

} // namespace
} // namespace tavrik::test
