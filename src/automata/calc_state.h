/// What the calculator's processes share while a signature runs.
#pragma once

#include "automata/auto_input.h"
#include "automata/core_engine.h"
#include "automata/proc_args.h"
#include "elements/types.h"

#include <array>
#include <random>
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

/// A matrix literal from its opening bracket to its closing item. Each row goes into the table as soon as it ends, so
/// the stack holds the literal's marker and the row being read, however large the literal is.
struct MatrixBuild {
    NodeId table = noNode;
    NodeId last = noNode; ///< the row written last, at first the header
    int base = 0;         ///< the stack count above the literal's marker
    int rows = 0;         ///< written so far
    int columns = 0;      ///< of the first row
};

/// The calculator: what it keeps from one run to the next.
struct Calculator {
    /// The name of the value shown last, under which the next block in the sheet is shown.
    std::string shownName;
    /// What the data-access elements of the images left.
    CoreRegisters registers{};
    /// The numbers of `rand`, which go on from one run to the next.
    std::minstd_rand random;
    /// While an image runs; the calculator takes no other before it ends, also when a click comes while it waits.
    bool busy = false;
};

/// One signature walk: the processes read and change it as they run.
struct CalcRun {
    explicit CalcRun(Calculator& owner, TraceOutput output = TraceOutput::Shown) : calculator(owner), args(output) {}
    CalcRun(const CalcRun&) = delete;
    CalcRun& operator=(const CalcRun&) = delete;
    /// Frees the tables of the matrix literals that the walk left open.
    ~CalcRun();

    Calculator& calculator;
    ProcArgs args;
    /// The bracket of `make` or `rout` that is open now, and where the stack stood when each opened.
    int depth = 0;
    std::array<int, bracketDepths> marks{};
    /// The signature being run, which `close` stores under a name.
    std::string signature;
    /// The registers of named sub-signatures; the first names the register that is being run.
    std::vector<std::string> names;
    /// The routine that `subr`, `quest` and `rout` call.
    std::string routine;
    /// The routine that each bracket of `rout` calls when it closes, so that a routine may call another inside it.
    std::array<std::string, bracketDepths> routineOfBracket;
    /// Literals nest: a bracket inside a row opens a literal of its own.
    std::vector<MatrixBuild> openBuilds;
    /// The input of the rule run that runs the walk, where `infile` leaves the name of the file chosen; none for a walk
    /// of its own.
    AutoInput* ruleInput = nullptr;

    /// Whether a bracket-bounded pop may take another entry: the stack holds entries above the current bracket's
    /// mark.
    bool bracketHasEntries() const { return args.count() > marks[static_cast<std::size_t>(depth)]; }
};

/// What the calculator of the program keeps between walks; a walk of the running program starts from it.
Calculator& programCalculator();

/// Whether the walk traces its details: values that tbl, mat, ident and clearTable pass.
bool tracesCalculator(const CalcRun& run);

/// Calls a process by name from another process. 51, after a notice, when there is none.
int callProcess(CalcRun& run, std::string_view name, std::string_view argument);

/// Whether a name is that of a process.
bool isProcess(std::string_view name);

} // namespace tavrik
