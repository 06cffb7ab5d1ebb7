// The processes of logic, loops, routines, texts and output.

#include "automata/calc_state.h"
#include "automata/matrices.h"
#include "automata/proc_args.h"
#include "automata/processes.h"
#include "automata/run_state.h"
#include "documents/document.h"
#include "documents/pictures.h"
#include "elements/char_class.h"
#include "elements/messages.h"
#include "elements/variables.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "pylink/client.h"
#include "shell/shell.h"

#include <array>

namespace tavrik {
namespace {

using namespace proc_result;

bool isBracketOpen(std::string_view argument)
{
    return argument == "(";
}

/// Takes values down to the current bracket's mark, or up to a marker, each popped by `pop`.
template <typename Take>
void takeBracketValues(ArgValue (*pop)(), Take take)
{
    while (bracketHasEntries()) {
        const ArgValue value = pop();
        if (value.is(ArgType::Marker))
            return;
        take(value);
    }
}

void openBracket()
{
    if (argDepth + 1 < bracketDepths)
        ++argDepth;
    argMarks[argDepth] = procArgCount();
}

/// The routine that each bracket of `rout` calls when it closes, so that a routine may call another inside it.
std::array<std::string, bracketDepths> routineOfBracket;

/// Calls a process that a formula names. A name of no process, or a process that fails, stops the calculation.
int callRoutine(std::string_view name, std::string_view argument)
{
    if (!isProcess(name)) {
        printOutf("!No process is called \"%s\".\n", name);
        return stop;
    }
    return callProcess(name, argument) == stop ? stop : goOn;
}

void closeBracket()
{
    if (argDepth > 0)
        --argDepth;
}

/// The working folder of the current Python interpreter.
std::string pythonFolder()
{
    return std::string(trim(evalQuery("print(__import__('os').getcwd())\n"), "\r\n"));
}

std::string unquoted(std::string_view text)
{
    std::string result;
    for (const char c : text)
        if (c != '"' && c != '\'')
            result += c;
    return result;
}

/// Whether a "^" reference ends the name that runs up to this character.
bool continuesReference(char c)
{
    return hasClass(c, CharClass::Name) || c == '/';
}

} // namespace

int procNull(std::string_view argument)
{
    printLinef("null: %s", argument);
    return goOn;
}

int procTbl(std::string_view)
{
    const ProcArg a = popProcText();
    const ProcArg b = popProcText();
    const std::string entry = b.text + ":" + a.text;
    pushProcArg(ArgType::TableEntry, entry);
    if (tracesCalculator())
        printLinef("?================= tbl: [%s]", entry);
    return goOn;
}

int procDest(std::string_view argument)
{
    pushProcArg(ArgType::Destination, argument);
    return goOn;
}

int procName(std::string_view argument)
{
    pushProcArg(ArgType::Name, argument);
    return goOn;
}

int procEx(std::string_view)
{
    pushProcArg(ArgType::Marker, marker::expression);
    return goOn;
}

int procWhile(std::string_view argument)
{
    if (isBracketOpen(argument))
        return goOn;
    return popNumberOperand("while").value == 0 ? loopEnd : goOn;
}

int procRep(std::string_view)
{
    return loopBack;
}

int procSubr(std::string_view argument)
{
    routineName = argument;
    return callRoutine(routineName, "(");
}

int procQuest(std::string_view argument)
{
    const std::size_t dot = argument.size() > 1 ? argument.rfind('.') : std::string_view::npos;
    if (dot != std::string_view::npos && dot >= 1) {
        routineName = argument.substr(dot + 1);
        return goOn;
    }
    routineName = argument.empty() ? "" : argument.substr(1);
    return callRoutine(routineName, "");
}

int procRout(std::string_view argument)
{
    if (isBracketOpen(argument)) {
        openBracket();
        routineOfBracket[static_cast<std::size_t>(argDepth)] = std::exchange(routineName, {});
        return goOn;
    }
    const std::string routine = std::exchange(routineOfBracket[static_cast<std::size_t>(argDepth)], {});
    const int result = callRoutine(routine.empty() ? routineName : routine, "");
    closeBracket();
    routineName.clear();
    return result;
}

int procFunc(std::string_view)
{
    return callRoutine(popProcText().text, "");
}

int procClose(std::string_view)
{
    if (!sigNames.empty()) {
        if (const NodeId matrix = setRegister(sigNames.back(), runningSignature, static_cast<int>(ArgType::Signature)))
            clearTable(matrix);
        if (sigNames.size() > 1)
            sigNames.pop_back();
    }
    return goOn;
}

int procInit(std::string_view)
{
    initRegHeap();
    return goOn;
}

int procMake(std::string_view argument)
{
    if (isBracketOpen(argument)) {
        openBracket();
        return goOn;
    }
    std::string last;
    while (bracketHasEntries())
        last = popProcText().text;
    closeBracket();
    if (!last.empty())
        sigNames.push_back(last);
    return goOn;
}

std::vector<ProcArg> popExpression()
{
    std::vector<ProcArg> taken;
    for (int need = 1; need > 0 && procArgCount() > 0;) {
        ProcArg entry = popProcText();
        if (entry.type == ArgType::Marker && entry.text == marker::expression) {
            ++need;
            continue;
        }
        --need;
        taken.push_back(std::move(entry));
        if (!bracketHasEntries())
            break;
    }
    return taken;
}

int procRet(std::string_view)
{
    constexpr std::size_t savedLimit = 8;
    std::vector<ProcArg> saved = popExpression();
    if (saved.size() > savedLimit)
        saved.resize(savedLimit);
    for (auto entry = saved.rbegin(); entry != saved.rend(); ++entry)
        pushProcArg(entry->type, entry->text);
    return goOn;
}

int procIf(std::string_view argument)
{
    if (isBracketOpen(argument))
        return goOn;
    const double condition = popNumberOperand("if").value;
    int counter = condition != 0 ? 1 : 0;
    ArgValue result{ArgType::Number, "0."};
    // The values chosen from may be texts; only the condition must be a number.
    takeBracketValues(popProcArg, [&](const ArgValue& value) {
        if (counter != 0)
            result = value;
        --counter;
    });
    pushProcArg(result.type == ArgType::Marker ? ArgType::Number : result.type, result.text);
    return goOn;
}

int procAnd(std::string_view argument)
{
    if (isBracketOpen(argument))
        return goOn;
    bool all = true;
    takeBracketValues([] { return popNumberOperand("and"); },
                      [&all](const ArgValue& value) { all = all && value.value != 0; });
    pushNumber(all ? 1 : 0);
    return goOn;
}

int procOr(std::string_view argument)
{
    if (isBracketOpen(argument))
        return goOn;
    bool any = false;
    takeBracketValues([] { return popNumberOperand("or"); },
                      [&any](const ArgValue& value) { any = any || value.value != 0; });
    pushNumber(any ? 1 : 0);
    return goOn;
}

int procNot(std::string_view argument)
{
    if (isBracketOpen(argument))
        return goOn;
    pushNumber(popNumberOperand("not").value == 0 ? 1 : 0);
    return goOn;
}

int procInfixor(std::string_view)
{
    const double a = popNumberOperand("|").value;
    const double b = popNumberOperand("|").value;
    pushNumber(a != 0 || b != 0 ? 1 : 0);
    return goOn;
}

int procInfixand(std::string_view)
{
    const double a = popNumberOperand("&").value;
    const double b = popNumberOperand("&").value;
    pushNumber(a != 0 && b != 0 ? 1 : 0);
    return goOn;
}

int procJob(std::string_view argument)
{
    const auto put = getRegister(".put256");
    printLinef("?...............: [%s]  %s", argument, put ? put->value : "");
    return goOn;
}

int procChart(std::string_view)
{
    popProcText();
    popProcText();
    return goOn;
}

int procString(std::string_view)
{
    pushProcArg(ArgType::Name, expandString(popProcText().text));
    return goOn;
}

int procQuoted(std::string_view argument)
{
    pushProcArg(ArgType::Name, std::to_string(storeChainText(argument)));
    return goOn;
}

int procPrint(std::string_view argument)
{
    if (isBracketOpen(argument))
        return goOn;
    const ArgValue a = popProcArg();
    if (calculationRefused())
        return stop;
    const auto table = static_cast<NodeId>(leadingInt(a.text));
    const bool matrix = a.is(ArgType::Matrix) && isMatrixTable(table);
    const std::string text = matrix                                           ? matrixText(table)
                             : a.is(ArgType::Number) || a.is(ArgType::Marker) ? fmtNumber(a.value)
                                                                              : a.text;
    printOutf("!Print: %s\n", text);
    // The text of a large matrix does not fit the stack; the matrix stands for it there.
    const bool fits = procArgFill() + text.size() + 2 <= procArgTextSize;
    pushProcArg(ArgType::Destination, matrix && !fits ? a.text : text);
    return goOn;
}

int procInfile(std::string_view argument)
{
    if (isBracketOpen(argument))
        return goOn;
    // The entry is not used; a statement of its own has none to give.
    if (bracketHasEntries())
        popProcText();
    const auto chosen = shell().askOpenFile(
        {.title = "Load Data Set", .filter = "Dat Set Files (*.csv);;All (*)", .start = pythonFolder()});
    autoInput.reset(chosen ? "'" + fileNameOf(*chosen) + "'" : "");
    return goOn;
}

int procPlothist(std::string_view argument)
{
    if (isBracketOpen(argument))
        return goOn;
    const std::string name = unquoted(fetchChainText(static_cast<Word>(leadingInt(popProcText().text))));
    if (bracketHasEntries())
        popProcText();
    const auto path = safeJoin(pythonFolder(), name);
    const auto bytes = path ? readFile(*path) : std::nullopt;
    if (!bytes) {
        printOutf("!WARNING: Cannot open file: %s\n", name);
        return goOn;
    }
    loadDibFromBytes(reportDocument(), *bytes);
    return goOn;
}

std::string expandString(std::string_view source)
{
    constexpr std::size_t longest = 32767;
    std::string output;
    bool quoted = false;
    for (std::size_t at = 0; at < source.size() && output.size() < longest;) {
        const char c = source[at];
        if (c == '"') {
            quoted = true;
            ++at;
            continue;
        }
        if (c == '^' && at + 1 < source.size() && hasClass(source[at + 1], CharClass::NameStart)) {
            std::size_t end = at + 1;
            while (end < source.size() && continuesReference(source[end]))
                ++end;
            const auto reg = getRegister(source.substr(at + 1, end - at - 1));
            output += reg ? reg->value.substr(0, 4096) : "";
            at = end < source.size() && source[end] == '|' ? end + 1 : end;
            continue;
        }
        if (!quoted && c == ' ' && !output.empty())
            break;
        output += c;
        ++at;
    }
    if (output.size() > longest)
        output.resize(longest);
    return output;
}

} // namespace tavrik
