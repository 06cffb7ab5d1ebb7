#pragma once

// The bridge and the extension module are built once for each Python version; cmake/Python.cmake gives the same names.

#include "platform/text.h"

namespace tavrik {

inline constexpr std::string_view bridgeFolder = "Bridges";
inline constexpr std::string_view packageFolder = "Packages";
inline constexpr std::string_view bridgePrefix = "Molvex_";

/// "Molvex_311" for "3.11".
inline std::string bridgeName(std::string_view version)
{
    return std::string(bridgePrefix) + replaceAll(version, ".", "");
}

/// "TavrikPy_311" for "3.11": a folder from which `tavrik` and `pytavrik` are imported.
inline std::string moduleName(std::string_view version)
{
    return "TavrikPy_" + replaceAll(version, ".", "");
}

} // namespace tavrik
