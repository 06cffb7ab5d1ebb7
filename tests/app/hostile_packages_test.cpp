// Packages and venues whose names and texts hold whatever a file can: every byte comes back, or a red line says
// what was refused.

#include "hostile_csv.h"

#include "data/csv_import.h"
#include "data/data_slots.h"
#include "data/sheet_rows.h"
#include "data/sio_package.h"
#include "documents/buttons.h"
#include "documents/view/document_panes.h"
#include "documents/view/report_window.h"
#include "elements/tree.h"
#include "elements/xml_text.h"
#include "panels/view/panel_canvas.h"
#include "panels/view/panel_view.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "shell/commands.h"
#include "shell/operations.h"
#include "shell/state.h"
#include "support/canvas_test.h"
#include "ui/views.h"

#include <QMenuBar>

namespace tavrik::test {
namespace {

using testing::HasSubstr;

// There is no SetUp here: each test calls start() itself, because the venue tests must put files
// into the data root before it.
class HostilePackages : public CanvasTest {
protected:
    /// The program of the first element with this id in a saved file, as the file has it.
    static std::string savedProgram(std::string_view saved, std::string_view id)
    {
        // The search text joins id and cp with a single blank, so it finds an element only if cp
        // directly follows id in the saved file.
        const std::string start = "id=\"" + std::string(id) + "\" cp=\"";
        const std::size_t from = saved.find(start);
        // No program equals this answer, so an element that was not saved fails the caller's
        // comparison with a readable value.
        if (from == std::string_view::npos)
            return "(not saved)";
        // The value runs to the next quote. A quote inside the program must therefore have been
        // saved escaped, or the value comes out short and the comparison fails.
        const std::size_t begin = from + start.size();
        return std::string(saved.substr(begin, saved.find('"', begin) - begin));
    }

    /// Runs an Operator of an open panel by a click on its text, and gives what it printed.
    static std::string runOperator(std::string_view title)
    {
        // The trace is emptied first so that the result holds only what this click printed; trim
        // then drops the line end that print adds.
        clearTrace();
        views().panel->redraw();
        const Element& element = elem(rowTitled(title));
        // The point lies 3 pixels inside the right edge and 12 below the top, taken from the
        // element's place after the redraw.
        click(views().panel->canvas(), {element.right - 3, element.top + 12});
        return std::string(trim(trace()));
    }
};

/// The stored lines of the current sheet's rows.
std::vector<std::string> rowLines()
{
    // The header counts as a row: a sheet of one record gives two lines, which is why a test below
    // subtracts 1 before it compares with the length of a DataFrame.
    std::vector<std::string> lines;
    for (const NodeId row : sheetRows(curSheetSlot().root))
        lines.push_back(lineOf(row));
    return lines;
}

// A source file and where it is to go. folderAndKind is appended to the file's path after a
// semicolon, so "DataSpace;PAD0" ends an entry of the form path;folder;kind. An empty kind, as in
// "Temp;", opens nothing.
struct Member {
    std::string name;
    std::string data;
    std::string folderAndKind;
};

// Packs files through sioEntries and saveSioFile, drops the package on the window and compares the
// files written under the data root with the bytes packed. Members with a kind must also show up
// in their Pad or in the report.
TEST_F(HostilePackages, EveryMemberArrivesByteForByte)
{
    start();
    const std::string markers = "\x91quoted\x92 \x93twice\x94";
    // The explicit length keeps the string from ending at its first NUL. It counts the eleven
    // characters written and the literal's own closing NUL, so two NULs go into the file.
    const std::string mixed = std::string("a\r\nb\rc\0d\xff\xfe\n", 12) + markers;
    // The order matters: the SQL check below takes legacy.sql as members[6].
    const std::vector<Member> members = {
        {"with blanks and ünïcode.txt", "x = 1\r\ny = 2\r\n", "Temp;"},
        {"vqzt_own$[!mark].vn.xml", "<vqzt rl=\"0\" id=\"\"/>", "Temp;"},
        {std::string(200, 'l') + ".txt", "long", "Temp;"},
        {"mixed.bin", mixed, "DataSpace;"},
        {"big.bin", std::string(10 << 20, '\xA7'), "DataSpace;"},
        {"lone.py", "a = 1\rb = 2\r", "DataSpace;PAD0"},
        {"legacy.sql", std::string("select 1;\r\n-- \xff\x93q\x94 caf\xe9 \0 end\r\n", 31), "DataSpace;PAD2"},
        {"crlf.py", "c = 3\r\nd = 4\r\n", "DataSpace;PAD1"},
        {"report.rtf", "{\\rtf1 packed </vqzt> report\\par}", "DataSpace;report"},
    };
    // sioEntries is shared state that saveSioFile packs from, so entries left in it would go into
    // this package too.
    sioEntries.clear();
    for (const Member& member : members)
        sioEntries.push_back(writeHomeFile("build/" + member.name, member.data) + ";" + member.folderAndKind);
    const std::string package = joinPath(dataRoot(), "SIO/hostile.sio");
    ASSERT_TRUE(saveSioFile(package));

    drop({package});
    for (const Member& member : members) {
        SCOPED_TRACE(member.name);
        const std::string folder = member.folderAndKind.substr(0, member.folderAndKind.find(';'));
        const auto written = readFile(joinPath(dataRoot(), folder + "/" + member.name));
        ASSERT_TRUE(written);
        // The strings are compared inside EXPECT_TRUE because EXPECT_EQ would print both on a
        // mismatch, and one member has 10 MB.
        EXPECT_TRUE(*written == member.data) << written->size() << " bytes";
    }
    // A Pad that a member names holds just that member.
    EXPECT_EQ(text(Pane::Pad0), "a = 1\nb = 2\n");
    // The Pads show every line end as \n, whether the file has \r or \r\n; the file itself was
    // compared with its own line ends above.
    EXPECT_EQ(text(Pane::Pad1), "c = 3\nd = 4\n");
    EXPECT_THAT(text(Pane::Report), HasSubstr("packed </vqzt> report"));

    // The SQL Pad holds the member as it was, and saves it so.
    const std::string again = joinPath(dataRoot(), "DataSpace/again.sql");
    // The Pad is shown first so that the FILE menu's save acts on it, and the dialog's answer is
    // set before the menu opens the dialog.
    shell().showPane(Pane::Pad2);
    expectFileDialog(again);
    pickMenu({"FILE", "Save Pad To file As..."});
    EXPECT_EQ(readFile(again), members[6].data);
    // It is no UTF-8 and names no encoding: the guess is said.
    EXPECT_THAT(traceErrors(), testing::AllOf(HasSubstr("legacy.sql"), HasSubstr("Windows-1252")));
}

// A sheet's file is written while its rows are made from the package's bytes: the sheet and its DataFrame must be what
// the written file gives, in either encoding, and a file that cannot be written leaves the sheet of its name.
TEST_F(HostilePackages, ASheetMemberOpensAsItsWrittenFileDoes)
{
    start();
    const std::string csv = hostileCsv();
    const std::string legacy = "name,town\nZo\xeb,S\xe8te\n";
    // Writing a file below taken.csv makes taken.csv a folder, so the package's member of that
    // name cannot be written there.
    writeDataFile("DataSpace/taken.csv/inside", "a folder where the file would go");
    openSheet("a,b\n1,2\n");
    // This gives the name taken a sheet and a DataFrame holding 1 and 2. The package brings 3 and
    // 4, so the values show which of the two survived.
    ASSERT_TRUE(openCsvFile(writeHomeFile("taken.csv", "a,b\n1,2\n")));

    clearTrace();
    drop({writePackage("SIO/sheets.sio", {{"C:\\w\\fields.csv;DataSpace;sheet", csv},
                                          {"C:\\w\\legacy.csv;DataSpace;sheet", legacy},
                                          {"C:\\w\\taken.csv;DataSpace;sheet", "a,b\n3,4\n"}})});
    EXPECT_THAT(traceErrors(), HasSubstr("Cannot locate or create: " + dataRoot() + "/DataSpace/taken.csv"));
    EXPECT_EQ(python("print(taken.values.tolist())"), "[[1, 2]]");
    EXPECT_EQ(readFile(joinPath(dataRoot(), "DataSpace/fields.csv")), csv);
    EXPECT_EQ(readFile(joinPath(dataRoot(), "DataSpace/legacy.csv")), legacy);

    for (const std::string name : {"fields", "legacy"}) {
        SCOPED_TRACE(name);
        // rowLines reads the current sheet, so the slot is chosen by name first.
        dataSlots().current = findDataSlot(name);
        const std::vector<std::string> packed = rowLines();
        // Opening the written file puts a new DataFrame under the same name, so the one from the
        // package is copied, and its rows are kept, before that.
        python(fmt::format("packed = {}.copy()", name));
        ASSERT_TRUE(openCsvFile(joinPath(dataRoot(), "DataSpace/" + name + ".csv")));
        EXPECT_EQ(rowLines(), packed);
        EXPECT_EQ(python(fmt::format("print(packed.equals({0}), list(packed.columns) == list({0}.columns))", name)),
                  "True True");
    }
    // The byte EB is ë in Windows-1252 but does not form valid UTF-8 here, so this passes only if
    // the package's bytes were decoded by the fallback encoding.
    EXPECT_EQ(python("print(legacy.values.tolist() == [['Zo\u00eb', 'S\u00e8te']])"), "True");
}

// The rows of a package's sheet are made, and its file written beside, while the package expands: a package cut short
// in the middle of the sheet, one whose sheet is no text, and one that the user declines leave the sheet, its
// DataFrame and the folder as they were.
TEST_F(HostilePackages, ASheetMemberChangesNothingUntilThePackageIsWholeAndAgreedTo)
{
    start();
    std::string csv = "n,text\n";
    for (int row = 0; csv.size() < (3 << 20); ++row)
        csv += fmt::format("{},\"line {}\nand, \"\"{}\"\"\"\n", row, row, row % 7 ? "it's" : "$/");
    const std::string dataSpace = joinPath(dataRoot(), "DataSpace");
    const std::string file = joinPath(dataSpace, "big.csv");
    // The file is opened from the home folder, so the sheet big exists while DataSpace has no
    // big.csv; expectUnchanged relies on that.
    ASSERT_TRUE(openCsvFile(writeHomeFile("big.csv", "a,b\n1,2\n")));
    const std::vector<std::string> before = rowLines();
    // Checks rows, DataFrame and folder, including that no working file starting with .tavrik- is
    // left. A case that puts big.csv into DataSpace must remove it before calling this.
    const auto expectUnchanged = [&](std::string_view what) {
        SCOPED_TRACE(what);
        dataSlots().current = findDataSlot("big");
        EXPECT_EQ(rowLines(), before);
        EXPECT_EQ(python("print(big.values.tolist())"), "[[1, 2]]");
        EXPECT_FALSE(fileExists(file));
        EXPECT_FALSE(std::ranges::any_of(listFiles(dataSpace),
                                         [](const std::string& name) { return name.starts_with(".tavrik-"); }));
    };

    const std::string whole = readFile(writePackage("SIO/big.sio", {{"C:\\w\\big.csv;DataSpace;sheet", csv}})).value();
    clearTrace();
    drop({writeDataFile("SIO/cut.sio", whole.substr(0, whole.size() / 2))});
    EXPECT_THAT(traceErrors(), HasSubstr("cut.sio' is damaged"));
    expectUnchanged("cut short");

    clearTrace();
    // The length of 4 keeps the NUL in the added record. The refusal concerns only the sheet: the
    // member's file is still written, 4 bytes longer than csv.
    drop({writePackage("SIO/nul.sio", {{"C:\\w\\big.csv;DataSpace;sheet", csv + std::string("1,\0\n", 4)}})});
    EXPECT_THAT(traceErrors(), HasSubstr("Cannot load \"" + file + "\": it is not text"));
    EXPECT_EQ(readFile(file).value_or("").size(), csv.size() + 4) << "the member is written as it is";
    removeFile(file);
    expectUnchanged("no text");

    // A sheet of that name in the folder, which the package would replace with other bytes.
    const std::string package = writePackage("SIO/big.sio", {{"C:\\w\\big.csv;DataSpace;sheet", csv}});
    writeDataFile("DataSpace/big.csv", "x\n");
    expectButton("Cancel");
    drop({package});
    // False means that no prepared answer is left over, so the Cancel set above was used.
    EXPECT_FALSE(dropAnswers()) << "the question was asked";
    EXPECT_EQ(readFile(file), "x\n");
    removeFile(file);
    expectUnchanged("declined");

    expectButton("OK");
    // The file was removed after the declined drop. It must be there again with other bytes, or
    // there would be nothing to ask about.
    writeDataFile("DataSpace/big.csv", "x\n");
    clearTrace();
    drop({package});
    EXPECT_FALSE(dropAnswers());
    EXPECT_EQ(readFile(file), csv);
    const std::vector<std::string> packed = rowLines();
    python("packed = big.copy()");
    ASSERT_TRUE(openCsvFile(file));
    EXPECT_EQ(rowLines(), packed);
    EXPECT_EQ(python("print(len(packed), packed.equals(big))"), fmt::format("{} True", packed.size() - 1));

    // A quote that nothing closes leaves its record open to the end of the member.
    std::string open = "n,text\n\"open,1\n";
    for (int row = 0; open.size() < (3 << 20); ++row)
        open += fmt::format("{},plain {}\n", row, row);
    drop({writePackage("SIO/open.sio", {{"C:\\w\\open.csv;DataSpace;sheet", open}})});
    dataSlots().current = findDataSlot("open");
    const std::vector<std::string> opened = rowLines();
    ASSERT_TRUE(openCsvFile(joinPath(dataSpace, "open.csv")));
    EXPECT_EQ(rowLines(), opened);
    // Taken as one record, the member would give a header and a single row. Its 3 MB hold more
    // than 160,000 short lines, so a count above 100,000 shows that the open quote did not swallow
    // them.
    EXPECT_GT(opened.size(), 100'000U);
    EXPECT_EQ(traceErrors(), "");
}

// Drops packages whose entries name a place outside their folder or a settings file, then one that
// meets an existing file. The first kind is refused outright; the second depends on the user's
// answer.
TEST_F(HostilePackages, AMemberThatWouldLeaveTheDataRootOrReplaceAFileIsNotWrittenUnasked)
{
    start();
    const std::string mine = writeDataFile("DataSpace/mine.py", "kept = 1\n");
    // In turn: a folder that climbs out, an absolute folder, a file name that is itself the parent
    // folder, a folder that climbs out after a valid start, and vqzt_set.xml with no folder named.
    const std::string unsafe[] = {"C:\\w\\a.py;../../outside;", "C:\\w\\a.py;/tmp;", "C:\\w\\..;DataSpace;",
                                  "C:\\w\\a.py;DataSpace/../..;", "C:\\w\\vqzt_set.xml;;"};
    for (const std::string& entry : unsafe) {
        SCOPED_TRACE(entry);
        clearTrace();
        // The harmless member comes first, so its absence afterwards shows that all entries are
        // checked before the first file is written.
        drop({writePackage("SIO/unsafe.sio", {{"C:\\w\\fine.py;Temp;", "fine"}, {entry, "bad"}})});
        EXPECT_THAT(traceErrors(), HasSubstr("may not put"));
        EXPECT_FALSE(fileExists(joinPath(dataRoot(), "Temp/fine.py"))) << "nothing is written";
    }
    EXPECT_FALSE(fileExists(joinPath(homeFolder(), "outside/a.py")));

    const std::string package = writePackage("SIO/replace.sio", {{"C:\\w\\mine.py;DataSpace;", "packed = 2\n"}});
    expectButton("Cancel");
    drop({package});
    EXPECT_FALSE(dropAnswers()) << "the question was asked";
    EXPECT_EQ(readFile(mine), "kept = 1\n");
    // The same package is dropped again, so the answer alone decides between the old and the new
    // text.
    expectButton("OK");
    drop({package});
    EXPECT_FALSE(dropAnswers()) << "the question was asked";
    EXPECT_EQ(readFile(mine), "packed = 2\n");
}

// All the venues share the panel title P and the Operator title Run, so only the printed number
// tells whether the panel that opened belongs to the venue just dropped.
TEST_F(HostilePackages, AVenueOfAnyNameOpensItsOwnPanelFromThePackage)
{
    start();
    // These names hold what other syntaxes use: Qt menus read & as a shortcut mark, and the others
    // have blanks, a comma, brackets, $ and @.
    const std::string names[] = {"plain", "R&D tools", "vqzt $[!mark] a,b", "@P"};
    for (std::size_t i = 0; i < std::size(names); ++i) {
        SCOPED_TRACE(names[i]);
        clearTrace();
        // Each venue has the same panel under another menu, and the same Operator in it.
        const std::string venue = R"(<vqzt rl="0" id=""><vqzt rl="b110" id="Menu)" + std::to_string(i) +
                                  R"("><vqzt rl="12" id="P" cp="P"><vqzt rl="1d" id="Run" cp="'ran )" +
                                  std::to_string(i) + R"('"/></vqzt></vqzt></vqzt>)";
        // The kind "venue P" asks for panel P to be opened once the venue is in place.
        drop({writePackage("SIO/venue.sio", {{"C:\\w\\" + names[i] + ".vn.xml;Venue;venue P", venue}})});
        EXPECT_EQ(traceErrors(), "");
        EXPECT_EQ(runOperator("Run"), "ran " + std::to_string(i));
        EXPECT_TRUE(findMenuItem(*window().menuBar(), {"VENUE", names[i]}));
        // The popup choice and the OK are set before the right click that needs them. Closing the
        // panel here keeps it from being taken for the next venue's.
        expectPopup({"Close Panel"});
        expectButton("OK");
        click(views().panel->canvas(), {views().panel->canvas().width() / 2, views().panel->canvas().height() - 5},
              Qt::RightButton);
    }
    drop({writePackage("SIO/venue.sio", {{"C:\\w\\other.vn.xml;Venue;venue Missing", "<vqzt rl=\"0\" id=\"\"/>"}})});
    EXPECT_THAT(traceErrors(), HasSubstr("The venue other has no panel \"Missing\""));
}

std::vector<std::string> hostilePrograms()
{
    // The order matters: a test below looks at the output of programs 0 and 3. The last string has
    // a length of 10 so that it goes on past its NUL.
    return {
        "(\"A\t&B \\\"q\\\" 'x'\",\r\n '</vqzt>', \"$[!mark1]\", ' &amp; ')",
        "('lone',\r 'cr',\r\r\n 'twice')",
        "'$[!mark2 a=\"1\"]' + '</vqzt><vqzt rl=\"1\">' + '&#x0a;&lt;'",
        "'\u201Ccurly\u201D \u2018single\u2019'",
        "  '''lead\r\n\r\n\ttrail'''  \t",
        "'" + std::string(5000, 'w') + "'",
        std::string("'nul\0byte'", 10),
    };
}

/// A venue whose panel P has an Operator RunN for each program.
std::string venueOf(const std::vector<std::string>& programs)
{
    std::string operators;
    // Escaping keeps quotes and tags within a program from ending the cp attribute or the element.
    // The same escaped text is what the tests expect in the saved files.
    for (std::size_t i = 0; i < programs.size(); ++i)
        operators += "<vqzt rl=\"1d\" id=\"Run" + std::to_string(i) + "\" cp=\"" + escapeText(programs[i]) + "\"/>";
    return "<vqzt rl=\"0\" id=\"\"><vqzt rl=\"b110\" id=\"Tools\"><vqzt rl=\"12\" id=\"P\" cp=\"P\">" + operators +
           "</vqzt></vqzt></vqzt>";
}

// Runs each program from the panel, takes the venue through the diagram and back into the same
// file, then compares both the saved text and a second run.
TEST_F(HostilePackages, VenueProgramsComeBackFromTheDiagramByteForByte)
{
    const std::vector<std::string> programs = hostilePrograms();
    // Written before start(), so that the VENUE menu picked from below can offer it.
    const std::string venue = writeDataFile("Venues/hostile.vn.xml", venueOf(programs));
    start();
    pickMenu({"VENUE", "hostile"});
    pickMenu({"Tools", "P"});
    // The first outputs serve as the reference for the runs after the save, so most programs need
    // no expected text of their own.
    std::vector<std::string> firstRuns;
    for (std::size_t i = 0; i < programs.size(); ++i)
        firstRuns.push_back(runOperator("Run" + std::to_string(i)));
    EXPECT_THAT(firstRuns[0], HasSubstr("'</vqzt>', '$[!mark1]', ' &amp; '"));
    EXPECT_THAT(firstRuns[3], HasSubstr("\u201Ccurly\u201D \u2018single\u2019"));

    pressTool("Diag");
    expectFileDialog(venue);
    pickMenu({"FILE", "Load Diagram from XML File..."});
    pickTab("hostile");
    // The diagram is saved over the file it came from, so what is read next is the program's own
    // writing, not the text that venueOf made.
    expectFileDialog(venue);
    pickMenu({"FILE", "Save Diagram..."});
    const auto saved = readFile(venue).value_or("");
    for (std::size_t i = 0; i < programs.size(); ++i)
        EXPECT_EQ(savedProgram(saved, "Run" + std::to_string(i)), escapeText(programs[i])) << i;

    expectButton("OK");
    pickMenu({"FILE", "Close Diagram"});
    pickMenu({"Tools", "P"});
    for (std::size_t i = 0; i < programs.size(); ++i)
        EXPECT_EQ(runOperator("Run" + std::to_string(i)), firstRuns[i]) << i;
}

// Takes the venue into a report as a button, through an RTF file, and out again by a click on that
// button.
TEST_F(HostilePackages, VenueProgramsEmbeddedInTheReportComeBackFromItsFile)
{
    const std::vector<std::string> programs = hostilePrograms();
    const std::string venue = writeDataFile("Venues/hostile.vn.xml", venueOf(programs));
    start();
    pickMenu({"VENUE", "hostile"});
    shell().showPane(Pane::Report);
    ReportWindow& report = *views().report;
    // The report starts empty, so the one button counted below is the embedded venue.
    reportDocument().load({});
    expectFileDialog(venue);
    shell().operations().runCommand("Embed Venue");
    ASSERT_EQ(docButtons(report.doc()).size(), 1U);
    const std::string saved = joinPath(dataRoot(), "DataSpace/embedded.rtf");
    expectFileDialog(saved);
    report.command(Cmd::SaveRtf);
    // Clearing between save and open means that the button found afterwards can come only from the
    // RTF file.
    report.command(Cmd::ClearText);
    report.command(Cmd::OpenRtf, saved);
    ASSERT_EQ(docButtons(report.doc()).size(), 1U);
    // Pending events are handled before the button's rectangle is asked for, as the click is aimed
    // at its centre.
    QCoreApplication::processEvents();
    const std::string back = joinPath(dataRoot(), "Venues/back.vn.xml");
    // The click asks where to put the venue; a new name keeps the result apart from the file that
    // was embedded.
    expectFileDialog(back);
    click(*report.viewport(), report.buttonRect(docButtons(report.doc()).front()).center());
    const std::string written = readFile(back).value_or("");
    for (std::size_t i = 0; i < programs.size(); ++i)
        EXPECT_EQ(savedProgram(written, "Run" + std::to_string(i)), escapeText(programs[i])) << i;
    EXPECT_EQ(traceErrors(), "");
}

} // namespace
} // namespace tavrik::test
