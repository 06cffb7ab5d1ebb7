#include "automata/matrices.h"
#include "automata/proc_args.h"
#include "automata/run_image.h"
#include "automata/signature.h"
#include "bench.h"
#include "data/sheet_rows.h"
#include "elements/variables.h"
#include "paint_gaps.h"
#include "pylink/client.h"
#include "support/app_test.h"

#include <QTimer>

#include <random>

namespace tavrik::test {
namespace {

using bench::milliseconds;
using bench::PaintGaps;
using bench::report;

class CalculatorBench : public AppTest {};

NodeId randomTable(int n)
{
    std::mt19937_64 random(5);
    std::normal_distribution<double> normal;
    RowMatrix matrix = zeroRowMatrix(n, n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            matrix[i][j] = normal(random);
    return writeMatrix(matrix);
}

TEST_F(CalculatorBench, SignaturesAndMatrices)
{
    start();
    // About what one engine call can emit: 500 items of arithmetic and assignment.
    std::string signature = "#0";
    for (int statement = 0; statement < 100; ++statement)
        signature += fmt::format("+dest<var{}>+num<{}>+num<3>*mul+num<1>*add*assign", statement % 7, statement);
    report("calculator: run a signature of 500 items",
           milliseconds(
               [&] {
                   EXPECT_EQ(setRegister("__a", signature, static_cast<int>(ArgType::Signature)), noNode);
                   CalcRun walk(programCalculator());
                   runSignature(walk, "__a");
               },
               11),
           10);

    const NodeId a = randomTable(100);
    RowMatrix ones = zeroRowMatrix(100, 1);
    for (int i = 1; i <= 100; ++i)
        ones[i][1] = 1;
    const NodeId b = writeMatrix(ones);
    report("calculator: inverse of 100 x 100", milliseconds([&] { matInverse(a); }, 5), 50);
    report("calculator: solve 100 x 100", milliseconds([&] { matSolve(a, b); }, 5), 50);
    report("calculator: eigenvalues of 100 x 100", milliseconds([&] { matEigenvalues(a); }, 5), 100);
    report("calculator: eigenvectors of 100 x 100", milliseconds([&] { matEigenvectors(a); }, 5), 200);

    // The largest matrices that a step may take, against numpy in the same run.
    const NodeId large = randomTable(500);
    runScript("import numpy as np, time\nbench_a = np.random.default_rng(5).standard_normal((500, 500))\n");
    const auto numpy = [](std::string_view call) {
        runScript(fmt::format("bench_t = time.perf_counter()\nfor _ in range(5): {}\n"
                              "bench_ms = (time.perf_counter() - bench_t) * 200\n",
                              call));
        return std::stod(python("print(bench_ms)"));
    };
    const double numpyInverse = numpy("np.linalg.inv(bench_a)");
    report("calculator: inverse of 500 x 500, vs numpy", milliseconds([&] { matInverse(large); }, 3), 500,
           numpyInverse);
    const double numpyValues = numpy("np.linalg.eigvals(bench_a)");
    report("calculator: eigenvalues of 500 x 500, vs numpy", milliseconds([&] { matEigenvalues(large); }, 3), 2000,
           numpyValues);
    // A formula of the largest inverse, printed into Trace, with the window watched: something asks it to paint
    // again every 20 ms, as a window dragged over it would.
    QTimer dirty;
    QObject::connect(&dirty, &QTimer::timeout, [this] { window().update(); });
    dirty.start(20);
    for (int row = 1; row <= 500; ++row)
        for (int column = 1; column <= 500; ++column)
            setElementTexts(std::to_string((row * 31 + column * 17) % 23), "", row, column);
    for (const auto& [what, formula] :
         {std::pair("calculator: formula of a 500 x 500 inverse", "A=eye(500)*3+new(500,500,1);B=inv(A)"),
          std::pair("calculator: a 500 x 500 range of the sheet, inverted", "A=[a1:sf500]+eye(500)*500;B=inv(A)"),
          std::pair("calculator: the same, printed into Trace", "A=eye(500)*3+new(500,500,1);print(inv(A))")}) {
        std::optional<PaintGaps> gaps(std::in_place, window());
        report(what, milliseconds([&] { EXPECT_TRUE(runImage(formula, formulaImage)); }, 1), 2000);
        report("  the longest the window goes unpainted meanwhile", gaps->longest(), 500);
    }
    dirty.stop();

    // A literal typed into a formula goes through the engine, the stack and the matrix rows.
    std::string literal;
    for (int i = 0; i < 100; ++i)
        for (int j = 0; j < 100; ++j)
            literal += fmt::format("{}{}", j ? "," : i ? ";" : "", (i * 31 + j * 17) % 23 - 11 + (i == j ? 300 : 0));
    const std::string formula = "A=[" + literal + "];print(det(A))";
    report("calculator: formula of a 100 x 100 literal and its det",
           milliseconds([&] { EXPECT_TRUE(runImage(formula, formulaImage)); }, 5), 500);

    // Every way through the grammar that a long name can end in is tried before the text is refused.
    const std::string name(100'000, 'a');
    report("calculator: refuse a 100,000-letter name and a stray byte",
           milliseconds([&] { EXPECT_TRUE(runImage("x=" + name + "$", formulaImage)); }, 3), 500);
}

} // namespace
} // namespace tavrik::test
