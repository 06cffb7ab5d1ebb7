#include "operations/workbench_operations.h"

#include "documents/output.h"
#include "elements/element.h"
#include "elements/messages.h"
#include "elements/scan.h"
#include "operations/element_program.h"
#include "operations/named_commands.h"
#include "operations/operation_line.h"
#include "operations/output_target.h"
#include "operations/select_by_name.h"
#include "operations/timers.h"
#include "operations/words.h"
#include "panels/panel_state.h"
#include "platform/scope.h"
#include "platform/text.h"
#include "pylink/client.h"
#include "pylink/python_link.h"
#include "shell/panel_view_state.h"
#include "shell/shell.h"

namespace tavrik {

namespace {

/// A mark for the panel builder, which gives an Operator its second toolbar; it does nothing when it runs.
constexpr std::string_view toolbarMark = "toolbar2";

bool execGen(std::string_view word, std::string_view value, std::string_view numberText, std::string_view parameters,
             const RunTarget& run, WordMemory& memory)
{
    std::string_view digits = numberText;
    const WordCall call{value, static_cast<int>(scanHex(digits)), numberText, parameters, run, &memory};
    if (runWord(genDataWords(), trimLeft(word), call) != WordResult::Unknown ||
        runWord(genRuleWords(), word, call) != WordResult::Unknown || word == toolbarMark)
        return true;
    printOutf("!There is no word \"%s\" for tr.gen.\n", word);
    return false;
}

/// "gen:word,value,number", as a tr.gen call arrives: the word ends at the first comma and the number begins after
/// the last, and the value is all that lies between, its commas, brackets and blanks included.
bool execGenCall(std::string_view call, std::string_view parameters, const RunTarget& run, WordMemory& memory)
{
    // The words that type, show or speak their value keep its leading blanks; the others skip them, as in a line.
    constexpr std::string_view textWords[] = {"typepad", "comment", "vocalize"};
    const std::size_t wordEnd = std::min(call.find(','), call.size());
    const std::string_view word = call.substr(0, wordEnd);
    const std::string_view rest = call.substr(std::min(wordEnd + 1, call.size()));
    const std::size_t valueEnd = std::min(rest.rfind(','), rest.size());
    const std::string_view value = rest.substr(0, valueEnd);
    const bool isText = std::ranges::find(textWords, trimLeft(word)) != std::end(textWords);
    return execGen(word, isText ? value : trimLeft(value), trimLeft(rest.substr(std::min(valueEnd + 1, rest.size()))),
                   parameters, run, memory);
}

void showWaitingPicture(const RunTarget& run)
{
    std::deque<std::string>& bitmapRing = pythonLink().bitmapRing;
    if (bitmapRing.empty())
        return;
    showRunBitmap(outputGoesToReport(run) ? OutputDoc::Report : OutputDoc::Trace, bitmapRing.front());
    bitmapRing.pop_front();
}

class WorkbenchOperations : public Operations {
public:
    bool execVqzt(std::string_view text, const RunTarget& run) override
    {
        constexpr std::size_t shownLength = 32;
        const ScopedValue running(run_, run);
        const OperationLine line(text);
        if (line.word == "inset")
            return runNamedWord("tr.inset", line.argument(0), line.argument(1), line.number(2)) == WordResult::Done;
        if (line.word == "gen" && text.substr(line.word.size()).starts_with(':'))
            return execGenCall(line.argument(0), parameters_, run, memory_);
        if (line.word == "gen")
            return execGen(line.argument(0), line.argument(1), line.argument(2), parameters_, run, memory_);
        if (line.word == "setup")
            preparedValue_ = line.argument(0);
        else if (line.word == "set")
            runNamedWord("tr.set", line.argument(0), std::string(preparedValue_), line.number(1));
        else if (line.word == "bitmap")
            showWaitingPicture(run);
        else if (line.word != "run") // its only effect is its answer
            printOutf("!Undefined execVqzt() operation: %s...\n", firstCharacters(text, shownLength));
        return true;
    }

    std::string answerRun(std::string_view text) override
    {
        const OperationLine line(text);
        return trimLeft(line.argument(0)) == "get" ? fmt::sprintf("%x", cellRef(line.argument(1))) : "";
    }

    const RunTarget& runTarget() const override { return run_; }

    bool answerAsk(std::string_view word, DialogAnswer answer) override
    {
        const PanelViewState& panel = shell().panelState();
        const Flags<ElemFlag> switches =
            panel.selection.element ? elem(panel.selection.element).flags : Flags<ElemFlag>();
        return (word == "trflip" && switches.has(ElemFlag::Flip)) ||
               (word == "trplot" && switches.has(ElemFlag::Plot)) || (word == "trlist" && panel.series.listing) ||
               (word == "tryes" && answer == DialogAnswer::Yes) || (word == "trno" && answer == DialogAnswer::No);
    }

    bool execInset(std::string_view word, std::string_view value, int number) override
    {
        return insetResult(word, value, number) == WordResult::Done;
    }

    std::vector<std::string> genWords() override
    {
        std::vector<std::string> names;
        for (const auto family : {genRuleWords(), genDataWords()})
            for (const NamedWord& word : family)
                names.emplace_back(word.name);
        return names;
    }

    void runCommand(std::string_view name, std::string_view argument) override { tavrik::runCommand(name, argument); }
    bool execElement(Flags<ExecFlag> flags, std::string_view text, const ProgramOptions& options) override
    {
        return tavrik::execElement(flags, text, options, resultNumber_, run_);
    }
    void execInsertLines() override { tavrik::execInsertLines(parameters_); }
    void startNewResult() override { resultNumber_ = noResultNumber; }
    void selectByName(std::string_view name, SelectMode mode) override { tavrik::selectByName(name, mode); }
    std::optional<std::string> elementLabel(NodeId node) override { return definitionLabel(node); }
    bool fireTimers(int row) override { return tavrik::fireTimers(row); }

private:
    WordResult insetResult(std::string_view word, std::string_view value, int number) const
    {
        const WordCall call{value, number, {}, parameters_, run_};
        const WordResult result = execProperty(word, call);
        return result == WordResult::Unknown ? execSet(word, call) : result;
    }

    /// A word that a program names and nothing knows is the program's error. A settings file may well hold keys of
    /// another version, and goes through `execInset`, which says nothing.
    WordResult runNamedWord(std::string_view caller, std::string_view word, std::string_view value, int number) const
    {
        const WordResult result = insetResult(word, value, number);
        if (result == WordResult::Unknown)
            printOutf("!There is no word \"%s\" for %s.\n", word, caller);
        return result;
    }

    std::string preparedValue_;         ///< left by "setup" for the "set" that follows
    int resultNumber_ = noResultNumber; ///< the N of the trN that the results of element programs go into
    std::string parameters_;            ///< those of the panel element whose "tr.inset(" lines ran last
    RunTarget run_; ///< that of the operation line or element program being run, which what they start inherits
    WordMemory memory_;
};

} // namespace

std::unique_ptr<Operations> makeWorkbenchOperations()
{
    return std::make_unique<WorkbenchOperations>();
}

} // namespace tavrik
