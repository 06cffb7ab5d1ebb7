/*
 * Takes paths apart and joins them as text, and asks the file system only where links, the current
 * folder or temporary folders matter. The other routines lean on one normal form, in which "\" has
 * become "/", since the standard library does not take "\" for a separator here. A name from
 * outside is first tested as text, then joined, then followed through its links; the order
 * matters, because joining folds ".." away.
 */
#include "platform/paths.h"

#include "platform/check.h"
#include "platform/text.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <unistd.h>

namespace tavrik {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view separators = "/\\";

bool hasControlCharacter(std::string_view text)
{
    // The bytes are taken as unsigned, since those of UTF-8 letters from 0x80 up could otherwise
    // be negative and count as control characters.
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < ' ' || c == '\x7F'; });
}

bool hasDriveLetter(std::string_view path)
{
    return path.size() > 2 && path[1] == ':' && path[2] == '/';
}

/// Whether `path` stays below `folder` once symbolic links are followed. A dangling link counts as leaving.
bool staysInside(const fs::path& folder, const fs::path& path)
{
    // Two variables, as a success on the path would clear an error on the folder.
    std::error_code folderError;
    std::error_code error;
    const fs::path root = fs::weakly_canonical(folder, folderError);
    const fs::path real = fs::weakly_canonical(path, error);
    // Compares part by part, so "/data/ab" is not taken to lie in "/data/a", as it would be by its
    // characters.
    if (folderError || error || std::mismatch(root.begin(), root.end(), real.begin(), real.end()).first != root.end())
        return false;
    // weakly_canonical leaves a link whose target is missing unresolved in the path, so the parts
    // below the folder are searched for one.
    for (fs::path part = real; part != root && part.has_relative_path(); part = part.parent_path())
        if (fs::is_symlink(part, error))
            return false;
    return true;
}

std::string& executableFolderSetting()
{
    std::error_code error;
    // Found once; a test may put its stage in its place before anything reads it, and it is constant after.
    static std::string folder = fs::read_symlink("/proc/self/exe", error).parent_path();
    return folder;
}

} // namespace

std::string normalPath(std::string_view path)
{
    std::string normal = fs::path(replaceAll(path, "\\", "/")).lexically_normal();
    // "a\b\..\c\" has become "a/c/" by now and loses its last separator; "/" alone keeps it.
    if (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal;
}

std::string absolutePath(std::string_view path)
{
    std::error_code error;
    return normalPath(fs::absolute(normalPath(path), error).string());
}

std::string joinPath(std::string_view folder, std::string_view name)
{
    // Without the test an empty folder would turn "x" into "/x", at the root.
    return normalPath(folder.empty() ? std::string(name) : std::string(folder) + '/' + std::string(name));
}

std::optional<std::string> safeJoin(std::string_view folder, std::string_view name)
{
    const std::string relative = replaceAll(name, "\\", "/");
    const auto parts = split(relative, '/');
    // Only a whole part counts, so "a..b" passes and "a\..\b" does not.
    if (relative.starts_with('/') || hasDriveLetter(relative) || hasControlCharacter(relative) ||
        std::find(parts.begin(), parts.end(), "..") != parts.end())
        return std::nullopt;
    std::string path = joinPath(folder, relative);
    if (!staysInside(absolutePath(folder), absolutePath(path)))
        return std::nullopt;
    return path;
}

bool isPlainFileName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of(separators) == std::string_view::npos &&
           !hasControlCharacter(name);
}

std::string folderOf(std::string_view path)
{
    // The separator is kept for normalPath, so that "/x" gives "/" and not an empty name.
    const std::size_t last = path.find_last_of(separators);
    return last == std::string_view::npos ? std::string() : normalPath(path.substr(0, last + 1));
}

std::string fileNameOf(std::string_view path)
{
    return std::string(path.substr(path.find_last_of(separators) + 1));
}

std::string stemOf(std::string_view path)
{
    return fs::path(fileNameOf(path)).stem();
}

std::string extensionOf(std::string_view path)
{
    // A name such as ".profile" has no extension; its stem is the whole name.
    return toLower(fs::path(fileNameOf(path)).extension().string());
}

const std::string& executableFolder()
{
    return executableFolderSetting();
}

void setExecutableFolder(std::string folder)
{
    executableFolderSetting() = std::move(folder);
}

TemporaryFolder::TemporaryFolder(std::string_view prefix) : owner_(getpid())
{
    std::error_code error;
    const fs::path parent = fs::temp_directory_path(error);
    path_ = joinPath(error ? "/tmp" : parent.string(), std::string(prefix) + "-XXXXXX");
    // mkdtemp writes the chosen letters over the X's in path_ itself.
    check(mkdtemp(path_.data()) != nullptr, "a temporary folder can be made");
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    if (getpid() == owner_)
        fs::remove_all(path_, ignored);
}

const std::string& privateFolder()
{
    static const TemporaryFolder folder("tavrik");
    return folder.path();
}

std::string privateFilePath(std::string_view suffix)
{
    // Counts for the whole process, so that no two files of the private folder share a name.
    static std::atomic<unsigned> count = 0;
    return joinPath(privateFolder(), std::to_string(++count).append(suffix));
}

} // namespace tavrik
