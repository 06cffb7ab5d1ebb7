#pragma once

#include "automata/builtins.h"
#include "automata/compiler.h"
#include "automata/interpreter.h"
#include "data/bnf_reader.h"
#include "diagrams/laid_out_diagram.h"
#include "elements/reduce.h"
#include "elements/symbols.h"
#include "elements/variables.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "support/environment.h"

namespace tavrik::test {

/// A diagram of rules, with the built-ins, and no window.
class RuleTest : public LaidOutDiagram {
protected:
    RuleTest()
    {
        initBuiltins();
        settings().szEbnfAssign = "::=";
        settings().szEbnfTermin = ";";
    }

    static void loadGrammar(std::string_view grammar)
    {
        documents().firstTab = documents().shown = DocSlotId(1);
        documents().userEnd = DocSlotId(2);
        documents().init(documents().shown, "diagram", "diagram");
        const NodeId top = documents().current().addNode("rl=\"0\"", 0);
        ASSERT_TRUE(readBnfText(documents().current(), grammar));
        for (const NodeId rule : children(top))
            dropIdleSucceeds(rule);
        ASSERT_TRUE(expandVenue());
    }

    /// The calculator's grammar as it comes with the program, compiled into the data root of the test.
    void loadCalculatorGrammar()
    {
        documents().firstTab = documents().shown = DocSlotId(1);
        documents().userEnd = DocSlotId(2);
        const std::string source = sourcePath("share/seed/Automatons/formula.xml");
        documents().init(documents().shown, "formula", source);
        EXPECT_TRUE(readElemFile(documents().current(), source));
        EXPECT_TRUE(expandVenue());
        EXPECT_TRUE(buildAutomaton(row("_formula"))) << shell_.trace;
    }

    /// Runs the rule "r" and returns what it printed.
    std::string run(std::string_view input = {})
    {
        shell_.trace.clear();
        EXPECT_NE(callRuleByName("r", input), 0);
        return shell_.trace;
    }

    static std::string registerText(std::string_view name) { return getRegister(name).value_or(TableEntry()).value; }
};

} // namespace tavrik::test
