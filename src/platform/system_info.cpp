#include "platform/system_info.h"

#include "platform/files.h"
#include "platform/text.h"

#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tavrik {

namespace {

/// The first "name : number" line's number.
unsigned cpuFigure(std::string_view cpuInfo, std::string_view name)
{
    for (std::string_view line : splitLines(cpuInfo))
        if (const auto parts = split(line, ':'); parts.size() == 2 && trim(parts[0]) == name)
            return static_cast<unsigned>(leadingInt(parts[1]));
    return 0;
}

} // namespace

SystemInfo systemInfo()
{
    constexpr long bytesPerMegabyte = 1024L * 1024;
    const std::string cpuInfo = readFile("/proc/cpuinfo").value_or("");
    return {static_cast<unsigned>(sysconf(_SC_PHYS_PAGES) * sysconf(_SC_PAGESIZE) / bytesPerMegabyte),
            static_cast<unsigned>(sysconf(_SC_NPROCESSORS_ONLN)), cpuFigure(cpuInfo, "cpu family"),
            cpuFigure(cpuInfo, "model") << 8 | cpuFigure(cpuInfo, "stepping")};
}

void limitFreeMemoryKept()
{
#ifdef __GLIBC__
    // Once a block of its own mapping has been freed, glibc raises both thresholds to that size, up to 32 and 64 MB,
    // and a thread's heap then keeps as much free memory at its top, which malloc_trim does not take from it. Fixed
    // thresholds keep the raised mapping threshold, so that blocks of a few megabytes are still reused where they
    // were, but let no heap keep more than a few megabytes that nothing uses.
    constexpr int ownMappingFrom = 32 * 1024 * 1024;
    constexpr int trimmedFrom = 4 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, ownMappingFrom);
    mallopt(M_TRIM_THRESHOLD, trimmedFrom);
#endif
}

void returnFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace tavrik
