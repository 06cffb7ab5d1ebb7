#include "automata/builtins.h"

#include "automata/browser_action.h"
#include "automata/interpreter.h"
#include "automata/page_queries.h"
#include "automata/page_texts.h"
#include "automata/value_text.h"
#include "data/line_ring.h"
#include "diagrams/open_panels.h"
#include "elements/char_class.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "elements/symbols.h"
#include "elements/xml_text.h"
#include "panels/frame_items.h"
#include "panels/mimic_chain.h"
#include "panels/venue_expansion.h"
#include "platform/text.h"
#include "shell/panel_view_state.h"
#include "shell/shell.h"

namespace tavrik {
namespace {

using Text = const std::string&;

bool hasArgument(int row)
{
    return elem(row).argOffset != 0;
}

// Characters

/// Taking the last character of the input counts as a failure.
AutoResult takeCharacter(AutoInput& input)
{
    input.moveTo(input.cursor() + input.nextCharacter().size());
    return matchedIf(!input.atEnd());
}

template <CharClass wanted>
AutoResult biClass(RuleRun& run, int, Text)
{
    return !run.input.atEnd() && hasClass(run.input.nextCharacter().front(), wanted) ? takeCharacter(run.input)
                                                                                     : AutoResult::Failed;
}

AutoResult biAny(RuleRun& run, int row, Text name)
{
    if (!run.input.atEnd() && hasArgument(row))
        setTextRegister(name, run.input.nextCharacter());
    return takeCharacter(run.input);
}

AutoResult biCapture(RuleRun& run, int, Text name)
{
    if (!run.input.atEnd() && !name.empty())
        dbStoreField(name, dbLookup(name).value_or("") + run.input.nextCharacter());
    return takeCharacter(run.input);
}

AutoResult biTake(RuleRun& run, int row, Text name)
{
    if (run.input.atEnd())
        return AutoResult::Failed;
    if (const auto taken = run.input.sinceLastMatch(); taken && hasArgument(row))
        setTextRegister(name, *taken);
    return AutoResult::Matched;
}

AutoResult biRewind(RuleRun& run, int row, Text)
{
    run.input.rewind();
    return resultByPass(row);
}

// Named values and registers

/// "name value" stores the value, and "name" alone the input.
void storeNamedValue(const AutoInput& input, Text argument)
{
    const std::size_t blank = argument.find(' ');
    dbStoreField(argument.substr(0, blank),
                 blank == std::string::npos ? input.rest() : std::string(trimLeft(argument.substr(blank))));
}

AutoResult biStore(RuleRun& run, int row, Text argument)
{
    if (elem(row).routeFlags.has(RouteFlag::QueryStore))
        return storeQueryEntry(run, row, argument);
    storeNamedValue(run.input, argument);
    return resultByPass(row);
}

AutoResult biAssign(RuleRun& run, int row, Text argument)
{
    const std::size_t blank = argument.find(' ');
    if (!hasArgument(row))
        dbStoreField(elemTitle(row), run.input.rest());
    else if (blank == std::string::npos || !trimLeft(argument.substr(blank)).empty())
        storeNamedValue(run.input, argument);
    return resultByPass(row);
}

AutoResult biClear(RuleRun&, int row, Text name)
{
    if (hasArgument(row))
        dbStoreField(name, "");
    return resultByPass(row);
}

/// Compares the number in the input with the argument: a number, or the name of a value that holds one.
template <typename Relation>
AutoResult biCompare(RuleRun& run, int row, Text argument)
{
    const std::string_view digits = trimLeft(argument, "-");
    const bool isNumber = !digits.empty() && hasClass(digits.front(), CharClass::Digit);
    const double reference = scanNumber(isNumber ? argument : dbLookup(argument).value_or("0"));
    const double number = scanNumber(run.input.rest());
    printOutf("double: %f  %f\n", number, reference);
    return Relation()(number, reference) ? resultByPass(row) : AutoResult::Failed;
}

/// An edit field's cp text names the value that it shows or, as a bare name, the register that it fills.
void bindField(int row)
{
    const std::string binding = plainText(getElemCode(row));
    if (binding.starts_with('^') || binding.starts_with('('))
        setElemId(row, escapeText(expandValueText(binding)));
    else if (!binding.empty())
        setTextRegister(binding, elemTitle(row));
}

AutoResult biSetCells(RuleRun& run, int row, Text)
{
    const int head = elem(row).ruleHead;
    for (int field = head + 1, end = head != 0 ? ruleEnd(head) : 0; field < end; ++field)
        if (isEditField(elem(field)))
            bindField(field);
    runElementFormula(run, row);
    return resultByPass(row);
}

// Time, windows and files

/// The timer runs the pass link itself, so the calling run goes on from where that ended.
AutoResult biTimer(RuleRun& run, int row, Text)
{
    shell().operations().fireTimers(row);
    return run.result == AutoResult::Aborted ? AutoResult::Aborted : AutoResult::Failed;
}

AutoResult biDelay(RuleRun& run, int row, Text)
{
    constexpr std::chrono::seconds delay(2);
    return pauseRun(run, delay) == PauseEnd::Halted ? AutoResult::Aborted : resultByPass(row);
}

AutoResult biNewBrowser(RuleRun& run, int row, Text)
{
    run.newBrowser = true;
    return resultByPass(row);
}

AutoResult biClosePanel(RuleRun& run, int row, Text)
{
    if (!closePanelQuiet(row))
        return run.result;
    relayoutVenue();
    return AutoResult::Matched;
}

AutoResult biWriteFile(RuleRun& run, int row, Text)
{
    run.input.rewind();
    if (!hasArgument(row))
        saveTrace({});
    return resultByPass(row);
}

// Messages

AutoResult biPrint(RuleRun& run, int row, Text argument)
{
    printLine(argument.empty() ? run.input.rest() : expandValueText(argument));
    shell().redraw(Pane::Diagram);
    return resultByPass(row);
}

AutoResult biFilter(RuleRun& run, int row, Text)
{
    printLinef("test %s", run.input.rest());
    return resultByPass(row);
}

AutoResult biDownloadUpdate(RuleRun&, int row, Text)
{
    printOut("Download Update\n");
    return resultByPass(row);
}

AutoResult biSetReminder(RuleRun&, int row, Text text)
{
    printLinef("Reminder: %x [%s]", row, text);
    return resultByPass(row);
}

// Names that are kept for the diagrams that use them

AutoResult biNull(RuleRun& run, int row, Text text)
{
    printLinef("!null: %04x  [%s]", row, text);
    return run.result;
}

AutoResult biPass(RuleRun&, int row, Text)
{
    return resultByPass(row);
}

AutoResult biNothing(RuleRun& run, int, Text)
{
    return run.result;
}

struct Builtin {
    std::string_view name;
    AutoResult (*call)(RuleRun& run, int row, Text text);
};

/// In the order of their slots, from firstBuiltinSlot. A title is bound to the first name that begins it.
constexpr Builtin builtinFuncs[] = {
    {"_srcfile", biSrcFile},
    {"_xpath", biXPath},
    {"_tgtfile", biPass},
    {"_anchor", biAnchor},
    {"_att", biAttribute},
    {"_setx", biSetCells},
    {"_text2", biText},
    {"_timer", biTimer},
    {"_delay", biDelay},
    {"_date", biPass},
    {"_target", biBrowserAction},
    {"_keyb", biBrowserAction},
    {"_match", biMatch},
    {"_browser", biNewBrowser},
    {"_print", biPrint},
    {"_store", biStore},
    {"_add", biNull},
    {"_or", biNull},
    {"_filter", biFilter},
    {"_size", biNull},
    {"_email", biNull},
    {"_install", biNull},
    {"_inhaler", biPass},
    {"_yes", biNull},
    {"_no", biNull},
    {"_question", biNull},
    {"_info", biNull},
    {"_run", biNull},
    {"_learn", biNull},
    {"_test", biNull},
    {"_lock", biNull},
    {"=", biCompare<std::equal_to<>>},
    {">", biCompare<std::greater<>>},
    {".clear", biClear},
    {".assign", biAssign},
    {".print", biPrint},
    {".attach", biAttach},
    {".GetURL", biGetUrl},
    {".DisplayFile", biPass},
    {".WriteEntry", biAnchor},
    {".ClosePanel", biClosePanel},
    {".GetTrace", biPass}, // ".WriteFile" reads the line ring itself
    {".WriteFile", biWriteFile},
    {".any", biAny},
    {".capture", biCapture},
    {".letter", biClass<CharClass::Letter>},
    {".upcase", biClass<CharClass::Upper>},
    {".digit", biClass<CharClass::Digit>},
    {".fail", biNothing},
    {".take", biTake},
    {".browser", biNewBrowser},
    {".ret", biRewind},
    {".DownloadUpdate", biDownloadUpdate},
    {".SetReminder", biSetReminder},
    // The classes that only the compiler knows.
    {".null", biNull},
    {".act", biNull},
    {".sup", biNull},
    {".scan", biNull},
    {".locase", biNull},
    {".hex", biNull},
    {".mask", biNull},
    {".arc", biNull},
    {".chr", biNull},
    {".p", biNull},
};
static_assert(builtinFuncs[builtinClassFirst - firstBuiltinSlot].name == ".null");

} // namespace

void initBuiltins()
{
    shell().panelState().chain.automaton = WaitState::None;
    builtinNames.assign(firstBuiltinSlot, {});
    for (const Builtin& builtin : builtinFuncs)
        builtinNames.emplace_back(builtin.name);
}

AutoResult runBuiltin(RuleRun& run, int slot, int row, const std::string& text)
{
    const int index = slot - firstBuiltinSlot;
    return index >= 0 && index < std::ssize(builtinFuncs) ? builtinFuncs[index].call(run, row, text) : run.result;
}

} // namespace tavrik
