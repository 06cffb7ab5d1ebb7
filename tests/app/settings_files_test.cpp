// The settings files when they are damaged, stale or can't be written, and what saves cut short leave behind.

#include "frame_test_support.h"

#include <sys/wait.h>
#include <unistd.h>

namespace tavrik::test {
namespace {

using namespace testing;

/// The process id of a process that has ended.
pid_t endedProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

using SettingsFiles = FrameTest;

TEST_F(SettingsFiles, WhatKilledSavesLeftIsRemovedAtTheNextStart)
{
    const std::string script = writeHomeFile("work/a.py", "pass\n");
    writeLastRun({{"user.lastpy", script}});
    const std::string dead = fmt::format(".tavrik-{}-1", endedProcess());
    const std::string live = fmt::format(".tavrik-{}-1", getpid());
    const std::vector<std::string> left{writeDataFile(dead, "half"), writeDataFile("DataSpace/Bitmaps/" + dead, "half"),
                                        writeHomeFile("work/" + dead, "half")};
    const std::vector<std::string> kept{writeDataFile(live, "being written"), writeHomeFile("work/.tavrik-notes", "")};
    start();

    for (const std::string& path : left) {
        EXPECT_FALSE(fileExists(path)) << path;
        EXPECT_THAT(trace(), HasSubstr(path));
    }
    for (const std::string& path : kept)
        EXPECT_TRUE(fileExists(path)) << path;
}

} // namespace
} // namespace tavrik::test
