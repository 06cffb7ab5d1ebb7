// The settings files when they are damaged, stale or can't be written, and what saves cut short leave behind.

#include "frame_test_support.h"

#include "data/data_slots.h"
#include "data/recent_files.h"
#include "elements/documents.h"
#include "frame/data_root.h"
#include "platform/files.h"
#include "platform/text.h"
#include "shell/settings.h"
#include "shell/state.h"
#include "support/user_rights.h"
#include "ui/views.h"

#include <QMessageBox>
#include <QProcess>

#include <chrono>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace tavrik::test {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// For a folder: it can be listed and entered, but nothing in it can be created, renamed or
// removed.
constexpr auto readOnly = fs::perms::owner_read | fs::perms::owner_exec;

// The fixed seed gives the same bytes at each run, so a failure can be repeated. The cast keeps
// the low byte of each number.
std::string randomBytes(std::size_t count)
{
    std::mt19937 generator(15);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator());
    return bytes;
}

/// A settings file as the program writes it, the lists first, so that close.state comes after byte 2000.
std::string lastRunSettings(std::string_view layout)
{
    // The 40 records come to 2500 bytes, so a cut at byte 2000 falls inside this list, before
    // close.state and the layout.
    std::string records;
    for (int file = 0; file < 40; ++file)
        records += fmt::format("/home/user/project/results/table{}.csv,2024.03.05 14:07:09*{};\n", file, file + 1);
    // Takes off the last line break but leaves the semicolon before it.
    records.pop_back();
    return fmt::format("<vqzt rl=\"\">\n<vqzt rl=\"330\" id=\"Property\">\n"
                       "<vqzt rl=\"130 0\" id=\"sys1flg\" cp=\"1000000\"/>\n"
                       "<vqzt rl=\"130 0\" id=\"user.szRecentFiles\" cp=\"{}\"/>\n"
                       "<vqzt rl=\"130 0\" id=\"close.state\" cp=\"19\"/>\n"
                       "<vqzt rl=\"130 0\" id=\"user.vista0\" cp=\"{}\"/>\n"
                       "</vqzt>\n</vqzt>\n",
                       records, layout);
}

/// Files of the data root whose name begins so, with their folder.
std::vector<std::string> filesStarting(std::string_view folder, std::string_view start)
{
    std::vector<std::string> found;
    for (const std::string& name : listFiles(folder))
        if (name.starts_with(start))
            found.push_back(joinPath(folder, name));
    return found;
}

/// The process id of a process that has ended.
pid_t endedProcess()
{
    // The child leaves by _exit, which runs none of the exit handlers it inherited from the test
    // and flushes none of its buffers.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    // Until it is waited for, an ended child remains as a zombie and its id still counts as that
    // of a process.
    waitpid(child, nullptr, 0);
    return child;
}

/// Starts a save of each file in a process that is killed before any save ends, and returns the temporaries left.
std::vector<std::string> killedSaves(const std::vector<std::string>& paths)
{
    // The result follows the order of paths, which the caller indexes by. The paths have to lie in
    // different folders, since a folder that came twice would have its temporaries listed twice.
    const pid_t writer = fork();
    if (writer == 0) {
        for (const std::string& path : paths)
            (void)(new AtomicFileWriter(path))->write("half");
        // SIGKILL can't be caught, so no destructor or handler tidies up. The writers are made
        // with new and not deleted for the same reason: their destructors must not run at the end
        // of the loop.
        raise(SIGKILL);
    }
    waitpid(writer, nullptr, 0);
    std::vector<std::string> left;
    for (const std::string& path : paths)
        for (const std::string& temporary : filesStarting(folderOf(path), fmt::format(".tavrik-{}-", writer)))
            left.push_back(temporary);
    return left;
}

// Adds the question that an exit asks when settings could not be saved. Tests that expect no
// question just close the window.
class SettingsFiles : public FrameTest {
protected:
    /// Answers the next question about unsaved settings with this button, after checking what it names.
    void expectSettingsQuestion(std::string button, std::vector<std::string> mentions)
    {
        // The handler runs when the dialog opens, after this function has returned, so it owns its
        // button and mentions. Two calls in a row answer two questions, in the order of the calls.
        expectDialog([button = std::move(button), mentions = std::move(mentions)](QDialog& dialog) {
            const auto* box = qobject_cast<QMessageBox*>(&dialog);
            ASSERT_NE(box, nullptr);
            const std::string question = box->text().toStdString();
            EXPECT_THAT(question, HasSubstr("The settings could not all be saved"));
            for (const std::string& mention : mentions)
                EXPECT_THAT(question, HasSubstr(mention));
            pressButton(dialog, button);
        });
    }
};

// A way to spoil a file: of receives the whole content and returns what is written in its place.
// Being a plain function pointer, it takes lambdas without captures.
struct Damage {
    std::string_view name;
    std::string (*of)(const std::string& whole);

    // GoogleTest finds this through the argument's type and prints the name in place of the raw
    // bytes of the struct.
    friend void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }
};

// The last two are well formed, so it takes a look at the content, and not just at the syntax, to
// see that they can't serve as a symbol file.
const Damage symbolDamages[] = {
    {"Random", [](const std::string&) { return randomBytes(50 << 10); }},
    {"Truncated", [](const std::string& whole) { return whole.substr(0, 2000); }},
    {"ADiagram", [](const std::string&) { return std::string(R"(<vqzt rl="0"><vqzt rl="10" id="r"/></vqzt>)"); }},
    // as an earlier version left it after reading a damaged file: the icons it had met since, but no keywords
    {"NoKeywords",
     [](const std::string&) {
         return std::string("<vqzt rl=\"\">\n<vqzt rl=\"330\" id=\"Property\">\n"
                            "<vqzt rl=\"230 a\" id=\"fun\" cp=\"BAQwAB\"/>\n</vqzt>\n</vqzt>\n");
     }},
};

class DamagedSymbolFile : public SettingsFiles, public WithParamInterface<Damage> {};

// The damaged file is moved aside unchanged, the installed one takes its place for this run, and
// the exit writes a good file under the old name.
TEST_P(DamagedSymbolFile, IsKeptAsideAndTheInstalledOneRead)
{
    const std::string installed = joinPath(stageFolder(), "seed/vqztset.xml");
    const std::string damage = GetParam().of(readFile(installed).value());
    writeLastRun({});
    // writeDataFile() returns the full path, which the message has to name along with that of the
    // kept file and of the installed one.
    const std::string damaged = writeDataFile(symbolFileName, damage);
    start();

    const std::vector<std::string> kept = filesStarting(dataRoot(), "vqztset.damaged-");
    ASSERT_EQ(kept.size(), 1U);
    EXPECT_EQ(readFile(kept[0]), damage);
    EXPECT_THAT(traceErrors(), AllOf(HasSubstr(damaged), HasSubstr(kept[0]), HasSubstr(installed)));
    // Looked up in the running program: the message alone would not show that the installed file
    // was really taken in.
    EXPECT_GT(keywordLookup("import"), 0) << "Python keywords are coloured";
    EXPECT_GT(keywordLookup("1select"), 0) << "and SQL keywords too";

    EXPECT_TRUE(window().close());
    EXPECT_THAT(dataFile(symbolFileName), HasSubstr(R"(<vqzt rl="230 2" id="import")"));
    // The exit writes a new symbol file and must leave the kept one as it was.
    EXPECT_EQ(readFile(kept[0]), damage);
}

// The name of the damage ends the name of the test, so it has to be unique in its list and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Settings, DamagedSymbolFile, ValuesIn(symbolDamages),
                         [](const TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(SettingsFiles, ASymbolFileThatCannotBeKeptAsideIsNotWrittenOver)
{
    writeLastRun({});
    // The outer element isn't closed, which is what the message calls cut short.
    const std::string damaged =
        writeDataFile(symbolFileName, "<vqzt rl=\"\"><vqzt rl=\"230 2\" id=\"import\" cp=\"1\"/>");
    // Renaming needs write permission on the folder, not on the file. The file can thus still be
    // read and found damaged, but not moved aside.
    fs::permissions(dataRoot(), readOnly);
    {
        // Root passes over permission bits, so the part that depends on them runs within the scope
        // of this object.
        const WithoutOverride asAUser;
        start();
        EXPECT_THAT(traceErrors(), HasSubstr(damaged + "\" could not be read (it is cut short), nor renamed"));
        // Writable again before the exit: what keeps the symbol file from being saved is now the
        // failed read at the start, not the rights, and the question has to say so.
        fs::permissions(dataRoot(), fs::perms::owner_all);
        expectSettingsQuestion("Quit Without Saving", {damaged + ": it could not be read at the start"});
        EXPECT_TRUE(window().close());
    }
    // The damaged file is the one copy of what the user had, so not a byte of it may change.
    EXPECT_EQ(dataFile(symbolFileName), "<vqzt rl=\"\"><vqzt rl=\"230 2\" id=\"import\" cp=\"1\"/>");
    EXPECT_EQ(savedSetting("close.state"), "19") << "the other files are saved";
}

// These spoil the settings file and its copy. A file of no bytes counts as damaged too, and is
// kept aside like the others.
const Damage damages[] = {
    {"Truncated", [](const std::string& whole) { return whole.substr(0, 2000); }},
    {"Random", [](const std::string& whole) { return randomBytes(whole.size()); }},
    {"Garbage", [](const std::string& whole) { return std::string(whole.size(), 'x'); }},
    {"Empty", [](const std::string&) { return std::string(); }},
};

class DamagedSettings : public SettingsFiles, public WithParamInterface<Damage> {};

// With the main file and its copy both damaged, the installed settings are what is left to read.
// Each of the two is kept in its own folder, and both are named in the messages.
TEST_P(DamagedSettings, AreKeptAsideAndSaid)
{
    seedDataRoot(joinPath(stageFolder(), "seed"), dataRoot()); // as a first start left it
    const std::string damage = GetParam().of(lastRunSettings("90 40 0 0"));
    const std::string main = writeDataFile(settingsFileName, damage);
    const std::string copy = writeDataFile(settingsCopyName, damage);
    start();

    const std::vector<std::string> keptMain = filesStarting(dataRoot(), "vqzt_set.damaged-");
    const std::vector<std::string> keptCopy = filesStarting(dataRoot() + "/Temp", "vqzt_set.damaged-");
    ASSERT_EQ(keptMain.size(), 1U);
    ASSERT_EQ(keptCopy.size(), 1U);
    EXPECT_EQ(readFile(keptMain[0]), damage);
    EXPECT_EQ(readFile(keptCopy[0]), damage);
    EXPECT_THAT(traceErrors(), AllOf(HasSubstr(main + "\" could not be read"), HasSubstr(keptMain[0]),
                                     HasSubstr(copy + "\" could not be read"), HasSubstr(keptCopy[0]),
                                     HasSubstr("read from the installed")));
    EXPECT_THAT(captions(views().venueTabs), ElementsAre("sample")) << "as on a first start";
    // 90 is the width in the layout that was spoilt, so it would show here if part of the file had
    // been applied before the damage was met.
    EXPECT_NE(settings().vistaWidthShare[0], 90) << "nothing of a damaged file is applied";
}

INSTANTIATE_TEST_SUITE_P(Settings, DamagedSettings, ValuesIn(damages),
                         [](const TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// Just the main file is cut, and the copy holds the same settings whole, so nothing the user set
// is lost.
TEST_F(SettingsFiles, ADamagedSettingsFileGivesWayToItsGoodCopy)
{
    const std::string main = writeDataFile(settingsFileName, lastRunSettings("90 40 0 0").substr(0, 2000));
    const std::string copy = writeDataFile(settingsCopyName, lastRunSettings("90 40 0 0"));
    start();
    EXPECT_THAT(traceErrors(), AllOf(HasSubstr(main + "\" could not be read (it is cut short)"),
                                     HasSubstr("The settings are read from \"" + copy + "\"")));
    EXPECT_EQ(settings().vistaWidthShare[0], 90);
    EXPECT_TRUE(window().close());
    // The exit writes both files, which makes the main one good again.
    EXPECT_EQ(dataFile(settingsFileName), dataFile(settingsCopyName));
}

TEST_F(SettingsFiles, AnUnreadableSettingsFileIsKeptAsideAsWell)
{
    writeLastRun({{"user.vista0", "90 40 0 0"}});
    const std::string main = joinPath(dataRoot(), settingsFileName);
    // The file can't be opened, but it can still be renamed, since that depends on the rights of
    // its folder.
    fs::permissions(main, fs::perms::none);
    {
        const WithoutOverride asAUser;
        start();
    }
    EXPECT_THAT(traceErrors(), HasSubstr(main + "\" could not be read (Permission denied); it is kept as"));
    // The main file can't have given this value, as it could not be read.
    EXPECT_EQ(settings().vistaWidthShare[0], 90);
    EXPECT_TRUE(window().close());
    EXPECT_EQ(savedSetting("user.vista0"), "90 40 0 0");
}

// The age of the files decides which is read when both are good. The second half sees to it that a
// copy that can't be written stays the older one.
TEST_F(SettingsFiles, AStaleCopyNeverWinsOverTheNewerFile)
{
    const std::string main = writeDataFile(settingsFileName, lastRunSettings("90 40 0 0"));
    const std::string copy = writeDataFile(settingsCopyName, lastRunSettings("30 15 0 0"));
    // The copy was written last and would otherwise be the newer file. An hour leaves no doubt,
    // however coarse the file system's times are.
    fs::last_write_time(copy, fs::last_write_time(main) - std::chrono::hours(1));
    start();
    EXPECT_EQ(traceErrors(), "");
    EXPECT_EQ(settings().vistaWidthShare[0], 90);
    EXPECT_EQ(settings().vistaHeightShare[0], 40);

    pressTool("Select Vista/Resize Windows");
    for (int press = 0; press < 3; ++press)
        pressTool("Increase Trace Window");
    const std::string layout = fmt::format("{} {} 0 0", settings().vistaWidthShare[0], settings().vistaHeightShare[0]);
    // If the presses had changed nothing, finding this layout in the saved file would prove
    // nothing.
    ASSERT_NE(layout, "90 40 0 0");

    // Now the main file can be saved and the copy can't. No question is expected, since one good
    // file is enough to keep the settings.
    fs::permissions(copy, fs::perms::owner_read);
    {
        const WithoutOverride asAUser;
        EXPECT_TRUE(window().close()) << "nothing is lost, so nothing is asked";
    }
    EXPECT_EQ(savedSetting("user.vista0"), layout);
    EXPECT_THAT(dataFile(settingsCopyName), HasSubstr("30 15 0 0"));
    // The copy still holds 30 15, so the next start would bring back the old layout if the copy
    // counted as the newer file.
    EXPECT_GT(fs::last_write_time(main), fs::last_write_time(copy)) << "so the next start takes the new layout";
}

TEST_F(SettingsFiles, ExitAsksWhenTheSettingsCannotBeSaved)
{
    start();
    const std::string main = joinPath(dataRoot(), settingsFileName);
    settings().gateClearance = "changed";
    // The folder stays writable, so a new file could be put in place of this one; the save has to
    // respect the rights of the file itself.
    fs::permissions(main, fs::perms::owner_read);
    {
        const WithoutOverride asAUser;
        // Retry saves again, fails for the same reason and brings the second question. Cancel then
        // gives up the exit: close() returns false and the window stays.
        expectSettingsQuestion("Retry", {main + ": Permission denied"});
        expectSettingsQuestion("Cancel", {main + ": Permission denied"});
        EXPECT_FALSE(window().close());
        EXPECT_TRUE(window().isVisible());

        clearTrace();
        // A save outside the exit asks nothing and reports the failure in the trace.
        saveConfiguration();
        EXPECT_THAT(traceErrors(), HasSubstr("Cannot save \"" + main + "\": Permission denied"));
    }
    fs::permissions(main, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(window().close()) << "nothing is asked once the settings are saved";
    EXPECT_EQ(savedSetting("user.clearance"), "changed");
}

// Items are parted by a semicolon with a line break after it. A semicolon inside a path or address
// has no line break behind it, and so must not split the item.
TEST_F(SettingsFiles, PathsWithTheListSeparatorOrLineBreaksAreReopened)
{
    const std::string table = writeHomeFile("work/semi;colon/s1.csv", "a,b\n1,2\n");
    const std::string diagram =
        writeHomeFile("work/semi;colon/plan.xml", R"(<vqzt rl="0"><vqzt rl="10" id="r"/></vqzt>)");
    const std::string broken =
        writeHomeFile("work/line\nbreak/chart.xml", R"(<vqzt rl="0"><vqzt rl="10" id="r"/></vqzt>)");
    const std::string notes = homeFolder() + "/work/semi;colon/notes.py";
    const std::string url = "https://example.com/a;b";
    // in the form the program writes: one item to a line, and a line break inside an item as a reference
    writeLastRun({{"user.szDataFiles", table + ";\n"},
                  {"user.szDiagFiles", diagram + ";\n" + replaceAll(broken, "\n", "&#x0a;") + ";\n"},
                  {"user.szDiagURLs", url + ";\nhttps://example.com/c"},
                  {"user.szRecentFiles", notes + ",2024.03.05 14:07:09*1;\n/c.py,2024.03.05 14:07:10*2"}});
    start();
    EXPECT_EQ(traceErrors(), "");
    EXPECT_NE(findDataSlot("s1"), noDataSlot);
    EXPECT_THAT(captions(views().venueTabs), ElementsAre("plan", "chart"));
    EXPECT_THAT(settings().diagramUrls, ElementsAre(url, "https://example.com/c"));
    EXPECT_THAT(recentList, Contains(Field(&RecentFile::path, notes)));

    // One value and not a list, so even the semicolon followed by a line break has to come back as
    // it was.
    settings().gateClearance = "one\r\ntwo\tthree;\nfour";
    saveConfiguration();
    EXPECT_EQ(savedSetting("user.szDataFiles"), table + ";\n");
    // The expected text has the real line break of the path where the settings above were given
    // the reference, so reading the value back has to undo the escaping.
    EXPECT_EQ(savedSetting("user.szDiagFiles"), diagram + ";\n" + broken + ";\n");
    EXPECT_EQ(savedSetting("user.szDiagURLs"), url + ";\nhttps://example.com/c");
    EXPECT_EQ(savedSetting("user.clearance"), settings().gateClearance) << "every control character comes back";
}

// Tells apart the temporaries of dead processes, which go, and files that merely look like them,
// which stay.
TEST_F(SettingsFiles, WhatKilledSavesLeftIsRemovedAtTheNextStart)
{
    const std::string script = writeHomeFile("work/a.py", "pass\n");
    const std::string recent = writeHomeFile("elsewhere/b.py", "pass\n");
    // The settings name the script and the recent file, and this is how the start learns of their
    // folders outside the data root.
    writeLastRun({{"user.lastpy", script}, {"user.szRecentFiles", recent + ",2024.03.05 14:07:09*1"}});
    const std::vector<std::string> left =
        killedSaves({writeDataFile("a.xml", "old"), writeDataFile("DataSpace/Bitmaps/a.bmp", "old"), script, recent});
    // An ASSERT, because left[2], the temporary beside the script, is used below.
    ASSERT_EQ(left.size(), 4U);
    // Names like those of the temporaries that are the user's own, or a running save's.
    const std::string dead = fmt::format(".tavrik-{}-1", endedProcess());
    // The id is that of the test itself, which is running, so its save may still be under way.
    const std::string live = fmt::format(".tavrik-{}-1", getpid());
    // Beside the running save's file stand a name without a process id, one with the id of an
    // ended process but made by an ordinary write, and one with an ending after the number. The
    // name by itself thus doesn't settle that a file may go.
    std::vector<std::string> kept{writeDataFile(live, "being written"), writeHomeFile("work/.tavrik-notes", ""),
                                  writeHomeFile("work/" + dead, "mine"), writeDataFile(dead + ".old", "mine")};
    // A copy that keeps every attribute of the temporary, as a backup program makes it, is the user's too.
    const std::string copy = joinPath(homeFolder(), fmt::format("work/.tavrik-{}-2", endedProcess()));
    ASSERT_EQ(
        QProcess::execute("cp", {"--preserve=all", QString::fromStdString(left[2]), QString::fromStdString(copy)}), 0);
    kept.push_back(copy);
    start();

    for (const std::string& path : left) {
        EXPECT_FALSE(fileExists(path)) << path;
        // The removal is told as well as done: the trace names the path.
        EXPECT_THAT(trace(), HasSubstr(path));
    }
    for (const std::string& path : kept)
        EXPECT_TRUE(fileExists(path)) << path;
}

// Calls settingsDamage() directly, without a window. It returns nothing for a whole file and a
// description of the damage otherwise.
TEST(SettingsDamage, EveryCutOfAWrittenFileIsTold)
{
    const std::string whole = lastRunSettings("50 25 0 0");
    EXPECT_EQ(settingsDamage(whole), std::nullopt);
    // An XML declaration, Windows line ends, angle brackets inside a value and more than one outer
    // element don't count as damage.
    EXPECT_EQ(settingsDamage("<?xml version=\"1.0\"?>\r\n<vqzt rl=\"130 0\" id=\"a\" cp=\"<b>\"/>\n<vqzt/>"),
              std::nullopt);
    // The final line break is left out of the cuts, because a file that lacks just that is still
    // whole. The longest cut tried lacks the last closing bracket, and the shortest is the empty
    // file.
    const std::size_t end = whole.find_last_not_of('\n') + 1;
    for (std::size_t cut = 0; cut < end; ++cut)
        EXPECT_NE(settingsDamage(whole.substr(0, cut)), std::nullopt) << "cut at " << cut;

    EXPECT_THAT(settingsDamage(whole + "</vqzt>"), Optional(HasSubstr("something other than settings")));
    EXPECT_THAT(settingsDamage("\n<html></html>"), Optional(StrEq("it is not a settings file")));
    // The junk is put in where this record began, so the byte reported has to be that same offset.
    const std::size_t record = whole.find("<vqzt rl=\"130 0\" id=\"close.state\"");
    EXPECT_THAT(settingsDamage(whole.substr(0, record) + "junk" + whole.substr(record)),
                Optional(HasSubstr(fmt::format("at byte {}", record))));
}

} // namespace
} // namespace tavrik::test
