/// Transfer scripts: the element programs that fill `sioEntries` and build a package.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavrik {

/// What each line of a script that packs a file begins with.
inline constexpr std::string_view transferCall = "tr.inset(transfer";

/// A file chosen from a panel is known by everything after the first "." of its name, and SQL counts as unknown.
enum class TransferOrigin { Dropped, Chosen };

/// The script with its transfer lines and one more for the file. Nothing, after a message, when a script cannot
/// spell the path.
std::optional<std::string> addTransferLine(std::string_view script, std::string_view path, TransferOrigin origin);

/// Keeps a script in the policy venue, under its ".sioschema" element. False after a message.
bool storeSioSchema(std::string_view name, std::string_view script);

} // namespace tavrik
