/*
 * Gives the named menu commands for rules and automata their actions and hands them out as one
 * table. An action takes no argument: it finds its element in the shell's interaction state when
 * it runs, either the one whose menu was opened or the current one. Results and refusals go out as
 * printed messages, and the work itself is left to the automata and panel code.
 */
#include "operations/named_commands.h"

#include "automata/bnf_writer.h"
#include "automata/calc_state.h"
#include "automata/compiler.h"
#include "automata/interpreter.h"
#include "automata/recursion.h"
#include "automata/run_image.h"
#include "automata/run_state.h"
#include "data/view/python_pickers.h"
#include "diagrams/interaction.h"
#include "diagrams/open_panels.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "operations/rule_rows.h"
#include "panels/statement_names.h"
#include "panels/venue_expansion.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "shell/folders.h"
#include "shell/not_built.h"
#include "shell/shell.h"

#include <set>

namespace tavrik {

namespace {

/// The element whose context menu was opened last, which the menu's commands act on.
int menuRow()
{
    return shell().interaction().menuElement;
}

/// The element whose context menu runs a named command, while that command runs; 0 otherwise.
int menuCommandRow()
{
    return shell().interaction().menuCommandElement;
}

/// The element that the caret or the selection is on.
int currentRow()
{
    return shell().interaction().curElement;
}

// Clears the marks on the current level first, so that the build does not meet those left by
// earlier work.
void compileRuleSet(int head)
{
    for (int row = levelFirst[curLevel]; row < levelEnd[curLevel]; ++row)
        elem(row).flags.clear(ElemFlag::Marked);
    buildAutomaton(head);
}

/// The plain rules that no other calls.
std::vector<int> potentialRoots()
{
    // Calls are collected without regard to where they stand, so a rule that calls itself counts
    // as called and is no root.
    std::set<int> called;
    for (int row = levelFirst[curLevel]; row < levelEnd[curLevel]; ++row)
        if (elem(row).is(ElemType::Call) && !elem(row).routeFlags.has(RouteFlag::BuiltinCall))
            called.insert(elem(row).targetRule);
    std::vector<int> roots = ruleHeadRows();
    // With the grammar rules "expr", "term", "ws" and "_x", where "expr" calls "term", only "expr"
    // is left.
    std::erase_if(roots, [&called](int head) {
        const std::string name = elemTitle(head);
        return !isRuleOfSubtype(elem(head), ruleSubtype::grammar) || name.starts_with('_') || name == "ws" ||
               called.contains(head);
    });
    return roots;
}

// Compiles only when there is exactly one candidate. The candidates are listed in any case, so
// that after a refusal the user can see which rules compete.
void buildFromRootRule()
{
    const std::vector<int> roots = potentialRoots();
    for (int root : roots)
        printOutf("?Potential Root Rule: %3x   %s\n", root, elemTitle(root));
    if (roots.empty())
        printOut("!Could not compile: Root rule could not be determined.\n");
    else if (roots.size() > 1)
        printOut("!Did not compile: Found more than one potential root rule.\n");
    else
        compileRuleSet(roots.front());
}

/// The rule whose menu runs the command; from elsewhere, such as a panel, the selected rules, else the picked ones or
/// the element clicked last.
std::vector<int> emulatedRules()
{
    // The order decides: a running menu command outranks a selection, and a selection outranks the
    // picked rules.
    if (menuCommandRow() != 0)
        return {menuCommandRow()};
    const std::vector<int> selected = ruleHeadRows(ElemFlag::Selected);
    return selected.empty() ? pickedRules(currentRow()) : selected;
}

void runEmulation()
{
    forEachRow(emulatedRules(), [](int head) {
        // Rules whose `pass` is zero are skipped without a message.
        if (elem(head).pass)
            callRuleByName(elemTitle(head));
    });
}

void listAsEbnf(const std::vector<int>& heads)
{
    for (int head : heads)
        printOutf("\n%s\n", genBnf(head));
}

void runMenuElement()
{
    runAutomaton(menuRow());
}

void closeMenuPanel()
{
    // The venue is laid out again only when the call reports success.
    if (closePanelQuiet(menuRow()))
        relayoutVenue();
}

// Copies the automaton image of a compiled rule from the data root into the parser folder of the
// installation. For a rule named "date", "date.$1.c" becomes "date.c".
void addToDataParsers()
{
    const std::string title = elemTitle(menuRow());
    const std::string name(scanExprName(title, menuRow()));
    // Checked before the name becomes part of two file paths.
    if (!isPlainFileName(name))
        return printOutf("!\"%s\" cannot name a parser file.\n", name);
    const std::string folder = joinPath(szInstallDir, "Parsers/textdata");
    const std::string image = joinPath(szDataRoot, "Automatons/AutoImages/" + name + ".$1.c");
    if (!fileExists(image))
        return printOutf("!The rule \"%s\" has no automaton yet: Compile Rule Set builds it.\n", name);
    const std::string parser = joinPath(folder, name + ".c");
    std::error_code error = makeFolders(folder);
    // The copy is tried only if the folder could be made; `error` then holds the reason of
    // whichever step failed.
    if (error || (error = copyFile(image, parser)))
        printOutf("!Cannot copy %s to %s: %s\n", image, folder, error.message());
    else
        printOutf("?The automaton of \"%s\" is added to the data parsers as %s.\n", name, parser);
}

void haltRuleTest()
{
    // A paused run counts as running, so it can be halted too.
    if (!programCalculator().busy && !ruleRunIsPaused()) {
        printOut("?No rule is running, so there is none to halt.\n");
        return;
    }
    // This only raises the flag and returns without waiting for the run to end.
    coreHalt = true;
}

// The lambdas look up their rows when the command runs, not when the table is built. "Compile Rule
// Set" works on the current element, whereas the EBNF entries that need a row start from the
// menu's element.
constexpr NamedCommand commands[] = {
    {"Detect Recursion", [] { testRecursion(); }},
    {"Compile Rule Set", [] { compileRuleSet(currentRow()); }},
    {"Build Automaton", buildFromRootRule},
    {"Add to Data Parsers", addToDataParsers},
    {"Run Emulation", runEmulation},
    {"Execute", runMenuElement},
    {"Halt Rule Test", haltRuleTest},
    {"Activate Panel", runMenuElement},
    {"Close Panel", closeMenuPanel},
    {"PN/SM to Automaton", showSimulationControl},

    {"List as EBNF", [] { listAsEbnf(pickedRules(menuRow())); }},
    {"Petri Net Analysis", [] { listAsEbnf({menuRow()}); }},
    {"List Diagram Rules in EBNF", [] { printAs(MsgClass::Plain, diagramAsBnf()); }},
    {"Save to EBNF File", [] { saveBnfAs(); }},
};

} // namespace

// The span stays valid for the whole run, as the table is static.
std::span<const NamedCommand> namedAutomatonCommands()
{
    return commands;
}

} // namespace tavrik
