/*
 * Builds the interpreter table by trying each version that has a bridge program in each folder
 * where Python may be installed. A pair becomes a record when the folder holds both that version's
 * program and its library folder, as long as the table has room. The embedded interpreter is
 * recorded first without such a test, and the order of the candidate folders decides which
 * installations get the remaining places.
 */
#include "pylink/installations.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "runner/builds.h"
#include "runner/interpreter.h"
#include "shell/folders.h"

#include <algorithm>
#include <filesystem>

namespace tavrik {
namespace {

std::string environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

/// Empty when there is no such file.
std::string realPath(const std::string& path)
{
    std::error_code error;
    return std::filesystem::canonical(path, error).string();
}

std::string programOf(const std::string& folder, const std::string& version)
{
    return joinPath(folder, "bin/python" + version);
}

InterpreterRec recordFor(const std::string& version, const std::string& folder)
{
    return {leadingInt(version), version, folder, bridgeName(version), moduleName(version)};
}

/// "3.11" for each bridge such as Molvex_311.
std::vector<std::string> bridgedVersions()
{
    std::vector<std::string> versions;
    for (const std::string& name : listFiles(joinPath(folders().szInstallDir, bridgeFolder))) {
        // The size test leaves at least one character, which insert needs for its position 1: 312
        // becomes 3.12 and 39 becomes 3.9.
        if (name.starts_with(bridgePrefix) && name.size() > bridgePrefix.size())
            versions.push_back(name.substr(bridgePrefix.size()).insert(1, "."));
    }
    return versions;
}

std::vector<std::string> candidateFolders()
{
    std::vector<std::string> folders = {TAVRIK_PYTHON_HOME, environmentValue("VIRTUAL_ENV")};
    std::vector<std::string> pyenvRoots = {environmentValue("PYENV_ROOT"), environmentValue("HOME") + "/.pyenv"};
    const std::string searchPath = environmentValue("PATH");
    for (const std::string_view entry : split(searchPath, ':')) {
        if (!entry.starts_with('/'))
            continue;
        // A PATH entry such as /opt/x/bin stands for /opt/x. A shims folder holds pyenv's
        // launchers, so its parent is searched as a pyenv root instead.
        const std::string folder = realPath(std::string(entry));
        (folder.ends_with("/shims") ? pyenvRoots : folders).push_back(folderOf(folder));
    }
    folders.insert(folders.end(), {"/usr", "/usr/local"});
    for (const std::string& root : pyenvRoots) {
        for (const std::string& name : root.empty() ? std::vector<std::string>() : listFolders(root + "/versions"))
            folders.push_back(root + "/versions/" + name);
    }

    std::vector<std::string> distinct;
    for (const std::string& folder : folders) {
        // Comparing resolved paths keeps a folder reached by two routes from appearing twice, and
        // the first mention keeps its place. Empty entries from unset variables drop out here.
        if (std::string real = realPath(folder); !real.empty() && std::ranges::count(distinct, real) == 0)
            distinct.push_back(std::move(real));
    }
    return distinct;
}

} // namespace

std::vector<InterpreterRec> findInterpreters()
{
    std::vector<InterpreterRec> found = {recordFor(Interpreter::version(), TAVRIK_PYTHON_HOME)};
    const std::vector<std::string> versions = bridgedVersions();
    for (const std::string& folder : candidateFolders()) {
        for (const std::string& version : versions) {
            const bool installed =
                fileExists(programOf(folder, version)) && folderExists(folder + "/lib/python" + version);
            if (installed && found.size() < maxInterpreters)
                found.push_back(recordFor(version, folder));
        }
    }
    return found;
}

// For a virtual environment in /work/env whose program links to /usr/local/bin/python3.11, this
// looks in /usr/local/lib.
std::string libraryFolder(const InterpreterRec& interpreter)
{
    // A virtual environment's program is a link into the installation that has the library.
    const std::string folder = folderOf(folderOf(realPath(programOf(interpreter.path, interpreter.version)))) + "/lib";
    for (const char* ending : {".so.1.0", "m.so.1.0"}) {
        if (fileExists(folder + "/libpython" + interpreter.version + ending))
            return folder;
    }
    return {};
}

} // namespace tavrik
