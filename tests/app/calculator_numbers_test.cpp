#include "documents/document.h"
#include "paint_watch.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "pylink/python_literal.h"
#include "support/canvas_test.h"
#include "support/diagram_text.h"

#include <QApplication>

#include <atomic>
#include <cmath>
#include <thread>

namespace tavrik::test {
namespace {

using testing::HasSubstr;
using testing::Not;

/// Diagrams of formula elements, loaded from DataSpace and run as a user runs them.
class CalculatorNumbers : public CanvasTest {
protected:
    void SetUp() override
    {
        start();
        openDiagram(R"(<vqzt rl="10" id="empty"/>)");
    }

    /// Loads the elements from a file of DataSpace, runs the rule "calc" and returns what Trace shows.
    std::string runRule(std::string_view elements)
    {
        const std::string file = "DataSpace/numbers" + std::to_string(++diagrams_) + ".xml";
        expectFileDialog(writeDataFile(file, "<vqzt rl=\"0\" id=\"\">" + std::string(elements) + "</vqzt>"));
        pickMenu({"FILE", "Load Diagram from DataSpace..."});
        clearTrace();
        chooseOn("calc", "Run Emulation");
        return trace();
    }

    std::string runFormulas(const std::vector<std::string>& formulas) { return runRule(formulaRule(formulas)); }

    /// Formulas of one rule, and what Trace then shows in red: the prints, and the message that ends a formula.
    struct RedLines {
        std::vector<std::string> formulas;
        std::string red;
    };
    void expectRedLines(const std::vector<RedLines>& cases)
    {
        for (const auto& [formulas, red] : cases) {
            const std::string trace = runFormulas(formulas);
            EXPECT_EQ(traceErrors(), red) << trace;
            EXPECT_THAT(trace, Not(HasSubstr("over pop"))) << trace;
            EXPECT_THAT(trace, Not(HasSubstr("No process assigned"))) << trace;
        }
    }

    /// The number that the last "Print: " line of a trace shows.
    static std::optional<double> printed(std::string_view trace)
    {
        const std::size_t at = trace.rfind("Print: ");
        return at == std::string_view::npos ? std::nullopt
                                            : parseDouble(trace.substr(at + 7, trace.find('\n', at) - at - 7));
    }

    /// A square matrix as a literal, and as Python writes it.
    struct Square {
        std::string literal;
        std::string python;
    };
    static Square square(int n)
    {
        Square matrix{"[", "["};
        for (int i = 0; i < n; ++i) {
            std::vector<std::string> row;
            for (int j = 0; j < n; ++j)
                row.push_back(std::to_string((i * 31 + j * 17) % 23 - 11 + (i == j ? 3 * n : 0)));
            matrix.literal += (i ? ";" : "") + join(row, ",");
            matrix.python += (i ? ",[" : "[") + join(row, ",") + "]";
        }
        matrix.literal += "]";
        matrix.python += "]";
        return matrix;
    }

private:
    int diagrams_ = 0;
};

TEST_F(CalculatorNumbers, ReadNumbersOneWayAndPrintThemInOneFormat)
{
    struct Case {
        std::vector<std::string> formulas;
        std::string shown; ///< the printed number, or the red message
        bool refused;
    };
    const Case cases[] = {
        {{"print(12 34)"}, "'12 34' is not a number: a number is written without blanks.", true},
        {{"print(12 34+0)"}, "'12 34' is not a number: a number is written without blanks.", true},
        {{"print([1 2, 3])"}, "'1 2' is not a number: a number is written without blanks.", true},
        {{"x=1.2.3;print(x*1)", "print(x)"},
         "'1.2.3' is not a number: a number has one point at most.\n"
         "Unknown name: x",
         true},
        {{"print(1" + std::string(400, '0') + ")"}, "beyond the range of numbers", true},
        {{"i=1;print(i)"}, "Print: 1.\n", false},
        {{"i=1+0;print(i)"}, "Print: 1.\n", false},
        {{"print(007)"}, "Print: 7.\n", false},
        {{"print(2.50)"}, "Print: 2.5\n", false},
        {{"print(1.)"}, "Print: 1.\n", false},
        {{"print(100000000000000000000)"}, "Print: 1.e+020\n", false},
        {{"A=[1,2.50;3,4]", "print(A)"}, "Print: [1.,2.5;3.,4.]\n", false},
    };
    for (const auto& [formulas, shown, refused] : cases) {
        const std::string trace = runFormulas(formulas);
        if (refused) {
            EXPECT_THAT(traceErrors(), HasSubstr(shown)) << trace;
            EXPECT_THAT(trace, Not(HasSubstr("Print:"))) << trace;
        } else {
            EXPECT_THAT(trace, HasSubstr(shown)) << trace;
            EXPECT_EQ(traceErrors(), shown) << trace;
        }
    }
}

TEST_F(CalculatorNumbers, ANameWithoutAValueOrAConstantsNameIsRefused)
{
    struct Case {
        std::vector<std::string> formulas;
        std::string message;
    };
    const Case cases[] = {
        {{"print(foo)"}, "Unknown name: foo\n"},
        {{"print(foo+1)"}, "Unknown name: foo\n"},
        {{"x=foo", "print(x)"}, "Unknown name: foo\nUnknown name: x\n"},
        {{"show(foo)"}, "Unknown name: foo\n"},
        {{"print(det(foo))"}, "Unknown name: foo\n"},
        {{"x y=3", "print(x)"}, "'x y' is not a name: a name is written without blanks.\nUnknown name: x\n"},
        {{"pi=4;print(pi)"}, "pi is a constant and cannot be given a value.\n"},
        {{"e=1;print(e)"}, "e is a constant and cannot be given a value.\n"},
        {{"TRUE=0;print(TRUE)"}, "TRUE is a constant and cannot be given a value.\n"},
        // a name longer than the calculator holds is called that, not an overflow of its stack
        {{"x=" + std::string(40000, 'a') + ";print(x)"},
         "A value of 40000 characters is longer than the 32766 that the calculator holds.\n"},
    };
    for (const auto& [formulas, message] : cases) {
        const std::string trace = runFormulas(formulas);
        EXPECT_EQ(traceErrors(), message) << trace;
        EXPECT_THAT(trace, Not(HasSubstr("Print:"))) << trace;
    }
    EXPECT_THAT(runFormulas({"print(pi)", "print(e)"}), HasSubstr("Print: 3.141592653589793116\n"));
}

TEST_F(CalculatorNumbers, AMatrixLiteralIsTakenWholeOrRefusedWhole)
{
    for (const int n : {16, 100}) {
        const Square matrix = square(n);
        const auto expected = parseDouble(
            python("import numpy\nprint(repr(numpy.linalg.det(numpy.array(" + matrix.python + ", dtype=float))))"));
        ASSERT_TRUE(expected) << n;
        const std::string trace = runFormulas({"A=" + matrix.literal + ";print(det(A))"});
        const auto determinant = printed(trace);
        ASSERT_TRUE(determinant) << n;
        EXPECT_NEAR(*determinant / *expected, 1, 1e-10) << n;
        // the one red line is what it printed
        EXPECT_THAT(traceErrors(), testing::MatchesRegex("Print: [^\n]*\n")) << n;
    }

    std::vector<std::string> ones(300, "1");
    const std::string row = runFormulas({"x=1", "x=[" + join(ones, ",") + "];print(det(x))", "print(x)"});
    EXPECT_EQ(traceErrors(), "argument stack overflow\nPrint: 1.\n") << row;

    struct Case {
        std::string formula, message;
    };
    const Case cases[] = {
        {"print([1,2;3])", "Row 2 of the matrix has 1 entry, row 1 has 2 entries.\n"},
        {"print([1;2,3])", "Row 2 of the matrix has 2 entries, row 1 has 1 entry.\n"},
        {"print([1,[2,3]])", "A matrix of 1x2 cannot be an entry of a matrix.\n"},
        {"print([1,sqrt(aug(-4,0))])", "The complex number 0.|2.i cannot be an entry of a matrix.\n"},
        {"print([1,nothing])", "Unknown name: nothing\n"},
    };
    for (const auto& [formula, message] : cases) {
        const std::string trace = runFormulas({formula});
        EXPECT_EQ(traceErrors(), message) << trace;
    }
}

TEST_F(CalculatorNumbers, TheMessagesOfTheBuiltInsEndTheirLines)
{
    const std::string trace = runRule(R"xml(<vqzt rl="10" id="calc">
        <vqzt rl="3" id="_filter"><vqzt rl="3" id="_email something">
        <vqzt rl="3" id=".DownloadUpdate"><vqzt rl="3" id=".SetReminder soon"><vqzt rl="53" id="f" cp="x=6*7">
        <vqzt rl="3" id=".print ^x|"><vqzt rl="3" id="other"><vqzt rl="&gt;" id="75"><vqzt rl="6" id=""/></vqzt>
        <vqzt rl="53" id="g" cp="print(333)"/></vqzt></vqzt></vqzt></vqzt></vqzt></vqzt></vqzt></vqzt>
        <vqzt rl="10" id="other"><vqzt rl="53" id="h" cp="print(5)"/></vqzt>)xml");
    const std::vector<std::string_view> lines = splitLines(trace);
    const auto line = [&lines](std::string_view start) {
        const auto found =
            std::find_if(lines.begin(), lines.end(), [start](std::string_view l) { return l.starts_with(start); });
        return found == lines.end() ? std::string("(none)") : std::string(*found);
    };
    EXPECT_EQ(line("test "), "test ") << trace;
    EXPECT_THAT(line("null: "), testing::EndsWith("  [something]")) << trace;
    EXPECT_EQ(line("Download Update"), "Download Update") << trace;
    EXPECT_THAT(line("Reminder: "), testing::EndsWith(" [soon]")) << trace;
    EXPECT_EQ(line("42"), "42.") << trace;
    EXPECT_THAT(line("call: "), testing::EndsWith("[other]")) << trace;
    EXPECT_EQ(line("double: "), "double: 0.000000  75.000000") << trace;
    EXPECT_THAT(trace, HasSubstr("\nprint(333)\n")) << trace;
}

// The matrix [a, a; -a, a] has the eigenvalues a ± a i, also where a² is beyond the range of numbers or below it; the
// vectors' routine finds the same pair. Python's numpy is asked too.
TEST_F(CalculatorNumbers, EigenvaluesOfHugeAndTinyEntriesKeepTheirImaginaryParts)
{
    for (const int exponent : {-200, -170, 160, 200, 308}) {
        const std::string a = fmt::format("10^{}", exponent);
        const std::string matrix = fmt::format("[{0},{0};-{0},{0}]", a);
        const std::string shown = runFormulas({"print(eig(" + matrix + "))"});
        const std::string numpy(trim(python(fmt::format(
            "import numpy as np\ne = sorted(np.linalg.eigvals(np.array([[1e{0}, 1e{0}], [-1e{0}, 1e{0}]])), "
            "key=lambda v: v.imag)\nprint(repr(float(e[0].real)), repr(float(e[0].imag)))",
            exponent))));
        const std::size_t at = shown.find("Print: [");
        ASSERT_NE(at, std::string::npos) << shown;
        std::string table = shown.substr(at + 8, shown.find(']', at) - at - 8);
        std::replace(table.begin(), table.end(), ';', ',');
        const std::vector<std::string_view> entries = split(table, ',');
        ASSERT_EQ(entries.size(), 4U) << shown;
        const std::vector<std::string_view> wanted = split(numpy, ' ');
        ASSERT_EQ(wanted.size(), 2U) << numpy;
        const double real = *parseDouble(wanted[0]);
        const double imaginary = *parseDouble(wanted[1]);
        for (const auto& [found, expected] : {std::pair(entries[0], real), std::pair(entries[1], imaginary),
                                              std::pair(entries[2], real), std::pair(entries[3], -imaginary)})
            EXPECT_NEAR(parseDouble(found).value_or(0) / expected, 1, 1e-12) << a << ": " << shown << numpy;

        const std::string vectors = runFormulas({"print(vec(" + matrix + "))"});
        // eig lists a - ai first, whose vector is (1, -i)
        EXPECT_THAT(vectors, HasSubstr("Print: [1.,0.;0.,-1.]")) << a << " gives the pair of columns (1, -i)";
        EXPECT_EQ(traceErrors(), "Print: [1.,0.;0.,-1.]\n") << vectors;
    }

    // Larger matrices are iterated on, which squares their entries: a matrix times 10^300 or 10^-300 has its values
    // times as much, where the iteration gave up.
    const auto valuesOf = [&](std::string_view factor) {
        const std::string shown = runFormulas({fmt::format("A=[1,2,3;4,5,6;7,8,10]{};print(eig(A))", factor)});
        const std::size_t at = shown.find("Print: [");
        std::string table = at == std::string::npos ? "" : shown.substr(at + 8, shown.find(']', at) - at - 8);
        std::replace(table.begin(), table.end(), ';', ',');
        std::vector<double> values;
        for (const std::string_view entry : split(table, ','))
            values.push_back(parseDouble(entry).value_or(0));
        return values;
    };
    const std::vector<double> plain = valuesOf("");
    ASSERT_EQ(plain.size(), 6U);
    for (const int exponent : {-300, 300}) {
        const std::vector<double> scaled = valuesOf(fmt::format("*10^{}", exponent));
        ASSERT_EQ(scaled.size(), plain.size()) << exponent << traceErrors();
        for (std::size_t i = 0; i < plain.size(); i += 2)
            EXPECT_NEAR(scaled[i] / std::pow(10.0, exponent) / plain[i], 1, 1e-12) << exponent;
    }
}

TEST_F(CalculatorNumbers, TheZeroMatrixHasTheUnitVectorsAsItsEigenvectors)
{
    // as numpy gives them, where the back substitution found no norm to scale by and said it could not converge
    expectRedLines({{{"print(vec(new(3)))", "A=new(2,2,0);V=vec(A);print(V*eig(A))"},
                     "Print: [1.,0.,0.;0.,1.,0.;0.,0.,1.]\nPrint: [0.,0.;0.,0.]\n"}});
}

// quad gives the root 2c / (-b -+ sqrt(b² - 4ac)) also where b² or ac leaves the range of numbers.
TEST_F(CalculatorNumbers, AQuadraticsRootIsFoundForCoefficientsOfAnySize)
{
    struct Case {
        std::string formula;
        double re, im;
    };
    const Case cases[] = {
        {"print(quad(1,10^200,1))", -1e-200, 0},
        {"print(quad(1,-10^200,1))", 1e-200, 0},
        {"print(quad(1,0,10^300))", 0, -1e150},
        {"print(quad(10^-300,0,-10^-100))", -1e100, 0},
        {"print(quad(10^300,10^300,10^300))", -0.5, -std::sqrt(3.0) / 2},
        {"print(quad(10^-300,3*10^-300,2*10^-300))", -1, 0},
        {"print(quad(1,-3,2))", 1, 0},
    };
    for (const auto& [formula, re, im] : cases) {
        const std::string shown = runFormulas({formula});
        const std::size_t at = shown.find("Print: ");
        ASSERT_NE(at, std::string::npos) << shown;
        const std::string value = shown.substr(at + 7, shown.find('\n', at) - at - 7);
        const std::vector<std::string_view> parts = split(value, '|');
        ASSERT_EQ(parts.size(), 2U) << value;
        const auto near = [](std::optional<double> found, double wanted) {
            return found && (wanted == 0 ? *found == 0 : std::fabs(*found / wanted - 1) < 1e-12);
        };
        EXPECT_TRUE(near(parseDouble(parts[0]), re)) << formula << " gives " << value;
        EXPECT_TRUE(parts[1].ends_with('i') && near(parseDouble(parts[1].substr(0, parts[1].size() - 1)), im))
            << formula << " gives " << value;
    }
}

// A step of the calculator can't be broken into, so one that would hold the window for minutes is refused: a product
// of two 4095 by 4095 matrices would take some seven.
TEST_F(CalculatorNumbers, AMatrixStepOfTooMuchWorkIsRefused)
{
    const std::pair<std::string, std::string> cases[] = {
        {"A=eye(4095);B=A*A;print(1)", "The matrix product would take 6.9e+10 multiplications, and one step of the "
                                       "calculator takes at most 5e+08.\n"},
        {"A=eye(1000);print(det(A))",
         "det would take 4e+09 multiplications, and one step of the calculator takes at most 5e+08.\n"},
        {"A=eye(700);print(inv(A))",
         "inv would take 1.4e+09 multiplications, and one step of the calculator takes at most 5e+08.\n"},
        {"A=eye(400);print(eig(A))",
         "eig would take 6.4e+08 multiplications, and one step of the calculator takes at most 5e+08.\n"},
        {"A=eye(300);V=vec(A);print(1)",
         "vec would take 6.8e+08 multiplications, and one step of the calculator takes at most 5e+08.\n"},
        {"A=eye(700);b=new(700,1,1);print(solve(A,b))",
         "solve would take 1.4e+09 multiplications, and one step of the calculator takes at most 5e+08.\n"},
    };
    for (const auto& [formula, message] : cases) {
        const std::string shown = runFormulas({formula});
        EXPECT_EQ(traceErrors(), message) << shown;
    }
    // What fits is computed.
    const std::string shown = runFormulas({"A=eye(300);B=A*A;print(det(B))"});
    EXPECT_THAT(shown, HasSubstr("Print: 1.\n"));
    EXPECT_EQ(traceErrors(), "Print: 1.\n");
}

// Making, reading and combining the rows of a large matrix took seconds in one step of the calculator, while the window
// took no events: 2.3 s for eye(2000)+1. It now serves them as it goes.
TEST_F(CalculatorNumbers, TheWindowServesItsEventsWhileALargeMatrixIsMade)
{
    using Clock = std::chrono::steady_clock;
    // Calls queued for the window's thread every 20 ms, each served as soon as the window takes events.
    Clock::duration longestWait{};
    std::atomic<bool> done = false;
    std::thread poster([&] {
        for (; !done; std::this_thread::sleep_for(std::chrono::milliseconds(20)))
            QMetaObject::invokeMethod(
                qApp,
                [&longestWait, posted = Clock::now()] { longestWait = std::max(longestWait, Clock::now() - posted); },
                Qt::QueuedConnection);
    });
    const Clock::time_point begun = Clock::now();
    const std::string shown = runFormulas({"A=eye(2000)+1;B=A.*A;print(7)", "print(2)"});
    const Clock::duration run = Clock::now() - begun;
    done = true;
    poster.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(traceErrors(), "Print: 7.\nPrint: 2.\n") << shown.substr(0, 500);
    // Held for all of the long step, a call waited nearly as long as the run; served as it goes, a small part of it.
    EXPECT_LT(longestWait, run / 3) << std::chrono::duration_cast<std::chrono::milliseconds>(longestWait).count()
                                    << " ms of " << std::chrono::duration_cast<std::chrono::milliseconds>(run).count();
}

// A large matrix prints a row to a line, and the window paints while the rows go in, where one line of all of them
// held it for a second. One longer than the Trace keeps would push out all before it, and its own first rows: it is
// refused, naming show().
TEST_F(CalculatorNumbers, ALargeMatrixPrintsARowToALineWithPaintsBetween)
{
    std::vector<int> linesWhenPainted;
    std::string trace;
    {
        const PaintWatch watch(
            window(), [&](const QWidget&, std::size_t) { linesWhenPainted.push_back(traceDocument().blockCount()); });
        trace = runFormulas({"A=eye(300)+1/3;print(A);print(7)"});
    }
    const std::size_t start = trace.find("Print: [");
    ASSERT_NE(start, std::string::npos) << trace.substr(0, 2000);
    std::string printed = trace.substr(start, trace.find("Print: 7") - start);
    // Trace lets a long line break after a comma, where it puts a zero-width space.
    for (std::size_t at; (at = printed.find("\u200b")) != std::string::npos;)
        printed.erase(at, 3);
    const std::vector<std::string_view> rows = splitLines(printed);
    ASSERT_EQ(rows.size(), 300U);
    EXPECT_THAT(std::string(rows[0]), testing::StartsWith("Print: [1.3333333333333332593,0.33333333333333331483,"));
    EXPECT_THAT(std::string(rows[299]), testing::EndsWith(",1.3333333333333332593]"));
    for (const std::string_view row : rows)
        EXPECT_EQ(split(row, ',').size(), 300U);
    const int after = traceDocument().blockCount();
    EXPECT_TRUE(std::ranges::any_of(linesWhenPainted, [after](int lines) {
        return lines > after - 290 && lines < after - 10;
    })) << "no paint came while the rows went in";

    runFormulas({"print(6*7)"});
    const std::string refused = runFormulas({"A=eye(500)+1/3;print(A);print(7)"});
    EXPECT_EQ(traceErrors(), "The 500x500 matrix would print 5750008 characters, more than the 3200000 that the "
                             "Trace keeps; show() puts it into the current sheet.\nPrint: 7.\n")
        << refused.substr(0, 2000);
}

// What each formula shows in red: its prints. Each load of a diagram opens a document, and a window holds only so
// many, so a test loads at most a dozen.
TEST_F(CalculatorNumbers, EveryOperatorGivesWhatItsFormulaMeans)
{
    expectRedLines({
        // "&" and "|" at the top of an assignment, as in a print, an argument and a matrix entry
        {{"x=5;x=0|1;print(x)"}, "Print: 1.\n"},
        {{"y=2&3;print(y)"}, "Print: 1.\n"},
        {{"z=1>2|3<4;z2=0&1|1;print(z+10*z2)"}, "Print: 11.\n"},
        {{"w=1|0&0;print(w)"}, "Print: 0.\n"},
        {{"many a, b = 1|0, 0&1; print(a+10*b)"}, "Print: 1.\n"},
        // a value that begins with a letter is no name
        {{"many a, b = exp(1000), 2; print(b); print(a)"}, "Print: 2.\nPrint: inf\n"},
        {{"print(2>1&1|0); print(sin(0|0)); print([1|0, 0&1; 2>1, 1+1])"},
         "Print: 1.\nPrint: 0.\nPrint: [1.,0.;1.,2.]\n"},
        {{"i=0; while(i<2|0); i=i+1; rep; print(i)"}, "Print: 2.\n"},
        // a ">" in an argument, or in a text, is part of it
        {{"print(if(5,6,2>1)); print(sum(1>0,2)); print(and(2>=1,1))"}, "Print: 6.\nPrint: 3.\nPrint: 1.\n"},
        {{"s=string(\"a>b\");print(s)"}, "Print: a>b\n"},
        {{"s=string(\"a\\>b>\");print(s)"}, "Print: a\\>b>\n"},
    });
    EXPECT_THAT(runFormulas({"null(a>b)"}), HasSubstr("\nnull: a>b\n"));
}

// A number followed by ".*", "./" or ".^" ends before the point, as in numpy's and MATLAB's formulas; any other
// point after its digits is its own.
TEST_F(CalculatorNumbers, ANumberBeforeAnEntryWiseOperatorLeavesItItsPoint)
{
    const std::string ab = "A=[1,2;3,4];B=[5,6;7,8];";
    expectRedLines({
        {{ab + "print(A.^2.*B)"}, "Print: [5.,24.;63.,128.]\n"},
        {{ab + "print(A.^2 .*B)"}, "Print: [5.,24.;63.,128.]\n"},
        {{ab + "print(2./A); print(2.^A); print(2.*A)"},
         "Print: [2.,1.;0.66666666666666662966,0.5]\nPrint: [2.,4.;8.,16.]\nPrint: [2.,4.;6.,8.]\n"},
        {{"print(2.*3); print(6./4); print(2.^3); print(1.5.*2)"}, "Print: 6.\nPrint: 1.5\nPrint: 8.\nPrint: 3.\n"},
        // the point of a number that no entry-wise operator follows stays with it
        {{ab + "print(2..*A); print(2.+1); print(2.); print([2.,3.5].*[1.,2.])"},
         "Print: [2.,4.;6.,8.]\nPrint: 3.\nPrint: 2.\nPrint: [2.,7.]\n"},
        {{"x=1.2.3"}, "'1.2.3' is not a number: a number has one point at most.\n"},
    });
}

// A division by zero, a routine given too few values or a function of no name stop the formula with a red line.
TEST_F(CalculatorNumbers, AFaultEndsTheFormulaWithARedLine)
{
    expectRedLines({
        // a division by zero ends the formula, wherever it divides; the next formula goes on
        {{"x=3", "x=1/0;print(x+1)", "print(x)"}, "Runtime error: divide by zero\nPrint: 3.\n"},
        {{"print(0^-1)", "print(power(0,-1))", "print([1,2]./[1,0])", "print([0,2].^-1)", "print(aug(1,1)/aug(0,0))",
          "print(quad(0,0,1))", "print(1/0.5)"},
         "Runtime error: divide by zero\nRuntime error: divide by zero\nRuntime error: divide by zero\n"
         "Runtime error: divide by zero\nRuntime error: divide by zero\nRuntime error: divide by zero\nPrint: 2.\n"},
        // so does a real function outside its domain, where it printed nan without a word, and ln's pole
        {{"x=3", "x=sqrt(-4);print(x+1)", "print(asin(2))", "print((-8)^(1/3))", "print(power(-8,0.5))", "print(ln(0))",
          "print(ln(-1)+acos(-2))", "print(sqrt(aug(-4,0)))", "print(x+(-8)^3+sqrt(0)+asin(1)*0)"},
         "Runtime error: sqrt(-4.) has no real value; sqrt(aug(-4.,0)) is its complex root.\n"
         "Runtime error: asin(2.) has no real value.\n"
         "Runtime error: (-8.)^0.33333333333333331483 has no real value; aug(-8.,0)^0.33333333333333331483 is a "
         "complex "
         "one.\n"
         "Runtime error: (-8.)^0.5 has no real value; aug(-8.,0)^0.5 is a complex one.\n"
         "Runtime error: divide by zero\nRuntime error: ln(-1.) has no real value.\nPrint: 0.|2.i\nPrint: -509.\n"},
        // the entry-wise operators keep the same rule, on numbers and on every entry of a matrix, where they gave nan
        {{"x=3", "x=[1,-8].^(1/3);print(7)", "print(x)", "print([4;-4].^0.5)", "print((-8).^(1/3))",
          "print([10^400]-10^400)", "print(0*10^400)", "print([1,2]./[10^400,0])", "print(-[10^400].*[2]+[1].^0.5)"},
         "Runtime error: (-8.)^0.33333333333333331483 has no real value; aug(-8.,0)^0.33333333333333331483 is a "
         "complex one.\nPrint: 3.\n"
         "Runtime error: (-4.)^0.5 has no real value; aug(-4.,0)^0.5 is a complex one.\n"
         "Runtime error: (-8.)^0.33333333333333331483 has no real value; aug(-8.,0)^0.33333333333333331483 is a "
         "complex one.\n"
         "Runtime error: inf - inf has no real value.\nRuntime error: 0. * inf has no real value.\n"
         "Runtime error: divide by zero\nPrint: [-inf]\n"},
        // what would take a value the stack does not hold is refused before anything runs
        {{"x=4", "x=5;print(7);print(proc.add(1))", "print(x)"},
         "add at position 19 takes 2 values, and is given 1 value.\nPrint: 4.\n"},
        {{"print(5+proc.sub(1))"}, "sub at position 8 takes 2 values, and is given 1 value.\n"},
        {{"print(func(1;add))"}, "add at position 13 takes 2 values, and is given 1 value.\n"},
        // many takes what it finds, and print then finds nothing
        {{"print(func(1; many))"}, "print at position 19 takes 1 value, and is given none.\n"},
        {{"print(proc.sqrt(16)+func(2,10;power))"}, "Print: 1028.\n"},
        // a matrix holds real numbers: an imaginary part beside it is refused, not dropped
        {{"print([1,2]*aug(0,1))", "print([1,2]+aug(0,1))", "print(aug(0,1).*[1,2])", "print([1,2].*abs(aug(3,4)))"},
         "The complex number 0.|1.i cannot be combined with a matrix, which holds real numbers.\n"
         "The complex number 0.|1.i cannot be combined with a matrix, which holds real numbers.\n"
         "The complex number 0.|1.i cannot be combined with a matrix, which holds real numbers.\n"
         "Print: [5.,10.]\n"},
        // what computes on numbers refuses a matrix, where it took the node of its table for a number
        {{"A=[1,2;3,4]", "print(A^2)", "print(sin(A))", "print(A==A)", "print(A&1)", "print(sum(1,A))",
          "print(aug(A,1))", "print(if(1,2,A)+not(A))", "print(-A.^2+sqrt(abs(-16)))"},
         "^ takes numbers, and is given a 2x2 matrix.\nsin takes numbers, and is given a 2x2 matrix.\n"
         "== takes numbers, and is given a 2x2 matrix.\n& takes numbers, and is given a 2x2 matrix.\n"
         "sum takes numbers, and is given a 2x2 matrix.\n"
         "aug takes two matrices or two numbers, and is given a matrix and a number.\n"
         "if takes numbers, and is given a 2x2 matrix.\nPrint: [5.,8.;13.,20.]\n"},
        // a function is named, unless the name follows a value
        {{"print(bar(1))"}, "Unknown function: bar\n"},
        {{"x = foo_2 (3) + 1"}, "Unknown function: foo_2\n"},
        {{"p rint(1)"}, "Does not conform to the syntax at position 6: '('\n"},
    });
}

TEST_F(CalculatorNumbers, TextCopiedFromOtherProgramsIsReadOrItsCharacterNamed)
{
    expectRedLines({
        // the mark of the byte order that a file begins with is no part of the formula
        {{"\xEF\xBB\xBFprint(1+2)"}, "Print: 3.\n"},
        {{"print(5\u22122)", "print(2\u00d73)", "print(6\u00f73)", "print(5\u00a0+ 2)", "print(\u00e9)"},
         "Does not conform to the syntax at position 7: '\u2212' (U+2212): a minus is written '-'\n"
         "Does not conform to the syntax at position 7: '\u00d7' (U+00D7): a product is written '*'\n"
         "Does not conform to the syntax at position 7: '\u00f7' (U+00F7): a quotient is written '/'\n"
         "Does not conform to the syntax at position 7: '\u00a0' (U+00A0): a blank is written as a plain space\n"
         "Does not conform to the syntax at position 6: '\u00e9' (U+00E9)\n"},
    });
}

TEST_F(CalculatorNumbers, AValueBeyondWhatTheCalculatorHoldsIsSaidToBe)
{
    // numpy warns of a determinant that overflows; the pivots still tell its size
    expectRedLines({
        {{"print(det(eye(60)*1000000))", "A=eye(61)*-0.000001;print(det(A))", "print(det(eye(60)*0))"},
         "The determinant is about 1e+360, beyond the range of numbers: it is taken as inf.\nPrint: inf\n"
         "The determinant is about -1e-366, too close to 0 for a number: it is taken as 0.\nPrint: 0.\n"
         "Print: 0.\n"},
    });
    // a literal whose items pass what the engine holds names where a large matrix comes from
    std::string literal = "A=[";
    for (int i = 0; i < 500; ++i)
        literal += (i ? ";" : "") + join(std::vector<std::string>(250, "1000"), ",");
    expectRedLines({{{literal + "];print(det(A))"},
                     "The formula is too long for the calculator: its items would take more than 1048576 bytes. A "
                     "matrix this large is read from the sheet, as a range of cells such as [a1:sf500].\n"}});
}

// inv, lu, det and solve give numpy's numbers, to 1e-10 of the largest; a matrix that is singular but for rounding
// gets the message, and one that is nearly so its numbers and a warning.
TEST_F(CalculatorNumbers, MatricesGiveNumpysNumbersOrARedLine)
{
    // Trace lets a long line break after a comma, where it puts a zero-width space.
    const auto unbroken = [](std::string text) {
        for (std::size_t at; (at = text.find("\u200b")) != std::string::npos;)
            text.erase(at, 3);
        return text;
    };
    const auto numbers = [](std::string_view text) {
        std::vector<double> values;
        for (const std::string_view row : split(text, ';'))
            for (const std::string_view entry : split(row, ','))
                values.push_back(parseDouble(trim(entry, " []\n")).value_or(std::nan("")));
        return values;
    };
    const auto relativeError = [](const std::vector<double>& got, const std::vector<double>& want) {
        double scale = 0, error = 0;
        for (const double w : want)
            scale = std::max(scale, std::fabs(w));
        if (got.size() != want.size())
            return std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < got.size(); ++i)
            error = std::max(error, std::isfinite(got[i]) ? std::fabs(got[i] - want[i]) : INFINITY);
        return error / scale;
    };
    for (const int n : {6, 10, 16, 20, 100}) {
        // entries from -10 to 10, as a user types them: the inverse went wrong from 16 rows on
        const std::string literal = unbroken(
            python(fmt::format("import numpy as np\na = np.random.default_rng({0}).integers(-10, 11, ({0}, {0}))\n"
                               "print('[' + ';'.join(','.join(str(v) for v in row) for row in a) + ']')",
                               n)));
        const std::string expected = unbroken(python(fmt::format(
            "import numpy as np\nimport scipy.linalg as sl\na = np.array([[float(v) for v in row.split(',')] "
            "for row in '{}'.strip('[]').split(';')])\np, l, u = sl.lu(a)\n"
            "for m in (np.linalg.inv(a), [np.linalg.det(a)], np.linalg.inv(l) @ p.T, u, "
            "np.linalg.solve(a, np.arange(1.0, {} + 1))):\n"
            "    print(','.join(repr(float(v)) for v in np.ravel(m)))",
            literal, n)));
        const std::vector<std::string_view> wanted = splitLines(expected);
        ASSERT_EQ(wanted.size(), 5U) << expected;
        std::string column;
        for (int i = 1; i <= n; ++i)
            column += (i > 1 ? ";" : "") + std::to_string(i);
        const std::string trace =
            unbroken(runFormulas({"A=" + literal + ";L=lu(A);print(inv(A));print(det(A));print(L);" +
                                  "print(L*A);print(solve(A,[" + column + "]))"}));
        std::vector<std::string> printed;
        // a large matrix prints a row to a line
        for (std::size_t at = trace.find("Print: "); at != std::string::npos; at = trace.find("Print: ", at + 1)) {
            const std::size_t end = trace.compare(at + 7, 1, "[") == 0 ? trace.find(']', at) : trace.find('\n', at);
            printed.push_back(trace.substr(at + 7, end - at - 7));
        }
        ASSERT_EQ(printed.size(), 5U) << n << traceErrors();
        const char* const what[] = {"inv", "det", "lu's transformed identity", "lu's echelon form", "solve"};
        for (std::size_t k = 0; k < 5; ++k)
            EXPECT_LT(relativeError(numbers(printed[k]), numbers(wanted[k])), 1e-10) << what[k] << " of " << n;
        EXPECT_THAT(traceErrors(), Not(HasSubstr("singular"))) << n;
    }

    const std::string small = runFormulas({"print(inv([0.001,1;1,1]))"});
    EXPECT_EQ(traceErrors(), "Print: [-1.0010010010010010895,1.0010010010010010895;1.0010010010010010895,"
                             "-1.0010010010010009923e-003]\n")
        << small;
    const std::string singular =
        runFormulas({"A=[1,2,3;4,5,6;7,8,9];print(det(A))", "print(inv(A))", "L=lu(A)", "print(solve(A,[1;2;3]))"});
    EXPECT_EQ(traceErrors(), "Print: 6.6613381477509392425e-016\nSingular: can not resolve.\n"
                             "Singular: can not resolve.\nSingular: can not resolve.\n")
        << singular;
    // det took a matrix of infinite entries, as no other matrix function does, and printed -inf where numpy gives nan
    const std::string infinite =
        runFormulas({"A=[1,2;3,4]*10^308", "print(det(A))", "print(det([1,10^400;0,1]))", "print(det([2,0;0,3]))"});
    EXPECT_EQ(traceErrors(),
              "Matrix entries must be finite numbers.\nMatrix entries must be finite numbers.\nPrint: 6.\n")
        << infinite;
    const std::string nearly = runFormulas({"print(inv([1,1;1,1.00000000000001]))"});
    EXPECT_EQ(traceErrors(), "Matrix is close to singular (reciprocal condition 2.5e-15): the results may be "
                             "inaccurate.\nPrint: [100079991719345.35938,-100079991719344.35938;"
                             "-100079991719344.35938,100079991719344.35938]\n")
        << nearly;
}

// vec and eig found the same values in different orders, so that column j of vec was the vector of another value than
// row j of eig, and A*V differed from V times the values by a third of A. A complex pair takes two columns: the real
// and the imaginary part of the first value's vector.
TEST_F(CalculatorNumbers, EachEigenvectorBelongsToTheValueThatEigListsInItsPlace)
{
    const auto unbroken = [](std::string text) {
        for (std::size_t at; (at = text.find("\u200b")) != std::string::npos;)
            text.erase(at, 3);
        return text;
    };
    for (const int n : {2, 6, 20, 40}) {
        // a rotation, then random matrices, which have complex pairs and real values mixed
        const std::string literal =
            n == 2 ? "[0,-1;1,0]"
                   : unbroken(python(
                         fmt::format("import numpy as np\na = np.random.default_rng({0}).standard_normal(({0}, {0}))\n"
                                     "print('[' + ';'.join(','.join(repr(float(v)) for v in row) for row in a) + ']')",
                                     n)));
        const std::string trace = unbroken(runFormulas({"A=" + literal + ";print(eig(A));print(vec(A))"}));
        std::vector<std::string> printed;
        for (std::size_t at = trace.find("Print: ["); at != std::string::npos; at = trace.find("Print: [", at + 1))
            printed.push_back(trace.substr(at + 8, trace.find(']', at) - at - 8));
        ASSERT_EQ(printed.size(), 2U) << n << traceErrors();
        const std::string files[] = {writeDataFile("a.txt", literal), writeDataFile("e.txt", printed[0]),
                                     writeDataFile("v.txt", printed[1])};
        const std::string residual = python(fmt::format(
            "import numpy as np, re\n"
            "def m(path):\n"
            "    text = re.sub(r'[\\s\\[\\]\\u200b]', '', open(path, encoding='utf-8').read())\n"
            "    return np.array([[float(v) for v in row.split(',')] for row in text.split(';')])\n"
            "a, e, v = m({}), m({}), m({})\n"
            "values = e[:, 0] + 1j * e[:, 1]\nvectors = v.astype(complex)\nj = 0\n"
            "while j < len(values):\n"
            "    if values[j].imag != 0:\n"
            "        vectors[:, j] = v[:, j] + 1j * v[:, j + 1]\n"
            "        vectors[:, j + 1] = np.conj(vectors[:, j])\n"
            "        j += 1\n"
            "    j += 1\n"
            "worst = max(np.linalg.norm(a @ x - l * x) / np.linalg.norm(x) for l, x in zip(values, vectors.T))\n"
            "print(worst / np.linalg.norm(a) < 1e-12, np.allclose(np.sort_complex(values), "
            "np.sort_complex(np.linalg.eigvals(a)), rtol=1e-12, atol=1e-12 * np.linalg.norm(a)))",
            pythonLiteral(files[0]), pythonLiteral(files[1]), pythonLiteral(files[2])));
        EXPECT_EQ(residual, "True True") << n << ": " << trace.substr(0, 3000);
    }
}

TEST_F(CalculatorNumbers, AStraySemicolonIsNamedWhereItStands)
{
    const std::pair<std::string, std::string> cases[] = {
        {"print(1);;", "Stray \";\" at position 9: there is no statement before it.\n"},
        {";print(1)", "Stray \";\" at position 0: there is no statement before it.\n"},
        {"x=1; ;print(x)", "Stray \";\" at position 5: there is no statement before it.\n"},
    };
    for (const auto& [formula, message] : cases) {
        const std::string trace = runFormulas({formula});
        EXPECT_EQ(traceErrors(), message) << trace;
    }
    // a ";" where an expression is missing is no stray one
    const std::string missing = runFormulas({"x=;print(1)"});
    EXPECT_THAT(traceErrors(), Not(HasSubstr("Stray"))) << missing;
    EXPECT_THAT(missing, Not(HasSubstr("Print:"))) << missing;
}

} // namespace
} // namespace tavrik::test
