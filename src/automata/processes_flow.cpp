// The processes of logic, loops, routines, texts and output.

#include "automata/calc_state.h"
#include "automata/eigen.h"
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
#include <vector>

namespace tavrik {
namespace {

using namespace proc_result;

// Carries out the processes that steer a walk, choose between values, build routines and print. A
// process takes its operands from the shared stack run.args, pushes its result there and tells the
// walk with its return value to go on, stop or loop. Processes written with brackets are called
// once with "(" and again at the closing, when the values lie on the stack. Opening a bracket
// notes the stack height in run.marks, and the closing call pops down to that mark. Routine and
// register names wait in run between calls.
bool isBracketOpen(std::string_view argument)
{
    return argument == "(";
}

/// Takes values down to the current bracket's mark, or up to a marker, each popped by `pop`.
template <typename Pop, typename Take>
void takeBracketValues(const CalcRun& run, Pop pop, Take take)
{
    while (run.bracketHasEntries()) {
        const ArgValue value = pop();
        if (value.is(ArgType::Marker))
            return;
        take(value);
    }
}

void openBracket(CalcRun& run)
{
    if (run.depth + 1 < bracketDepths)
        ++run.depth;
    // Set after the depth has moved, so the mark belongs to the new bracket. With 3 entries on the
    // stack the mark is 3, and what is pushed from then on is the bracket's own.
    run.marks[static_cast<std::size_t>(run.depth)] = run.args.count();
}

/// Calls a process that a formula names. A name of no process, or a process that fails, stops the calculation.
int callRoutine(CalcRun& run, std::string_view name, std::string_view argument)
{
    if (!isProcess(name)) {
        printOutf("!No process is called \"%s\".\n", name);
        return stop;
    }
    // Anything but stop becomes goOn, so a loopEnd or loopBack from a process called by name does
    // not steer the loop of the calling walk.
    return callProcess(run, name, argument) == stop ? stop : goOn;
}

void closeBracket(CalcRun& run)
{
    if (run.depth > 0)
        --run.depth;
}

/// The working folder of the current Python interpreter.
std::string pythonFolder()
{
    // The line break that print adds must go, since callers use the result as a folder to start in
    // or to join a file name to.
    return std::string(trim(evalQuery("print(__import__('os').getcwd())\n"), "\r\n"));
}

// Drops every single and double quote, inner ones included: "a'b" becomes ab.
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

int procNull(CalcRun&, std::string_view argument)
{
    printLinef("null: %s", argument);
    return goOn;
}

int procTbl(CalcRun& run, std::string_view)
{
    // The top entry is the value and the one below it the name, so pushing x and then 3 gives x:3.
    const ProcArg a = run.args.popText();
    const ProcArg b = run.args.popText();
    const std::string entry = b.text + ":" + a.text;
    run.args.push(ArgType::TableEntry, entry);
    if (tracesCalculator(run))
        printLinef("?================= tbl: [%s]", entry);
    return goOn;
}

int procDest(CalcRun& run, std::string_view argument)
{
    run.args.push(ArgType::Destination, argument);
    return goOn;
}

int procName(CalcRun& run, std::string_view argument)
{
    run.args.push(ArgType::Name, argument);
    return goOn;
}

// The marker makes popExpression take one entry more than it otherwise would.
int procEx(CalcRun& run, std::string_view)
{
    run.args.push(ArgType::Marker, marker::expression);
    return goOn;
}

// The closing call pops the condition: 0 ends the loop, any other number lets the walk go on into
// the body, from which procRep sends it back.
int procWhile(CalcRun& run, std::string_view argument)
{
    if (isBracketOpen(argument))
        return goOn;
    return run.args.popNumberOperand("while").value == 0 ? loopEnd : goOn;
}

int procRep(CalcRun&, std::string_view)
{
    return loopBack;
}

// Runs the opening half of the named process at once and keeps the name in run.routine, where a
// closing procRout finds it if its bracket has no name of its own.
int procSubr(CalcRun& run, std::string_view argument)
{
    run.routine = argument;
    return callRoutine(run, run.routine, "(");
}

int procQuest(CalcRun& run, std::string_view argument)
{
    const std::size_t dot = argument.size() > 1 ? argument.rfind('.') : std::string_view::npos;
    // With a dot after the first character the name behind the last dot is only kept, for procRout
    // to call once its bracket is filled. Otherwise the first character is dropped and the rest is
    // called right away. Thus "?m.sin" keeps sin, while "?sin" calls it.
    if (dot != std::string_view::npos && dot >= 1) {
        run.routine = argument.substr(dot + 1);
        return goOn;
    }
    run.routine = argument.empty() ? "" : argument.substr(1);
    return callRoutine(run, run.routine, "");
}

int procRout(CalcRun& run, std::string_view argument)
{
    if (isBracketOpen(argument)) {
        openBracket(run);
        // Moves the waiting name into the slot of the new depth, so that a nested call can leave
        // its own. In max(sin(x)) max goes to slot 1 and sin to slot 2, and each closing finds its
        // own name.
        run.routineOfBracket[static_cast<std::size_t>(run.depth)] = std::exchange(run.routine, {});
        return goOn;
    }
    const std::string routine = std::exchange(run.routineOfBracket[static_cast<std::size_t>(run.depth)], {});
    // The routine must run before closeBracket, because it pops its values down to this bracket's
    // mark.
    const int result = callRoutine(run, routine.empty() ? run.routine : routine, "");
    closeBracket(run);
    run.routine.clear();
    return result;
}

int procFunc(CalcRun& run, std::string_view)
{
    // The name is popped as plain text, so a register reference is not replaced by the register's
    // value.
    return callRoutine(run, run.args.popText().text, "");
}

int procClose(CalcRun& run, std::string_view)
{
    if (!run.names.empty()) {
        // setRegister hands back the matrix that the register held before, if there was one;
        // nothing in the register refers to it now, so its table is released here.
        if (const NodeId matrix = setRegister(run.names.back(), run.signature, static_cast<int>(ArgType::Signature)))
            clearTable(matrix, run.args.traceOutput());
        // The first name stays for good. With names a and b, the first closing stores into b and
        // removes it, and later ones store into a.
        if (run.names.size() > 1)
            run.names.pop_back();
    }
    return goOn;
}

int procInit(CalcRun&, std::string_view)
{
    initRegHeap();
    return goOn;
}

int procMake(CalcRun& run, std::string_view argument)
{
    if (isBracketOpen(argument)) {
        openBracket(run);
        return goOn;
    }
    std::string last;
    // Empties the bracket and keeps the text popped last, which was pushed first: of f, x, y it is
    // f. That becomes the register that procClose writes to. An empty bracket adds no name.
    while (run.bracketHasEntries())
        last = run.args.popText().text;
    closeBracket(run);
    if (!last.empty())
        run.names.push_back(last);
    return goOn;
}

std::vector<ProcArg> popExpression(CalcRun& run)
{
    std::vector<ProcArg> taken;
    // need counts the entries still owed. With 3, 4 and "(e]" on the stack, the marker raises it
    // to 2, then 4 and 3 are taken in that order. Testing the count keeps popText from refusing
    // the calculation on an empty stack.
    for (int need = 1; need > 0 && run.args.count() > 0;) {
        ProcArg entry = run.args.popText();
        if (entry.type == ArgType::Marker && entry.text == marker::expression) {
            ++need;
            continue;
        }
        --need;
        taken.push_back(std::move(entry));
        if (!run.bracketHasEntries())
            break;
    }
    return taken;
}

int procRet(CalcRun& run, std::string_view)
{
    constexpr std::size_t savedLimit = 8;
    std::vector<ProcArg> saved = popExpression(run);
    // The entries were taken top first, so the cut keeps the eight nearest the top.
    if (saved.size() > savedLimit)
        saved.resize(savedLimit);
    // Pushed in reverse to restore the old order. The "(e]" markers are not put back, so the
    // values remain without them.
    for (auto entry = saved.rbegin(); entry != saved.rend(); ++entry)
        run.args.push(entry->type, entry->text);
    return goOn;
}

int procIf(CalcRun& run, std::string_view argument)
{
    if (isBracketOpen(argument))
        return goOn;
    const double condition = run.args.popNumberOperand("if").value;
    // Values come top first. A true condition starts at 1 and takes the first value, after which 0
    // skips the second; a false one starts at 0, skips the first and takes the second at -1. If no
    // value is taken, the result stays "0.".
    int counter = condition != 0 ? 1 : 0;
    ArgValue result{ArgType::Number, "0."};
    // The values chosen from may be texts; only the condition must be a number.
    takeBracketValues(
        run, [&run] { return run.args.pop(); },
        [&](const ArgValue& value) {
            if (counter != 0)
                result = value;
            --counter;
        });
    run.args.push(result.type == ArgType::Marker ? ArgType::Number : result.type, result.text);
    return goOn;
}

int procAnd(CalcRun& run, std::string_view argument)
{
    if (isBracketOpen(argument))
        return goOn;
    // Values are popped even after one was 0, so none stays behind on the stack. An empty bracket
    // gives 1.
    bool all = true;
    takeBracketValues(
        run, [&run] { return run.args.popNumberOperand("and"); },
        [&all](const ArgValue& value) { all = all && value.value != 0; });
    run.args.pushNumber(all ? 1 : 0);
    return goOn;
}

int procOr(CalcRun& run, std::string_view argument)
{
    if (isBracketOpen(argument))
        return goOn;
    // An empty bracket gives 0, and here too the values are popped to the end after the answer is
    // known.
    bool any = false;
    takeBracketValues(
        run, [&run] { return run.args.popNumberOperand("or"); },
        [&any](const ArgValue& value) { any = any || value.value != 0; });
    run.args.pushNumber(any ? 1 : 0);
    return goOn;
}

int procNot(CalcRun& run, std::string_view argument)
{
    if (isBracketOpen(argument))
        return goOn;
    run.args.pushNumber(run.args.popNumberOperand("not").value == 0 ? 1 : 0);
    return goOn;
}

int procInfixor(CalcRun& run, std::string_view)
{
    // Both operands are popped before the test, since a short-circuit would leave the second on
    // the stack.
    const double a = run.args.popNumberOperand("|").value;
    const double b = run.args.popNumberOperand("|").value;
    run.args.pushNumber(a != 0 || b != 0 ? 1 : 0);
    return goOn;
}

int procInfixand(CalcRun& run, std::string_view)
{
    const double a = run.args.popNumberOperand("&").value;
    const double b = run.args.popNumberOperand("&").value;
    run.args.pushNumber(a != 0 && b != 0 ? 1 : 0);
    return goOn;
}

int procJob(CalcRun&, std::string_view argument)
{
    const auto put = getRegister(".put256");
    printLinef("?...............: [%s]  %s", argument, put ? put->value : "");
    return goOn;
}

int procChart(CalcRun& run, std::string_view)
{
    // Takes two entries and pushes nothing in their place.
    run.args.popText();
    run.args.popText();
    return goOn;
}

int procString(CalcRun& run, std::string_view)
{
    run.args.push(ArgType::Name, expandString(run.args.popText().text));
    return goOn;
}

int procQuoted(CalcRun& run, std::string_view argument)
{
    // The stack gets the decimal handle of the stored text, not the text. A process that wants the
    // text must fetch it by that number, as procPlothist does.
    run.args.push(ArgType::Name, std::to_string(storeChainText(argument)));
    return goOn;
}

namespace {

/// A matrix of more entries than this prints a row to a line, and a piece at a time with paints between: the Trace
/// lays a line out in one piece, and the 250,000 entries of one line held the window for more than a second.
constexpr std::size_t mostEntriesOnALine = 200;

/// Prints a matrix, or says why not: its text is longer than the Trace keeps, which would push out all else and its
/// own first rows.
void printRowPerLine(const RowMatrix& matrix)
{
    PaintPause pause;
    std::string lines = "Print: [";
    std::vector<std::size_t> rowEnds;
    // Rows and columns of a RowMatrix count from 1, which is why the sizes in the message below
    // are one less than the vectors'.
    for (std::size_t i = 1; i < matrix.size(); ++i) {
        for (std::size_t j = 1; j < matrix[i].size(); ++j)
            lines.append(j > 1 ? "," : "").append(fmtNumber(matrix[i][j]));
        lines += i + 1 < matrix.size() ? ";\n" : "]\n";
        rowEnds.push_back(lines.size());
        pause.tick();
    }
    const auto kept = static_cast<std::size_t>(traceDocument().keptCharacters());
    // Tested before the first piece goes out, so a matrix that is too long prints none of its
    // rows.
    if (lines.size() > kept) {
        printOutf("!The %zux%zu matrix would print %zu characters, more than the %zu that the Trace keeps; show() puts "
                  "it into the current sheet.\n",
                  matrix.size() - 1, matrix[1].size() - 1, lines.size(), kept);
        return;
    }
    constexpr std::size_t piece = 1 << 16;
    std::size_t printed = 0;
    for (const std::size_t end : rowEnds) {
        // Rows gather until a piece holds 65,536 characters, and a piece always ends at a row's
        // end. With rows ending at 40,000, 80,000 and 100,000, the first is held back, 80,000
        // characters go out, and the last 20,000 follow because the text ends there.
        if (end - printed < piece && end != lines.size())
            continue;
        printOut("!" + lines.substr(printed, end - printed));
        printed = end;
        pause.tick();
    }
}

} // namespace

int procPrint(CalcRun& run, std::string_view argument)
{
    if (isBracketOpen(argument))
        return goOn;
    const ArgValue a = run.args.pop();
    // A refused pop still returns a value, which must not be printed as a result.
    if (run.args.refused())
        return stop;
    const auto table = NodeId::fromWord(static_cast<Word>(leadingInt(a.text)));
    const bool matrix = a.is(ArgType::Matrix) && isMatrixTable(table);
    // A 20x10 matrix has 200 entries and stays on one line, while 21x10 goes row by row. A single
    // row stays on one line at any length. The cast comes before the product, so that it is not
    // computed in int.
    if (matrix && matDims(table).rows > 1 &&
        static_cast<std::size_t>(matDims(table).rows) * matDims(table).columns > mostEntriesOnALine) {
        // Its text is longer than the stack holds, where the matrix stands for it.
        printRowPerLine(readMatrix(table));
        run.args.push(ArgType::Destination, a.text);
        return goOn;
    }
    const std::string text = matrix                                           ? matrixText(table)
                             : a.is(ArgType::Number) || a.is(ArgType::Marker) ? fmtNumber(a.value)
                                                                              : a.text;
    printOutf("!Print: %s\n", text);
    // The text of a large matrix does not fit the stack; the matrix stands for it there.
    const bool fits = run.args.fill() + text.size() + 2 <= procArgTextSize;
    run.args.push(ArgType::Destination, matrix && !fits ? a.text : text);
    return goOn;
}

int procInfile(CalcRun& run, std::string_view argument)
{
    if (isBracketOpen(argument))
        return goOn;
    // The entry is not used; a statement of its own has none to give.
    if (run.bracketHasEntries())
        run.args.popText();
    const auto chosen = shell().askOpenFile(
        {.title = "Load Data Set", .filter = "Dat Set Files (*.csv);;All (*)", .start = pythonFolder()});
    // Only the file name is passed on, in single quotes and without its folder. A cancelled dialog
    // resets the input to an empty text.
    if (run.ruleInput)
        run.ruleInput->reset(chosen ? "'" + fileNameOf(*chosen) + "'" : "");
    return goOn;
}

int procPlothist(CalcRun& run, std::string_view argument)
{
    if (isBracketOpen(argument))
        return goOn;
    // The entry is the handle that procQuoted pushed, so the name has to be fetched by number.
    const std::string name = unquoted(fetchChainText(static_cast<Word>(leadingInt(run.args.popText().text))));
    if (run.bracketHasEntries())
        run.args.popText();
    const auto path = safeJoin(pythonFolder(), name);
    const auto bytes = path ? readFile(*path) : std::nullopt;
    // A name that cannot be joined to the folder is reported like a file that cannot be read, and
    // the calculation goes on after the warning.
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
    // The first quote sets this for the rest of the text, and quotes themselves are not copied. A
    // quote after the first ending blank comes too late: ab "cd" gives ab.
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
            // The register's text goes in as it is: its blanks do not end the copy and a "^" in it
            // is not expanded. An unknown register inserts nothing.
            output += reg ? reg->value.substr(0, 4096) : "";
            // A bar directly after the name is swallowed, which lets text follow the reference:
            // with a holding 5, "^a|b" gives 5b, while "^ab" looks up ab.
            at = end < source.size() && source[end] == '|' ? end + 1 : end;
            continue;
        }
        if (!quoted && c == ' ' && !output.empty())
            break;
        output += c;
        ++at;
    }
    // The loop tests the length only before a step, and one reference can add 4096 characters:
    // 32,766 could grow to 36,862.
    if (output.size() > longest)
        output.resize(longest);
    return output;
}

} // namespace tavrik
