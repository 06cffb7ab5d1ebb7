#pragma once

// Whole files. Nothing here prints: the routines that change something return the system's error, false on success.

#include "platform/descriptor.h"
#include "platform/text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tavrik {

/// The bytes of a regular file; nothing when it cannot be read, with the reason in errno.
std::optional<std::string> readFile(std::string_view path);

/// Why the last of these reads failed, in the system's words.
std::string readFailureReason();

/// The same as UTF-8 text (see decodeText).
std::optional<std::string> readTextFile(std::string_view path);

struct TextFile {
    std::string text;
    TextEncoding encoding = TextEncoding::Utf8; ///< in which to write the text back
};
std::optional<TextFile> readEncodedTextFile(std::string_view path);

/// Writes a temporary file beside `path` and renames it, so that a reader, a crash or a full disk leaves the old
/// file or the new one. An existing file keeps its permissions, and a symbolic link keeps pointing at it. A file with
/// a second hard link, or one in a folder that takes no new file, is overwritten in place once the temporary is
/// complete, and gets its old bytes back when that fails; should the process be killed on the way, the temporary and
/// a copy of the old bytes stay, and the next sweep of the folder finishes the write.
[[nodiscard]] std::error_code writeFileAtomic(std::string_view path, std::string_view bytes);

/// `writeFileAtomic` in pieces: the bytes go into the temporary, which replaces the file only on `commit`, and goes
/// when the writer does otherwise. Once a step has failed, every later one gives the same error.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::string_view path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    std::error_code error() const { return error_; }
    std::error_code write(std::string_view bytes);
    /// Makes the bytes written so far last, before the file is replaced.
    std::error_code sync();
    /// Checks the file again, as the writer did when it began, and replaces it.
    std::error_code commit();

private:
    std::string path_;
    std::string temporary_;
    Descriptor file_;
    std::error_code error_;
    std::size_t written_ = 0;
    bool synced_ = false;
    bool inPlace_ = false; ///< the temporary's bytes are copied over the file rather than renamed onto it
};

/// Why a file could not be written, in the system's words; a missing folder is named.
std::string writeFailureReason(std::string_view path, std::error_code error);
/// The words in which every failed save is reported: the file, and the reason.
std::string saveFailureText(std::string_view path, std::error_code error);

/// What a sweep did with a temporary that writeFileAtomic left when its process was killed.
struct UnfinishedWrite {
    enum Outcome {
        Removed,  ///< the temporary went: the file was not touched yet, or was complete
        Finished, ///< the file was half overwritten in place, and now holds what was written
        Kept,     ///< the file was half overwritten in place, and the temporary holds what was written, for `reason`
    };
    Outcome outcome = Removed;
    std::string path;   ///< the temporary
    std::string target; ///< the file it was written for, when known
    std::string reason;
    std::string oldBytes; ///< for one that is kept: where the file's bytes from before the write are, when anywhere
};

/// Clears up after the writers that were killed while they wrote a file of the folder: removes their temporaries,
/// and finishes a write in place that was cut short. Those of a process that is still running stay.
std::vector<UnfinishedWrite> sweepUnfinishedWrites(std::string_view folder);
/// Where writeFileAtomic puts the temporary of a file whose folder takes no new file; its sweep belongs to every start.
std::string spareTemporaryFolder();

/// Copies atomically; copying a file onto itself does nothing.
[[nodiscard]] std::error_code copyFile(std::string_view from, std::string_view to);
[[nodiscard]] std::error_code makeFolders(std::string_view path);
std::error_code removeFile(std::string_view path);
/// Renames a file, but never over another one.
[[nodiscard]] std::error_code renameFile(std::string_view from, std::string_view to);

bool fileExists(std::string_view path);
bool folderExists(std::string_view path);
std::optional<std::uint64_t> fileSize(std::string_view path);
/// When the file was last changed, in nanoseconds since the epoch.
std::optional<std::int64_t> modificationTime(std::string_view path);

/// What tells one file, or one state of it, from another: a file that was replaced or written since differs.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t changed = 0; ///< in nanoseconds since the epoch
    std::uint64_t size = 0;
    bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> fileIdentity(std::string_view path);

/// The names of a folder's files that end in `suffix` (case ignored), sorted without regard to case.
std::vector<std::string> listFiles(std::string_view folder, std::string_view suffix = {});
std::vector<std::string> listFolders(std::string_view folder);

} // namespace tavrik
