/*
 * Drives grammars through the program's menus, from EBNF text or diagram XML to a compiled image
 * and its run. A typical test loads a grammar, chooses Compile Rule Set on one rule and then Run
 * Emulation on another whose body, such as <r (x)>, names the compiled rule and the text to try.
 * Outcomes are read from the trace, its errors and the image files under the data root. An
 * emulation needs the image that an earlier step left there, so the order of steps matters, and
 * clearTrace keeps the output of one step out of the checks of the next.
 */
#include "elements/element_rows.h"
#include "panels/panel_table.h"
#include "panels/venue_expansion.h"
#include "panels/view/panel_canvas.h"
#include "panels/view/panel_view.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "support/canvas_test.h"
#include "ui/views.h"

namespace tavrik::test {
namespace {

using testing::HasSubstr;
using testing::Not;

class Automatons : public CanvasTest {
protected:
    void SetUp() override { start(); }

    // Loads EBNF text by way of the menu, after opening a diagram with a single empty rule. The
    // answer to the file dialog is arranged before the menu is picked, because the dialog is modal
    // and runs inside that command. The counter gives each grammar of a test its own file:
    // grammar1.ebnf, grammar2.ebnf and so on.
    void openGrammar(std::string_view grammar)
    {
        openDiagram(R"(<vqzt rl="10" id="empty"/>)");
        expectFileDialog(writeDataFile("grammar" + std::to_string(++grammars_) + ".ebnf", grammar));
        pickMenu({"FILE", "Load Diagram from EBNF File..."});
    }

private:
    int grammars_ = 0;
};

TEST_F(Automatons, AFormulaRunsThroughTheSeededImage)
{
    // Nothing in this test compiles, so the image has to be there from the start.
    EXPECT_TRUE(fileExists(joinPath(dataRoot(), "Automatons/AutoImages/_formula.$1.c")));
    drop({joinPath(dataRoot(), "DataSpace/calculator.xml")});
    clearTrace();
    chooseOn("calc", "Run Emulation");
    // The trace shows the order of evaluation: the numbers 2, 3 and 4 come first, then mul before
    // add, so the product binds tighter than the sum.
    EXPECT_THAT(trace(), HasSubstr("print(2+3*4)\n\n#0+num<2>+num<3>+num<4>*mul*add*print\n"));
    EXPECT_THAT(trace(), HasSubstr("a=3;b=4;print(sqrt(a^2+b^2))\n"));
}

TEST_F(Automatons, CompilingTheCalculatorsGrammarGivesTheImageOfTheBuild)
{
    const std::string image = joinPath(dataRoot(), "Automatons/AutoImages/_formula.$1.c");
    // The seeded image is overwritten first. Without this the comparison at the end would hold
    // even if the compiler had written nothing.
    ASSERT_FALSE(writeFileAtomic(image, "stale"));
    drop({joinPath(dataRoot(), "Automatons/formula.xml")});
    clearTrace();
    chooseOn("_formula", "Compile Rule Set");
    EXPECT_THAT(trace(), HasSubstr("Build Completed"));
    EXPECT_EQ(readFile(image), readFile(joinPath(stageFolder(), "seed/Automatons/AutoImages/_formula.$1.c")));
}

TEST_F(Automatons, AGrammarReadFromEbnfIsSavedAsItStood)
{
    constexpr std::string_view production = "r ::= \"a\" ( \"b\" | \"c\" ) \"d\" ;";
    openGrammar(production);
    const std::string saved = writeDataFile("saved.ebnf", "");
    expectFileDialog(saved);
    pickMenu({"FILE", "Save Diagram To EBNF File As..."});
    // The production comes back character for character, with its group and spacing; only the line
    // end is added, as the input had none.
    EXPECT_EQ(readFile(saved), std::string(production) + "\r\n");
}

TEST_F(Automatons, ARecursiveGrammarIsNotCompiled)
{
    // The first alternative of e begins with e itself. The refusal must show in the trace and the
    // errors, and no image may be written.
    openGrammar("e ::= e \"+\" t | t ;\nt ::= \"x\" ;\n");
    clearTrace();
    chooseOn("e", "Compile Rule Set");
    EXPECT_THAT(trace(), HasSubstr("Rule with Recursion [e]"));
    EXPECT_THAT(traceErrors(), HasSubstr("Build Aborted: Recursion Detected"));
    EXPECT_FALSE(fileExists(joinPath(dataRoot(), "Automatons/AutoImages/e.$1.c")));

    // A repetition in braces is not recursion, as r never names itself. The command that refused e
    // builds this one in the same session.
    openGrammar("r ::= \"a\" { \"b\" } ;\n");
    clearTrace();
    chooseOn("r", "Compile Rule Set");
    EXPECT_THAT(trace(), HasSubstr("Build Completed"));
    EXPECT_TRUE(fileExists(joinPath(dataRoot(), "Automatons/AutoImages/r.$1.c")));
}

TEST_F(Automatons, ANumberLargerThanItsWordIsRefused)
{
    // Puts one element of the given type and text inside a small rule r and compiles it. The image
    // is removed first, so that a file found afterwards can only come from this build.
    const auto build = [this](std::string_view type, std::string_view id) {
        openDiagram(fmt::format(R"(<vqzt rl="10" id="r"><vqzt rl="1" id="a"><vqzt rl="{}" id="{}">)"
                                R"(<vqzt rl="1" id="b"/></vqzt></vqzt></vqzt>)",
                                type, id));
        removeFile(joinPath(dataRoot(), "Automatons/AutoImages/r.$1.c"));
        clearTrace();
        chooseOn("r", "Compile Rule Set");
    };
    const struct {
        std::string_view type;
        std::string_view id;
        std::string_view refusal;
    } cases[] = {
        {"58", "2000000 5", "a number of element \"2000000 5\" in rule [r] is larger than 1048575"},
        {"58", "5 99999999999999999999999", "is larger than 2147483647"},
        {"5b", "0x100000", "is larger than 1048575"},
        {"3", ".chr 300", "\".chr 300\" takes a byte from 0 to 255 [r]"},
        {"3", ".arc 99999999999999999999", "takes a byte from 0 to 255"},
    };
    for (const auto& [type, id, refusal] : cases) {
        SCOPED_TRACE(id);
        build(type, id);
        EXPECT_THAT(traceErrors(), HasSubstr(refusal));
        EXPECT_THAT(trace(), Not(HasSubstr("Build Completed")));
        EXPECT_FALSE(fileExists(joinPath(dataRoot(), "Automatons/AutoImages/r.$1.c")));
    }
    // The largest values allowed still build without an error, which pins each limit from its
    // other side.
    for (const auto& [type, id] : {std::pair{"58", "1048575 2147483647"}, {"3", ".chr 255"}}) {
        SCOPED_TRACE(id);
        build(type, id);
        EXPECT_THAT(trace(), HasSubstr("Build Completed"));
        EXPECT_EQ(traceErrors(), "");
    }
}

TEST_F(Automatons, CallsNestedBeyondWhatAStateHoldsAreRefused)
{
    // Makes a chain in which each rule only calls the next. For calls = 2 it is q0 to q1 to q2,
    // where q2 is "x", and t1 tries q0 on the text x. The number of calls is thus one less than
    // the number of q rules.
    const auto chain = [](int calls) {
        std::string grammar = "t1 ::= <q0 (x)> ;\n";
        for (int rule = 0; rule < calls; ++rule)
            grammar += fmt::format("q{} ::= q{} ;\n", rule, rule + 1);
        return grammar + fmt::format("q{} ::= \"x\" ;\n", calls);
    };
    // With 81 calls the chain ends at q81, one level past the limit, and the message names q80 as
    // the rule where it was passed.
    openGrammar(chain(81));
    clearTrace();
    chooseOn("q0", "Compile Rule Set");
    EXPECT_THAT(traceErrors(), HasSubstr("Build Aborted: rule [q0] calls rules nested more than 80 deep, up to [q80]"));
    EXPECT_FALSE(fileExists(joinPath(dataRoot(), "Automatons/AutoImages/q0.$1.c")));

    openGrammar(chain(80));
    clearTrace();
    chooseOn("q0", "Compile Rule Set");
    ASSERT_THAT(trace(), HasSubstr("Build Completed"));
    // Building at the limit of 80 is not enough: the image must also run down the whole chain to
    // the "x" in q80.
    clearTrace();
    chooseOn("t1", "Run Emulation");
    EXPECT_THAT(trace(), HasSubstr("+q0<x>"));
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(Automatons, EmulationRunsTheRuleOfItsMenuOrTheSelectedOnes)
{
    // Since r takes a single x, the three tests end differently: t1 passes, t2 fails at position 0
    // and t3 at position 1. The messages therefore tell which of them ran.
    openGrammar("r ::= \"x\" ;\nt1 ::= <r (x)> ;\nt2 ::= <r (y)> ;\nt3 ::= <r (xx)> ;\n");
    chooseOn("r", "Compile Rule Set");
    ASSERT_THAT(trace(), HasSubstr("Build Completed"));
    for (const std::string_view test : {"t1", "t2", "t3"}) {
        elem(rowOf(test)).subtype = ruleSubtype::testSet;
        putElem(rowOf(test));
    }
    refreshVenue();
    const auto icon = [](std::string_view title) { return QPoint{boxOf(title).left() + 6, boxOf(title).top() + 8}; };
    // Both t1 and t3 are to be selected, and t2 is left out on purpose, so that each way of
    // starting the emulation gives a different error.
    click(diagram(), icon("t1"));
    click(diagram(), icon("t3"));
    ASSERT_TRUE(elem(rowOf("t3")).flags.has(ElemFlag::Selected));

    // From the menu of a rule, that rule alone.
    clearTrace();
    chooseOn("t2", "Run Emulation");
    EXPECT_EQ(traceErrors(), "Does not conform to the syntax at position 0: 'y'\n");

    // From the panel, the selected rules.
    pressTool("Build Panel");
    clearTrace();
    // Looks the button up by its title among the rows of the current panel. 0 stands for not found
    // and is caught by the assertion before anything is clicked.
    const int button = [] {
        for (int row = currentPanel().firstElem; row < currentPanel().endElem; ++row)
            if (elemTitle(row) == "Run Emulation")
                return row;
        return 0;
    }();
    ASSERT_NE(button, 0);
    click(views().panel->canvas(), {elem(button).right - 3, elem(button).top + 12});
    EXPECT_THAT(trace(), HasSubstr("+r<x>"));
    EXPECT_EQ(traceErrors(), "Does not conform to the syntax at position 1: 'x'\n") << "t3, and t2 not at all";
}

TEST_F(Automatons, ARunThatCallsItselfWithoutEndSaysWhereItStopped)
{
    // The rule holds an element with its own name, so executing it calls it again; the step limit
    // ends this with a message.
    openDiagram(R"(<vqzt rl="10" id="r"><vqzt rl="3" id="r"/></vqzt>)");
    clearTrace();
    chooseOn("r", "Execute");
    EXPECT_THAT(traceErrors(), HasSubstr("The run stopped after 2048 steps, before [r]: a rule may call itself"));

    // A rule that does not call itself ends without an error, even right after a run that was
    // stopped.
    openDiagram(R"(<vqzt rl="10" id="s"><vqzt rl="4" id="note"/></vqzt>)");
    clearTrace();
    chooseOn("s", "Execute");
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(Automatons, ACompiledRuleAcceptsWhatItsGrammarDerivesAndNothingElse)
{
    // A term may have one leading minus. So --x fails at its second character, while in -x+y--x
    // the first of the two minuses subtracts and the second belongs to the last term. The texts -
    // and x- stop where a factor is still due, and the reported position is then the length of the
    // text.
    openGrammar("ux ::= un { \"+\" un | \"-\" un } ;\nun ::= \"-\" fac | fac ;\nfac ::= \"x\" | \"y\" ;\n"
                "t1 ::= <ux (--x)> ;\nt2 ::= <ux (-)> ;\nt3 ::= <ux (x-)> ;\nt4 ::= <ux (-x+y--x)> ;\n");
    chooseOn("ux", "Compile Rule Set");
    ASSERT_THAT(trace(), HasSubstr("Build Completed"));
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"t1", "Does not conform to the syntax at position 1: '-'\n"},
        {"t2", "Does not conform to the syntax at position 1: the text ends too soon\n"},
        {"t3", "Does not conform to the syntax at position 2: the text ends too soon\n"},
        {"t4", ""},
    };
    for (const auto& [rule, refusal] : cases) {
        clearTrace();
        chooseOn(rule, "Run Emulation");
        EXPECT_EQ(traceErrors(), refusal) << trace();
    }
    // The trace still holds the run of t4, as it is cleared at the start of each pass and t4 comes
    // last.
    EXPECT_THAT(trace(), HasSubstr("+ux<-x+y--x>"));
}

// W3C's character classes read as regular expressions, which the compiler passed over: a rule of one matched nothing.
TEST_F(Automatons, ACharacterClassMatchesTheCharactersItNames)
{
    // The first class has no digits, so 9a; fails at 0. The second takes digits and the
    // underscore, but its hyphens only mark ranges, so a-; fails at 1. The negated class takes the
    // blank in a b; and stops at the & of a&b;.
    openGrammar("name ::= [a-zA-Z_] [a-z0-9_]* \";\" ;\nt1 ::= <name (Ab_9;)> ;\nt2 ::= <name (9a;)> ;\n"
                "t3 ::= <name (a-;)> ;\ntext ::= [^<&]* \";\" ;\nt4 ::= <text (a b;)> ;\nt5 ::= <text (a&b;)> ;\n"
                "wide ::= [#x20-#xD7FF] ;\n");
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"t1", ""},
        {"t2", "Does not conform to the syntax at position 0: '9'\n"},
        {"t3", "Does not conform to the syntax at position 1: '-'\n"},
        {"t4", ""},
        {"t5", "Does not conform to the syntax at position 1: '&'\n"},
    };
    for (const auto& [rule, refusal] : cases) {
        clearTrace();
        // Each case compiles the rule that its test names: text for t4 and t5, name for the
        // others.
        chooseOn(rule == "t4" || rule == "t5" ? "text" : "name", "Compile Rule Set");
        ASSERT_THAT(trace(), HasSubstr("Build Completed"));
        clearTrace();
        chooseOn(rule, "Run Emulation");
        EXPECT_EQ(traceErrors(), refusal) << rule << trace();
    }
    // The upper end of this range lies far beyond ASCII, so the build must stop with a reason
    // instead of giving a rule that matches nothing.
    clearTrace();
    chooseOn("wide", "Compile Rule Set");
    EXPECT_THAT(traceErrors(), HasSubstr("Build Aborted: the regular expression [[#x20-#xD7FF]] of rule [wide] is "
                                         "neither \".\" nor a class of ASCII characters"));
}

TEST_F(Automatons, RemovingDirectRecursionGivesTheLoopThatEbnfReads)
{
    // Collects the title of each element of rule R on the current level, and whether its box has a
    // width and lies wholly on the canvas. Two diagrams can then be compared by what they show.
    const auto painted = [] {
        std::vector<std::pair<std::string, bool>> boxes;
        for (int row = levelFirst[curLevel]; row < levelEnd[curLevel]; ++row)
            if (elem(row).ruleHead == rowOf("R"))
                boxes.emplace_back(elemTitle(row), elem(row).right > elem(row).left &&
                                                       QRect(0, 0, diagram().width(), diagram().height())
                                                           .contains(QRect(QPoint(elem(row).left, elem(row).top),
                                                                           QPoint(elem(row).right, elem(row).bottom))));
        return boxes;
    };
    // The loop form is loaded first and its outline and boxes are kept as the pattern for the
    // converted rule.
    openGrammar("R ::= \"x\" { \"+\" \"x\" }* ;\n");
    const std::string read = outline();
    const auto readBoxes = painted();

    // Both forms derive x, x+x, x+x+x and so on: the recursion adds +x on the right each time, as
    // the loop does.
    openGrammar("R ::= R \"+\" \"x\" | \"x\" ;\nt1 ::= <R (x+x+x)> ;\nt2 ::= <R (x+)> ;\n");
    clearTrace();
    chooseOn("R", "Remove Direct Recursion");
    // Only the beginning is compared, because this grammar also has t1 and t2 after R.
    EXPECT_EQ(outline().substr(0, read.size()), read);
    EXPECT_EQ(traceErrors(), "");
    // the router finds its way, and the painter draws every element on the page as it does the loop read from EBNF
    EXPECT_EQ(painted(), readBoxes);
    // Equal lists alone would also pass if both diagrams lay off the canvas, so each box is
    // checked for itself.
    for (const auto& [title, inside] : painted())
        EXPECT_TRUE(inside) << title;

    clearTrace();
    chooseOn("R", "List as EBNF");
    EXPECT_THAT(trace(), HasSubstr("R ::= \"x\" { \"+\" \"x\" }* ;"));
    EXPECT_EQ(traceErrors(), "");

    chooseOn("R", "Compile Rule Set");
    ASSERT_THAT(trace(), HasSubstr("Build Completed"));
    clearTrace();
    chooseOn("t1", "Run Emulation");
    EXPECT_THAT(trace(), HasSubstr("+R<x+x+x>"));
    clearTrace();
    chooseOn("t2", "Run Emulation");
    EXPECT_EQ(traceErrors(), "Does not conform to the syntax at position 2: the text ends too soon\n");
}

TEST_F(Automatons, TheRuleMenuTestsListsAndSavesTheGrammar)
{
    // Neither rule names itself; the recursion goes from sum to term and back, so it shows only
    // when one is substituted into the other.
    openGrammar("sum ::= term \"+\" ;\nterm ::= sum \"*\" | \"x\" ;\n");
    clearTrace();
    chooseOn("sum", "Detect Recursion");
    EXPECT_THAT(trace(), HasSubstr("Rule with Recursion [sum]\n    Rule with Recursion [term]\n"));
    EXPECT_THAT(trace(), HasSubstr("Substituting [term] into [sum]"));
    EXPECT_THAT(trace(), HasSubstr("Substituting [sum] into [term]"));

    clearTrace();
    chooseOn("sum", "List as EBNF");
    // Listing from the menu gives the chosen rule alone, whereas saving from the same rule's menu,
    // further down, writes both.
    EXPECT_THAT(trace(), HasSubstr("sum ::= term \"+\" ;"));
    EXPECT_THAT(trace(), Not(HasSubstr("term ::=")));

    const std::string saved = writeDataFile("menu.bnf", "");
    // The popup and the file dialog are both announced before the click, as the click opens one
    // after the other.
    expectPopup({"Save to EBNF File"});
    expectFileDialog(saved);
    click(diagram(), textEnd("sum"), Qt::RightButton);
    EXPECT_EQ(readFile(saved), "sum ::= term \"+\" ;\r\nterm ::= sum \"*\" | \"x\" ;\r\n");
}

TEST_F(Automatons, DetectingRecursionAgainReportsTheSameIndirectPair)
{
    openGrammar("a ::= b \"1\" | a \"x\" ;\nb ::= b \"y\" | \"z\" ;\n");
    // The second pass shows that detecting leaves nothing behind that would hide the pair the next
    // time.
    for (int time = 0; time < 2; ++time) {
        clearTrace();
        chooseOn("a", "Detect Recursion");
        EXPECT_THAT(trace(), HasSubstr("Indirect: [b] contains [a]")) << "test " << time + 1;
    }
}

// Every rule of a long cycle is found, and a grammar in which each rule shares a dependency with every other lists
// the first thousand substitutions of its hundreds of thousands and says that it stops there.
TEST_F(Automatons, RecursionThroughManyRulesIsFoundAndItsReportStaysReadable)
{
    std::string grammar = "x ::= r0 \"b\" ;\n";
    constexpr int rules = 600;
    // The modulus closes the cycle: r0 calls r1 and so on, and r599 calls r0. Each rule also
    // refers to x, which leads to r0, so all of them depend on one another.
    for (int rule = 0; rule < rules; ++rule)
        grammar += fmt::format("r{} ::= r{} \"a\" | x \"c\" ;\n", rule, (rule + 1) % rules);
    openGrammar(grammar);
    clearTrace();
    chooseOn("x", "Detect Recursion");
    const std::string report = trace();
    // A sample from the start, the middle and the end of the cycle; the last one, r599, is found
    // only if the search goes all the way round.
    for (const int rule : {0, 1, 299, rules - 1})
        EXPECT_THAT(report, HasSubstr(fmt::format("Rule with Recursion [r{}]\n", rule)));
    EXPECT_EQ(std::ranges::count_if(splitLines(report),
                                    [](std::string_view line) { return line.starts_with("    Substituting ["); }),
              1000);
    EXPECT_THAT(report, HasSubstr("\n    Further substitutions are left out: only the first 1000 are listed.\n"));
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(Automatons, ExecuteRunsARuleLoadedFromDataSpace)
{
    openDiagram(R"(<vqzt rl="10" id="empty"/>)");
    expectFileDialog(joinPath(dataRoot(), "DataSpace/calculator.xml"));
    pickMenu({"FILE", "Load Diagram from DataSpace..."});
    clearTrace();
    chooseOn("calc", "Execute");
    // The two results follow from the formulas of the calculator: 2+3*4 is 14, and sqrt(a^2+b^2)
    // with 3 and 4 is 5.
    EXPECT_THAT(trace(), HasSubstr("Print: 14.\n"));
    EXPECT_THAT(trace(), HasSubstr("Print: 5.\n"));
}

// Images that reach the data root from elsewhere, such as a package, are run as they stand.
TEST_F(Automatons, ADamagedImageEndsItsRunWithARedMessage)
{
    // Writes an image file from a list of numbers, without the compiler. The doubled braces are
    // how fmt writes single ones.
    const auto writeImage = [](std::string_view name, std::string_view words) {
        ASSERT_FALSE(writeFileAtomic(joinPath(dataRoot(), fmt::format("Automatons/AutoImages/{}.$1.c", name)),
                                     fmt::format("unsigned short map[ ] = {{ {} }};", words)));
    };
    // Its word 3 keeps an alternative open and leads back to itself on every byte, reading nothing.
    writeImage("piles", "25, 0, 14, 0, 17, 0, 0, 0, 0, 0, 3, 0, 0, 0, 8, 10, 12, 1, 32, 1, 66, 33, 2, 0, 1");
    // The rule piles exists only as the file just written, so the emulation has to take the image
    // as it finds it.
    openGrammar("t ::= <piles (abc)> ;\n");
    clearTrace();
    chooseOn("t", "Run Emulation");
    EXPECT_EQ(traceErrors(), "Internal Core ...... Stopped: no progress\n");

    // This one reads one byte and acts, so every byte of a formula is an engine call of its own.
    writeImage("_formula", "25, 0, 14, 0, 17, 0, 0, 0, 0, 0, 6, 0, 0, 0, 8, 10, 12, 1, 32, 1, 4, 1, 0, 123, 1");
    openDiagram(fmt::format(R"(<vqzt rl="10" id="r"><vqzt rl="53" id="f" cp="{}"/></vqzt>)", std::string(400000, 'a')));
    clearTrace();
    chooseOn("r", "Run Emulation");
    EXPECT_EQ(traceErrors(), "The formula is too long for the calculator: its items would take more than 1048576 "
                             "bytes. A matrix this large is read from the sheet, as a range of cells such as "
                             "[a1:sf500].\n");
    // The formula alone has 400000 characters, so a trace that repeated it, or wrote a line for
    // each byte, would go past this bound.
    EXPECT_LT(trace().size(), 100000U);
}

} // namespace
} // namespace tavrik::test
