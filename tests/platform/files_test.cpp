#include "platform/files.h"
#include "platform/paths.h"
#include "support/environment.h"
#include "support/user_rights.h"

#include <gmock/gmock.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavrik {

namespace fs = std::filesystem;
using testing::ElementsAre;

TEST(Files, AWriteThatRunsOutOfRoomLeavesTheOldFile)
{
    const std::string path = test::writeHomeFile("full/a.txt", "old");
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit small{100, limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
    const std::error_code error = writeFileAtomic(path, std::string(1000, 'x'));
    setrlimit(RLIMIT_FSIZE, &limit);

    EXPECT_TRUE(error);
    EXPECT_EQ(readFile(path), "old");
    EXPECT_THAT(listFiles(folderOf(path)), ElementsAre("a.txt"));
}

TEST(Files, AWriterKilledHalfwayLeavesTheOldFileOrTheNew)
{
    const std::string path = test::writeHomeFile("killed/a.txt", "old");
    const std::string first(4 << 20, 'a');
    const std::string second(4 << 20, 'b');
    for (int round = 0; round < 20; ++round) {
        const pid_t writer = fork();
        ASSERT_NE(writer, -1);
        if (writer == 0) {
            for (int i = 0;; ++i)
                (void)writeFileAtomic(path, i % 2 ? second : first);
        }
        usleep(static_cast<useconds_t>(1000 + round * 1500));
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);
        const std::string now = readFile(path).value_or("");
        EXPECT_TRUE(now == "old" || now == first || now == second) << now.size() << " bytes after round " << round;
    }

    // What the killed writers left is removed; a temporary of a running process and a name of the user's stay.
    const std::string running = test::writeHomeFile("killed/.tavrik-" + std::to_string(getpid()) + "-1", "");
    test::writeHomeFile("killed/.tavrik-notes", "");
    const std::vector<std::string> removed = removeStaleTemporaries(folderOf(path));
    EXPECT_THAT(removed, testing::Each(testing::HasSubstr("/.tavrik-")));
    EXPECT_THAT(listFiles(folderOf(path)),
                ElementsAre(".tavrik-" + std::to_string(getpid()) + "-1", ".tavrik-notes", "a.txt"));
    EXPECT_TRUE(fileExists(running));
}

TEST(Files, ReplacingKeepsPermissionsAndLinks)
{
    const std::string path = test::writeHomeFile("linked/a.txt", "old");
    const std::string link = joinPath(folderOf(path), "link");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(path, link);

    EXPECT_FALSE(writeFileAtomic(link, "new"));
    EXPECT_FALSE(copyFile(link, path));
    EXPECT_EQ(readFile(path), "new");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readFile(folderOf(path)), std::nullopt);
}

TEST(Files, AFileWithAnotherNameOrInALockedFolderIsOverwrittenInPlace)
{
    const std::string path = test::writeHomeFile("hard/a.txt", "old text");
    const std::string other = joinPath(folderOf(path), "b.txt");
    fs::create_hard_link(path, other);
    const auto identity = [](const std::string& file) {
        return fs::hard_link_count(file) * 1000 + fs::file_size(file);
    };

    EXPECT_FALSE(writeFileAtomic(path, "new"));
    EXPECT_EQ(readFile(other), "new");
    EXPECT_EQ(identity(path), 2003U);
    EXPECT_THAT(listFiles(folderOf(path)), ElementsAre("a.txt", "b.txt")) << "no temporary is left";

    const std::string locked = test::writeHomeFile("locked/a.txt", "old text");
    fs::permissions(folderOf(locked), fs::perms::owner_read | fs::perms::owner_exec);
    {
        const test::WithoutOverride asAUser;
        EXPECT_FALSE(writeFileAtomic(locked, "new"));
        const std::error_code refused = writeFileAtomic(joinPath(folderOf(locked), "b.txt"), "new");
        EXPECT_EQ(refused, std::errc::permission_denied);
        EXPECT_EQ(writeFailureReason(joinPath(folderOf(locked), "b.txt"), refused),
                  "Permission denied: the folder \"" + folderOf(locked) + "\" takes no new file");
    }
    fs::permissions(folderOf(locked), fs::perms::owner_all);
    EXPECT_EQ(readFile(locked), "new");
    EXPECT_THAT(listFiles(folderOf(locked)), ElementsAre("a.txt"));
}

TEST(Paths, AnOutsideNameStaysInItsFolder)
{
    const std::string root = folderOf(test::writeHomeFile("root/a.txt", ""));
    fs::create_directory_symlink(test::homeFolder(), root + "/out");
    fs::create_symlink(test::homeFolder() + "/not-yet", root + "/dangling");

    EXPECT_EQ(safeJoin(root, "lib\\new..txt"), root + "/lib/new..txt");
    for (const char* name : {"../a", "b\\..\\..\\a", "/etc/passwd", "\\a", "C:\\a", "a\nb", "out/a", "dangling"})
        EXPECT_EQ(safeJoin(root, name), std::nullopt) << name;
}

} // namespace tavrik
