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
#include "shell/settings.h"
#include "shell/shell.h"

#include <algorithm>
#include <optional>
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

/// The process table by name: a cache that initProcesses fills at start, constant after.
std::unordered_map<std::string_view, Process> processByName;

/// A walk calls at most this many processes, so that a loop that never ends still does.
constexpr int stepBudget = 30000;

/// Comes before a ">" or itself in the text of an argument.
constexpr char itemEscape = '\\';

/// Characters that end the name of a "*", "(" or ")" item.
constexpr std::string_view nameEnds = "<>+-*/(){}=#.";

struct WorkItem {
    std::string name;
    std::string argument;
};

bool tracesCalls(const CalcRun& run)
{
    return tracesDetail(run.args.traceOutput(), Sys2::CompilerDetail);
}

/// One item of a signature, read from its first character on.
class ItemReader {
public:
    explicit ItemReader(std::string_view text) : text_(text) {}

    std::size_t position() const { return at_; }
    void moveTo(std::size_t position) { at_ = std::min(position, text_.size()); }
    bool atEnd() const { return at_ >= text_.size(); }

    /// Moves past one item or other character. Only a process item fills `item`; a "#n" label is passed over.
    bool next(WorkItem& item)
    {
        const char c = text_[at_++];
        item = {};
        switch (c) {
        case '+':
            item.name = takeUntil("<");
            skipOne();
            item.argument = takeArgument();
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
            takeDigits();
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

    /// The text of an argument up to its closing ">", with the escapes of `escapeItemText` undone.
    std::string takeArgument()
    {
        std::string taken;
        while (at_ < text_.size() && text_[at_] != '>') {
            if (text_[at_] == itemEscape && at_ + 1 < text_.size())
                ++at_;
            taken += text_[at_++];
        }
        skipOne();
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
    int depth = 0;
    WorkItem item;
    while (!reader.atEnd()) {
        if (!reader.next(item))
            continue;
        if (isLoopHead(item)) {
            ++depth;
        } else if (isLoopEnd(item) && depth-- == 0) {
            return reader.position();
        }
    }
    return std::nullopt;
}

int dispatchProcess(CalcRun& run, const WorkItem& item)
{
    const auto found = processByName.find(item.name);
    if (found == processByName.end()) {
        printOutf(";No process assigned to: %s\n", item.name);
        return proc_result::stop;
    }
    if (tracesCalls(run))
        printOutf("?%s  %s\n", item.name, item.argument);
    return found->second(run, item.argument);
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
    return fault;
}

/// How many entries a process takes from the stack and how many it leaves there, where that is fixed.
struct StackEffect {
    int takes = 0;
    int leaves = 0;
};

std::optional<StackEffect> fixedEffect(std::string_view name)
{
    static const std::unordered_map<std::string_view, StackEffect> effects = [] {
        std::unordered_map<std::string_view, StackEffect> table;
        for (const std::string_view value :
             {"num", "number", "dest", "ident", "name", "quoted", "true", "false", "pi", "rand", "ex"})
            table[value] = {0, 1};
        for (const std::string_view unary :
             {"pos",  "neg",  "conj", "abs", "acos", "asin",  "atan",   "cos", "cosh", "exp", "ln", "sin",
              "sinh", "sqrt", "tan",  "max", "not",  "print", "string", "inv", "eig",  "det", "eye"})
            table[unary] = {1, 1};
        for (const std::string_view binary :
             {"add", "sub", "mul", "div", "up", "power",   "dotp",     "dotd", "dotup", "eq",
              "gt",  "ge",  "lt",  "le",  "ne", "infixor", "infixand", "tbl",  "aug",   "solve"})
            table[binary] = {2, 1};
        for (const std::string_view none : {"null", "job", "init", "close", "rep", "end"})
            table[none] = {0, 0};
        table["vec"] = table["lu"] = {1, 2};
        table["hes"] = table["while"] = {1, 0};
        table["chart"] = {2, 0};
        table["quad"] = {3, 1};
        return table;
    }();
    const auto found = effects.find(name);
    return found == effects.end() ? std::nullopt : std::optional(found->second);
}

/// Processes that do nothing for the "(" of their bracket.
bool idleOpening(std::string_view name)
{
    constexpr std::string_view idle[] = {"infile", "plothist", "pos",   "neg",   "if",    "and",
                                         "or",     "not",      "chart", "print", "while", "sum"};
    return std::ranges::find(idle, name) != std::end(idle);
}

/// Processes that take the values of their bracket, however many.
bool takesItsBracket(std::string_view name)
{
    constexpr std::string_view bracketed[] = {"if", "and", "or", "sum", "new", "ret"};
    return std::ranges::find(bracketed, name) != std::end(bracketed);
}

/// Follows the entries of the stack through a signature, as its processes take and leave them, to find a process
/// that would take a value the stack does not hold: a routine given fewer values than it takes, or an item of a rule
/// set that leaves out an operand. The walk gives up, finding nothing, at an item whose effect it cannot tell
/// beforehand.
class OperandCount {
public:
    struct Shortfall {
        std::string process;
        std::size_t item = 0; ///< where in the signature the process was named
        int takes = 0;
        int given = 0;
    };

    std::optional<Shortfall> walk(std::string_view signature)
    {
        ItemReader reader(signature);
        WorkItem item;
        std::optional<Shortfall> found;
        while (!found && !reader.atEnd() && !unknown_) {
            const std::size_t start = reader.position();
            if (!reader.next(item))
                continue;
            auto name = item.name == "name" ? std::optional(std::pair(item.argument, start)) : std::nullopt;
            found = step(item, start);
            lastName_ = std::move(name);
        }
        return found;
    }

private:
    /// What an entry of the stack is, as far as the walk needs to know.
    enum class Entry { Value, Expression, Matrix, Many };

    struct Bracket {
        std::size_t mark = 0;
        std::string routine;
        std::size_t named = 0; ///< where the routine was named
    };

    std::vector<Entry> stack_;
    bool unknown_ = false;
    std::vector<Bracket> brackets_; ///< of `rout` and `make`
    std::string routine_;
    std::size_t routineNamed_ = 0;

    std::size_t mark() const { return brackets_.empty() ? 0 : brackets_.back().mark; }
    void push(std::size_t count = 1) { stack_.insert(stack_.end(), count, Entry::Value); }

    /// Takes entries down to the last one of a kind, which goes too; false when there is none.
    bool dropThrough(Entry kind)
    {
        const auto found = std::find(stack_.rbegin(), stack_.rend(), kind);
        if (found == stack_.rend())
            return false;
        stack_.erase(std::next(found).base(), stack_.end());
        return true;
    }

    /// The values that `new` and `ret` take: one, and one more for each expression marker among them.
    std::size_t takeExpression(std::size_t floor)
    {
        std::size_t taken = 0;
        for (int need = 1; need > 0 && stack_.size() > floor;) {
            const Entry entry = stack_.back();
            stack_.pop_back();
            if (entry == Entry::Expression) {
                ++need;
                continue;
            }
            --need;
            ++taken;
        }
        return taken;
    }

    /// A process called with the entries above `floor`: the shortfall when it takes more than they hold.
    std::optional<Shortfall> call(std::string_view process, std::size_t item, std::size_t floor)
    {
        const int available = static_cast<int>(stack_.size() - std::min(floor, stack_.size()));
        if (process == "new" || process == "ret") {
            const std::size_t taken = takeExpression(floor);
            push(process == "new" ? 1 : std::min<std::size_t>(taken, 8));
            return std::nullopt;
        }
        if (takesItsBracket(process)) {
            if (process == "if" && available < 1)
                return Shortfall{std::string(process), item, 1, available};
            stack_.resize(floor);
            push();
            return std::nullopt;
        }
        // Processes that take what there is, as many as the stack or the current bracket holds, and leave nothing.
        if (process == "assign" || process == "plothist") {
            if (available < 1)
                return Shortfall{std::string(process), item, 1, available};
            const bool second = process == "assign" ? stack_.size() >= 2 : available >= 2;
            stack_.resize(stack_.size() - (second ? 2 : 1));
            return std::nullopt;
        }
        if (process == "infile") {
            if (available > 0)
                stack_.pop_back();
            return std::nullopt;
        }
        if (process == "make") {
            stack_.resize(std::min(stack_.size(), mark()));
            if (!brackets_.empty())
                brackets_.pop_back();
            return std::nullopt;
        }
        if (process == "many") {
            if (!dropThrough(Entry::Many))
                stack_.clear();
            return std::nullopt;
        }
        const auto effect = fixedEffect(process);
        if (!effect) {
            unknown_ = true;
            return std::nullopt;
        }
        if (effect->takes > available)
            return Shortfall{std::string(process), item, effect->takes, available};
        stack_.resize(stack_.size() - static_cast<std::size_t>(effect->takes));
        push(static_cast<std::size_t>(effect->leaves));
        return std::nullopt;
    }

    std::optional<Shortfall> step(const WorkItem& item, std::size_t start)
    {
        const std::string& name = item.name;
        const bool opening = item.argument == "(";
        if (name == "ex") {
            stack_.push_back(Entry::Expression);
        } else if (name == "mat") {
            if (opening)
                stack_.push_back(Entry::Matrix);
            else if (!dropThrough(Entry::Matrix))
                stack_.clear();
            if (!opening)
                push();
        } else if (name == "many" && opening) {
            stack_.push_back(Entry::Many);
        } else if (name == "nl") {
            // in a matrix literal it ends a row and keeps the entry after it; elsewhere it is an entry
            if (stack_.empty() || stack_.back() != Entry::Value || std::ranges::count(stack_, Entry::Matrix) == 0)
                push();
        } else if (name == "make" || name == "rout") {
            return closeBracket(item, start);
        } else if (name == "subr") {
            routine_ = item.argument;
            routineNamed_ = start;
            unknown_ = !idleOpening(item.argument);
        } else if (name == "quest") {
            const std::size_t dot = item.argument.size() > 1 ? item.argument.rfind('.') : std::string::npos;
            if (dot == std::string::npos || dot == 0)
                return call(item.argument.empty() ? "" : std::string_view(item.argument).substr(1), start, 0);
            routine_ = item.argument.substr(dot + 1);
            routineNamed_ = start;
        } else if (name == "func") {
            // the process is named by the text of the entry below, which the walk knows only from a name item
            if (!lastName_ || stack_.empty()) {
                unknown_ = true;
                return std::nullopt;
            }
            stack_.pop_back();
            return call(lastName_->first, lastName_->second, 0);
        } else if (!(opening && idleOpening(name))) {
            const bool bracketed = takesItsBracket(name) || name == "infile" || name == "plothist";
            return call(name, start, bracketed ? mark() : 0);
        }
        return std::nullopt;
    }

    std::optional<Shortfall> closeBracket(const WorkItem& item, std::size_t start)
    {
        if (item.argument == "(") {
            brackets_.push_back({stack_.size(), std::exchange(routine_, {}), routineNamed_});
            return std::nullopt;
        }
        if (brackets_.empty()) {
            unknown_ = true;
            return std::nullopt;
        }
        const Bracket bracket = brackets_.back();
        brackets_.pop_back();
        if (item.name == "make") {
            stack_.resize(std::min(stack_.size(), bracket.mark));
            return std::nullopt;
        }
        // A routine takes only the values between its own parentheses.
        const std::string routine = bracket.routine.empty() ? std::exchange(routine_, {}) : bracket.routine;
        return call(routine, bracket.routine.empty() ? start : bracket.named, bracket.mark);
    }

    /// The text of the item before, when it is a name, and where it stands: what `func` calls.
    std::optional<std::pair<std::string, std::size_t>> lastName_;
};

} // namespace

std::string operandFault(std::string_view signature, const std::vector<ItemPlace>& places)
{
    const auto shortfall = OperandCount().walk(signature);
    if (!shortfall)
        return {};
    const auto place = std::ranges::lower_bound(places, shortfall->item, {}, &ItemPlace::item);
    const std::size_t at = place == places.end() ? 0 : place->input;
    const auto values = [](int count) { return fmt::format("{} value{}", count, count == 1 ? "" : "s"); };
    return fmt::format("!{} at position {} takes {}, and is given {}.\n", shortfall->process, at,
                       values(shortfall->takes), shortfall->given == 0 ? "none" : values(shortfall->given));
}

std::string escapeItemText(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        if (c == '>' || c == itemEscape)
            escaped += itemEscape;
        escaped += c;
    }
    return escaped;
}

bool tracesCalculator(const CalcRun& run)
{
    return tracesDetail(run.args.traceOutput(), Sys2::Trace);
}

Calculator& programCalculator()
{
    // One for the program, which the frame keeps: the name that one formula showed titles the block that the next one
    // shows.
    return shell().calculator();
}

CalcRun::~CalcRun()
{
    dropOpenLiterals(*this);
}

bool isProcess(std::string_view name)
{
    return processByName.contains(name);
}

void initProcesses()
{
    processByName.clear();
    for (const ProcessEntry& entry : processTable)
        processByName.emplace(entry.name, entry.process);
}

int callProcess(CalcRun& run, std::string_view name, std::string_view argument)
{
    const auto found = processByName.find(name);
    if (found == processByName.end()) {
        printLinef("?No process assigned to: %s", name);
        return proc_result::stop;
    }
    if (tracesCalls(run))
        printLinef("?%s  %s", name, argument);
    return found->second(run, argument);
}

int runSignature(CalcRun& run, std::string_view registerName)
{
    const auto held = getRegister(registerName);
    run.signature = held ? held->value : "";
    const std::string text = run.signature;
    run.names.assign(1, std::string(registerName));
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
            loopHeads.push_back({start, run.args.count()});
        const int result = dispatchProcess(run, item);
        if (run.args.refused() || run.args.fill() >= procArgTextFull)
            break;
        if (result == proc_result::loopBack) {
            if (!loopHeads.empty()) {
                while (run.args.count() > loopHeads.back().stacked)
                    run.args.popText();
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
