#include "support/environment.h"

#include "platform/check.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <cstdlib>
#include <filesystem>

// Qt, fontconfig and CPython all keep memory until the process ends; leak reports would be about them.
extern "C" const char* __asan_default_options() // NOLINT(bugprone-reserved-identifier)
{
    return "detect_leaks=0";
}

namespace tavrik::test {

void isolateProcess()
{
    // Matplotlib's font list takes seconds to make, so the tests share one inside the build folder.
    setenv("MPLCONFIGDIR", TAVRIK_STAGE "/../matplotlib", 1);
    setenv("HOME", homeFolder().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", homeFolder().c_str(), 1);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "DISPLAY", "WAYLAND_DISPLAY"})
        unsetenv(name);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("OPENBLAS_NUM_THREADS", "1", 1);
    setExecutableFolder(stageFolder());
}

std::string homeFolder()
{
    static const TemporaryFolder home("tavrik-test");
    return home.path();
}

std::string stageFolder()
{
    return TAVRIK_STAGE;
}

std::string sourcePath(std::string_view relative)
{
    return joinPath(TAVRIK_SOURCE, relative);
}

std::string writeHomeFile(std::string_view relative, std::string_view content)
{
    std::string path = joinPath(homeFolder(), relative);
    check(!makeFolders(folderOf(path)) && !writeFileAtomic(path, content), "the temporary home is writable");
    return path;
}

} // namespace tavrik::test
