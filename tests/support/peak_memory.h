/// The most memory that the test process has held so far. Under the address sanitizer that figure is the sanitizer's:
/// it keeps freed memory back and shadows every byte, so a test checks a peak only in a build without it.
#pragma once

#include <sys/resource.h>

namespace tavrik::test {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool peaksAreTheProgramsOwn = false;
#else
constexpr bool peaksAreTheProgramsOwn = true;
#endif

/// In kilobytes.
inline long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace tavrik::test
