#pragma once

// Paths are UTF-8 with "/" between their parts. Stored files and packages may use "\", which these routines accept.

#include <optional>
#include <string>
#include <string_view>

namespace tavrik {

/// The one spelling of a path: "/" for "\", no "." or ".." detours, no doubled or final separator.
std::string normalPath(std::string_view path);
std::string absolutePath(std::string_view path);

/// Joins a folder and a name that the program itself chose. Outside names go through safeJoin.
std::string joinPath(std::string_view folder, std::string_view name);

/// Joins a folder and a relative name from outside. Nothing when the name is absolute, holds ".." or a control
/// character, or leaves the folder through a symbolic link.
std::optional<std::string> safeJoin(std::string_view folder, std::string_view name);

/// True for the name of one folder entry: not empty, not "." or "..", no separator or control character.
bool isPlainFileName(std::string_view name);

/// The pieces of "/data/sales.vn.xml": "/data", "sales.vn.xml", "sales.vn" and ".xml" (in lower case).
std::string folderOf(std::string_view path);
std::string fileNameOf(std::string_view path);
std::string stemOf(std::string_view path);
std::string extensionOf(std::string_view path);

/// The folder of the running program. The tests, which live elsewhere, set it to the built install folder.
const std::string& executableFolder();
void setExecutableFolder(std::string folder);

/// A fresh folder that only this user can enter, removed with its contents when the object goes.
class TemporaryFolder {
public:
    explicit TemporaryFolder(std::string_view prefix);
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    const std::string& path() const { return path_; }

private:
    std::string path_;
    int owner_; ///< a forked child must not remove its parent's folder
};

/// The run's private temporary folder: made on first use, removed at exit.
const std::string& privateFolder();

/// A path in the private folder that this run has not handed out before, such as ".../7.csv" for ".csv".
std::string privateFilePath(std::string_view suffix);

} // namespace tavrik
