#pragma once

// How the workbench runs Python. Every call here belongs to the GUI thread and blocks until the interpreter has
// answered or the wait gives up; unless it takes an index, it goes to the interpreter of the current Pad.

#include "shell/run_output.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

/// Whether the statements of a run enter the interpreter's history. Generated bulk statements stay out of it.
enum class Echo { On, Off };

enum class RunStatus {
    Ok,
    PythonError, ///< a statement raised; the statements after it still ran
    NoAnswer,    ///< the interpreter is dead or still busy, which has been reported
};

/// What a run of a script carries from whoever starts it. What it leaves out, it takes from the operations being run
/// (`Operations::runTarget`), as a script that an operation of another one starts writes where that one writes.
struct RunOptions {
    std::optional<RunOutput> output;
    Echo echo = Echo::On;
    /// How tracebacks name the script, such as "Pad 0", as Python names what is typed at its prompt.
    std::string_view sourceName{};
    std::optional<DialogAnswer> answer;
};

/// Runs a script statement by statement. Output goes where the options say, tracebacks are printed in red, and the
/// operations that the script queues through `tr` run at each pause point and at its end, writing where it writes.
/// One statement holds at most 32667 bytes.
RunStatus runScript(std::string_view script, const RunOptions& options = {});

/// False while the interpreter is busy or gone. A question that is only a nicety is then not worth the error message.
bool isPythonReady();

/// Runs one statement exactly as given and returns all that it printed: for an expression, its repr and a line feed.
/// An error shows nothing and gives the empty text.
std::string evalText(std::string_view statement);

/// Like `evalText`, with comments removed first. An error shows nothing and gives the empty text.
std::string evalQuery(std::string_view statement);

/// Like `evalQuery`, but an error prints its traceback and gives nothing.
std::optional<std::string> checkedQuery(std::string_view statement);

/// Like `checkedQuery`, running `work` on the GUI thread every few milliseconds while the answer is awaited.
std::optional<std::string> checkedQueryWhile(std::string_view statement, const std::function<void()>& work);

/// Runs a script file, without its blank lines, on one interpreter. A file that can't be read is skipped.
void runScriptFile(int index, const std::string& path);

/// The lines that an interpreter has run, oldest first, each with its line feed.
std::vector<std::string> fetchHistory(int index);

} // namespace tavrik
