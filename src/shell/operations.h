#pragma once

#include "elements/types.h"
#include "platform/flags.h"
#include "shell/run_output.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

/// How execElement finds its program and what it does with the result. Without a bit, the program is the given
/// text, or the selected element's cp text when none is given.
enum class ExecFlag : std::uint32_t {
    SheetAsTable = 0x1,      ///< first builds the current sheet as the Python table that the text names
    ReloadSheet = 0x2,       ///< afterwards loads that table back into the current sheet
    ListResult = 0x4,        ///< loads the result variable into a sheet
    KeepResult = 0x8,        ///< leaves the result in its variable, unprinted
    DataText = 0x10,         ///< the program is the element's dt text
    TextAsOwnProgram = 0x20, ///< the given text is handled like the element's own program
};

/// What selectByName does with the element it finds.
enum class SelectMode { Select = 0, Run = 1, Mark = 2, Unmark = 3, RunToReport = 4, Ask = 20 };

/// The operation language, as the floors below it reach it: `shell().operations()`.
/// Unless it says otherwise, a routine returns whether the program that called it may go on.
class Operations {
public:
    virtual ~Operations() = default;

    /// Runs one operation line, such as "gen(load,df)", for the run that it belongs to: a line that a script queued
    /// belongs to that script's run, and writes where it writes.
    virtual bool execVqzt(std::string_view line, const RunTarget& run) = 0;

    /// The run whose operations are being carried out: that of the operation line or the element program that runs
    /// now; while none does, a run that writes to the Trace. The named commands, and a script that the words start
    /// without a target of their own, read it here, as they are called with no word of the run that wants them.
    virtual const RunTarget& runTarget() const = 0;

    /// Runs the line of a `tr.run` call, such as "run(get,AA3,)", and returns its result text.
    virtual std::string answerRun(std::string_view line) = 0;

    /// The answer to `tr.ask` for trflip, trplot, trlist, tryes or trno, asked by a run that was started with
    /// `answer`; false for any other word.
    virtual bool answerAsk(std::string_view word, DialogAnswer answer) = 0;

    /// Applies a property, settings or set word.
    virtual bool execInset(std::string_view word, std::string_view value = {}, int number = 0) = 0;

    /// The words that may follow "tr.gen.".
    virtual std::vector<std::string> genWords() = 0;

    /// Runs a named command, such as the text of a context-menu entry.
    virtual void runCommand(std::string_view name, std::string_view argument = {}) = 0;

    /// Expands a program of the selected panel element into Python and runs it as the options say.
    virtual bool execElement(Flags<ExecFlag> flags = {}, std::string_view text = {},
                             const ProgramOptions& options = {}) = 0;

    /// Runs the "tr.inset(" lines of the selected element's program inside the workbench.
    virtual void execInsertLines() = 0;

    /// Makes the next result of an element's program go into a trN of its own, rather than into the one in use.
    virtual void startNewResult() = 0;

    /// Opens "@venue/group/panel", or finds an element of the open panels by its name.
    virtual void selectByName(std::string_view name, SelectMode mode = SelectMode::Select) = 0;

    /// A short label for a definition node; nothing when it has no attribute line.
    virtual std::optional<std::string> elementLabel(NodeId node) = 0;

    /// Fires the timer element of a row, or with 0 every due one. True when one fired.
    virtual bool fireTimers(int row) = 0;
};

} // namespace tavrik
