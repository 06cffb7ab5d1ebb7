// The signature walk and the process table.
//
// A signature is a text of items: "#n" labels, "+name<argument>" calls with an argument, "*name" calls without one,
// and "(name" and ")name" brackets. Each item calls one process of the table.

#include "automata/signature.h"

#include "automata/calc_state.h"
#include "automata/number_text.h"
#include "automata/proc_args.h"
#include "automata/processes.h"
#include "elements/messages.h"
#include "elements/variables.h"
#include "platform/text.h"
#include "shell/flag_words.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace tavrik {
namespace {

constexpr ProcessEntry processTable[] = {
    {"null", procNull},
    {"num", procNum},
    {"number", procNum},
    {"tbl", procTbl},
    {"assign", procAssign},
    {"dest", procDest},
    {"ident", procIdent},
    {"while", procWhile},
    {"quad", procQuad},
    {"quest", procQuest},
    {"subr", procSubr},
    {"func", procFunc},
    {"rout", procRout},
    {"rep", procRep},
    {"end", procRep},
    {"close", procClose},
    {"init", procInit},
    {"ret", procRet},
    {"make", procMake},
    {"infile", procInfile},
    {"plothist", procPlothist},
    {"name", procName},
    {"mat", procMat},
    {"ex", procEx},
    {"nl", procNl},
    {"inv", procInv},
    {"hes", procHes},
    {"eig", procEig},
    {"vec", procVec},
    {"solve", procSolve},
    {"eye", procEye},
    {"det", procDet},
    {"lu", procLu},
    {"new", procNew},
    {"aug", procAug},
    {"many", procMany},
    {"add", procAdd},
    {"sub", procSub},
    {"pos", procPos},
    {"neg", procNeg},
    {"mul", procMul},
    {"div", procDiv},
    {"up", procUp},
    {"conj", procConj},
    {"dotp", procDotp},
    {"dotd", procDotd},
    {"dotup", procDotup},
    {"if", procIf},
    {"and", procAnd},
    {"or", procOr},
    {"not", procNot},
    {"true", procTrue},
    {"false", procFalse},
    {"infixor", procInfixor},
    {"infixand", procInfixand},
    {"job", procJob},
    {"chart", procChart},
    {"string", procString},
    {"quoted", procQuoted},
    {"eq", procEq},
    {"gt", procGt},
    {"ge", procGe},
    {"lt", procLt},
    {"le", procLe},
    {"ne", procNe},
    {"print", procPrint},
    {"power", procPower},
    {"abs", procAbs},
    {"acos", procAcos},
    {"asin", procAsin},
    {"atan", procAtan},
    {"cos", procCos},
    {"cosh", procCosh},
    {"exp", procExp},
    {"ln", procLn},
    {"pi", procPi},
    {"rand", procRand},
    {"sin", procSin},
    {"sinh", procSinh},
    {"sqrt", procSqrt},
    {"sum", procSum},
    {"tan", procTan},
    {"max", procMax},
};
static_assert(std::size(processTable) == 83);

std::unordered_map<std::string_view, Process> processByName;

/// A walk calls at most this many processes, so that a loop that never ends still does.
constexpr int stepBudget = 30000;

/// Characters that end the name of a "*", "(" or ")" item.
constexpr std::string_view nameEnds = "<>+-*/(){}=#.";

struct WorkItem {
    std::string name;
    std::string argument;
};

bool tracesCalls()
{
    return sys2Flags.has(Sys2::CompilerDetail) && traceFlags.has(TraceFlag::Output);
}

/// One item of a signature, read from its first character on.
class ItemReader {
public:
    explicit ItemReader(std::string_view text) : text_(text) {}

    std::size_t position() const { return at_; }
    void moveTo(std::size_t position) { at_ = std::min(position, text_.size()); }
    bool atEnd() const { return at_ >= text_.size(); }

    /// Moves past one item or other character. Only a process item fills `item`; a label sets `sigLabel`.
    bool next(WorkItem& item)
    {
        const char c = text_[at_++];
        item = {};
        switch (c) {
        case '+':
            item.name = takeUntil("<");
            skipOne();
            item.argument = takeUntil(">");
            skipOne();
            return true;
        case '*':
            item.name = takeUntil(nameEnds);
            if (at_ < text_.size() && text_[at_] == '<') {
                takeUntil(">");
                skipOne();
            }
            return true;
        case '(':
        case ')':
            item.name = takeUntil(nameEnds);
            item.argument = std::string(1, c);
            return true;
        case '#':
            sigLabel = leadingInt(takeDigits());
            return false;
        default:
            return false;
        }
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;

    void skipOne() { at_ = std::min(at_ + 1, text_.size()); }

    std::string takeUntil(std::string_view ends)
    {
        const std::size_t end = std::min(text_.find_first_of(ends, at_), text_.size());
        std::string taken(text_.substr(at_, end - at_));
        at_ = end;
        return taken;
    }

    std::string_view takeDigits()
    {
        const std::size_t start = at_;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9')
            ++at_;
        return text_.substr(start, at_ - start);
    }
};

bool isLoopHead(const WorkItem& item)
{
    return item.name == "while" && item.argument == "(";
}

bool isLoopEnd(const WorkItem& item)
{
    return item.name == "rep" || item.name == "end";
}

/// The place after the "rep" or "end" that closes the loop whose head the walk has passed; none when it is missing.
std::optional<std::size_t> pastLoopEnd(ItemReader reader)
{
    const int label = sigLabel;
    int depth = 0;
    WorkItem item;
    while (!reader.atEnd()) {
        if (!reader.next(item))
            continue;
        if (isLoopHead(item)) {
            ++depth;
        } else if (isLoopEnd(item) && depth-- == 0) {
            sigLabel = label;
            return reader.position();
        }
    }
    sigLabel = label;
    return std::nullopt;
}

int dispatchProcess(const WorkItem& item)
{
    const auto found = processByName.find(item.name);
    if (found == processByName.end()) {
        printOutf(";No process assigned to: %s\n", item.name);
        return proc_result::stop;
    }
    if (tracesCalls())
        printOutf("?%s  %s\n", item.name, item.argument);
    return found->second(item.argument);
}

bool namesANumber(const WorkItem& item)
{
    return item.name == "num" || item.name == "number";
}

bool namesAName(const WorkItem& item)
{
    return item.name == "ident" || item.name == "dest";
}

/// The first number or name that the text typed in spells wrongly, as a message; empty when there is none. It is
/// found before the walk begins, so that nothing of such a text is computed.
std::string typedTextFault(std::string_view signature)
{
    const int label = sigLabel;
    ItemReader reader(signature);
    WorkItem item;
    std::string fault;
    while (fault.empty() && !reader.atEnd()) {
        if (!reader.next(item))
            continue;
        if (namesANumber(item))
            fault = numberTextFault(item.argument);
        else if (namesAName(item) && hasBlank(item.argument))
            fault = fmt::sprintf("!'%s' is not a name: a name is written without blanks.\n", namedText(item.argument));
    }
    sigLabel = label;
    return fault;
}

void resetRun(std::string_view registerName)
{
    clearProcArgs();
    dropOpenLiterals();
    argDepth = 0;
    argMarks.fill(0);
    sigLabel = 0;
    sigNames.assign(1, std::string(registerName));
}

} // namespace

bool tracesCalculator()
{
    return sys2Flags.has(Sys2::Trace) && traceFlags.has(TraceFlag::Output);
}

bool bracketHasEntries()
{
    return procArgCount() > argMarks[argDepth];
}

bool isProcess(std::string_view name)
{
    return processByName.contains(name);
}

void initProcesses()
{
    clearProcArgs();
    processByName.clear();
    for (const ProcessEntry& entry : processTable)
        processByName.emplace(entry.name, entry.process);
}

int callProcess(std::string_view name, std::string_view argument)
{
    const auto found = processByName.find(name);
    if (found == processByName.end()) {
        printLinef("?No process assigned to: %s", name);
        return proc_result::stop;
    }
    if (tracesCalls())
        printLinef("?%s  %s", name, argument);
    return found->second(argument);
}

int runSignature(std::string_view registerName)
{
    const auto held = getRegister(registerName);
    runningSignature = held ? held->value : "";
    const std::string text = runningSignature;
    resetRun(registerName);
    if (const std::string fault = typedTextFault(text); !fault.empty()) {
        printOut(fault);
        return 0;
    }

    // Each loop head that the walk passes is kept, so that "rep" can return to it, with the stack as it stood there:
    // what a pass of the body leaves behind, such as the text of a print, is dropped before the next pass.
    struct LoopHead {
        std::size_t position;
        int stacked;
    };
    std::vector<LoopHead> loopHeads;
    ItemReader reader(text);
    WorkItem item;
    for (int budget = stepBudget; !reader.atEnd();) {
        const std::size_t start = reader.position();
        if (!reader.next(item))
            continue;
        if (isLoopHead(item) && (loopHeads.empty() || loopHeads.back().position != start))
            loopHeads.push_back({start, procArgCount()});
        const int result = dispatchProcess(item);
        if (calculationRefused() || procArgFill() >= procArgTextFull)
            break;
        if (result == proc_result::loopBack) {
            if (!loopHeads.empty()) {
                while (procArgCount() > loopHeads.back().stacked)
                    popProcText();
                reader.moveTo(loopHeads.back().position);
            }
        } else if (result == proc_result::loopEnd) {
            if (!loopHeads.empty())
                loopHeads.pop_back();
            const auto past = pastLoopEnd(reader);
            if (!past)
                break;
            reader.moveTo(*past);
        } else if (result == proc_result::stop || result == 3) {
            break;
        }
        if (budget-- < 0) {
            printOutf("!Calculation stopped after %d steps.\n", stepBudget);
            break;
        }
    }
    return 0;
}

} // namespace tavrik
