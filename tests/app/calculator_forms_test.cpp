/*
 * Runs calculator formulas as rules of a diagram and checks what they leave in Trace, in the
 * registers and in the Report. A test loads its rules into a diagram, runs them by index, and
 * reads the output either as text or as a list of numbers to set beside numpy's. Trace is cleared
 * before a run, so the red lines read afterwards belong to the latest rule. The rule names start
 * again at r0 in each diagram, so an index refers to the diagram loaded last. The examples of the
 * calculator guide are run in the same way, which ties that document to the program's behaviour.
 */
#include "automata/proc_args.h"
#include "elements/variables.h"
#include "elements/xml_text.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "support/canvas_test.h"

#include <QImage>

#include <sstream>

namespace tavrik::test {
namespace {

using testing::HasSubstr;
using testing::Not;

/// Formulas in rules of a diagram loaded from DataSpace, run as a user runs them.
class CalculatorForms : public CanvasTest {
protected:
    void SetUp() override { start(); }

    // The formula is plain text that loadRules escapes, while what follows it goes into the
    // diagram as it stands and must be well-formed XML.
    struct Rule {
        std::string formula;
        std::string after{}; ///< elements that follow the formula element
    };

    /// Loads a diagram of rules r0, r1... from DataSpace, each of one formula element and what follows it.
    void loadRules(const std::vector<Rule>& rules)
    {
        // Rule i becomes the element r<i> with the formula element f<i> inside it. The following
        // elements are nested in the formula element, not placed beside it.
        std::string elements;
        for (std::size_t i = 0; i < rules.size(); ++i)
            elements += fmt::format(R"(<vqzt rl="10" id="r{}"><vqzt rl="53" id="f{}" cp="{}">{}</vqzt></vqzt>)", i, i,
                                    escapeText(rules[i].formula), rules[i].after);
        // The counter gives each diagram of a test a file name of its own: formulas1.xml, then
        // formulas2.xml.
        loadFromDataSpace("formulas" + std::to_string(++diagrams_) + ".xml", elements);
    }

    /// Runs rule r<i> and returns what it added to Trace.
    std::string runRule(std::size_t i)
    {
        // Cleared here rather than by the caller, so that errorLines() called after a run also
        // sees this rule alone.
        clearTrace();
        chooseOn("r" + std::to_string(i), "Run Emulation");
        return trace();
    }

    /// Runs each formula in a rule of its own, and returns what each added to Trace. A diagram takes a few rules,
    /// so that each stays in sight.
    std::vector<std::string> runFormulas(const std::vector<Rule>& rules)
    {
        constexpr std::size_t rulesInSight = 6;
        std::vector<std::string> shown;
        for (std::size_t first = 0; first < rules.size(); first += rulesInSight) {
            // The last batch may be short: of 8 rules, the second round takes those from 6 up to
            // 8. The casts are there because iterator offsets are signed.
            const auto end = rules.begin() + static_cast<std::ptrdiff_t>(std::min(first + rulesInSight, rules.size()));
            // Each batch must run before the next is loaded, since both call their first rule r0.
            loadRules({rules.begin() + static_cast<std::ptrdiff_t>(first), end});
            for (std::size_t i = 0; i < std::min(rulesInSight, rules.size() - first); ++i)
                shown.push_back(runRule(i));
        }
        // The entries stand in the order of the rules across all batches, and callers match them
        // to their cases by index.
        return shown;
    }

    int diagrams_ = 0;

    // The outer braces make the list and the inner ones its single rule, so the result has exactly
    // one entry.
    std::string runFormula(std::string formula) { return runFormulas({{std::move(formula)}}).front(); }

    /// The red lines of Trace other than what print printed.
    static std::string errorLines()
    {
        std::string errors;
        // Prints are red as well, so they are filtered out below. The text is kept in a variable
        // because the views in the loop point into it.
        const std::string red = traceErrors();
        for (std::string_view rest = red; !rest.empty();) {
            const std::string_view line = rest.substr(0, rest.find('\n'));
            // Drops the line and its newline. The minimum matters for a last line without one,
            // where the extra character would lie past the end.
            rest.remove_prefix(std::min(line.size() + 1, rest.size()));
            if (!line.starts_with("Print: "))
                errors += std::string(line) + "\n";
        }
        return errors;
    }

    /// The numbers of the last value printed: one, or the entries of a matrix row by row.
    static std::vector<double> printedValues(const std::string& shown)
    {
        // The search runs from the end, so with several prints the last one counts; a formula that
        // printed nothing gives an empty list.
        const std::size_t at = shown.rfind("Print: ");
        if (at == std::string::npos)
            return {};
        // The 7 is the length of the prefix searched for above. With brackets and separators
        // turned into blanks, [1.,2.;3.,4.] reads as 1, 2, 3, 4.
        std::string text = shown.substr(at + 7, shown.find('\n', at) - at - 7);
        for (char& c : text)
            c = c == '[' || c == ']' || c == ',' || c == ';' ? ' ' : c;
        std::vector<double> values;
        std::istringstream numbers(text);
        for (double value = 0; numbers >> value;)
            values.push_back(value);
        return values;
    }

    /// The numbers of a Python value, flattened, as numpy computes them.
    static std::vector<double> numpyValues(std::string_view setup, std::string_view expression)
    {
        // ravel turns a single number and a matrix alike into one row, and repr writes each float
        // so that it reads back as the same value. float() takes no complex number, so an
        // expression has to yield real ones. The marker separates the values from the rest of the
        // output.
        const std::string shown = python(fmt::format(
            "import numpy as np\n{}\nprint('numpy:', ' '.join(repr(float(v)) for v in np.ravel(np.array({}))))\n",
            setup, expression));
        std::vector<double> values;
        std::istringstream numbers(shown.substr(std::min(shown.find("numpy:") + 6, shown.size())));
        for (double value = 0; numbers >> value;)
            values.push_back(value);
        return values;
    }
};

TEST_F(CalculatorForms, EveryFormComputesWhatNumpyDoes)
{
    // The same two matrices are written once for Python and once for the calculator; a change to
    // one must be made in the other.
    constexpr std::string_view matrices = "A=np.array([[1,2],[3,4]]); B=np.array([[5,6],[7,8]])";
    const std::string setMatrices = "A=[1,2;3,4]; B=[5,6;7,8]; ";
    struct Case {
        std::string formula;
        std::string_view expected; ///< in Python, after the matrices A and B
    };
    // The weights 2, 4, 8 and 100 keep the parts of a sum apart, so a wrong part changes the
    // total. if takes its condition last and gives the second value when it holds: if(10, 20, 1)
    // is 20 and if(10, 20, 0) is 10, which makes 1020. The line with many gives 100 + 50 - 4 =
    // 146. The 18 cases fill three diagrams of six.
    const Case cases[] = {
        {"print(power(2, 10))", "2.0**10"},
        {"print(max(aug(3, 4)) + ret(7) * 2)", "complex(3, 4).real + 14"},
        {"print(+3 - -2 + 0)", "5"},
        {"print(pi * 2 + pi())", "3 * np.pi"},
        {"print(true + 2*false + 4*true())", "5"},
        {"print(if(10, 20, 1) + if(10, 20, 0) * 100)", "(20 if 1 else 10) + (20 if 0 else 10) * 100"},
        {"print(if(if(1, 2, 0), 3, 7) + 1)", "(3 if (2 if 0 else 1) else 7) + 1"},
        {"print(and(1, 2, 3) + 2*or(0, 0) + 4*or(0, 5) + 8*and(1, 0))",
         "int(all([1, 2, 3])) + 2*int(any([0, 0])) + 4*int(any([0, 5])) + 8*int(all([1, 0]))"},
        {"print(10 + sum(1, 2, 3.5) + sum(sum(1, 2), 3) * 100)", "10 + sum([1, 2, 3.5]) + 600"},
        {"print(proc.sqrt(16) + proc.power(2, 10) + proc.sum(1, proc.sqrt(4)))", "np.sqrt(16) + 2**10 + 3"},
        {"print(func(2, 10; power) - func(9; sqrt))", "2**10 - np.sqrt(9)"},
        {"print(.5 + .25)", "0.75"},
        {setMatrices + "print(A .* B)", "A * B"},
        {setMatrices + "print(A ./ B)", "A / B"},
        {setMatrices + "print(A .^ 2)", "A ** 2"},
        {"print(new(2, 3, 7) * new(3, 1, 1))", "np.full((2, 3), 7) @ np.ones((3, 1))"},
        {"print(new(2) + new(2, 3) * new(3, 2, 1))", "np.zeros((2, 2))"},
        {"many x, y, z = 1, 2+3, -4; print(x*100 + y*10 + z)", "146"},
    };
    std::vector<Rule> rules;
    for (const Case& c : cases)
        rules.push_back({c.formula});
    const std::vector<std::string> shownByRule = runFormulas(rules);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& [formula, expected] = cases[i];
        const std::string& shown = shownByRule[i];
        EXPECT_THAT(shown, Not(HasSubstr("No process"))) << formula;
        const std::vector<double> want = numpyValues(matrices, expected);
        const std::vector<double> got = printedValues(shown);
        // Stops here on a difference in length, because the loop below indexes both lists; a
        // formula that failed has printed no numbers.
        ASSERT_EQ(got.size(), want.size()) << formula << "\n" << shown;
        // The tolerance is relative above 1 and absolute below it: 1024 may be off by about 1e-9,
        // while 0 may be off by 1e-12.
        for (std::size_t j = 0; j < want.size(); ++j)
            EXPECT_NEAR(got[j], want[j], 1e-12 * std::max(1.0, std::abs(want[j]))) << formula << "\n" << shown;
    }

    // Takes rand both with and without parentheses. A y below 32768 adds less than 0.33, so a
    // whole x of at most 32767 keeps the sum under the bound checked.
    const std::vector<double> random = printedValues(runFormula("x = rand(); y = rand; print(x + y / 100000)"));
    ASSERT_EQ(random.size(), 1u);
    EXPECT_GE(random[0], 0);
    EXPECT_LT(random[0], 32768);
}

TEST_F(CalculatorForms, StatementsWorkTheSheetTheRegistersAndTrace)
{
    // The rules are run below by their position in this list, so a rule put in between shifts the
    // numbers after it.
    loadRules({{"A=[1,2;3,4]; hes(A); print(1)"},
               {"hes([1,2,3]); print(2)"},
               {"chart(1, 2); print(3)"},
               {"x=5; init; y=1"},
               {"make(kept); print(1); close"},
               {"null(hello world)"},
               {"job(abc)"},
               {R"(x=5; print(string("x is ^x|")))"},
               {"print(sin(1, 2))"},
               {"print(if)1, 2, 3))"},
               {"print(if(1, 2))"},
               {"print(proc.nothing(1))"},
               {"print(func(5; det))"}});
    EXPECT_THAT(runRule(0), HasSubstr("Print: 1"));
    // A row of three is not square, so the message ends the formula before its print, whereas the
    // 2x2 matrix of rule 0 gets through.
    EXPECT_THAT(runRule(1), Not(HasSubstr("Print: 2")));
    EXPECT_THAT(errorLines(), HasSubstr("Matrix must be square."));
    EXPECT_THAT(runRule(2), HasSubstr("Print: 3"));
    EXPECT_EQ(errorLines(), "");

    // Only the registers matter here: init drops the x set before it, and the y set after it
    // stays.
    runRule(3);
    EXPECT_FALSE(getRegister("x"));
    // The empty entry makes a missing register fail the comparison instead of being read.
    EXPECT_EQ(getRegister("y").value_or(TableEntry()).value, "1.");

    runRule(4);
    // What stands between make and close is found in the register as text, marked as a signature.
    const auto kept = getRegister("kept");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->type, static_cast<int>(ArgType::Signature));
    EXPECT_THAT(kept->value, HasSubstr("*print"));

    EXPECT_THAT(runRule(5), HasSubstr("null: hello world"));
    EXPECT_THAT(runRule(6), HasSubstr("[abc]"));
    EXPECT_THAT(runRule(7), HasSubstr("Print: x is 5"));

    // A function takes only as many values as it has.
    EXPECT_THAT(runRule(8), Not(HasSubstr("Print:")));
    // The wording of the message is left open; what counts is a red line that is not a print.
    EXPECT_NE(errorLines(), "");
    EXPECT_THAT(runRule(9), Not(HasSubstr("Print:")));
    EXPECT_NE(errorLines(), "");
    EXPECT_THAT(runRule(10), Not(HasSubstr("Print:")));
    EXPECT_NE(errorLines(), "");
    // A routine that names no process, or whose process fails, stops the program.
    EXPECT_THAT(runRule(11), Not(HasSubstr("Print:")));
    EXPECT_THAT(errorLines(), HasSubstr("No process is called \"nothing\"."));
    EXPECT_THAT(runRule(12), Not(HasSubstr("Print:")));
    EXPECT_NE(errorLines(), "");
}

TEST_F(CalculatorForms, FilesComeFromPythonsFolder)
{
    // The folder is asked of Python because the formula below names its picture without a path,
    // and that name has to be found there.
    const std::string folder(trim(python("import os\nprint(os.getcwd())")));
    const std::string data = joinPath(folder, "calculator-input.csv");
    // A result that tests false means that the file was written.
    ASSERT_FALSE(writeFileAtomic(data, "a,b\n1,2\n"));
    // The Report takes bitmaps of 256 colours.
    QImage picture(8, 8, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (int grey = 0; grey < 256; ++grey)
        colours.push_back(qRgb(grey, grey, 255));
    picture.setColorTable(colours);
    // The pixels of a new QImage are undefined, so they are set to index 0 of the colour table.
    picture.fill(0);
    ASSERT_TRUE(picture.save(QString::fromStdString(joinPath(folder, "calculator-picture.bmp"))));

    loadRules({{"infile()", R"(<vqzt rl="3" id=".print"/>)"}, {R"(plothist("calculator-picture.bmp"))"}});
    clearTrace();
    // The answers to the menu and to the file dialog are set up before the click, because the
    // click opens the menu and infile() then asks for the file. That is why this rule does not go
    // through runRule.
    expectPopup({"Run Emulation"});
    expectFileDialog(data);
    click(diagram(), textEnd("r0"), Qt::RightButton);
    EXPECT_THAT(trace(), HasSubstr("'calculator-input.csv'"));
    EXPECT_EQ(errorLines(), "");

    // An image in a text document appears in its plain text as one object replacement character.
    // Comparing with the count before the run allows for pictures that are already in the Report.
    const auto pictures = [] { return editor(Pane::Report).toPlainText().count(QChar::ObjectReplacementCharacter); };
    const qsizetype before = pictures();
    runRule(1);
    EXPECT_EQ(pictures(), before + 1);
    EXPECT_EQ(errorLines(), "");
}

TEST_F(CalculatorForms, EveryExampleOfTheGuideShowsWhatItSays)
{
    // In the guide, an example is a fenced block marked calc: its first line is the formula, and
    // the others are lines that Trace must show.
    const auto guide = readFile(sourcePath("docs/calculator.md"));
    ASSERT_TRUE(guide);
    std::vector<std::vector<std::string>> examples;
    bool inExample = false;
    for (std::string_view rest = *guide; !rest.empty();) {
        const std::string_view line = rest.substr(0, rest.find('\n'));
        rest.remove_prefix(std::min(line.size() + 1, rest.size()));
        if (line == "```calc")
            examples.emplace_back();
        else if (inExample && line != "```")
            examples.back().emplace_back(line);
        // Updated after the line has been handled, so the opening fence is not stored as part of
        // the example. A block of another language leaves this false, and its lines are passed
        // over.
        inExample = line == "```calc" || (inExample && line != "```");
    }
    // Without this, a guide whose fences were no longer recognised would pass with nothing
    // checked.
    ASSERT_GE(examples.size(), 10u);
    std::vector<Rule> rules;
    for (const std::vector<std::string>& example : examples) {
        ASSERT_GE(example.size(), 2u);
        rules.push_back({example.front()});
    }
    const std::vector<std::string> shownByRule = runFormulas(rules);
    for (std::size_t e = 0; e < examples.size(); ++e) {
        const std::vector<std::string>& example = examples[e];
        // each line shown in the guide is a whole line of Trace, "Print: 1." not the start of "Print: 1.5"
        const std::string shown = "\n" + shownByRule[e];
        // The search only moves forward, so the lines must come in the guide's order, though
        // others may stand between them.
        std::size_t at = 0;
        for (std::size_t i = 1; i < example.size(); ++i) {
            const std::string line = "\n" + example[i] + "\n";
            const std::size_t found = shown.find(line, at);
            EXPECT_NE(found, std::string::npos) << example[i] << " after " << example.front() << " in" << shown;
            // The newline that ends one line also begins the next, so the search resumes on it:
            // once the line A is found at 0 in a text of lines A and B, it goes on from 2, where
            // the newline before B is. After a miss the position stays, so the remaining lines are
            // still checked.
            at = found == std::string::npos ? at : found + line.size() - 1;
        }
        EXPECT_THAT(shown, Not(HasSubstr("Internal Core"))) << example.front();
    }
}

} // namespace
} // namespace tavrik::test
