#include "busy_bar_presses.h"
#include "documents/view/document_panes.h"
#include "documents/view/guide_window.h"
#include "documents/view/pad_window.h"
#include "documents/view/report_window.h"
#include "frame/workbench.h"
#include "paint_watch.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/scope.h"
#include "platform/text.h"
#include "pylink/channel.h"
#include "pylink/interpreters.h"
#include "pylink/python_literal.h"
#include "shell/settings.h"
#include "support/app_test.h"
#include "support/user_rights.h"
#include "ui/views.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProcess>

#include <fmt/format.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace tavrik::test {
namespace {

using namespace testing;
namespace fs = std::filesystem;

/// Files can grow to no more than a few bytes while this lives, as on a full disk.
class FullDisk {
public:
    FullDisk()
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        const rlimit small{100, saved_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FullDisk() { setrlimit(RLIMIT_FSIZE, &saved_); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit saved_{};
};

/// The processes whose parent is this one.
std::vector<int> childrenOf(qint64 parent)
{
    std::vector<int> children;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // "pid (name) state ppid ...", where the name may hold blanks and brackets
        std::string stat;
        std::getline(std::ifstream(entry.path() / "stat"), stat);
        const std::size_t nameEnd = stat.rfind(')');
        if (nameEnd != std::string::npos && std::atoll(stat.c_str() + nameEnd + 4) == parent)
            children.push_back(std::stoi(name));
    }
    return children;
}

/// Another workbench, started as from a terminal: the leader of a process group of its own, as a shell makes a job.
/// `home` gives it a data root of its own; an empty one shares ours.
void startWorkbench(QProcess& other, const std::string& home = {})
{
    other.setProgram(QString::fromStdString(joinPath(stageFolder(), "vqzt")));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!home.empty())
        environment.insert("HOME", QString::fromStdString(home));
    // What Python keeps to the end of a process is no leak, and its report would be taken for the exit status.
    environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
    other.setProcessEnvironment(environment);
    other.setChildProcessModifier([] { setpgid(0, 0); });
    other.start();
}

/// A disk of its own for a folder: a tmpfs that this process's main thread and the processes it starts see there, in a
/// mount namespace of their own, which goes with them.
class SmallDisk {
public:
    /// Why the disk cannot be made, such as a test run by a user who may not mount; nothing once it is there.
    std::optional<std::string> mount(const std::string& folder, std::string_view size)
    {
        fs::create_directories(folder);
        if (unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder.c_str(), "tmpfs", 0, fmt::format("size={},mode=0700", size).c_str()) != 0)
            return fmt::format("a tmpfs cannot be mounted on {}: {}", folder, strerror(errno));
        folder_ = folder;
        return std::nullopt;
    }
    bool resize(std::string_view size)
    {
        return ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT, fmt::format("size={}", size).c_str()) == 0;
    }

private:
    std::string folder_;
};

/// Whether the workbench has its Python link, which it has once it has launched its bridges.
bool linked(const QProcess& other)
{
    return !childrenOf(other.processId()).empty();
}

class NothingLost : public AppTest {
protected:
    void SetUp() override
    {
        start();
        shell().showPane(Pane::Pad3);
        pad().command(Cmd::LoadText, std::string(2000, '#') + "\nprint('kept')\n");
        pad().doc().setModified(true);
        clearTrace();
    }

    static PadWindow& pad() { return *views().pads[3]; }

    /// Saves the Pad to the file and says whether the file then holds its text.
    bool savePadAs(const std::string& path)
    {
        expectFileDialog(path);
        pad().command(Cmd::SaveText);
        return readFile(path) == pad().text();
    }

    bool saveReportAs(const std::string& path)
    {
        expectFileDialog(path);
        views().report->command(Cmd::SaveRtf);
        return readFile(path).value_or("").starts_with("{\\rtf");
    }
};

TEST_F(NothingLost, ASaveThatCannotBeWrittenSaysSoAndKeepsTheOldFile)
{
    const std::string old = writeDataFile("old.py", "old");
    const std::string folder = writeDataFile("locked/placeholder", "");
    const std::string locked = joinPath(folderOf(folder), "new.py");
    shell().showPane(Pane::Report);
    type(*views().report, "report text " + std::string(200, 'r'));
    shell().showPane(Pane::Pad3);

    {
        const FullDisk full;
        EXPECT_FALSE(savePadAs(old));
        EXPECT_FALSE(saveReportAs(old));
    }
    EXPECT_EQ(readFile(old), "old");
    EXPECT_THAT(listFiles(dataRoot()), Not(Contains(StartsWith(".tavrik-"))));

    fs::permissions(folderOf(locked), fs::perms::owner_read | fs::perms::owner_exec);
    {
        const WithoutOverride asAUser;
        EXPECT_FALSE(savePadAs(locked));
        EXPECT_FALSE(saveReportAs(locked));
    }
    fs::permissions(folderOf(locked), fs::perms::owner_all);
    EXPECT_FALSE(fileExists(locked));

    EXPECT_THAT(traceErrors(), AllOf(HasSubstr("Cannot save \"" + old + "\": File too large"),
                                     HasSubstr("Cannot save \"" + locked + "\": Permission denied")));
    EXPECT_THAT(trace(), Not(HasSubstr("Save Python Source file")));
    EXPECT_TRUE(pad().doc().isModified());
    EXPECT_TRUE(views().report->doc().isModified());

    EXPECT_TRUE(savePadAs(old));
    EXPECT_TRUE(saveReportAs(locked));
    EXPECT_FALSE(pad().doc().isModified());
}

TEST_F(NothingLost, ASaveOverwritesTheFileThatOtherNamesAndLockedFoldersHold)
{
    const std::string linked = writeDataFile("linked/a.py", "old");
    const std::string other = writeHomeFile("elsewhere/a.py", "");
    fs::remove(other);
    fs::create_hard_link(linked, other);
    EXPECT_TRUE(savePadAs(linked));
    EXPECT_EQ(readFile(other), pad().text()) << "the other name sees the saved text";

    const std::string locked = writeDataFile("locked/a.py", "old");
    fs::permissions(folderOf(locked), fs::perms::owner_read | fs::perms::owner_exec);
    {
        const WithoutOverride asAUser;
        EXPECT_TRUE(savePadAs(locked));
        expectFileDialog(joinPath(folderOf(locked), "b.py"));
        pad().command(Cmd::SaveText);
    }
    fs::permissions(folderOf(locked), fs::perms::owner_all);
    EXPECT_THAT(traceErrors(), HasSubstr("the folder \"" + folderOf(locked) + "\" takes no new file"));
    EXPECT_THAT(listFiles(folderOf(locked)), ElementsAre("a.py"));
}

TEST_F(NothingLost, APadThatEndsBlocksOrLoopsLeavesTheWorkbenchUsable)
{
    EXPECT_THAT(python("exit()"), HasSubstr("SystemExit"));
    EXPECT_THAT(python("input()"), HasSubstr("EOFError"));
    {
        // The busy bar's Stop ends the loop.
        const std::string started = joinPath(dataRoot(), "looping");
        const BusyBarPresses user(window(), {BusyBarPresses::Press::Stop}, {started});
        EXPECT_THAT(python("open(" + pythonLiteral(started) + ", 'w').close()\nwhile True: pass"),
                    HasSubstr("KeyboardInterrupt"));
    }
    EXPECT_EQ(python("print(6*7)"), "42");
    EXPECT_TRUE(savePadAs(joinPath(dataRoot(), "after loop.py")));
}

// When the display goes, each changed document is kept in a file named for its window and its own file. A file name
// near the longest that a folder takes made that name too long, and the document was not kept.
TEST_F(NothingLost, WorkKeptWhenTheDisplayGoesFitsAFolderWhateverTheFileIsCalled)
{
    const std::string name = std::string(240, 'n') + "\u00e9\u00e9\u00e9\u00e9\u00e9.py"; // 253 bytes
    const std::string path = writeDataFile(name, "print('old')\n");
    pad().doc().setModified(false);
    expectFileDialog(path);
    pickMenu({"FILE", "Load PAD from source file..."});
    ASSERT_EQ(pad().text(), "print('old')\n");
    type(pad(), "# changed\n");
    const std::string folder = folderOf(writeDataFile("Recovered/now/placeholder", ""));
    const std::vector<std::string> kept = keepChangedWork(folder);
    ASSERT_EQ(kept.size(), 1U) << "the Pad is kept";
    EXPECT_EQ(readFile(kept[0]), pad().text());
    EXPECT_LE(fileNameOf(kept[0]).size(), 255U);
    EXPECT_THAT(fileNameOf(kept[0]), AllOf(StartsWith("Pad 3 - nnn"), EndsWith(".py")));
    EXPECT_TRUE(isValidUtf8(fileNameOf(kept[0])));
}

// The embedded Python lives in the workbench's process, and os._exit in a Pad ended it there and then, with every
// unsaved Pad. It ends the statement, as exit() does; a process that the statement forks still ends by it.
TEST_F(NothingLost, OsExitInAPadEndsTheStatementAndNotTheWorkbench)
{
    EXPECT_THAT(python("import os\nos._exit(3)"), HasSubstr("SystemExit: os._exit would end the workbench"));
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(python("child = os.fork() or os._exit(7)\nprint(os.waitpid(child, 0)[1] >> 8)"), "7");
    EXPECT_EQ(python("print(6*7)"), "42");
    EXPECT_TRUE(savePadAs(joinPath(dataRoot(), "after exit.py")));
}

// While a statement runs, descriptor 2 of the workbench goes into Python's output pipe too, and a warning that Qt
// wrote there from the window's thread, while a thread of the statement kept the pipe full, waited for ever on the
// reader, which waited on the window.
TEST_F(NothingLost, AWarningOfTheWindowWhileAThreadFloodsTheTraceDoesNotHangIt)
{
    // Longer than the pipe holds, so that it waits on the reader however the flood goes.
    int warnings = 0;
    const PaintWatch watch(window(), [&warnings](const QWidget&, std::size_t) {
        if (warnings++ < 3)
            qWarning("painted while Python printed %s", std::string(200'000, '.').c_str());
    });
    const std::string shown = python("import threading\n"
                                     "def flood():\n"
                                     "    for i in range(100000): print('line', i)\n"
                                     "t = threading.Thread(target=flood); t.start(); t.join(); print('joined')");
    EXPECT_GT(warnings, 0);
    EXPECT_THAT(shown, EndsWith("line 99999\njoined"));
    EXPECT_EQ(python("print(6*7)"), "42");
}

// Two windows of one file each saved over the other's save without a word, and what the first had saved was lost.
TEST_F(NothingLost, TwoWindowsOfOneFileDoNotSaveOverEachOtherUnasked)
{
    PadWindow& first = *views().pads[0];
    const std::string source = writeDataFile("shared.py", "print(1)\n");
    ASSERT_TRUE(first.loadSourceFile(source));
    expectButton("No"); // the Pad's own text, from SetUp
    ASSERT_TRUE(pad().loadSourceFile(source));
    type(first, "# first\n");
    ASSERT_TRUE(first.saveSourceTo(source));
    const std::string firstSaved = readFile(source).value();
    type(pad(), "# second\n");

    expectButton("No");
    EXPECT_FALSE(pad().saveSourceTo(source));
    EXPECT_EQ(readFile(source), firstSaved);
    EXPECT_THAT(traceErrors(), HasSubstr("\"" + source +
                                         "\" is not saved: another program or window has saved it "
                                         "since this one read it."));
    expectButton("Yes");
    EXPECT_TRUE(pad().saveSourceTo(source));
    EXPECT_EQ(readFile(source), pad().text());
    // A window's own saves ask nothing.
    type(pad(), "# again\n");
    EXPECT_TRUE(pad().saveSourceTo(source));

    // The Report and the Guide on one file.
    const std::string document = writeDataFile("shared.rtf", "{\\rtf1 shared\\par}");
    ReportWindow& report = *views().report;
    DocumentWindow& guide = *views().guide;
    ASSERT_TRUE(report.openRtfFile(document));
    ASSERT_TRUE(guide.openRtfFile(document));
    type(report, "report ");
    ASSERT_TRUE(report.saveOwnFile());
    type(guide, "guide ");
    expectButton("No");
    EXPECT_FALSE(guide.saveOwnFile());
    EXPECT_THAT(readFile(document).value_or(""), HasSubstr("report shared"));
}

TEST_F(NothingLost, AKilledBridgeIsReportedAndCanBeRestarted)
{
    ASSERT_GT(interpreters().size(), 1U) << "a bridge was built";
    settings().padInterp.fill(1);
    const std::string pid = python("print(os.getpid())");
    ASSERT_THAT(pid, MatchesRegex("[0-9]+"));
    ASSERT_EQ(kill(std::stoi(pid), SIGKILL), 0);

    clearTrace();
    const std::string answer = python("print(1)");
    EXPECT_THAT(answer, HasSubstr("has ended, so it runs nothing: Restart in Python Components (the toolbar's Control "
                                  "and Communications button) starts it again."));
    EXPECT_EQ(traceErrors(), answer + "\n");
    EXPECT_TRUE(restartInterpreter(1));
    EXPECT_EQ(python("print(2)"), "2");
    EXPECT_TRUE(savePadAs(joinPath(dataRoot(), "after kill.py")));
}

TEST_F(NothingLost, ASignalToEndAsksAboutUnsavedWorkAsTheCloseButtonDoes)
{
    // Nobody sends these to end a program; they change nothing.
    for (const int stray : {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGIO, SIGPIPE, SIGSTKFLT, SIGTRAP, SIGSYS,
                            SIGRTMIN, SIGRTMIN + 5, SIGRTMAX})
        ASSERT_EQ(kill(getpid(), stray), 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window().isVisible());

    for (const int stop : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGXCPU}) {
        std::string question;
        expectDialog([&question](QDialog& dialog) {
            question = dialog.findChild<QLabel*>("qt_msgbox_label")->text().toStdString();
            pressButton(dialog, "Cancel");
        });
        ASSERT_EQ(kill(getpid(), stop), 0);
        EXPECT_TRUE(waitUntil([&question] { return !question.empty(); })) << strsignal(stop);
        EXPECT_THAT(question, HasSubstr("modified"));
        EXPECT_TRUE(window().isVisible());
        EXPECT_THAT(pad().text(), HasSubstr("print('kept')"));
    }

    // Ctrl+C in the terminal reaches every process of the job, and a bridge that it ended would take Python's
    // variables with it.
    for (const int bridge : childrenOf(getpid()))
        EXPECT_NE(getpgid(bridge), getpgrp()) << "bridge " << bridge;

    expectButton("No");
    ASSERT_EQ(kill(getpid(), SIGTERM), 0);
    EXPECT_TRUE(waitUntil([this] { return !window().isVisible(); })) << "the user let the Pad go";
}

// A request to end that came while a statement ran was swallowed by the wait: the statement ran on, and when it was
// done the program went on as if nothing had been asked. It now stops the statement and then asks, as the close
// button does.
TEST_F(NothingLost, ASignalToEndWhileAStatementRunsStopsItAndAsks)
{
    const std::string running = joinPath(dataRoot(), "running");
    std::thread sender([&running] {
        while (!fileExists(running))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        kill(getpid(), SIGTERM);
    });
    std::string question;
    expectDialog([&question](QDialog& dialog) {
        question = dialog.findChild<QLabel*>("qt_msgbox_label")->text().toStdString();
        pressButton(dialog, "Cancel");
    });
    const std::string shown = python("import time\nopen(" + pythonLiteral(running) +
                                     ", 'w').close()\nfor i in range(200): time.sleep(0.1)\nprint('ran on')");
    sender.join();
    EXPECT_THAT(shown, AllOf(HasSubstr("KeyboardInterrupt"), Not(HasSubstr("ran on"))));
    EXPECT_TRUE(waitUntil([&question] { return !question.empty(); })) << "the request was lost";
    EXPECT_THAT(question, HasSubstr("modified"));
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(python("print(6*7)"), "42");
    EXPECT_TRUE(savePadAs(joinPath(dataRoot(), "after stop.py")));
}

using TerminalJob = AppTest;

TEST_F(TerminalJob, CtrlCClosesTheWorkbenchAsItsCloseButtonDoes)
{
    const std::string home = folderOf(writeHomeFile("terminal/placeholder", ""));
    QProcess other;
    startWorkbench(other, home);
    ASSERT_TRUE(other.waitForStarted());
    ASSERT_TRUE(waitUntil([&other] { return linked(other); }));

    // The terminal sends it to the whole job. With nothing unsaved, the close asks nothing and keeps the settings.
    ASSERT_EQ(kill(-static_cast<pid_t>(other.processId()), SIGINT), 0);
    ASSERT_TRUE(other.waitForFinished());
    EXPECT_EQ(other.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardError().right(2000).toStdString();
    EXPECT_TRUE(fileExists(joinPath(home, "Documents/Tavrik 3.0/Temp/vqzt_set.xml")));
}

/// Whether a library whose file name holds the text is loaded into the process: a sign of how far its Python's imports
/// have come.
bool hasLoaded(const QProcess& other, std::string_view library)
{
    std::ifstream maps(fmt::format("/proc/{}/maps", other.processId()));
    for (std::string line; std::getline(maps, line);)
        if (contains(line, library))
            return true;
    return false;
}

/// Whether the process has a handler of its own for the signal.
bool catches(const QProcess& other, int signal)
{
    std::ifstream status(fmt::format("/proc/{}/status", other.processId()));
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("SigCgt:"))
            return (std::stoull(line.substr(line.find_first_not_of(" \t", 7)), nullptr, 16) >> (signal - 1) & 1) != 0;
    return false;
}

TEST_F(TerminalJob, EndsWhateverMomentOfTheStartUpTheRequestComes)
{
    // Python imports numpy, pandas and pyplot in the background from its first moments, while the window is built,
    // the files reopened and the bridges started. A stray signal that comes first changes nothing.
    struct Moment {
        std::string_view what;
        std::function<bool(const QProcess&)> reached;
        int signal;
        int stray = 0;
    };
    const auto loaded = [](std::string_view library) {
        return [library](const QProcess& other) { return hasLoaded(other, library); };
    };
    const Moment moments[] = {
        {"the first moment that signals are caught", [](const QProcess& other) { return catches(other, SIGUSR1); },
         SIGTERM, SIGUSR2},
        {"Python's first imports", loaded("lib-dynload/"), SIGTERM},
        {"numpy's import", loaded("numpy/core/_multiarray_umath"), SIGINT},
        {"numpy's import", loaded("numpy/core/_multiarray_umath"), SIGTERM},
        {"pandas' import", loaded("pandas/_libs/lib."), SIGINT},
        {"pyplot's import", loaded("matplotlib/ft2font"), SIGTERM},
        {"the bridges' start", linked, SIGINT},
    };
    for (const Moment& moment : moments) {
        SCOPED_TRACE(fmt::format("{} during {}", strsignal(moment.signal), moment.what));
        const std::string home = folderOf(writeHomeFile(fmt::format("{}/placeholder", &moment - moments), ""));
        QProcess other;
        startWorkbench(other, home);
        ASSERT_TRUE(other.waitForStarted());
        ASSERT_TRUE(waitUntil([&] { return moment.reached(other); }));
        // Ctrl+C reaches the whole job; a system that ends the session sends SIGTERM to the program.
        const pid_t target = static_cast<pid_t>(other.processId());
        if (moment.stray) {
            ASSERT_EQ(kill(target, moment.stray), 0);
        }
        ASSERT_EQ(kill(moment.signal == SIGINT ? -target : target, moment.signal), 0);
        ASSERT_TRUE(other.waitForFinished()) << "the workbench ran on";
        EXPECT_EQ(other.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardError().right(2000).toStdString();
        EXPECT_TRUE(fileExists(joinPath(home, "Documents/Tavrik 3.0/Temp/vqzt_set.xml")));
    }
}

TEST_F(NothingLost, TwoWorkbenchesDoNotHearEachOther)
{
    python("mine = 'first'");
    QProcess other;
    startWorkbench(other, folderOf(writeHomeFile("other/placeholder", "")));
    ASSERT_TRUE(other.waitForStarted());
    EXPECT_TRUE(waitUntil([&other] { return linked(other); }));

    // Each Python still reaches its own workbench, and each workbench its own Python.
    EXPECT_EQ(python("print(mine, tr.job(back))"), "first back");
    EXPECT_EQ(other.state(), QProcess::Running);
    other.kill();
    other.waitForFinished();
    EXPECT_EQ(python("print(mine, tr.job(again))"), "first again");
    EXPECT_TRUE(savePadAs(joinPath(dataRoot(), "alone.py")));
}

/// A second workbench on the data root of a running one, which the test process is.
class SecondWorkbench : public AppTest {
protected:
    void SetUp() override
    {
        startWorkbench(first_);
        ASSERT_TRUE(first_.waitForStarted());
        ASSERT_TRUE(waitUntil([this] { return linked(first_); }));
    }
    void TearDown() override
    {
        first_.kill();
        first_.waitForFinished();
    }

    /// Answers the question about the data root in use with this button, after checking what it says.
    void expectInUseQuestion(std::string button)
    {
        expectDialog([this, button = std::move(button)](QDialog& dialog) {
            question_ = dialog.findChild<QLabel*>("qt_msgbox_label")->text().toStdString();
            pressButton(dialog, button);
        });
    }

    static std::string settingsFile() { return readFile(joinPath(dataRoot(), "vqzt_set.xml")).value_or(""); }

    QProcess first_;
    std::string question_;
};

TEST_F(SecondWorkbench, IsToldThatTheDataRootIsInUseAndCanStartWithoutWritingTheSettings)
{
    expectInUseQuestion("Start Read-Only");
    start();
    EXPECT_THAT(question_, AllOf(HasSubstr("The data folder \"" + dataRoot() + "\" is in use by Tavrik, process " +
                                           std::to_string(first_.processId())),
                                 HasSubstr("still running")));

    const std::string before = settingsFile();
    settings().gateClearance = "second";
    pickMenu({"EDIT", "Save Tavrik Configuration"});
    EXPECT_THAT(traceErrors(), HasSubstr("is not saved: this window started read-only for settings"));
    expectButton("Quit Without Saving");
    EXPECT_TRUE(window().close());
    EXPECT_EQ(settingsFile(), before);

    // The first one's settings are its own.
    ASSERT_EQ(kill(static_cast<pid_t>(first_.processId()), SIGTERM), 0);
    ASSERT_TRUE(first_.waitForFinished());
    EXPECT_EQ(first_.exitStatus(), QProcess::NormalExit);
    EXPECT_THAT(settingsFile(), AllOf(HasSubstr("id=\"close.state\""), Not(HasSubstr("second"))));
}

TEST_F(SecondWorkbench, BringsTheFirstForwardAndEnds)
{
    expectInUseQuestion("Bring Forward");
    const Workbench second({"vqzt"});
    EXPECT_TRUE(waitUntil([this] { return !question_.empty(); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(second.started());
    EXPECT_EQ(first_.state(), QProcess::Running);
}

// The first one ended while the question was open: Bring Forward said again and again that the window did not
// answer, and the root could be had only read-only or by starting once more.
TEST_F(SecondWorkbench, OwnsTheDataRootWhenTheFirstEndedWhileItAsked)
{
    expectDialog([this](QDialog& dialog) {
        first_.kill();
        first_.waitForFinished();
        pressButton(dialog, "Bring Forward");
    });
    start(); // an unexpected message fails the test
    EXPECT_EQ(python("print(6*7)"), "42");
    settings().gateClearance = "second";
    pickMenu({"EDIT", "Save Tavrik Configuration"});
    EXPECT_EQ(traceErrors(), "");
    EXPECT_THAT(settingsFile(), HasSubstr("second"));
}

TEST_F(SecondWorkbench, StartsAsTheOwnerOnceTheFirstWasKilled)
{
    first_.kill();
    first_.waitForFinished();
    start(); // an unexpected question fails the test
    EXPECT_EQ(python("print(6*7)"), "42");
}

TEST_F(NothingLost, AnExitNeverWritesOverSettingsThatAnotherProgramChanged)
{
    const std::string path = joinPath(dataRoot(), "vqzt_set.xml");
    const std::string theirs = readFile(path).value() + "<!-- theirs -->\n";
    ASSERT_FALSE(writeFileAtomic(path, theirs));
    settings().gateClearance = "mine";
    std::string question;
    expectButton("No"); // the Pad
    expectDialog([&question](QDialog& dialog) {
        question = dialog.findChild<QLabel*>("qt_msgbox_label")->text().toStdString();
        pressButton(dialog, "Quit Without Saving");
    });
    EXPECT_TRUE(window().close());
    EXPECT_THAT(question, HasSubstr(path + ": another program changed it after this one read it"));
    EXPECT_EQ(readFile(path), theirs);
}

using InstalledFiles = AppTest;

// A first start that the disk kept from copying the calculator's image left the folder empty for good, and every
// formula said that the image was not found.
TEST_F(InstalledFiles, ThatAFirstStartCouldNotCopyComeAtTheNextAndAreSaid)
{
    SmallDisk disk;
    if (const auto why = disk.mount(joinPath(homeFolder(), "Documents"), "160k"))
        GTEST_SKIP() << *why;
    const std::string image = "Automatons/AutoImages/_formula.$1.c";
    QProcess first;
    startWorkbench(first, homeFolder());
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(waitUntil([&first] { return linked(first); }));
    ASSERT_EQ(kill(static_cast<pid_t>(first.processId()), SIGKILL), 0);
    ASSERT_TRUE(first.waitForFinished());
    ASSERT_FALSE(fileExists(joinPath(dataRoot(), image))) << "the disk was too full for it";
    ASSERT_TRUE(fileExists(joinPath(dataRoot(), "Venues/sample.vn.xml")));

    ASSERT_TRUE(disk.resize("20m"));
    start();
    EXPECT_EQ(readFile(joinPath(dataRoot(), image)), readFile(joinPath(stageFolder(), "seed/" + image)));
    EXPECT_THAT(trace(), HasSubstr("Restored \"" + joinPath(dataRoot(), image) + "\", which the data folder lacked"));
    EXPECT_THAT(trace(), Not(HasSubstr("sample.vn.xml\", which"))) << "only what was missing";
}

/// Whether a process is stopped, as a writer is that a test hook stops half way.
bool isStopped(qint64 process)
{
    std::string stat;
    std::getline(std::ifstream(fmt::format("/proc/{}/stat", process)), stat);
    const std::size_t nameEnd = stat.rfind(')');
    return nameEnd != std::string::npos && stat.size() > nameEnd + 2 && stat[nameEnd + 2] == 'T';
}

class KilledSaves : public AppTest {
protected:
    /// Starts a workbench on our data root, and has it exit as Ctrl+C in its terminal does.
    static void startAndInterrupt(QProcess& other, bool stopInPlace = false)
    {
        // Only the other one stops half way through a write in place.
        constexpr const char* stopVariable = "TAVRIK_TEST_STOP_IN_PLACE";
        if (stopInPlace)
            setenv(stopVariable, "1", 1);
        startWorkbench(other, homeFolder());
        unsetenv(stopVariable);
        ASSERT_TRUE(other.waitForStarted());
        ASSERT_TRUE(waitUntil([&other] { return linked(other); }));
        ASSERT_EQ(kill(-static_cast<pid_t>(other.processId()), SIGINT), 0);
    }
};

// An exit killed while it overwrote a settings file that has a second name left the file half written and its whole
// text in a temporary beside it, which the next start deleted: the settings were damaged for good.
TEST_F(KilledSaves, AFileThatAKilledExitLeftHalfOverwrittenIsFinishedAtTheNextStart)
{
    const std::string settings = joinPath(dataRoot(), "Temp/vqzt_set.xml");
    const std::string backup = joinPath(homeFolder(), "backup.xml");
    {
        QProcess once;
        startAndInterrupt(once);
        ASSERT_TRUE(once.waitForFinished());
    }
    // Longer before than after, so that the old text shows behind the new one until the write ends.
    std::string old = readFile(settings).value();
    old.insert(old.rfind("</vqzt>"), "<vqzt rl=\"130 0\" id=\"padding\" cp=\"" + std::string(300'000, 'o') + "\"/>\n");
    ASSERT_FALSE(writeFileAtomic(settings, old));
    fs::create_hard_link(settings, backup);

    QProcess killed;
    startAndInterrupt(killed, true);
    ASSERT_TRUE(waitUntil([&killed] { return isStopped(killed.processId()); }));
    kill(static_cast<pid_t>(killed.processId()), SIGKILL);
    ASSERT_TRUE(killed.waitForFinished());
    const std::string half = readFile(settings).value();
    ASSERT_NE(half, old);
    ASSERT_THAT(half, HasSubstr("ooooo")) << "the old text is still behind the new";

    start();
    EXPECT_THAT(trace(), HasSubstr("Finished saving \"" + settings + "\", which a save that was cut short left half"));
    EXPECT_THAT(trace(), Not(HasSubstr("is read from"))) << "the settings were read whole";
    const std::string finished = readFile(settings).value();
    EXPECT_THAT(finished, AllOf(Not(HasSubstr("padding")), EndsWith("</vqzt>\n")));
    EXPECT_EQ(readFile(backup), finished) << "the file kept its other name";
    EXPECT_THAT(listFiles(folderOf(settings)), Not(Contains(StartsWith(".tavrik-"))));
}

using ReadOnlyDataRoot = AppTest;

TEST_F(ReadOnlyDataRoot, TheWorkbenchStartsAndSaysWhatItCannotWrite)
{
    const std::string root = folderOf(writeDataFile("placeholder", ""));
    fs::permissions(root, fs::perms::owner_read | fs::perms::owner_exec);
    const WithoutOverride asAUser;
    start();
    EXPECT_THAT(traceErrors(), HasSubstr("Cannot create \"" + root + "/vqzt_set.xml\": Permission denied"));
    EXPECT_EQ(python("print(6*7)"), "42");

    clearTrace();
    shell().showPane(Pane::Pad3);
    views().pads[3]->command(Cmd::LoadText, std::string("print(1)\n"));
    expectFileDialog(joinPath(root, "new.py"));
    views().pads[3]->command(Cmd::SaveText);
    EXPECT_FALSE(fileExists(joinPath(root, "new.py")));
    EXPECT_THAT(traceErrors(), HasSubstr("Cannot save \"" + joinPath(root, "new.py") + "\": Permission denied"));
}

TEST_F(ReadOnlyDataRoot, AFirstStartThatCannotMakeItSaysWhereAndWhy)
{
    const std::string documents = joinPath(homeFolder(), "Documents");
    fs::create_directories(documents);
    fs::remove_all(joinPath(documents, "Tavrik 3.0"));
    fs::permissions(documents, fs::perms::owner_read | fs::perms::owner_exec);
    const WithoutOverride asAUser;
    std::string message;
    expectDialog([&message](QDialog& dialog) {
        message = dialog.findChild<QLabel*>("qt_msgbox_label")->text().toStdString();
        pressButton(dialog, "OK");
    });
    const Workbench workbench({"vqzt"});
    EXPECT_TRUE(waitUntil([&message] { return !message.empty(); }));
    EXPECT_EQ(message, "Cannot create the data folder \"" + documents + "/Tavrik 3.0\" in \"" + documents +
                           "\": Permission denied.");
    EXPECT_FALSE(workbench.started());
}

} // namespace
} // namespace tavrik::test
