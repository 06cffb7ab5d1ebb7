#pragma once

#include <cstdio>
#include <cstdlib>
#include <source_location>

namespace tavrik {

/// An assertion that stays on in release builds. It guards the program's own promises, never outside input.
inline void check(bool holds, const char* promise, std::source_location where = std::source_location::current())
{
    if (holds) [[likely]]
        return;
    std::fprintf(stderr, "%s:%u: broken promise: %s\n", where.file_name(), where.line(), promise);
    std::abort();
}

} // namespace tavrik
