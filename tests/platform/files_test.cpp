/*
 * Writes, kills and sweeps real files under the test's home folder to pin down what a reader finds
 * after a write that failed, was killed or had to go in place. The helpers fork real writer
 * processes, because a kill in the middle of a write can't be imitated within the test's own
 * process. Two ways of writing are covered: replacing the file by way of a temporary, and
 * overwriting it in place where a replacement would lose a second name or the folder takes no new
 * file. For the second way a killed writer leaves a half-written file, which the sweep has to
 * finish from what was saved. The last test checks that names from outside can't lead out of their
 * folder.
 */
#include "platform/files.h"
#include "platform/paths.h"
#include "support/environment.h"
#include "support/user_rights.h"

#include <gmock/gmock.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavrik {

namespace fs = std::filesystem;
using testing::ElementsAre;

TEST(Files, AWriteThatRunsOutOfRoomLeavesTheOldFile)
{
    const std::string path = test::writeHomeFile("full/a.txt", "old");
    // Going over the file size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored, the write fails with an error that can be returned.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit drops to 100 bytes. The hard limit stays, since an ordinary user could
    // not raise it again to restore the old value.
    const rlimit small{100, limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
    const std::error_code error = writeFileAtomic(path, std::string(1000, 'x'));
    // The limit holds for the whole process, so it is lifted before anything else writes to a
    // file.
    setrlimit(RLIMIT_FSIZE, &limit);

    EXPECT_TRUE(error);
    EXPECT_EQ(readFile(path), "old");
    EXPECT_THAT(listFiles(folderOf(path)), ElementsAre("a.txt"));
}

TEST(Files, AWriterKilledHalfwayLeavesTheOldFileOrTheNew)
{
    const std::string path = test::writeHomeFile("killed/a.txt", "old");
    // Each version is 4 MiB of one letter, so a file cut short or mixed from both equals neither.
    const std::string first(4 << 20, 'a');
    const std::string second(4 << 20, 'b');
    for (int round = 0; round < 20; ++round) {
        const pid_t writer = fork();
        ASSERT_NE(writer, -1);
        if (writer == 0) {
            // The child never leaves this loop, so it can't return into the test framework it
            // inherited; only the SIGKILL ends it.
            for (int i = 0;; ++i)
                (void)writeFileAtomic(path, i % 2 ? second : first);
        }
        // The delay grows from 1 ms in round 0 to 29.5 ms in round 19, so that the kills fall at
        // different points of a write.
        usleep(static_cast<useconds_t>(1000 + round * 1500));
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);
        const std::string now = readFile(path).value_or("");
        EXPECT_TRUE(now == "old" || now == first || now == second) << now.size() << " bytes after round " << round;
    }

    // What the killed writers left is removed; a temporary of a running process and a name of the user's stay.
    const std::string running = test::writeHomeFile("killed/.tavrik-" + std::to_string(getpid()) + "-1", "");
    test::writeHomeFile("killed/.tavrik-notes", "");
    const std::vector<UnfinishedWrite> removed = sweepUnfinishedWrites(folderOf(path));
    // Each also accepts an empty list, which matters because timing decides whether a kill leaves
    // a temporary behind.
    EXPECT_THAT(removed, testing::Each(testing::Field(&UnfinishedWrite::outcome, UnfinishedWrite::Removed)));
    EXPECT_THAT(removed, testing::Each(testing::Field(&UnfinishedWrite::path, testing::HasSubstr("/.tavrik-"))));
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

    // The returned error code counts as true on failure, so EXPECT_FALSE expects the write to
    // succeed.
    EXPECT_FALSE(writeFileAtomic(link, "new"));
    // Both arguments lead to the same file, so a copy that emptied its target before reading would
    // lose the text.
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
    // Puts the link count and the size into one number: two names and 3 bytes give 2 * 1000 + 3 =
    // 2003. Had the file been replaced by a new one, `path` would have a single name and give
    // 1003.
    const auto identity = [](const std::string& file) {
        return fs::hard_link_count(file) * 1000 + fs::file_size(file);
    };

    EXPECT_FALSE(writeFileAtomic(path, "new"));
    EXPECT_EQ(readFile(other), "new");
    EXPECT_EQ(identity(path), 2003U);
    EXPECT_THAT(listFiles(folderOf(path)), ElementsAre("a.txt", "b.txt")) << "no temporary is left";

    const std::string locked = test::writeHomeFile("locked/a.txt", "old text");
    // Without write permission the folder takes no new entry and no rename, while the file in it
    // can still be opened for writing.
    fs::permissions(folderOf(locked), fs::perms::owner_read | fs::perms::owner_exec);
    {
        const test::WithoutOverride asAUser;
        EXPECT_FALSE(writeFileAtomic(locked, "new"));
        // There is no b.txt yet, so nothing can be overwritten in place and the write has to fail.
        const std::error_code refused = writeFileAtomic(joinPath(folderOf(locked), "b.txt"), "new");
        EXPECT_EQ(refused, std::errc::permission_denied);
        EXPECT_EQ(writeFailureReason(joinPath(folderOf(locked), "b.txt"), refused),
                  "Permission denied: the folder \"" + folderOf(locked) + "\" takes no new file");
    }
    fs::permissions(folderOf(locked), fs::perms::owner_all);
    EXPECT_EQ(readFile(locked), "new");
    EXPECT_THAT(listFiles(folderOf(locked)), ElementsAre("a.txt"));
}

/// A writer of `bytes` over `path` that stops half way through the file, as a test hook makes it, and is then killed.
void killHalfWayInPlace(const std::string& path, const std::string& bytes)
{
    const pid_t writer = fork();
    // A failed ASSERT returns from this function alone; the calling test goes on.
    ASSERT_NE(writer, -1);
    if (writer == 0) {
        // Set after the fork, the variable reaches the child only, and the test's own writes don't
        // stop.
        setenv("TAVRIK_TEST_STOP_IN_PLACE", "1", 1);
        // Reached only if the write ran to its end without stopping. _exit skips the exit handlers
        // and buffers inherited from the test process.
        _exit(writeFileAtomic(path, bytes) ? 1 : 0);
    }
    int status = 0;
    // WUNTRACED makes waitpid return for a child that has stopped; without it the call would wait
    // for an end that doesn't come.
    ASSERT_EQ(waitpid(writer, &status, WUNTRACED), writer);
    ASSERT_TRUE(WIFSTOPPED(status)) << "the writer ended without stopping";
    // SIGKILL ends a stopped process too, so the writer gets no chance to go on with the file.
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
}

/// Points the system's folder for temporaries at one of the test's own while it lives.
class OwnTemporaryFolder {
public:
    OwnTemporaryFolder() : folder_(folderOf(test::writeHomeFile("spares/placeholder", "")))
    {
        // The value is copied before setenv, which may invalidate the pointer from getenv. An
        // unset variable leaves `saved_` empty, and the destructor then unsets it again.
        if (const char* saved = getenv("TMPDIR"))
            saved_ = saved;
        setenv("TMPDIR", folder_.c_str(), 1);
    }
    ~OwnTemporaryFolder()
    {
        if (saved_)
            setenv("TMPDIR", saved_->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    OwnTemporaryFolder(const OwnTemporaryFolder&) = delete;
    OwnTemporaryFolder& operator=(const OwnTemporaryFolder&) = delete;

private:
    std::string folder_;
    std::optional<std::string> saved_;
};

TEST(Files, AWriteInPlaceThatIsKilledHalfWayIsFinishedByTheNextSweep)
{
    const OwnTemporaryFolder spares;
    ASSERT_EQ(spareTemporaryFolder(), folderOf(test::writeHomeFile("spares/placeholder", "")));
    const std::string old(300'000, 'o');
    // At 200,003 bytes the new text is shorter than the old 300,000, so finishing the write must
    // also cut off the old tail.
    const std::string fresh = std::string(200'000, 'n') + "end";
    // What a killed writer saved lies beside the file or in the folder for temporaries, so both
    // are swept and the results joined.
    const auto sweepBoth = [](const std::string& path) {
        std::vector<UnfinishedWrite> swept = sweepUnfinishedWrites(folderOf(path));
        for (UnfinishedWrite& write : sweepUnfinishedWrites(spareTemporaryFolder()))
            swept.push_back(std::move(write));
        return swept;
    };

    struct Case {
        std::string_view name;
        bool locked;       // the folder takes no new file, and the temporary goes to the system's folder
        bool changedSince; // another program wrote the file after the writer was killed
    };
    for (const Case& c : {Case{"linked", false, false}, Case{"locked", true, false}, Case{"changed", false, true}}) {
        SCOPED_TRACE(c.name);
        const std::string path = test::writeHomeFile(std::string(c.name) + "/a.txt", old);
        const std::string other = joinPath(folderOf(path), "b.txt");
        // Either condition rules out a replacement: a locked folder takes no temporary, and a new
        // file would part `path` from its second name.
        if (c.locked)
            fs::permissions(folderOf(path), fs::perms::owner_read | fs::perms::owner_exec);
        else
            fs::create_hard_link(path, other);
        {
            const test::WithoutOverride asAUser;
            killHalfWayInPlace(path, fresh);
        }
        const std::string half = readFile(path).value();
        // A file equal to neither text proves that the writer was stopped in the middle.
        ASSERT_NE(half, old);
        ASSERT_NE(half, fresh);
        if (c.changedSince) {
            ASSERT_FALSE(writeFileAtomic(path, "theirs"));
        }

        std::vector<UnfinishedWrite> swept;
        {
            // The folder is still locked here, so the sweep has to finish the file under the same
            // restriction as the writer.
            const test::WithoutOverride asAUser;
            swept = sweepBoth(path);
        }
        fs::permissions(folderOf(path), fs::perms::owner_all);
        ASSERT_EQ(swept.size(), 1U);
        EXPECT_EQ(swept[0].target, fs::weakly_canonical(path).string());
        if (c.changedSince) {
            EXPECT_EQ(swept[0].outcome, UnfinishedWrite::Kept);
            EXPECT_EQ(swept[0].reason, "it was changed since");
            EXPECT_EQ(readFile(path), "theirs");
            EXPECT_EQ(readFile(swept[0].path), fresh) << "what was saved stays where the line says";
            EXPECT_THAT(readFile(swept[0].oldBytes).value_or(""),
                        testing::EndsWith(fs::weakly_canonical(path).string() + old))
                << "and the old bytes beside it";
            EXPECT_EQ(sweepBoth(path).size(), 1U) << "and is named again at the next start";
            continue;
        }
        EXPECT_EQ(swept[0].outcome, UnfinishedWrite::Finished);
        EXPECT_EQ(readFile(path), fresh);
        if (!c.locked) {
            EXPECT_EQ(readFile(other), fresh) << "the file kept its other name";
        }
        EXPECT_THAT(listFiles(folderOf(path)), testing::Each(testing::Not(testing::StartsWith(".tavrik-"))));
        EXPECT_THAT(listFiles(spareTemporaryFolder()), ElementsAre("placeholder"));
        EXPECT_TRUE(sweepBoth(path).empty());
    }
}

TEST(Paths, AnOutsideNameStaysInItsFolder)
{
    const std::string root = folderOf(test::writeHomeFile("root/a.txt", ""));
    fs::create_directory_symlink(test::homeFolder(), root + "/out");
    // The target doesn't exist yet, but a write through this link would create it outside `root`.
    fs::create_symlink(test::homeFolder() + "/not-yet", root + "/dangling");

    // A backslash separates folders like a slash, and two dots inside a longer name are harmless.
    EXPECT_EQ(safeJoin(root, "lib\\new..txt"), root + "/lib/new..txt");
    // "b\\..\\..\\a" enters one folder and leaves two, which ends above `root`; "out/a" has no
    // dots and leaves by the link.
    for (const char* name : {"../a", "b\\..\\..\\a", "/etc/passwd", "\\a", "C:\\a", "a\nb", "out/a", "dangling"})
        EXPECT_EQ(safeJoin(root, name), std::nullopt) << name;
}

} // namespace tavrik
