/*
 * Runs rules on an input and checks what they consume, print, store and report. The tests under
 * `Interpreter` cover how a run moves along pass and fail links, how it ends without progress, and
 * how it waits at a panel and goes on later. Those under `Builtins` mostly wrap elements in a
 * small rule `r` and read the result from the trace, the registers or the stored fields. `run`
 * empties the trace before it starts the rule, so its result belongs to that run alone.
 */
#include "automata/rule_test.h"
#include "automata/value_text.h"
#include "panels/mimic_chain.h"
#include "shell/panel_view_state.h"

namespace tavrik::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

using Interpreter = RuleTest;

TEST_F(Interpreter, ConsumesWhatAGrammarMatches)
{
    struct Case {
        std::string_view grammar, input, consumed;
    };
    // The inputs go on past the match, so `consumed` shows where matching stopped. On `abd!` the
    // first alternative fails at `"c"` after `ab`, and the second must still take all of `abd`.
    const Case cases[] = {
        {R"(r = "ab")", "abc", "ab"},
        {R"(r = "ab" | "x")", "xab", "x"},
        {R"(r = 0x41 65 "<&")", "AA<&!", "AA<&"},
        {R"(r = "a" "b" "c" | "a" "b" "d")", "abd!", "abd"},
        {R"(r = { "a" | "b" } "c")", "abbac!", "abbac"},
        {R"(r = [ "-" ] { .digit } "x")", "-42x!", "-42x"},
        {"r = t \"+\" t\nt = \"x\" | \"y\"", "y+x!", "y+x"},
        {"r = t \"b\"\nt = \"a\"", "b!", "b"}, // a rule that fails goes on by the pass link too
    };
    for (const auto& [grammar, input, consumed] : cases) {
        loadGrammar(grammar);
        run(input);
        EXPECT_EQ(consumedInput(), consumed) << grammar;
    }
    // 0 means that no rule of that name was found, which is why `run` expects another value.
    EXPECT_EQ(callRuleByName("unknown"), 0);
}

TEST_F(Interpreter, InactiveElementsAndButtonsFail)
{
    load("10:r\n 6:\n  3:.print (inactive)\n 3:button\n 3:.print (last)\n");
    // This row has no title to find it by, so it is reached by its distance from the rule.
    elem(row("r") + 1).flags.set(ElemFlag::Inactive);
    at("button").pnl7 = 3;
    EXPECT_EQ(run(), "last\n");
}

TEST_F(Interpreter, EndlessRulesRunOutOfSteps)
{
    // The first rule calls itself forever and the second repeats a match of nothing. Neither moves
    // on in the input, so only the limit on steps ends them.
    for (const std::string_view grammar : {"r = r", "r = { \"\" }"}) {
        loadGrammar(grammar);
        run();
        EXPECT_FALSE(programRuleRun().flags.any());
    }
    // With no rule waiting, row 0 has nothing to resume.
    EXPECT_EQ(runAutomaton(0), 0);
}

TEST_F(Interpreter, WaitsAtAPanelAndResumesByItsFailLink)
{
    load("10:r\n 12:panel\n  3:.print (pass)\n 3:.print (fail)\n");
    EXPECT_EQ(runAutomaton(row("r")), row("panel"));
    EXPECT_EQ(shell_.panelState().chain.automaton, WaitState::Waiting);
    // The waiting place is kept as a node address and not as a row number.
    EXPECT_EQ(shell_.panelState().chain.mark, at("panel").nodeAddress);
    EXPECT_EQ(shell_.trace, "Rule [r] waits at [panel]: run the rule again to go on.\n");
    shell_.trace.clear();
    // Row 0 asks for the waiting rule to go on, and it leaves the panel by the fail link, so
    // `(pass)` is not printed.
    runAutomaton(0);
    EXPECT_EQ(trim(shell_.trace), "fail");
    // Running the rule again resumes it just as well.
    runAutomaton(row("r"));
    // The call above started the rule afresh and waits again; clearing here leaves only what the
    // resuming call prints.
    shell_.trace.clear();
    runAutomaton(row("r"));
    EXPECT_EQ(trim(shell_.trace), "fail");
    EXPECT_EQ(shell_.panelState().chain.automaton, WaitState::None);

    shell_.panelState().chain.automaton = WaitState::Refused;
    EXPECT_EQ(run(), "");
    // The three starts open the panel once each; the two resumes add no line.
    EXPECT_THAT(shell_.operationLines, ElementsAre("open panel", "open panel", "open panel"));
}

// A run that said it waited at a panel that never opened could only be given up.
TEST_F(Interpreter, APanelThatDoesNotOpenEndsTheRun)
{
    load("10:r\n 12:panel\n  3:.print (pass)\n 3:.print (fail)\n");
    shell_.refusesPanels = true;
    // Not even the message about waiting appears, and the chain keeps no mark to resume from.
    EXPECT_EQ(run(), "");
    EXPECT_EQ(shell_.panelState().chain.automaton, WaitState::None);
    EXPECT_EQ(shell_.panelState().chain.mark, noNode);
}

using Builtins = RuleTest;

TEST_F(Builtins, DecideByTheInput)
{
    struct Case {
        std::string_view element, input;
        bool passes;
    };
    // The comparisons take the number out of the text, sign included: `price 7` is above 5, `-4.5
    // °C` is above -5, and `-5` does not equal 5. The character tests need something behind the
    // character, so `.digit` passes on `75` but fails on `7`.
    const Case cases[] = {
        {"3:.digit", "75", true},   {"3:.digit", "7", false},  {"3:.digit", "x5", false}, {"3:.upcase", "Ab", true},
        {"3:.upcase", "ab", false}, {"3:.letter", "ab", true}, {"3:.any", "éx", true},    {"3:.any", "é", false},
        {"3:.any", "", false},      {">:5", "price 7", true},  {">:5", "price 5", false}, {"&gt;:-5", "-4.5 °C", true},
        {"=:5", "price 5", true},   {"=:5", "price 7", false}, {"=:5", "-5", false},      {">:limit", "11", true},
        {">:limit", "9", false},    {">:unset", "1", true},
    };
    // Read as the number 10 despite its unit, so 11 passes `>:limit` and 9 fails.
    dbStoreField("limit", "10 kg");
    for (const auto& [element, input, passes] : cases) {
        load("10:r\n " + std::string(element) + "\n  3:.print (yes)\n   6:\n 3:.print (no)\n");
        EXPECT_THAT(run(input), EndsWith(passes ? "yes\n" : "no\n")) << element << " on " << input;
    }
}

TEST_F(Builtins, KeepTextsInRegistersAndNamedValues)
{
    dbStoreField("gone", "x");
    // Of `abcdefg` the literal takes `ab`, `.any` takes `c`, and the two captures into `two` add
    // up to `de`. `_store k` keeps the words after the name as its value; `_store rest` has none
    // and stores the remaining `fg`.
    load("10:r\n 1:ab\n  3:.take word\n   3:.any one\n    3:.capture two\n     3:.capture two\n      3:_store k  v w\n"
         "       3:_store rest\n        3:.clear gone\n         3:.ret\n          .assign:all\n           3:.print\n");
    EXPECT_EQ(run("abcdefg"), "abcdefg\n");
    EXPECT_EQ(registerText("word"), "ab");
    EXPECT_EQ(registerText("one"), "c");
    EXPECT_EQ(dbLookup("two"), "de");
    EXPECT_EQ(dbLookup("k"), "v w");
    EXPECT_EQ(dbLookup("rest"), "fg");
    EXPECT_EQ(dbLookup("all"), "abcdefg");
    EXPECT_EQ(dbLookup("gone"), std::nullopt);
}

TEST_F(Builtins, ExpandRegistersInArguments)
{
    setTextRegister("x", "1");
    setTextRegister("y", "2");
    // `^` marks a register and `|` ends its name; an unset one gives nothing. A bare word is
    // itself taken as a register name, so `x y` gives 1. Parentheses keep blanks, `^)` stands for
    // a closing one, and text after the end is dropped.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"^x|", "1"},
        {" ^x, ^y|^unset|", "12"},
        {"x y", "1"},
        {"^x|(and ^y| (more^))) dropped", "1and 2 more)"},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(expandValueText(text), value) << text;
    // Here bare text stands for itself and ends at the first blank.
    EXPECT_EQ(expandParenText("http://host/^x|?q=^y dropped"), "http://host/1?q=2");
}

TEST_F(Builtins, BindTheFieldsOfAPanelToRegisters)
{
    load("e:r\n 3:_setx\n f:typed\n f:shown\n");
    setTextRegister("out", "a<b");
    // The binding `in` copies the field's title into the register; the caret in `^out` turns the
    // direction round and puts the register's text into the field.
    for (const auto& [title, binding] : {std::pair("typed", "in"), std::pair("shown", "^out")}) {
        at(title).routeFlags.set(RouteFlag::GroupBox);
        at(title).pnl7 = 9;
        setElemCode(row(title), binding);
    }
    runBuiltin(programRuleRun(), findBuiltin("_setx"), row("_setx"), "");
    EXPECT_EQ(registerText("in"), "typed");
    EXPECT_NE(row("a<b"), 0);
}

TEST_F(Builtins, PlaceholdersReportAndPassTheResultOn)
{
    // Pins the size of the table, so adding or removing a built-in means changing this number.
    EXPECT_EQ(builtinNames.size(), 96U);
    load("10:r\n 3:_email me\n  3:.scan\n   3:_filter\n");
    EXPECT_THAT(run("text"), EndsWith("test text\n"));
    EXPECT_THAT(shell_.errors, HasSubstr(fmt::format("null: {:04x}  [me]", row("_email me"))));
}

} // namespace
} // namespace tavrik::test
