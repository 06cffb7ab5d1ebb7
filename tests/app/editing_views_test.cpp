// What the editors, their dialogs and the caption show, tried as a new user would.

#include "data/view/load_file.h"
#include "documents/rtf_writer.h"
#include "documents/view/pad_window.h"
#include "documents/view/report_window.h"
#include "documents/view/run_selection.h"
#include "elements/element_rows.h"
#include "elements/fixed_rows.h"
#include "elements/xml_text.h"
#include "frame_test_support.h"
#include "paint_watch.h"
#include "panels/venue_entries.h"
#include "panels/view/panel_canvas.h"
#include "panels/view/panel_commands.h"
#include "panels/view/panel_view.h"
#include "panels/view/venue_menus.h"
#include "platform/text.h"
#include "shell/clipboard.h"
#include "shell/fonts.h"
#include "shell/qt_text.h"
#include "shell/settings.h"
#include "shell/state.h"
#include "ui/dialogs.h"
#include "ui/views.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>
#include <QTreeWidget>

namespace tavrik::test {
namespace {

using testing::Each;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// The panel's id has 28 characters, past the 20 that the refusal in the Trace names, and the menu
// path uses this id, not the short cp "Long". The raw string needs its delimiter x because the
// value dict($q) is followed by a quote, a pair that would end a plain raw string.
constexpr std::string_view longCaptionVenue = R"x(<vqzt rl="0" id="">
<vqzt rl="b110" id="Tools">
  <vqzt rl="12" id="A caption longer than twenty" cp="Long">
    <vqzt rl="1d" id="Run" cp="dict($q)"><vqzt rl="222" id="3" cp="n="/></vqzt>
  </vqzt>
</vqzt></vqzt>)x";

// Starts the program with two venues in its data folder and Pad 1 in front, and adds key presses
// and readers for the Pad and the panel canvas. A test that shows another Pad has to reach it
// through views(), as pad() stays with Pad 1.
class EditingViews : public FrameTest {
protected:
    void SetUp() override
    {
        // Both venues are written before start(), so they are there whenever the started program
        // looks for them.
        writeDataFile("Venues/demo.vn.xml", longCaptionVenue);
        std::string many = R"(<vqzt rl="0" id=""><vqzt rl="b110" id="Many">)";
        // Panels P0 to P(venueEntryLimit - 1), which is one more than the number given in the
        // message about panels left out.
        for (int panel = 0; panel < venueEntryLimit; ++panel)
            many += fmt::format(R"(<vqzt rl="12" id="P{0}" cp="P{0}"/>)", panel);
        writeDataFile("Venues/many.vn.xml", many + "</vqzt></vqzt>");
        start();
        shell().showPane(Pane::Pad1);
        // What starting wrote must not mix with the lines a test compares, some of them as the
        // whole of traceErrors().
        clearTrace();
    }

    // Must name the Pad that SetUp shows, since menu items and drops act on the Pad in front.
    static PadWindow& pad() { return *views().pads[1]; }
    static QWidget& canvas() { return views().panel->canvas(); }

    /// As X11 delivers keys: Ctrl+A comes with the text "\x01", Alt+F with "f".
    static void press(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        // sendEvent delivers straight to the widget and returns once it is handled, so the event
        // may live on the stack. Whatever the key queued runs in processEvents, before the caller
        // looks at the result.
        QApplication::sendEvent(&widget, &event);
        QApplication::processEvents();
    }
    static void ctrl(QWidget& widget, char letter)
    {
        // Takes a lower-case letter only, as both key and text are counted from 'a': 'b' gives
        // Key_B with the text "\x02", and 'x' gives Key_X with "\x18".
        press(widget, Qt::Key(Qt::Key_A + (letter - 'a')), Qt::ControlModifier, QString(QChar(letter - 'a' + 1)));
    }
    static void alt(QWidget& widget, char letter)
    {
        // The text is the plain letter, so a widget that looked at the text without the modifier
        // would type it.
        press(widget, Qt::Key(Qt::Key_A + (letter - 'a')), Qt::AltModifier, QString(QChar(letter)));
    }

    // Just inside the right edge of the row and 12 below its top, so the click lands behind a
    // short text.
    static QPoint textEnd(int row) { return {elem(row).right - 3, elem(row).top + 12}; }
    // Reads the value held by the element, not what the canvas paints.
    static std::string fieldValue(int row) { return plainText(getElemPreset(row)); }

    static std::string allLabels(QWidget& dialog)
    {
        std::string texts;
        // Searches nested widgets too. The newline after each label keeps a searched phrase from
        // matching across two labels.
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            texts += label->text().toStdString() + "\n";
        return texts;
    }
};

TEST_F(EditingViews, CtrlKeysEditAPanelFieldAsTheyDoADiagramElement)
{
    pickMenu({"VENUE", "demo"});
    pickMenu({"Tools", "A caption longer than twenty"});
    const int field = rowTitled("3");
    click(canvas(), textEnd(field));
    ctrl(canvas(), 'a');
    ctrl(canvas(), 'c');
    EXPECT_EQ(clipboardText(), "3");
    ctrl(canvas(), 'a');
    ctrl(canvas(), 'x');
    EXPECT_EQ(fieldValue(field), "");
    ctrl(canvas(), 'v');
    // The field is empty after the cut and the clipboard holds "3", so two pastes give "33": the
    // second adds to the first and does not replace it.
    ctrl(canvas(), 'v');
    EXPECT_EQ(fieldValue(field), "33");
    // Ctrl+B is none of the editing keys used above; its text "\x02" lands behind "33".
    ctrl(canvas(), 'b');
    EXPECT_EQ(fieldValue(field), "33\x02") << "other control characters are typed while Ctrl is held";

    // The property panel of a passage edits its texts the same way.
    openPropertyPanel(".Passage", fixedRow::button);
    // The row with the title is not the one edited; the value is in the row after it.
    const int label = rowTitled("Label") + 1;
    click(canvas(), textEnd(label));
    type(canvas(), "Intro");
    ctrl(canvas(), 'a');
    ctrl(canvas(), 'x');
    type(canvas(), "Outro");
    EXPECT_EQ(fieldValue(label), "Outro");
    // The clipboard held "3" until here, so "Intro" can only come from this cut, and typing
    // "Outro" left it alone.
    EXPECT_EQ(clipboardText(), "Intro");
}

TEST_F(EditingViews, AKeyWithAltTypesNothing)
{
    pad().setSource("x = 1");
    // The caret has to be behind the 1, so that the "2" typed later gives "x = 12".
    pad().doc().moveToEnd();
    alt(pad(), 'f');
    press(pad(), Qt::Key_F, Qt::ControlModifier | Qt::AltModifier, "f");
    EXPECT_EQ(pad().text(), "x = 1");
    // A plain key still gets through, which shows that the text stayed the same because of Alt and
    // not because the Pad takes no keys.
    type(pad(), "2");
    EXPECT_EQ(pad().text(), "x = 12");

    shell().showPane(Pane::Report);
    QTextEdit& report = editor(Pane::Report);
    // Emptied first, so that a single typed letter would show.
    report.clear();
    alt(report, 'e');
    EXPECT_EQ(text(Pane::Report), "");

    pickMenu({"VENUE", "demo"});
    pickMenu({"Tools", "A caption longer than twenty"});
    const int field = rowTitled("3");
    click(canvas(), textEnd(field));
    alt(canvas(), 'f');
    EXPECT_EQ(fieldValue(field), "3");
}

TEST_F(EditingViews, AnSqlFileMakesThePadAnSqlPadThatTheSettingsKeep)
{
    // Without a Python Pad to begin with, the caption "SQL" after the drop would prove nothing.
    ASSERT_EQ(views().padTabs->caption(1), "Python");
    drop({writeHomeFile("query.sql", "connect\nselect 41+1;\n")});
    EXPECT_EQ(views().padTabs->caption(1), "SQL");
    pad().selectAll();
    // The run tells the languages apart: as SQL the second line yields the row (42,), while Python
    // would stop at it with a SyntaxError.
    pad().command(Cmd::Run, static_cast<int>(RunMode::ToTrace));
    EXPECT_THAT(trace(), HasSubstr("(42,)"));
    EXPECT_THAT(trace(), Not(HasSubstr("SyntaxError")));
    EXPECT_EQ(traceErrors(), "");

    saveConfiguration();
    const std::string languages = savedSetting("user.editor");
    // The setting is a list in brackets with Pad 1 at index 1. Dropping the first and last
    // character leaves the entries, and at() fails the test if there are too few.
    EXPECT_EQ(split(languages.substr(1, languages.size() - 2), ',').at(1), "SQL") << languages;

    // A file that cannot be read leaves the Pad as it was.
    shell().showPane(Pane::Pad3);
    // loadSqlPad gets no Pad number, so Pad 3 is shown first; it is still a Python Pad when the
    // missing file is asked for.
    loadSqlPad(joinPath(homeFolder(), "missing.sql"));
    EXPECT_EQ(views().padTabs->caption(3), "Python");
    EXPECT_FALSE(isSqlPad(3));
}

/// The settings of an older run may call the Pad that showed an SQL file a Python Pad.
class ReopenedPads : public FrameTest {};

TEST_F(ReopenedPads, AnSqlFileOpensInAnSqlPadFromTheLastRunAndFromRecentFiles)
{
    const std::string query = writeHomeFile("query.sql", "connect\nselect 41+1\n");
    // Without its brackets the list splits into "", "", "SQL" and "", so the entry of Pad 1 is
    // empty. Its SQL caption must therefore come from the file's name. The last run has to be
    // written before start(), which this fixture leaves to the test.
    writeLastRun({{"user.lastpy1", query}, {"user.editor", "[,,SQL,]"}});
    start();
    EXPECT_EQ(views().padTabs->caption(1), "SQL");
    EXPECT_TRUE(isSqlPad(1));

    pickMenu({"FILE", "Recent Files..."});
    auto* files = window().findChild<QTreeWidget*>("files");
    ASSERT_TRUE(files);
    // The match is on the full path, and exactly one entry may carry it.
    const auto entries = files->findItems(toQString(query), Qt::MatchExactly);
    ASSERT_EQ(entries.size(), 1);
    files->setCurrentItem(entries.front());
    auto* destinations = window().findChild<QListWidget*>("destinations");
    const auto pads = destinations->findItems("Pad 3", Qt::MatchExactly);
    ASSERT_EQ(pads.size(), 1);
    // Emitting the signal stands for the double click, without having to find where the item is
    // painted.
    Q_EMIT destinations->itemDoubleClicked(pads.front());
    EXPECT_EQ(views().padTabs->caption(3), "SQL");
    EXPECT_TRUE(isSqlPad(3));
}

// A long source went into the Pad with the notice moving, but the window was not painted until it was in.
TEST_F(EditingViews, TheWindowPaintsWhileALongSourceGoesIntoThePad)
{
    std::string source;
    for (int line = 0; line < 100'000; ++line)
        source += fmt::format("value_{0} = [{0}, 'text {0}', {0}.5]  # the line {0}\n", line);
    const std::string path = writeHomeFile("long.py", source);
    int menuPaints = 0;
    std::vector<std::string> notices;
    {
        const PaintWatch watch(window(), [&](const QWidget& widget, std::size_t notices) {
            // Adds 1 for a paint of the menu bar once a notice has appeared, otherwise 0. The menu
            // bar is not part of the Pad, so its paints show that the rest of the window is kept
            // up to date during the load. The parameter notices is a count and hides the vector
            // outside.
            menuPaints += &widget == window().menuBar() && notices > 0;
        });
        // The answer is set up before the menu is picked, because the dialog opens during the
        // pick.
        expectFileDialog(path);
        pickMenu({"FILE", "Load PAD from source file..."});
        // Copied out here, as the watch ends with this block.
        notices = watch.notices;
    }
    // Each accepts an empty list, so the number of notices is checked on its own.
    EXPECT_GE(notices.size(), 2U);
    EXPECT_THAT(notices, Each(StartsWith("Loading into the Pad:  ")));
    EXPECT_GT(menuPaints, 0);
    // The 100,000 lines each end in a newline, which leaves one empty block behind the last.
    EXPECT_EQ(pad().doc().blockCount(), 100'001);
    EXPECT_THAT(pad().text(), EndsWith("# the line 99999\n"));
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(EditingViews, TheCaptionFollowsThePadsFile)
{
    // Used by two steps: one saves the RTF file, the last loads it. The SQL drop between them
    // changes the caption, so the last step has to bring the path back.
    const std::string rtf = joinPath(homeFolder(), "d.rtf");
    // Each file reaches the Pad through a menu item and its file dialog, or through a drop without one.
    const std::vector<std::pair<std::string, std::string>> steps = {
        {writeHomeFile("a.py", "a = 1\n"), "Load PAD from source file..."},
        {writeHomeFile("b.py", "b = 2\n"), ""},
        {joinPath(homeFolder(), "c.py"), "Save Pad To file As..."},
        {rtf, "Save Pad To RTF file As..."},
        {writeHomeFile("e.sql", "connect\n"), ""},
        {rtf, "Load PAD from RTF file..."},
    };
    // The steps depend on their order. The files made by writeHomeFile exist before the loop
    // starts, but c.py and d.rtf are mere names until their save steps write them.
    for (const auto& [path, item] : steps) {
        if (item.empty()) {
            drop({path});
        } else {
            expectFileDialog(path);
            pickMenu({"FILE", item});
        }
        EXPECT_THAT(title(), StartsWith("Pad 1 ( " + path + " )")) << (item.empty() ? "a drop" : item);
    }

    // Answers the question that clearing asks; it must be waiting before the item is picked.
    expectButton("OK");
    pickMenu({"FILE", "Clear Pad Content"});
    EXPECT_EQ(pad().text(), "");
    EXPECT_THAT(title(), StartsWith("Pad 1 ( ) ~ Tavrik")) << "a cleared Pad has no file";
}

TEST_F(EditingViews, TheClearQuestionNamesThePadThatTheCaptionNames)
{
    views().pads[3]->setSource("kept");
    // Neither is the Pad that SetUp shows, so a question that always named Pad 1 would fail. The
    // value of each Pane is used as the number of its Pad.
    for (const Pane shown : {Pane::Pad0, Pane::Pad3}) {
        shell().showPane(shown);
        const std::string number = std::to_string(static_cast<int>(shown));
        ASSERT_THAT(title(), StartsWith("Pad " + number + " ("));
        // The lambda may hold number by reference, as the dialog opens and closes within the
        // pickMenu below, in the same round.
        expectDialog([&number](QDialog& dialog) {
            EXPECT_THAT(allLabels(dialog), HasSubstr("Delete Pad " + number + " Content"));
            pressButton(dialog, "Cancel");
        });
        pickMenu({"FILE", "Clear Pad Content"});
    }
    EXPECT_EQ(views().pads[3]->text(), "kept") << "Cancel keeps the text";
}

TEST_F(EditingViews, ACaptionTooLongForAVariableIsRefusedOnceWithItsName)
{
    pickMenu({"VENUE", "demo"});
    // Two more builds of the same menus; comparing the whole of traceErrors() with one line shows
    // that they add no second refusal.
    rebuildVenueMenus();
    rebuildVenueMenus();
    EXPECT_EQ(traceErrors(), "Variable \"A caption longer than twenty\" exceeds 20 character limit.\n");
    pickMenu({"Tools", "A caption longer than twenty"});
    EXPECT_NE(rowTitled("3"), 0) << "the panel opens from its menu all the same";
}

TEST_F(EditingViews, PanelsBeyondWhatTheMenusHoldAreToldOfOnce)
{
    pickMenu({"VENUE", "many"});
    rebuildVenueMenus();
    EXPECT_EQ(traceErrors(),
              fmt::format("The venues have more than {} panels; the others are left out.\n", venueEntryLimit - 1));
}

TEST_F(EditingViews, TheFontDialogsStartFromTheFontInUse)
{
    shell().showPane(Pane::Report);
    auto& report = *views().report;
    reportDocument().load({});
    type(report, "text");
    report.selectAll();
    const std::string before = documentToRtf(report.doc());
    // Opens the font dialog on the selection, lets change alter it, presses OK and returns the
    // font the dialog started with, read before the change. The locals held by reference outlive
    // the dialog, because the command returns after it has closed.
    const auto chooseFont = [this, &report](const std::function<void(QFontDialog&)>& change) {
        QFont shown;
        expectDialog([&](QDialog& dialog) {
            auto& fonts = static_cast<QFontDialog&>(dialog);
            shown = fonts.currentFont();
            change(fonts);
            pressButton(dialog, "OK");
        });
        report.command(Cmd::SetFont);
        return shown;
    };

    const QFont plain = chooseFont([](QFontDialog&) {});
    EXPECT_FALSE(plain.italic());
    EXPECT_FALSE(plain.bold());
    // RTF spells out the character formats, so a format added by OK alone would show as a
    // difference.
    EXPECT_EQ(documentToRtf(report.doc()), before) << "OK without a change changes nothing";

    chooseFont([](QFontDialog& fonts) {
        const QFont shown = fonts.currentFont();
        // Keeps the family and size that the dialog shows, so that only weight and underline
        // change.
        QFont bold = QFontDatabase::font(shown.family(), "Bold", shown.pointSize());
        bold.setUnderline(true);
        fonts.setCurrentFont(bold);
    });
    EXPECT_THAT(documentToRtf(report.doc()), HasSubstr("\\b"));
    // Opened again on the same selection, the dialog has to start from the bold, underlined font
    // just set.
    const QFont again = chooseFont([](QFontDialog&) {});
    EXPECT_TRUE(again.bold());
    EXPECT_TRUE(again.underline());
    EXPECT_FALSE(again.italic());
    EXPECT_THAT(documentToRtf(report.doc()), Not(HasSubstr("\\i")));

    // The frame's font for the canvases too.
    expectDialog([](QDialog& dialog) {
        EXPECT_FALSE(static_cast<QFontDialog&>(dialog).currentFont().italic());
        pressButton(dialog, "OK");
    });
    shell().command(Cmd::ChooseFont);
    EXPECT_FALSE(slotFont(FontSlot::Mono).italic());
}

TEST_F(EditingViews, TheParagraphDialogStartsFromTheFirstSelectedParagraph)
{
    shell().showPane(Pane::Report);
    auto& report = *views().report;
    reportDocument().load({});
    type(report, "first\nsecond");
    // The cursor starts at position 0, and merging changes only the alignment and margin of the
    // first paragraph. The selection made next therefore spans two different paragraphs.
    QTextCursor first(&report.doc());
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    right.setLeftMargin(36);
    first.mergeBlockFormat(right);
    report.selectAll();
    // Taken after the formatting, so that the comparison at the end covers the right alignment and
    // the margin of 36.
    const std::string before = documentToRtf(report.doc());
    expectDialog([](QDialog& dialog) {
        EXPECT_TRUE(dialog.findChild<QRadioButton*>("alignRight")->isChecked());
        pressButton(dialog, "Cancel");
    });
    report.command(Cmd::Paragraph);

    // Lies within "first". OK writes the dialog's values back to that paragraph, so each must
    // survive the way through the dialog.
    report.doc().select(0, 3);
    expectButton("OK");
    report.command(Cmd::Paragraph);
    EXPECT_EQ(documentToRtf(report.doc()), before) << "OK without a change changes nothing";
}

TEST_F(EditingViews, TheFindDialogStartsFromTheSelection)
{
    pad().setSource("alpha beta alpha");
    // Characters 6 to 10 of the text are "beta".
    pad().doc().select(6, 10);
    pad().command(Cmd::Find);
    // The find dialog stays open after the command returns, so it is read directly and not through
    // expectDialog.
    QDialog& first = *dialogs().find;
    EXPECT_EQ(first.findChild<QLineEdit*>("what")->text(), "beta");
    first.findChild<QLineEdit*>("what")->setText("alpha");
    first.findChild<QCheckBox*>("matchCase")->setChecked(true);
    pressButton(first, "Find");
    // Drops the selection; otherwise the dialog would start from the selected text and not from
    // the last search.
    pad().doc().moveToEnd();
    pad().command(Cmd::Find);
    QDialog& second = *dialogs().find;
    EXPECT_EQ(second.findChild<QLineEdit*>("what")->text(), "alpha") << "without a selection, the last search";
    EXPECT_TRUE(second.findChild<QCheckBox*>("matchCase")->isChecked());
}

TEST_F(EditingViews, ThePlaceholderListOpenedLowInAPadStaysOnTheScreen)
{
    const QRect screen = window().screen()->availableGeometry();
    window().setGeometry(screen);
    std::string lines;
    // Enough lines to fill the window, so that the caret at the end sits low on the screen, where
    // a list opened below it would not fit.
    for (int line = 0; line < 200; ++line)
        lines += "x = 1\n";
    pad().setSource(lines);
    pad().doc().moveToEnd();
    pad().ensureCursorVisible();
    type(pad(), "y = $");
    ASSERT_TRUE(dialogs().picker);
    // frameGeometry includes the window frame, so the whole list with its border has to fit.
    EXPECT_TRUE(screen.contains(dialogs().picker->frameGeometry()))
        << "the list at " << dialogs().picker->frameGeometry().y() << " of " << screen.bottom();
}

} // namespace
} // namespace tavrik::test
