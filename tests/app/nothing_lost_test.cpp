#include "busy_bar_presses.h"
#include "documents/view/pad_window.h"
#include "documents/view/report_window.h"
#include "frame/workbench.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/scope.h"
#include "pylink/channel.h"
#include "pylink/interpreters.h"
#include "pylink/python_literal.h"
#include "support/app_test.h"
#include "support/user_rights.h"
#include "ui/views.h"

#include <QLabel>
#include <QProcess>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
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

TEST_F(NothingLost, AKilledBridgeIsReportedAndCanBeRestarted)
{
    ASSERT_GT(interpTable.size(), 1U) << "a bridge was built";
    padInterp.fill(1);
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
    for (const int stop : {SIGTERM, SIGHUP}) {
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

    expectButton("No");
    ASSERT_EQ(kill(getpid(), SIGTERM), 0);
    EXPECT_TRUE(waitUntil([this] { return !window().isVisible(); })) << "the user let the Pad go";
}

TEST_F(NothingLost, TwoWorkbenchesDoNotHearEachOther)
{
    python("mine = 'first'");
    QProcess other;
    other.setProgram(QString::fromStdString(joinPath(stageFolder(), "vqzt")));
    other.start();
    ASSERT_TRUE(other.waitForStarted());
    // The second one has its Python link once it has launched its bridges.
    EXPECT_TRUE(waitUntil([&other] { return !childrenOf(other.processId()).empty(); }));

    // Each Python still reaches its own workbench, and each workbench its own Python.
    EXPECT_EQ(python("print(mine, tr.job(back))"), "first back");
    EXPECT_EQ(other.state(), QProcess::Running);
    other.kill();
    other.waitForFinished();
    EXPECT_EQ(python("print(mine, tr.job(again))"), "first again");
    EXPECT_TRUE(savePadAs(joinPath(dataRoot(), "alone.py")));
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
