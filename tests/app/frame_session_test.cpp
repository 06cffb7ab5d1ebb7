// Start-up, the settings files and exit.

#include "frame_test_support.h"
#include "hostile_csv.h"

#include "data/data_slots.h"
#include "data/recent_files.h"
#include "data/sheet_to_python.h"
#include "data/sio_format.h"
#include "data/sio_package.h"
#include "elements/attr_line.h"
#include "elements/documents.h"
#include "frame/data_root.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "ui/views.h"

#include <QDir>
#include <QScreen>
#include <QTabBar>

#include <filesystem>

namespace tavrik::test {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

using FrameSession = FrameTest;

// No last run is written here, which is what makes this a first start. The fixture does not start
// the frame itself, so each test can prepare its settings and files beforehand.
TEST_F(FrameSession, FirstStartOpensTheSamples)
{
    start();
    EXPECT_EQ(traceErrors(), "");
    // There are five pads and three sample files, so the last two names stay empty.
    EXPECT_THAT(settings().padFileName, ElementsAre(dataRoot() + "/DataSpace/poe.py", dataRoot() + "/DataSpace/poe.rtf",
                                                    dataRoot() + "/DataSpace/poe.sql", "", ""));
    for (const Pane pad : {Pane::Pad0, Pane::Pad1, Pane::Pad2})
        EXPECT_NE(text(pad), "");
    EXPECT_TRUE(isSqlPad(2));
    EXPECT_THAT(captions(views().venueTabs), ElementsAre("sample"));
    EXPECT_GT(views().venueTabs->bar().height(), 0) << "the tab was added while its strip was hidden";
    EXPECT_NE(findDataSlot("SERIES"), noDataSlot);
    EXPECT_NE(findDataSlot("RTFTABLE"), noDataSlot);
    EXPECT_EQ(title(), "Pad 0 ( " + settings().padFileName[0] + " ) ~ Tavrik® 3.0.2.22");
    EXPECT_EQ(window().focusWidget(), &view(Pane::Pad0));

    EXPECT_TRUE(window().close()) << "nothing was changed, so nothing is asked";
    // The sample venue is saved as an open diagram, so the next start opens it again from the
    // settings.
    EXPECT_EQ(savedSetting("user.szDiagFiles"), dataRoot() + "/Venues/sample.vn.xml;\n");
}

TEST_F(FrameSession, ReopensTheLastRun)
{
    const std::string script = writeHomeFile("café & co/a.py", "answer = 42\n");
    const std::string table = writeHomeFile("sales.csv", "a,b\n1,2\n3,4\n");
    const std::string diagram = writeHomeFile("my-plan.xml", R"(<vqzt rl="0"><vqzt rl="10" id="r"/></vqzt>)");
    // Values stand in the settings file as XML text, so the "&" of the folder is written as
    // "&amp;" and must be turned back before the path is opened. Entries of a list are parted by
    // ";" and a line break: a ";" alone belongs to the path, as in "/a;b.py".
    writeLastRun({{"user.lastpy1", homeFolder() + "/café &amp; co/a.py"},
                  {"user.szDataFiles", table + ";\n/gone.csv;\n"},
                  {"user.szDiagFiles", "/gone.xml;\n" + diagram + ";\n"},
                  {"user.szPath", "/gone"},
                  {"user.szRecentFiles", "/a;b.py,2024.03.05 14:07:09*1;\n/c.py,2024.03.05 14:07:10*2"},
                  {"tavrik.rect", "640 64 9c4 578"}});
    start();

    // Files that have gone since the last run are passed over without a message.
    EXPECT_EQ(traceErrors(), "");
    EXPECT_THAT(text(Pane::Pad1), StartsWith("answer = 42"));
    EXPECT_TRUE(view(Pane::Pad1).isVisible() && view(Pane::Sheet).isVisible());
    // The "-" of the file name becomes "_" in the caption.
    EXPECT_THAT(captions(views().venueTabs), ElementsAre("my_plan"));
    EXPECT_EQ(python("print(sales.b.sum())"), "6");
    EXPECT_EQ(recentList.at(0).path + " " + recentList.at(1).path, "/a;b.py /c.py");
    // The saved rectangle is hexadecimal: 640 64 9c4 578 is 1600 100 2500 1400. The window does
    // not take it and fills the screen but for 50 pixels on each side.
    EXPECT_EQ(window().geometry(), window().screen()->geometry().adjusted(50, 50, -50, -50));

    saveConfiguration();
    EXPECT_EQ(savedSetting("user.lastpy1"), script);
    // The missing files have dropped out of what is saved, and the missing folder has given way to
    // the data root.
    EXPECT_EQ(savedSetting("user.szDataFiles"), table + ";\n");
    EXPECT_EQ(savedSetting("user.szPath"), dataRoot());
}

// The sheets of the last run are opened before Python runs, and their DataFrames built from the cells gathered then:
// they must be what the sheets' rows give, for every way in which a field can be written, and for two files of one
// name, of which the later one stays.
TEST_F(FrameSession, ReopensSheetsWithTheDataFramesOfTheirRows)
{
    const std::string fields = writeHomeFile("fields.csv", hostileCsv());
    const std::string older = writeHomeFile("old/plain.csv", "a,b\n1,2\n");
    const std::string plain = writeHomeFile("plain.csv", "a,b\n3,4\n5,6\n");
    writeLastRun({{"user.szDataFiles", fields + ";\n" + older + ";\n" + plain + ";\n"}});
    start();

    // The whole trace is compared, so neither the second plain.csv nor any other odd field may add
    // a message of its own.
    EXPECT_EQ(traceErrors(),
              "1 row(s) have more fields than the 6 column names; 'fields' is built without those fields.\n");
    // Copies are taken now, because the refresh below builds "fields" anew under the same name and
    // the first frame would be lost.
    python("reopened, reopened_plain = fields.copy(), plain.copy()");
    dataSlots().current = findDataSlot("fields");
    ASSERT_TRUE(refreshSheetFrame());
    // The first four values are shown with repr to prove that they are text: '007' keeps its
    // zeros, and '3' has not become a number.
    EXPECT_EQ(python("print(reopened.shape, reopened.equals(fields), list(reopened.columns) == list(fields.columns),"
                     "\n      [repr(v) for v in reopened.iloc[:4, 0]])"),
              "(5006, 6) True True [\"'007'\", \"'$/x = 1'\", \"'-2'\", \"'3'\"]");
    // The file listed last wins; the older one would have given [[1, 2]].
    EXPECT_EQ(python("print(reopened_plain.values.tolist())"), "[[3, 4], [5, 6]]");
}

TEST_F(FrameSession, ReopensThePanelsOfAVenueThatIsAlsoADiagram)
{
    const std::string venue = writeDataFile("Venues/tools.vn.xml", R"(<vqzt rl="0"><vqzt rl="b110" id="My Menu">
        <vqzt rl="12" id="Linear Fit"><vqzt rl="1d" id="Fit" cp="pass"/></vqzt></vqzt></vqzt>)");
    // The panel is named by venue, menu and panel. The same file is also listed as a diagram, and
    // must still give a single tab and no message.
    writeLastRun({{"user.szVenues", "tools/My Menu/Linear Fit"}, {"user.szDiagFiles", venue + ";"}});
    start();
    EXPECT_EQ(traceErrors(), "");
    EXPECT_THAT(title(), StartsWith("Panel ( Linear Fit )"));
    EXPECT_THAT(captions(views().venueTabs), ElementsAre("tools"));
    saveConfiguration();
    EXPECT_EQ(savedSetting("user.szVenues"), "tools/My Menu/Linear Fit");
}

TEST_F(FrameSession, RunsThePackageThatARelativeArgumentNames)
{
    // The package is written before the frame starts, as another workbench would have saved it.
    std::string records(sioHeader);
    // A record's head holds the path, the folder and the kind, parted by ";", and its content
    // follows. Records are appended behind the header and packed as a whole.
    appendSioRecord(records, writeHomeFile("tour.gd.rtf", "{\\rtf1 Welcome}") + ";Guides;guide", "{\\rtf1 Welcome}");
    writeHomeFile("tour.sio", *deflateSio(records));
    writeLastRun({});
    // The argument is a bare file name, so the current folder decides which file it means and has
    // to be set before the start.
    QDir::setCurrent(QString::fromStdString(homeFolder()));
    start({"vqzt", "tour.sio"});
    EXPECT_EQ(traceErrors(), "");
    EXPECT_THAT(text(Pane::Guide), StartsWith("Welcome"));
    EXPECT_THAT(title(), StartsWith("Guide ("));
}

TEST_F(FrameSession, WithoutPythonNoFileIsForgotten)
{
    const std::string script = writeHomeFile("a.py", "pass\n");
    const std::string table = writeHomeFile("a.csv", "a\n1\n");
    writeLastRun({{"user.lastpy", script}, {"user.szDataFiles", table + ";"}});
    // Python looks for its standard library below this folder and cannot start without it. It has
    // to be set before start(), which starts Python.
    qputenv("PYTHONHOME", "/nowhere");
    start();
    EXPECT_THAT(traceErrors(), HasSubstr("There was a problem starting Python."));
    EXPECT_TRUE(window().close());
    // Files that were not opened because Python is missing must stay in the settings, unlike files
    // that no longer exist, which are dropped.
    EXPECT_EQ(savedSetting("user.lastpy"), script);
    EXPECT_EQ(savedSetting("user.szDataFiles"), table + ";\n");
}

TEST_F(FrameSession, SavesEverySettingTwice)
{
    writeLastRun({});
    start();
    const std::size_t keywords = listSymbols(SymList::Keywords).size();
    // The literal "&amp;" must come back as those five characters: escaping that skipped it would
    // return a plain "&".
    settings().gateClearance = R"(a "b" <c> & &amp;)";
    settings().savedFrameRect = {-16, 0, 16, 32};
    saveConfiguration();

    const std::vector<Symbol> saved = parseSettings(dataFile(settingsFileName));
    ASSERT_EQ(saved.size(), 50U);
    EXPECT_EQ(saved.front().key, "sys1flg");
    EXPECT_EQ(saved.back().key, "EBNF_assign");
    EXPECT_EQ(dataFile(settingsCopyName), dataFile(settingsFileName));
    EXPECT_EQ(savedSetting("close.state"), "19");
    EXPECT_EQ(savedSetting("tavrik.version"), "20302022");
    // Numbers are written as 32-bit hexadecimal, so -16 becomes fffffff0, and 16 and 32 become 10
    // and 20.
    EXPECT_EQ(savedSetting("lrect.rect"), "fffffff0 0 10 20");
    EXPECT_EQ(savedSetting("user.clearance"), settings().gateClearance);
    // Guards the next check, which two counts of zero would also pass.
    EXPECT_GT(keywords, 0U);
    EXPECT_EQ(QString::fromStdString(dataFile(symbolFileName)).count("rl=\"230 2\""), keywords);

    // Opening the panel and pressing the tool change close.state. Without a change the saved value
    // would still be 19, and the last check could not tell a new file from the old one.
    pickMenu({"HELP", "About Panel"});
    pressTool("Diag");
    // Without its folder the file in Temp cannot be written, so one part of the save is sure to
    // fail.
    std::filesystem::remove_all(dataRoot() + "/Temp");
    saveConfiguration();
    EXPECT_THAT(traceErrors(), HasSubstr("Cannot save \"" + dataRoot() + "/Temp/vqzt_set.xml\": there is no folder"));
    EXPECT_EQ(savedSetting("close.state"), "69") << "one file that fails doesn't keep the others back";
}

TEST_F(FrameSession, ExitAsksAboutUnsavedWork)
{
    const std::string diagram = writeHomeFile("plan.xml", R"(<vqzt rl="0"><vqzt rl="10" id="old"/></vqzt>)");
    writeLastRun({{"user.szDiagFiles", diagram + ";"}});
    start();
    type(view(Pane::Pad0), "unsaved");
    // The first child of the root is the outer node of the file, and its first child is the node
    // "old". Only the document in memory changes here, not the file.
    setAttr(firstChild(firstChild(documents().root(documents().firstTab))), "id", "new");

    // Answers are set up before the menu is picked, because the questions come while Exit runs.
    // The pad is asked about first and the diagram second, so Cancel here falls on the diagram and
    // must keep the window open.
    expectButton("No");
    expectButton("Cancel");
    pickMenu({"FILE", "Exit"});
    EXPECT_TRUE(window().isVisible());
    EXPECT_THAT(*readFile(diagram), HasSubstr("old"));

    // Both questions come again, as the No of the cancelled exit settled nothing. This time Yes
    // saves the diagram.
    expectButton("No");
    expectButton("Yes");
    pickMenu({"FILE", "Exit"});
    EXPECT_FALSE(window().isVisible());
    EXPECT_THAT(*readFile(diagram), HasSubstr(R"(id="new")"));
}

TEST(FrameSettings, ParsingSkipsBrokenRecordsAndStopsAtTheSymbols)
{
    // Of five records one remains. "noValue" has no value and "cut" has no closing quote, so both
    // are skipped; the "230 2" record begins the symbols and ends the reading, so "late" is not
    // reached although it is well formed.
    const std::vector<Symbol> settings = parseSettings(R"(<vqzt rl="130 0" id="noValue"/>)"
                                                       "<vqzt rl=\"130 0\" id=\"list\" cp=\"a;\r\nb&amp;c\"/>"
                                                       R"(<vqzt rl="130 0" id="cut" cp="never closed)"
                                                       R"(<vqzt rl="230 2" id="x" cp="1"/>)"
                                                       R"(<vqzt rl="130 0" id="late" cp="1"/>)");
    ASSERT_EQ(settings.size(), 1U);
    EXPECT_EQ(settings[0].key, "list");
    EXPECT_EQ(settings[0].value, "a;\nb&c") << "the line break tells the items apart";
}

TEST(FrameDataRoot, SeedingKeepsTheUsersFilesAndDeletions)
{
    const std::string seed = folderOf(writeHomeFile("seed/table.xml", "seed"));
    writeHomeFile("seed/own.xml", "seed");
    writeHomeFile("seed/Venues/sample.xml", "seed");
    // The root already has an own.xml, which the seed holds too under the same name, so a copy
    // that overwrote files would show at once.
    const std::string root = folderOf(writeHomeFile("root/own.xml", "mine"));

    seedDataRoot(seed, root);
    EXPECT_EQ(readFile(root + "/own.xml"), "mine");
    // The Bitmaps folder is not in the seed; seeding makes it itself.
    EXPECT_TRUE(fileExists(root + "/Venues/sample.xml") && folderExists(root + "/DataSpace/Bitmaps"));

    // The settings copy marks a root that has been used before. From then on a sample missing from
    // Venues counts as deleted by the user and stays away, while a file missing from the top
    // folder is still put back.
    writeHomeFile(joinPath("root", settingsCopyName), "saved");
    removeFile(root + "/table.xml");
    removeFile(root + "/Venues/sample.xml");
    seedDataRoot(seed, root);
    EXPECT_TRUE(fileExists(root + "/table.xml"));
    EXPECT_FALSE(fileExists(root + "/Venues/sample.xml"));
}

} // namespace tavrik::test
