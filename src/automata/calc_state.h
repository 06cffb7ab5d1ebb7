/// What the calculator's processes share while a signature runs.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

/// What a process returns to the signature walk.
namespace proc_result {
constexpr int goOn = 0;
constexpr int loopBack = 1; ///< to the head of the innermost loop
constexpr int loopEnd = 2;  ///< past the end of the innermost loop
constexpr int stop = 51;
} // namespace proc_result

/// Brackets of `make` and `rout`: each depth marks the stack count at which its bracket opened.
constexpr int bracketDepths = 256;
inline int argDepth = 0;
inline std::array<int, bracketDepths> argMarks{};

/// Whether a bracket-bounded pop may take another entry: the stack holds entries above the current bracket's mark.
bool bracketHasEntries();

/// The label that the walk passed last.
inline int sigLabel = 0;
/// The signature being run, which `close` stores under a name.
inline std::string runningSignature;
/// The registers of named sub-signatures; the first names the register that is being run.
inline std::vector<std::string> sigNames;
/// The routine that `subr`, `quest` and `rout` call.
inline std::string routineName;

/// The name of the value shown last, and the count of rows shown in sheets.
inline std::string showName;
inline int shownRows = 0;

/// Whether the run traces its details: values that tbl, mat, ident and clearTable pass.
bool tracesCalculator();

/// Calls a process by name from another process. 51, after a notice, when there is none.
int callProcess(std::string_view name, std::string_view argument);

/// Whether a name is that of a process.
bool isProcess(std::string_view name);

} // namespace tavrik
