#include "automata/interpreter.h"
#include "automata/proc_args.h"
#include "automata/run_state.h"
#include "automata/signature.h"
#include "data/data_slots.h"
#include "data/sheet_rows.h"
#include "elements/attr_line.h"
#include "elements/variables.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "support/app_test.h"
#include "support/canvas_test.h"

namespace tavrik::test {
namespace {

using testing::HasSubstr;
using testing::Not;

/// The calculator in the running program, with its sheets and its interpreter, given signatures as an automaton
/// run leaves them.
class Calculator : public AppTest {
protected:
    void SetUp() override { start(); }

    void run(std::string_view signature)
    {
        EXPECT_EQ(setRegister("__a", signature, static_cast<int>(ArgType::Signature)), noNode);
        walk_.emplace(programCalculator());
        walk_->ruleInput = &programRuleRun().input;
        runSignature(*walk_, "__a");
    }

    std::optional<CalcRun> walk_;
};

TEST_F(Calculator, AsksForADataFileInPythonsFolder)
{
    const std::string folder(trim(python("import os\nprint(os.getcwd())")));
    const std::string file = joinPath(folder, "calculator-input.csv");
    ASSERT_FALSE(writeFileAtomic(file, "a,b\n1,2\n"));
    expectFileDialog(file);
    run("#0+num<0>*infile");
    EXPECT_EQ(consumedInput(), "'calculator-input.csv'");
    EXPECT_EQ(walk_->args.count(), 0);
}

/// Formula elements in a rule, run as a user runs them.
class Formulas : public CanvasTest {
protected:
    void SetUp() override { start(); }

    /// Runs a rule of one formula element after another and returns what Trace shows.
    std::string runFormulas(const std::vector<std::string>& formulas)
    {
        std::string elements;
        std::string closing;
        for (std::size_t i = 0; i < formulas.size(); ++i) {
            elements += fmt::format(R"(<vqzt rl="53" id="f{}" cp="{}">)", i, escapeXmlText(formulas[i]));
            closing += "</vqzt>";
        }
        openDiagram(R"(<vqzt rl="10" id="calc">)" + elements + closing + "</vqzt>");
        clearTrace();
        chooseOn("calc", "Run Emulation");
        return trace();
    }

    /// The red lines of Trace, but for those of print, which are red as well.
    static std::string errorLines()
    {
        const std::string red = traceErrors();
        std::string errors;
        for (const std::string_view line : splitLines(red))
            if (!line.starts_with("Print: "))
                errors.append(line).append("\n");
        return errors;
    }

    static std::string escapeXmlText(std::string_view text)
    {
        std::string escaped;
        for (const char c : text)
            escaped += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : std::string(1, c);
        return escaped;
    }
};

TEST_F(Formulas, ComputeAsTheyRun)
{
    struct Case {
        std::vector<std::string> formulas;
        std::vector<std::string> shown; ///< in this order
    };
    const Case cases[] = {
        {{"print(2+3*4)"}, {"print(2+3*4)\n", "#0+num<2>+num<3>+num<4>*mul*add*print\n", "Print: 14.\n"}},
        {{"x=10-3-2;print(x)", "print(-x^2)"}, {"Print: 5.\n", "Print: -25.\n"}},
        {{"print(1/0)", "x=2+", "print(x)"},
         {"Runtime error: divide by zero\n", "Does not conform to the syntax at position 4: the text ends too soon\n",
          "Print: 5.\n"}},
        {{"C=[1,2;3,4]+[1,2,3;4,5,6]", "print(C)"},
         {"Matrix sizes 2x2 and 2x3 are not compatible for addition.\n", "Unknown name: C\n"}},
        {{"print(sqrt(aug(-4,0))); print(quad(1,0,1)); print(1==1 & 2<1)"},
         {"Print: 0.|2.i\n", "Print: 0.|-1.i\n", "Print: 0.\n"}},
        // the name "ab" is not read as "a" and a statement "b=3"
        {{"a=5;b=1", "x=ab=3", "print(b)"}, {"Does not conform to the syntax at position 5: '3'", "Print: 1.\n"}},
        {{"A=[1,2;3,4];B=A';print(B*A)", "x=1;print(x')"},
         {"Print: [10.,14.;14.,20.]\n", "x is not a matrix: only a matrix can be transposed.\n"}},
        {{"i=0;while(i<3);print(i);i=i+1;rep;print(10*i)"}, {"Print: 0.\nPrint: 1.\nPrint: 2.\nPrint: 30.\n"}},
        {{"s=0;i=0;while(i<3);j=0;while(j<i);s=s+1;j=j+1;end;i=i+1;end;print(s)", "while(0);print(1);rep;print(2)"},
         {"Print: 3.\n", "print+rep<rep>+num<2>*print\nPrint: 2.\n"}},
        // each print leaves its text on the stack, more than it holds over 300 passes
        {{"i=0;while(i<300);i=i+1;print(i);rep;print(i)", "while(1);rep"},
         {"Print: 300.\nPrint: 300.\n", "Calculation stopped after 30000 steps."}},
    };
    for (const auto& [formulas, shown] : cases) {
        const std::string printed = runFormulas(formulas);
        std::size_t at = 0;
        for (const std::string& part : shown) {
            const std::size_t found = printed.find(part, at);
            EXPECT_NE(found, std::string::npos) << part << " in\n" << printed;
            at = found == std::string::npos ? at : found + part.size();
        }
    }
}

TEST_F(Formulas, RefuseWhatTheGrammarDoesNotDeriveWhereItStops)
{
    pressTool("Sheet");
    pickTab("SERIES");
    const std::pair<std::string, std::string> cases[] = {
        {"print(--1)", "Does not conform to the syntax at position 7: '-'\n"},
        {"print(3*--2)", "Does not conform to the syntax at position 9: '-'\n"},
        {"x=--5;print(x)", "Does not conform to the syntax at position 3: '-'\n"},
        {"x=(1", "Does not conform to the syntax at position 4: the text ends too soon\n"},
        // a keyword is one word, and statements are parted by ";"
        {"p rint(1)", "Does not conform to the syntax at position 6: '('\n"},
        {"print(si n(0))", "Does not conform to the syntax at position 10: '('\n"},
        {"x=1y=2", "Does not conform to the syntax at position 3: 'y'\n"},
        {"print(1)print(2)", "Does not conform to the syntax at position 8: 'p'\n"},
        {"print(1);x", "Does not conform to the syntax at position 10: the text ends too soon\n"},
        {"print(1);x;print(2)", "Does not conform to the syntax at position 10: ';'\n"},
        {"x=;print(1)", "Does not conform to the syntax at position 2: ';'\n"},
        // brackets deeper than the engine's frames reach
        {"x=" + std::string(300, '(') + "1" + std::string(300, ')'),
         "The text nests too deeply for the rules to follow: they stopped at position 145.\n"},
        // print takes one value, as every function takes its own number
        {"print(1,2)", "Does not conform to the syntax at position 7: ','\n"},
    };
    for (const auto& [formula, refusal] : cases) {
        const std::string printed = runFormulas({"x=7", std::string(formula), "print(x)"});
        // one red line, where the text stops; the engine's own states show only when tracing
        EXPECT_EQ(errorLines(), refusal) << printed;
        EXPECT_THAT(printed, Not(HasSubstr("over pop"))) << formula;
        EXPECT_THAT(printed, Not(HasSubstr("Problem at State"))) << formula;
        EXPECT_THAT(printed, HasSubstr("Print: 7")) << formula;
        EXPECT_THAT(printed, Not(HasSubstr("Print: -"))) << formula;
    }
    for (const NodeId tree : siblingsFrom(youngerSibling(curSheetSlot().root)))
        for (const NodeId row : children(datasetHeader(tree)))
            EXPECT_THAT(titleOf(row), Not(HasSubstr("-5.")));
}

TEST_F(Formulas, ReadAKeywordThatNoParenthesisFollowsAsAName)
{
    struct Case {
        std::vector<std::string> formulas;
        std::vector<std::string> shown; ///< in this order
    };
    const Case cases[] = {
        {{"sin=1+2", "print(sin)"}, {"Print: 3"}},
        {{"det=2*2", "print(det)"}, {"Print: 4"}},
        {{"sin=2*3", "x=sin;print(7)", "print(x)"}, {"Print: 7", "Print: 6"}},
        {{"sin=1*1", "print(sin+1)"}, {"Print: 2"}},
        {{"print(sin(0)+1)"}, {"Print: 1"}},
    };
    for (const auto& [formulas, shown] : cases) {
        const std::string printed = runFormulas(formulas);
        EXPECT_EQ(errorLines(), "") << printed;
        EXPECT_THAT(printed, Not(HasSubstr("over pop")));
        std::size_t at = 0;
        for (const std::string& part : shown) {
            const std::size_t found = printed.find(part, at);
            EXPECT_NE(found, std::string::npos) << part << " in\n" << printed;
            at = found == std::string::npos ? at : found + part.size();
        }
    }
}

// What show() put into the SERIES sheet could not be saved: the sheet was "empty", and the overlay's file held no cell.
TEST_F(Formulas, WhatShowPutsInTheSheetIsSavedLikeAnyCells)
{
    pressTool("Sheet");
    pickTab("SERIES");
    runFormulas({"A=[1,2;3,4];show(A)"});
    pressTool("Sheet");
    pickTab("SERIES");
    const std::string csv = homeFolder() + "/shown.csv";
    expectFileDialog(csv);
    pickMenu({"FILE", "Save Dataset As..."});
    EXPECT_EQ(readFile(csv), "A =\n1.,2.\n3.,4.\n");

    const std::string vqzt = homeFolder() + "/shown.vqzt";
    expectFileDialog(vqzt);
    pickMenu({"FILE", "Save Spreadsheet Overlay As..."});
    EXPECT_THAT(readFile(vqzt).value_or(""), AllOf(HasSubstr("id=\"1.,2.\""), HasSubstr("id=\"3.,4.\"")));
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(Formulas, ShowMatricesInTheSheetAndPassValuesToTheRule)
{
    pressTool("Sheet");
    pickTab("SERIES");
    EXPECT_THAT(runFormulas({"A=[1,2;3,4];B=inv(A);show(B);print(det(A))"}), HasSubstr("Print: -2.\n"));
    std::vector<std::string> shown;
    for (const NodeId tree : siblingsFrom(youngerSibling(curSheetSlot().root)))
        for (const NodeId row : children(datasetHeader(tree)))
            shown.push_back(titleOf(row));
    // the digits of numpy's inverse
    EXPECT_THAT(
        shown, testing::ElementsAre("B =", "-1.999999999999999778,1.", "1.499999999999999778,-0.49999999999999994449"));
    // a range of cells reads the block of the sheet between them, whichever corner comes first
    EXPECT_THAT(runFormulas({"a1=1;b1=2;a2=3;b2=4;A=[b2:a1];print(A*A)"}), HasSubstr("Print: [7.,10.;15.,22.]\n"));

    openDiagram(
        R"(<vqzt rl="10" id="calc"><vqzt rl="53" id="f" cp="x=6*7"><vqzt rl="3" id=".print ^x|"/></vqzt></vqzt>)");
    clearTrace();
    chooseOn("calc", "Run Emulation");
    EXPECT_THAT(trace(), testing::EndsWith("\n42.\n"));
}

} // namespace
} // namespace tavrik::test
