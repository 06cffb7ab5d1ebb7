#include "operations/named_commands.h"

#include "automata/petri_export.h"
#include "data/data_slots.h"
#include "diagrams/depend_file.h"
#include "diagrams/dependencies.h"
#include "diagrams/dropping.h"
#include "diagrams/edit_commands.h"
#include "documents/view/code_window.h"
#include "elements/attr_line.h"
#include "elements/documents.h"
#include "elements/element_rows.h"
#include "elements/journal.h"
#include "elements/labels.h"
#include "elements/messages.h"
#include "elements/reduce.h"
#include "elements/tree_edit.h"
#include "elements/writers.h"
#include "operations/rule_rows.h"
#include "panels/mimic_chain.h"
#include "panels/venue_expansion.h"
#include "panels/view/panel_commands.h"
#include "shell/clipboard.h"
#include "shell/commands.h"
#include "shell/flag_words.h"
#include "shell/interaction.h"
#include "shell/panel_view_state.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/state.h"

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

RuleHooks ruleHooks()
{
    return {[] { expandVenue(); }, [](const std::string& text) { shell().showNotice(text); }, documents().journal()};
}

void showTransformedRules()
{
    shell().showNotice({});
    showEditedDiagram();
    refreshUndoControls();
}

/// Rewrites each rule. When the diagram comes out as it was, which it would not show, the Trace says so.
void rewriteRules(const std::vector<int>& heads, const std::function<void(int)>& rewrite)
{
    const NodeId root = documents().root(documents().shown);
    const std::string before = contentOf(root);
    std::vector<std::string> names;
    for (const int head : heads)
        names.push_back(elemTitle(head));
    forEachRow(heads, rewrite);
    if (contentOf(root) != before)
        return;
    for (const std::string& name : names)
        printOutf("?Nothing to rewrite: the rule \"%s\" stays as it was.\n", name);
}

void reduceRules(const std::vector<int>& heads, Flags<ReduceFlag> flags)
{
    rewriteRules(heads, [flags](int head) { reduceRule(head, flags, ruleHooks()); });
    showTransformedRules();
}

void reducePicked(Flags<ReduceFlag> flags = {})
{
    reduceRules(pickedRules(menuRow()), flags);
}

void removeDirectRecursion()
{
    rewriteRules(pickedRules(menuRow()), [](int head) { foldRecursion(head, ruleHooks()); });
    for (int row = levelFirst[curLevel]; row < levelEnd[curLevel]; ++row) {
        elem(row).flags.clear(ElemFlag::Marked);
        putElem(row);
    }
    showTransformedRules();
}

/// Where the stretch that leads up to `menuElement` begins.
int spanStart()
{
    const int group = elem(menuRow()).groupParent;
    int start = group + 1;
    for (int row = group; row < menuRow(); ++row)
        if (elem(row).fork != 0 && elem(row).fork == elem(group).fork)
            start = row + 1;
    return start;
}

template <ElemFlag flag>
void toggleFlag()
{
    elem(currentRow()).flags.toggle(flag);
    putElem(currentRow());
    refreshVenue(ExpandMode::Repeat);
}

void setPlaceKind(std::string_view kind)
{
    setElemRef(menuRow(), kind);
    putElem(menuRow());
    relayoutVenue();
}

void expandDependencies()
{
    for (int row = levelEnd[curLevel] - 1; row > levelFirst[curLevel]; --row)
        if (elem(row).routeFlags.has(RouteFlag::Entry))
            orderDependencies(row);
    showTransformedRules();
}

void showDependencyTrees()
{
    orderDependencies(currentRow());
    showTransformedRules();
}

/// Lets the elements that lead to equal names share a label, so that they continue at one place.
void joinRepeatedNames(int head)
{
    std::map<std::string, int> firstOfName;
    for (int row = head + 1, end = ruleEnd(head); row < end; ++row) {
        if (elem(row).fork > 0)
            continue;
        const auto first = firstOfName.find(getElemId(row));
        if (first == firstOfName.end()) {
            if (elem(row).label == 0)
                firstOfName.emplace(getElemId(row), row);
            continue;
        }
        const int leader = first->second - 1;
        if (elem(leader).label == 0)
            setElemLabelUndo(leader, newLabel(elem(leader).nodeAddress));
        setElemLabelUndo(row - 1, elem(leader).label & labelMask);
    }
}

/// The first element of a rule that repeats an earlier one at the same fork and join; 0 when none does.
int firstRepeat(int head)
{
    std::set<std::tuple<std::string, int, int>> seen;
    for (int row = head + 1, end = ruleEnd(head); row < end; ++row)
        if (!seen.emplace(getElemId(row), elem(row).fork, elem(row).join).second)
            return row;
    return 0;
}

void reduceDependencyDisplay()
{
    if (const int head = elem(currentRow()).ruleHead) {
        const UndoBracket oneStep(editedJournal());
        rewriteRules({head}, [](int head) {
            joinRepeatedNames(head);
            // Each round removes an element, so there are no more rounds than elements.
            for (int rounds = ruleEnd(head) - head, row = 0; rounds > 0 && (row = firstRepeat(head)); --rounds) {
                deleteElement(elem(row).nodeAddress);
                expandVenue(ExpandMode::Repeat);
            }
        });
    }
    showTransformedRules();
}

void viewSourceCode()
{
    // The element being edited comes first, then the one whose menu was opened.
    const Interaction& interaction = shell().interaction();
    const int row = interaction.edit.row      ? interaction.edit.row
                    : interaction.menuElement ? interaction.menuElement
                                              : interaction.curElement;
    if (!copyXmlSubtree(row))
        printOut("!View Source Code shows the markup of a page read from HTML or XML, and this element is not part of "
                 "any.\n");
}

template <XPathStyle style>
void generateXPath()
{
    if (const auto path = copyXPath(menuRow(), style))
        setClipboardText(*path);
}

void showElementParameters()
{
    Interaction& interaction = shell().interaction();
    interaction.infoElement = interaction.curElement;
    shell().commandTo(Pane::Diagram, Cmd::ElementParameters);
}

void runMimic()
{
    const bool recording = settings().sys3Flags.has(Sys3::CopyToMimic);
    settings().sys3Flags.clear(Sys3::CopyToMimic);
    shell().setToolbarContext(true);
    // The procedure whose menu runs the command, else the first of the diagram.
    int procedure = isRuleOfSubtype(elem(menuCommandRow()), ruleSubtype::procedure) ? menuCommandRow() : 0;
    for (int row = levelFirst[curLevel]; row < levelEnd[curLevel] && procedure == 0; ++row)
        procedure = isRuleOfSubtype(elem(row), ruleSubtype::procedure) ? row : 0;
    if (procedure != 0) {
        shell().panelState().chain.automaton = WaitState::None;
        startChain(shell().panelState().chain, elem(procedure).nodeAddress);
        stepChain();
    }
    settings().sys3Flags.set(Sys3::CopyToMimic, recording);
}

/// The net whose menu runs the command; run from elsewhere, such as a panel, the selected net.
int commandNet()
{
    const int head = menuCommandRow() ? menuCommandRow() : selectedRule(ruleSubtype::petriNet);
    if (head != 0 && isRuleOfSubtype(elem(head), ruleSubtype::petriNet))
        return head;
    printOut("!Need to select at least one Petri rule.\n");
    return 0;
}

void formulateCommandNet(bool trace)
{
    if (const int head = commandNet())
        formulatePN(head, trace);
}

void assignPetriNumbers()
{
    if (const int head = commandNet())
        renumberPlaces(head);
}

/// Picks the palette's "Code" element for insertion, with the editor's selection as its program.
void createRule()
{
    Interaction& interaction = shell().interaction();
    const std::string code = activeEditor().selectedText();
    if (code.empty()) {
        printOut("?Nothing is selected: select the code in the editor that the new rule is to hold.\n");
        return;
    }
    for (int row = levelFirst[paletteLevel]; row < levelEnd[paletteLevel]; ++row) {
        if (elemTitle(row) == "Code") {
            pickPaletteEntry(interaction, row);
            interaction.drop.node = newTextNode(parseNodeAttrs(elem(row).nodeAddress).set("cp", code).str());
            printOut("?Click in the diagram where the new rule is to go.\n");
            return;
        }
    }
    printOut("!The palette has no element \"Code\" to make the rule of.\n");
}

void pickMenuElementAlone()
{
    Interaction& interaction = shell().interaction();
    const NodeId node = elem(interaction.menuElement).nodeAddress;
    interaction.unpickAll();
    interaction.pickElement(interaction.menuElement, false, UiState::Idle);
    interaction.clearSelection();
    shell().panelState().chain.mark = node;
    refreshVenue(ExpandMode::Repeat);
}

/// A test set has an entry, with room for a text, for each place or nonterminal of its rule.
void createTestSet()
{
    if (!elem(menuRow()).nodeAddress)
        return;
    {
        const UndoBracket oneStep(editedJournal());
        AttrLine head(withSubtype(ElemType::Rule, ruleSubtype::testSet), "test");
        NodeId last = insertNode(editedJournal(), head.set("cp", elemTitle(menuRow())).str(),
                                 elem(menuRow()).nodeAddress, RelCode::After);
        RelCode relation = RelCode::OnlyChild;
        for (int row = menuRow() + 1, end = ruleEnd(menuRow()); row < end; ++row) {
            if (!elem(row).is(ElemType::Place))
                continue;
            const AttrLine entry(withSubtype(ElemType::Place, elem(row).subtype), elemTitle(row));
            last = insertNode(editedJournal(), entry.str(), last, std::exchange(relation, RelCode::After));
            insertNode(editedJournal(), AttrLine(ElemType::TestText, "").str(), last, RelCode::OnlyChild);
        }
    }
    showTransformedRules();
}

void saveSheet()
{
    refreshVenue(ExpandMode::Repeat);
    shell().redraw(Pane::Sheet);
}

constexpr NamedCommand commands[] = {
    {"Group w/o Precedence", [] { reducePicked(); }},
    {"Group with Precedence", [] { reducePicked(ReduceFlag::NoFactoring); }},
    {"Reorder Elements",
     [] {
         reducePicked({ReduceFlag::NoFactoring, ReduceFlag::NoMerging});
     }},
    {"reorder", [] { reducePicked(ReduceFlag::NoMerging); }},
    {"Group Common Rules", [] { reduceRules({menuRow()}, ReduceFlag::IncludeHead); }},
    {"Remove Direct Recursion", removeDirectRecursion},

    {"Else/Option", [] { linkForwardReplacing(spanStart(), menuRow()); }},
    {"One or more times", [] { linkBackwardReplacing(spanStart(), menuRow()); }},
    {"Zero or more times", [] { replaceByLoop(spanStart(), menuRow()); }},
    {"Make zero or more", [] { makeZeroOrMore(menuRow()); }},
    {"Make optional", [] { makeOptional(menuRow()); }},

    {"Toggle Except/Invert", toggleFlag<ElemFlag::Negated>},
    {"Toggle Priority", toggleFlag<ElemFlag::Negated>},
    {"Toggle Not", toggleFlag<ElemFlag::Negated>},
    {"Toggle Hex Format", toggleFlag<ElemFlag::Unquoted>},
    {"Toggle Case Sensitive", toggleFlag<ElemFlag::IgnoreCase>},
    {"Toggle Silent", toggleFlag<ElemFlag::Silent>},
    {"----wrap", toggleFlag<ElemFlag::Wrap>},
    {"----shortcut", pickMenuElementAlone},

    {"Dependency w/o Precedence", [] { reduceRules(ruleHeadRows(), {}); }},
    {"Dependency with Precedence", [] { loadPyForDepend(std::string(shell().frameState().dependTitle)); }},
    {"Expand Dependency", expandDependencies},
    {"Dependency Trees", showDependencyTrees},
    {"Reduce Dependency Display", reduceDependencyDisplay},
    {"Generate Dependency Diagram", nullptr},

    {"FIFO Place", [] { setPlaceKind("FIFO"); }},
    {"LIFO Place", [] { setPlaceKind("LIFO"); }},
    {"Indexed Place", [] { setPlaceKind("Indexed"); }},
    {"Random Place", [] { setPlaceKind("Random"); }},
    {"Run Formulate", [] { formulateCommandNet(true); }},
    {"Run Automaton", [] { formulateCommandNet(false); }},
    {"Assign Place/Transition IDs", assignPetriNumbers},
    {"Create TestSet", createTestSet},

    {"View Source Code", viewSourceCode},
    {"Generate XPATH Sequence", generateXPath<XPathStyle::Names>},
    {"Generate XPATH Seq with id/class", generateXPath<XPathStyle::WithIdAndClass>},
    {"Element Parameters", showElementParameters},
    {"Create Rule", createRule},
    {"Run Mimic", runMimic},
    {"Run App", [] { refreshVenue(ExpandMode::Repeat); }},
    {"Save Sheet", saveSheet},
};

} // namespace

std::span<const NamedCommand> namedDiagramCommands()
{
    return commands;
}

} // namespace tavrik
