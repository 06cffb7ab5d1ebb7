/*
 * Carries out the operation words for rules: listing them as EBNF, turning a net into Python
 * matrices, stepping it, and running or compiling rules. Stepping keeps its state in two places:
 * the name of the net in the caller's WordMemory field steppedNet, and the marking in the Python
 * variable tr_mark. A selected step rule sets both and is then deselected, so further stepPN words
 * go on from there. The other words begin from the selected rule or from all rules, and
 * genRuleWords hands out the table of them.
 */
#include "operations/words.h"

#include "automata/bnf_writer.h"
#include "automata/interpreter.h"
#include "automata/petri_export.h"
#include "automata/recursion.h"
#include "data/sheet_rows.h"
#include "elements/char_class.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "operations/operation_line.h"
#include "operations/rule_rows.h"
#include "panels/venue_expansion.h"
#include "platform/text.h"
#include "pylink/client.h"
#include "pylink/python_literal.h"
#include "shell/commands.h"
#include "shell/interaction.h"
#include "shell/shell.h"

#include <algorithm>
#include <cmath>

namespace tavrik {

namespace {

constexpr std::string_view selectRuleMessage = "!Need to select a rule by clicking on its icon.\n";

/// The parameters of the Operator that runs the word ask for a trace.
bool tracing(const WordCall& call)
{
    return contains(call.parameters, ".trace");
}

// Prints the request to select a rule itself, so a caller that gets 0 just returns.
int selectedNet()
{
    const int head = selectedRule(ruleSubtype::petriNet);
    if (!head)
        printOut(selectRuleMessage);
    return head;
}

// The title must match exactly. When two nets share a name, the first in the order of ruleHeadRows
// is taken.
int netNamed(std::string_view name)
{
    for (int head : ruleHeadRows())
        if (isRuleOfSubtype(elem(head), ruleSubtype::petriNet) && elemTitle(head) == name)
            return head;
    return 0;
}

void calculate(const WordCall&)
{
    runCellPrograms();
    printOut("?Calculate Spreadsheet\n");
    shell().redraw(Pane::Sheet);
}

void listAllAsEbnf(const WordCall&)
{
    for (int head : ruleHeadRows())
        printAs(MsgClass::Plain, genBnf(head) + "\n");
}

void formulateSelectedNet(const WordCall& call)
{
    if (const int head = selectedNet())
        formulatePN(head, tracing(call));
}

// The table is a template argument so that both dictionary words can be plain functions in
// ruleWords while sharing this body.
template <NameTable table>
void defineNameDict(const WordCall& call)
{
    const int head = selectedNet();
    if (!head)
        return;
    if (elemTitle(head).empty())
        return printOut("!Rule head element must have a name.\n");
    const auto statement = genNameDict(table, head, contains(valuePart(call.value, 0), "dton=True"));
    // The order matters: the statement runs in Python first, and is printed only if it ran and a
    // trace was asked for.
    if (statement && checkedQuery(*statement) && tracing(call))
        printAs(MsgClass::Plain, *statement);
}

/// The numbers of a list such as "1, 0 2"; nothing when it holds anything else.
std::optional<std::vector<double>> numbersIn(std::string_view list)
{
    std::vector<double> numbers;
    // Brackets are dropped with the other separators, so "[[1, 0], [2, 3]]" gives the flat list 1,
    // 0, 2, 3. What is left starts with a character that is no separator, so an item is never
    // empty and the loop always moves on. An empty list gives an empty vector, not a failure.
    while (!(list = trimLeft(list, " \t\n,[]")).empty()) {
        const std::string_view item = list.substr(0, list.find_first_of(" \t\n,]"));
        const auto number = parseDouble(item);
        if (!number)
            return std::nullopt;
        numbers.push_back(*number);
        list.remove_prefix(item.size());
    }
    return numbers;
}

std::vector<double> matrixValues(const std::string& name)
{
    // tolist() is printed because numpy shortens the print of a large matrix with dots, which
    // could not be read back. A failed query and an unreadable answer both give an empty vector,
    // just as an empty matrix does.
    return numbersIn(checkedQuery("print(" + name + ".tolist())").value_or("")).value_or(std::vector<double>());
}

/// A step rule leads to a call such as "net1(1, 0, 2)": the net and its first marking.
bool startStepping(int stepRule, bool traces, std::string& steppedNet)
{
    const std::string call = elemTitle(elem(stepRule).pass);
    const std::string name(leadingRun(trimLeft(call), CharClass::Name));
    // The name becomes part of Python statements below, so it has to be an identifier.
    if (!elem(stepRule).pass || !isPythonIdentifier(name))
        return false;
    const std::size_t open = call.find('(');
    const std::size_t close = call.rfind(')');
    // A missing ")" makes close npos, which is greater than any real position, hence the second
    // test. For "net1(1, 0, 2)" open is 4 and close is 12, and the seven characters between them
    // are the list. Without brackets the marking is empty.
    const bool hasList = open < close && close != std::string::npos;
    const auto marking = numbersIn(hasList ? std::string_view(call).substr(open + 1, close - open - 1) : "");
    // An infinite number or a NaN would be written into the matrix statement as the bare name inf
    // or nan.
    if (!marking || !std::ranges::all_of(*marking, [](double number) { return std::isfinite(number); })) {
        printOutf("!The marking in \"%s\" must be a list of numbers.\n", call);
        return false;
    }
    // The marking changes only once its net has become matrices, and it holds a number for each place.
    if (const int head = netNamed(name); head && !formulatePN(head, traces))
        return false;
    // The columns of the "_in" matrix are the places. A net that is not among the rules has
    // skipped the step above and needs its matrices in Python already; if they are missing, the
    // query fails and the count is not a single number.
    const auto places =
        numbersIn(checkedQuery(fmt::format("print({}.shape[1])", netVariable(name, "_in"))).value_or(""));
    if (!places || places->size() != 1)
        return false;
    if (places->front() != static_cast<double>(marking->size())) {
        printOutf("!The marking in \"%s\" must hold one number for each of the %.0f places of the net %s.\n", call,
                  places->front(), name);
        return false;
    }
    // Makes a matrix of one row, such as np.matrix([1, 0, 2]), which stepNet can add to.
    if (!checkedQuery(fmt::format("tr_mark = np.matrix([{}])\n", fmt::join(*marking, ", "))))
        return false;
    // Set only after tr_mark has been replaced, so a failed start leaves the earlier net and its
    // marking in step with each other.
    steppedNet = name;
    // If the rule stayed selected, the next stepPN would begin again from the first marking.
    elem(stepRule).flags.clear(ElemFlag::Selected);
    putElem(stepRule);
    return true;
}

/// A transition is enabled when it has input places and each of them holds as many tokens as its arc weighs.
std::vector<int> enabledTransitions(std::span<const double> inputs, std::span<const double> marking)
{
    std::vector<int> enabled;
    // The inputs are one flat run of rows, each as long as the marking. With the marking 1, 1, 1
    // the rows 1, 0, 1 and 0, 0, 0 and 0, 2, 0 give 1, 0, 0: the second has no input and the third
    // needs two tokens. An empty marking has to end the loop, as nothing would be taken off the
    // inputs.
    for (; !marking.empty() && inputs.size() >= marking.size(); inputs = inputs.subspan(marking.size())) {
        bool hasInput = false;
        bool allMet = true;
        for (std::size_t place = 0; place < marking.size(); ++place) {
            hasInput = hasInput || inputs[place] != 0;
            allMet = allMet && (inputs[place] == 0 || marking[place] >= inputs[place]);
        }
        enabled.push_back(hasInput && allMet ? 1 : 0);
    }
    return enabled;
}

void showMarking(int head, const std::vector<double>& marking)
{
    for (int row = head, end = ruleEnd(head); row < end; ++row) {
        // The image numbers the places from 1. An image of 0 wraps round to a huge index and so
        // shows 0, as does a place beyond the marking.
        const auto index = static_cast<std::size_t>(elem(row).image) - 1;
        // The fraction is cut off first because the format alone would round: 2.7 is shown as 2.
        if (elem(row).is(ElemType::Place))
            setElemCode(row, fmt::format("{:.0f} ", index < marking.size() ? std::trunc(marking[index]) : 0));
    }
}

// Makes one step of the net. A selected step rule starts it anew, and if that start fails nothing
// is stepped.
void stepNet(const WordCall& call)
{
    std::string& steppedNet = call.memory->steppedNet;
    if (const int stepRule = selectedRule(ruleSubtype::petriStep);
        stepRule && !startStepping(stepRule, tracing(call), steppedNet))
        return;
    if (steppedNet.empty())
        return printOut(selectRuleMessage);
    const auto enabled = enabledTransitions(matrixValues(netVariable(steppedNet, "_in")), matrixValues("tr_mark"));
    // The enabled transitions form a row of ones and zeros, and its matrix product with the net's
    // matrix sums the rows of those that fire, all in one step. With the rows -1, 1, 0 and 0, -1,
    // 1 and the marking 1, 0, 0 only the first fires, which gives 0, 1, 0.
    if (checkedQuery(fmt::format("tr_tmp = np.matrix([{}])\n", fmt::join(enabled, ","))) &&
        checkedQuery(fmt::format("tr_mark = tr_tmp * {} + tr_mark\n", netVariable(steppedNet)))) {
        printAs(MsgClass::Notice, evalQuery("print (tr_mark)\n"));
        if (const int head = netNamed(steppedNet))
            showMarking(head, matrixValues("tr_mark"));
    }
    relayoutVenue();
}

void emulate(const WordCall&)
{
    // Of several selected rules only the first with a nonzero pass is called, by its title.
    const std::vector<int> heads = ruleHeadRows(ElemFlag::Selected);
    const auto test = std::ranges::find_if(heads, [](int head) { return elem(head).pass != 0; });
    if (test == heads.end())
        return printOut("!Need to select at least one test rule.\n");
    callRuleByName(elemTitle(*test));
}

void compile(const WordCall&)
{
    // Does nothing while an element is being edited.
    if (!shell().interaction().edit.row)
        shell().command(Cmd::CompileTopRule);
}

constexpr NamedWord ruleWords[] = {
    {"calculate", calculate},
    {"toebnf", listAllAsEbnf},
    {"recursion", [](const WordCall&) { testRecursion(); }},
    {"formulatePN", formulateSelectedNet},
    {"stepPN", stepNet},
    {"genplacedict", defineNameDict<NameTable::Places>},
    {"gentransdict", defineNameDict<NameTable::Weights>},
    {"emulate", emulate},
    {"compile", compile},
};

} // namespace

std::span<const NamedWord> genRuleWords()
{
    return ruleWords;
}

} // namespace tavrik
