#include "automata/calculator_test.h"
#include "automata/complex_numbers.h"
#include "automata/number_text.h"

#include <cmath>
#include <random>

namespace tavrik::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

TEST(NumberText, WritesTwentyDigitsAndKeepsThePoint)
{
    struct Case {
        double value;
        std::string_view text;
    };
    const Case cases[] = {
        {3, "3."},
        {0, "0."},
        {-2, "-2."},
        {14, "14."},
        {-0.5, "-0.5"},
        {1.5, "1.5"},
        {0.1, "0.10000000000000000555"},
        {1.0 / 3, "0.33333333333333331483"},
        {123456.789, "123456.78900000000431"},
        {0.0625, "6.25e-002"},
        {2.0 / 3e7, "6.6666666666666668062e-008"},
        {1e19, "10000000000000000000."},
        {1e20, "1.e+020"},
        {-6.103515625e-5, "-6.103515625e-005"},
        {9.99999999999999999999e19, "1.e+020"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(fmtNumber(value), text) << value;

    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> exponent(-300, 300);
    for (int i = 0; i < 2000; ++i) {
        const double value = std::pow(10.0, exponent(random)) * (i % 2 ? -1 : 1);
        EXPECT_EQ(leadingDouble(fmtNumber(value)), value) << fmtNumber(value);
    }
}

TEST(ComplexNumbers, HelpersGiveTheirRoots)
{
    const auto near = [](ComplexValue got, double re, double im) {
        EXPECT_NEAR(got.re, re, 1e-12);
        EXPECT_NEAR(got.im, im, 1e-12);
    };
    near(complexSqrt(-4, 0), 0, 2);
    near(complexSqrt(0, -4), std::sqrt(2.0), -std::sqrt(2.0));
    near(complexSqrt(0, 0), 0, 0);
    near(complexQuadRoot({0, 0}, {2, 0}, {-6, 0}), 3, 0);
    near(complexQuadRoot({1, 0}, {0, 0}, {4, 0}), 0, -2); // x^2 + 4
    near(complexQuadRoot({1, 0}, {-3, 0}, {2, 0}), 1, 0); // (x-1)(x-2): the root away from cancelling
    EXPECT_EQ(hypot2(3, 4), 5);
    EXPECT_EQ(hypot2(0, 0), 0);
    EXPECT_EQ(hypot2(1e300, 1e300), 1e300 * std::sqrt(2.0));
    ComplexValue q{7, 7};
    EXPECT_FALSE(complexDiv({1, 1}, {0, 0}, q));
    near(q, 7, 7);
    EXPECT_TRUE(complexDiv({1, 2}, {3, 4}, q));
    near(q, 11.0 / 25, 2.0 / 25);
    EXPECT_EQ(machineEpsilon(), std::ldexp(1.0, -52));
    EXPECT_EQ(floatRadix(), 2);
}

using Signature = CalculatorTest;

TEST_F(Signature, RunsItemsOnTheStack)
{
    EXPECT_EQ(run("#0+num<2>+num<3>+num<4>*mul*add*print"), "Print: 14.\n");
    EXPECT_EQ(run("#0*true*print"), "Print: 1.\n");
    EXPECT_EQ(stack().count(), 1); // print leaves what it printed
    // Characters that begin no item are passed over, and a bracketed text after a plain call is skipped.
    EXPECT_EQ(run("#0 {+num<7>} 12\n*true<ignored>*add*print"), "Print: 8.\n");
}

TEST_F(Signature, StopsAtAnUnknownNameOrAFailedProcess)
{
    EXPECT_EQ(run("#0+num<1>*print*nosuch+num<2>*print"), "Print: 1.\nNo process assigned to: nosuch\n");
    // Data items of the engine carry their whole text as the name.
    EXPECT_THAT(run("#0+dest{.set300}+number{5}*assign<>*true*print"),
                "No process assigned to: dest{.set300}+number{5}*assign\n");
    // A process that ends the walk: the items after it do not run.
    EXPECT_EQ(run("#0+num<0>*eye*true*print"), "eye needs a size from 1 to 4095.\n");
    // A text that ends inside an item runs that item as far as it goes.
    EXPECT_EQ(run("#0+num<7>*print+num<8"), "Print: 7.\n");
    EXPECT_EQ(run("#0+num<7>*print+nu"), "Print: 7.\nNo process assigned to: nu\n");
}

TEST_F(Signature, GuardsTheArgumentStack)
{
    EXPECT_EQ(run("#0*add*print"), "argument stack over pop\n");
    std::string many = "#0";
    for (int i = 0; i < procArgLimit + 1; ++i)
        many += "+num<1>";
    EXPECT_EQ(run(many), "argument stack overflow\n");
    EXPECT_EQ(stack().count(), procArgLimit);
    EXPECT_EQ(run("#0+name<" + std::string(procArgTextSize, 'n') + ">"),
              fmt::format("A value of {} characters is longer than the {} that the calculator holds.\n",
                          procArgTextSize, procArgTextSize - 2));
    EXPECT_EQ(run("#0+name<" + std::string(procArgTextSize / 2, 'n') + ">+name<" +
                  std::string(procArgTextSize / 2, 'm') + ">"),
              "argument stack overflow\n")
        << "values that each fit but not together";
}

TEST_F(Signature, ComputesNumbersAndComplexNumbers)
{
    struct Case {
        std::string_view signature, printed;
    };
    const Case cases[] = {
        {"+num<7>+num<2>*sub", "5."},
        {"+num<7>+num<2>*lt", "0."},
        {"+num<7>+num<2>*ge", "1."},
        {"+num<2>+num<10>*up", "1024."},
        {"+num<9>*sqrt", "3."},
        {"+num<1>+num<-1>*or", "1."},
        {"+num<1>+num<-1>*infixor", "1."},
        {"+num<1>+num<0>*infixand", "0."},
        {"+num<0>*not", "1."},
        {"+num<1>+num<2>*aug+num<3>+num<4>*aug*mul", "-5.|10.i"},
        {"+num<1>+num<2>*aug+num<3>+num<4>*aug*div", "0.44000000000000000222|8.0000000000000001665e-002i"},
        {"+num<-4>+num<0>*aug*sqrt", "0.|2.i"},
        {"+num<3>+num<4>*aug*abs", "5."},
        {"+num<1>+num<2>*aug*conj", "1.|-2.i"},
        {"+num<1>+num<0>+num<1>*quad", "0.|-1.i"},
        {"+num<1>+num<2>*aug+num<3>*sum", "4.|2.i"},
        {"*ex+num<1>+num<2>*sum", "3."},
        {"+num<0>+num<0>*aug+num<0>+num<0>*aug*up", "1.|0.i"},
        {"*pi*cos", "-1."},
        {"+ident<e>*ln", "1."},
        {"+ident<pi>", "3.141592653589793116"},
    };
    for (const auto& [signature, printed] : cases)
        EXPECT_EQ(run("#0" + std::string(signature) + "*print"), fmt::format("Print: {}\n", printed)) << signature;
    // a division by zero ends the calculation, wherever it divides
    for (const std::string_view signature :
         {"+num<1>+num<0>*div", "+num<0>+num<-1>*up", "+num<0>+num<-2>*power", "+num<1>+num<2>*aug+num<0>*div",
          "+num<0>+num<0>*aug+num<-1>+num<0>*aug*up", "(mat+num<1>+num<2>)mat(mat+num<1>+num<0>)mat*dotd",
          "(mat+num<0>+num<2>)mat+num<-1>*dotup", "+num<3>(mat+num<1>+num<0>)mat*dotd", "+num<0>+num<0>+num<1>*quad"})
        EXPECT_EQ(run("#0+dest<q>" + std::string(signature) + "*assign+ident<q>*print"),
                  "Runtime error: divide by zero\n")
            << signature;
    EXPECT_FALSE(getRegister("q"));
}

TEST_F(Signature, AnArgumentReachesItsProcessWhole)
{
    EXPECT_EQ(run("#0+null<a\\>b>"), "null: a>b\n");
    EXPECT_EQ(run("#0+null<\\\\\\>\\>>*true*print"), "null: \\>>\nPrint: 1.\n");
    EXPECT_EQ(escapeItemText("if(1>0, \"a\\b\")"), "if(1\\>0, \"a\\\\b\")");
}

TEST_F(Signature, LogicGivesTheSameAnswerEveryTime)
{
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_EQ(run("#0+num<10>+num<20>+num<1>*if*print"), "Print: 20.\n");
        EXPECT_EQ(run("#0+num<10>+num<20>+num<0>*if*print"), "Print: 10.\n");
        EXPECT_EQ(run("#0+num<1>+num<2>+num<3>*and*print"), "Print: 1.\n");
        EXPECT_EQ(run("#0+num<0>+num<0>*or*print"), "Print: 0.\n");
    }
}

TEST_F(Signature, LoopsRunTheirBodyUntilTheConditionFails)
{
    // i = 0; while (i < 3) { i = i + 1 } print(i)
    const std::string loop = "#0+dest<i>+num<0>*assign"
                             "(while+ident<i>+num<3>*lt)while"
                             "+dest<i>+ident<i>+num<1>*add*assign*rep"
                             "+ident<i>*print";
    EXPECT_EQ(run(loop), "Print: 3.\n");
    // A loop that never runs its body, and a second loop after it.
    EXPECT_EQ(run("#0(while*false)while*true*print*rep#1(while*false)while*rep+num<5>*print"), "Print: 5.\n");
    EXPECT_EQ(run("#0(while*true)while*rep"), "Calculation stopped after 30000 steps.\n");
}

TEST_F(Signature, RoutinesAndSubSignaturesCallByName)
{
    EXPECT_EQ(run("#0+num<4>+quest<.sqrt>*print"), "Print: 2.\n");
    EXPECT_EQ(run("#0+num<16>+quest<a.sqrt>(rout)rout*print"), "Print: 4.\n");
    EXPECT_EQ(run("#0+num<3>+name<neg>*func*print"), "Print: -3.\n");
    run("#0(make+name<sub1>)make*close");
    EXPECT_EQ(getRegister("sub1").value_or(TableEntry()).type, static_cast<int>(ArgType::Signature));
    EXPECT_EQ(registerText("sub1"), "#0(make+name<sub1>)make*close");
    EXPECT_EQ(run("#0+num<1>*ex+num<2>+num<3>*ret*sub*print"), "Print: -1.\n");
    // Each bracket of rout calls the routine named before it opened, and takes only the values inside it.
    EXPECT_EQ(run("#0+num<10>+subr<if>(rout+subr<if>(rout+num<1>+num<2>+num<0>)rout+num<3>+num<1>)rout*add*print"),
              "Print: 13.\n");
    EXPECT_EQ(run("#0+num<10>+subr<sum>(rout+num<1>+quest<x.sqrt>(rout+num<16>)rout)rout*add*print"), "Print: 15.\n");
}

TEST_F(Signature, AWalkCallsNoRoutineThatAnEarlierOneNamed)
{
    // The first names sqrt and stops before a bracket calls it; the second must not call it on its own value.
    run("#0+num<9>+quest<a.sqrt>");
    EXPECT_EQ(run("#0+num<16>)rout*print"), "No process is called \"\".\n");
}

TEST_F(Signature, TextsExpandRegisters)
{
    EXPECT_EQ(setRegister("who", "world", 0), noNode);
    EXPECT_EQ(expandString("hello^who|!"), "helloworld!");
    EXPECT_EQ(expandString("\"hello ^who\" and more"), "hello world and more");
    EXPECT_EQ(expandString("first second"), "first");
    run("#0+quoted<'a b'>");
    EXPECT_EQ(fetchChainText(static_cast<Word>(leadingInt(stack().popText().text))), "'a b'");
}

using Variables = CalculatorTest;

TEST_F(Variables, AssignsRegistersCellsAndShowsValues)
{
    EXPECT_EQ(run("#0+dest<x>+num<10>+num<3>*sub+num<2>*sub*assign+ident<x>*print"), "Print: 5.\n");
    EXPECT_EQ(run("#0+ident<x>+num<2>*up*neg*print"), "Print: -25.\n");
    // A cell reference names a cell of the current sheet, which a name without a register then reads.
    run("#0+dest<b2>+num<5>*assign+ident<b2>+num<1>*add*print");
    EXPECT_EQ(shell_.trace, "Print: 6.\n");
    EXPECT_FALSE(getRegister("b2"));
    EXPECT_EQ(getElementTexts(2, 2).value().id, "5.");
    // A show statement after a print shows, rather than storing into what print left.
    run("#0+num<1>*print+dest<x>*assign");
    EXPECT_THAT(sheetLines(), ElementsAre("x =", "5."));
    EXPECT_FALSE(getRegister("1."));
}

TEST_F(Variables, ReadCellsAndTextsAsNumbersOnlyWhenTheyAreNumbers)
{
    run("#0+dest<a1>+num<1>*assign+dest<b1>+num<2>*assign+dest<a2>+num<3>*assign");
    setElementTexts("abc", {}, 2, 2);
    EXPECT_EQ(setRegister("price", " 7 ", 0), noNode);
    EXPECT_EQ(setRegister("label", "7 kg", 0), noNode);
    struct Case {
        std::string_view signature, printed;
    };
    const Case cases[] = {
        {"+ident<b2>*print", "Print: abc\n"},
        {"+ident<b2>+num<1>*add*print", "'abc' is not a number.\n"},
        {"+ident<price>+num<1>*add*print", "Print: 8.\n"},
        {"+ident<price>*print", "Print: 7.\n"},
        {"+ident<label>*neg*print", "'7 kg' is not a number.\n"},
        {"+ident<c9>*print", "Unknown name: c9\n"},
        {"+ident<b2>+num<1>*gt*print", "'abc' is not a number.\n"},
        {"+ident<b2>*sin*print", "'abc' is not a number.\n"},
        {"+ident<x1>+num<1>*aug*print", "Unknown name: x1\n"},
        {"(mat+ident<a1>+ident<b2>*tbl)mat*print", "Cell B2 of the range a1:b2 holds no number.\n"},
        {"(mat+ident<a1>+ident<b1>*tbl+num<5>*nl+num<6>)mat*print", "Print: [1.,2.;5.,6.]\n"},
        {"(mat+ident<a1>+ident<b1>*tbl+num<5>)mat*print", "The range a1:b1 must be a row of the matrix on its own.\n"},
        {"(mat+num<1>+num<2>*tbl)mat*print", "'1.:2.' is not a range of cells.\n"},
        {"(mat+ident<a1>+ident<b99999>*tbl)mat*print",
         "The range a1:b99999 is larger than a matrix can be: 4095 by 4095 at most.\n"},
        {"+num<>*print", "'' is not a number.\n"},
        {"+num<1e5>*print", "Print: 100000.\n"},
        {"+num<1e>*print", "'1e' is not a number.\n"},
        {"+num<1\f2>*print", "'1\f2' is not a number: a number is written without blanks.\n"},
        {"+dest<x\vy>+num<1>*assign", "'x\vy' is not a name: a name is written without blanks.\n"},
        {"+name<x>+num<1>*add*print", "'x' is not a number.\n"},
    };
    for (const auto& [signature, printed] : cases)
        EXPECT_EQ(run("#0" + std::string(signature)), printed) << signature;
}

TEST_F(Variables, ManyAssignsInOrderAndKeepsSigns)
{
    run("#0*many<(>+dest<x>+dest<y>+num<-1>+num<2.5>*many");
    EXPECT_EQ(registerText("x"), "-1.");
    EXPECT_EQ(registerText("y"), "2.5");
    // a value is what no name item pushed, whatever its text begins with
    run("#0*many<(>+dest<x>+dest<y>+num<1000>*exp*pos+num<2.5>*pos*many");
    EXPECT_EQ(registerText("x"), "inf");
    EXPECT_EQ(registerText("y"), "2.5");
    EXPECT_FALSE(getRegister("inf"));
}

using Matrices = CalculatorTest;

const std::string matrixA = "+dest<A>(mat+num<1>+num<2>+num<3>*nl+num<4>)mat*assign";

TEST_F(Matrices, BuildInvertAndShow)
{
    EXPECT_EQ(run("#0" + matrixA + "+dest<B>+ident<A>*inv*assign+dest<B>*assign+ident<A>*det*print"), "Print: -2.\n");
    EXPECT_THAT(matrixRows("A"), ElementsAre("1.,2.", "3.,4."));
    // the digits of numpy's inverse, which pivots on the 3 as this one does
    const std::vector<std::string> inverse = {"B =", "-1.999999999999999778,1.",
                                              "1.499999999999999778,-0.49999999999999994449"};
    EXPECT_EQ(sheetLines(), inverse);
    EXPECT_EQ(run("#0+ident<B>*print"),
              "Print: [-1.999999999999999778,1.;1.499999999999999778,-0.49999999999999994449]\n");
    run("#0+dest<T>+ident<A'>*assign+dest<T>*assign");
    EXPECT_THAT(sheetLines(), ElementsAre(inverse[0], inverse[1], inverse[2], "T =", "1.,3.", "2.,4."));
}

TEST_F(Matrices, AssignmentCopiesTheTable)
{
    run("#0" + matrixA + "+dest<B>+ident<A>*assign+dest<A>+num<1>*assign");
    EXPECT_THAT(matrixRows("B"), ElementsAre("1.,2.", "3.,4."));
    EXPECT_EQ(registerText("A"), "1.");
}

TEST_F(Matrices, MixWithNumbersEntryByEntry)
{
    struct Case {
        std::string_view operation;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"+num<10>+ident<A>*sub", {"9.,8.", "7.,6."}},
        {"+ident<A>+num<10>*sub", {"-9.,-8.", "-7.,-6."}},
        {"+ident<A>+num<2>*mul", {"2.,4.", "6.,8."}},
        {"+ident<A>+ident<A>*mul", {"7.,10.", "15.,22."}},
        {"+ident<A>+ident<A>*dotd", {"1.,1.", "1.,1."}},
        {"+ident<A>+num<2>*dotup", {"1.,4.", "9.,16."}},
        {"+ident<A>+ident<A>*dotp", {"1.,4.", "9.,16."}},
        {"+ident<A>*neg", {"-1.,-2.", "-3.,-4."}},
        {"+ident<A>+ident<A>*aug", {"1.,2.,1.,2.", "3.,4.,3.,4."}},
        {"+num<2>*eye", {"1.,0.", "0.,1."}},
        {"+num<2>+num<3>*ex*new", {"0,0,0", "0,0,0"}},
        {"+num<2>*new", {"0,0", "0,0"}},
        // the rows exchanged, so that the pivot is 3: L^-1 P
        {"+ident<A>*lu", {"0.,1.", "1.,-0.33333333333333331483"}},
    };
    for (const auto& [operation, rows] : cases) {
        run("#0" + matrixA + "+dest<C>" + std::string(operation) + "*assign");
        EXPECT_EQ(matrixRows("C"), rows) << operation;
    }
    // printed as the numbers that the commands read, whatever text the rows keep
    EXPECT_EQ(run("#0+num<2>*new*print"), "Print: [0.,0.;0.,0.]\n");
}

TEST_F(Matrices, RefuseWhatDoesNotFit)
{
    struct Case {
        std::string_view signature, message;
    };
    const Case cases[] = {
        {"+ident<A>(mat+num<1>+num<2>+num<3>+num<4>*nl+num<5>+num<6>)mat*add",
         "Matrix sizes 2x2 and 2x3 are not compatible for addition.\n"},
        {"+ident<A>(mat+num<1>+num<2>+num<3>)mat*mul",
         "Matrix sizes 2x2 and 1x3 are not compatible for multiplication.\n"},
        {"+ident<A>+ident<A>*div",
         "Matrices cannot be divided; multiply by inv() of the divisor, or divide entry by entry.\n"},
        {"+num<2>*inv", "inv needs a matrix.\n"},
        {"+num<0>*det", "det needs a matrix.\n"},
        {"+ident<nothing'>", "nothing is not a matrix: only a matrix can be transposed.\n"},
        {"(mat+num<1>+num<2>)mat*det", "Matrix must be square.\n"},
        {"(mat+num<1>+num<2>+num<2>*nl+num<4>)mat*inv", "Singular: can not resolve.\n"},
        {"(mat+num<1>+num<2>+num<2>*nl+num<4>)mat*lu", "Singular: can not resolve.\n"},
        {"(mat+num<1000>*exp)mat*inv", "Matrix entries must be finite numbers.\n"},
        // singular but for rounding: the last pivot is 1e-16 of the others
        {"(mat+num<1>+num<2>+num<3>+num<4>*nl+num<5>+num<6>+num<7>*nl+num<8>+num<9>)mat*inv",
         "Singular: can not resolve.\n"},
        {"+ident<A>+num<1>*solve", "Not a matrix and vector.\n"},
        {"+ident<A>(mat+num<1>)mat*solve", "Matrix size 2x2 does not match vector 1x1.\n"},
        {"(mat+num<1>+num<2>+num<2>*nl+num<4>)mat(mat+num<1>+num<1>*nl)mat*solve", "Singular: can not resolve.\n"},
        {"(mat+num<1>)mat+ident<A>*aug", "Matrix sizes 1x1 and 2x2 are not compatible for augmentation.\n"},
    };
    for (const auto& [signature, message] : cases) {
        run("#0" + matrixA);
        EXPECT_EQ(run("#0+dest<C>" + std::string(signature) + "*assign*true*print"), message) << signature;
        EXPECT_FALSE(getRegister("C")) << signature;
    }
}

TEST_F(Matrices, PivotOnTheLargestEntryOfEachColumn)
{
    struct Case {
        std::string_view literal;
        double det;
        std::vector<double> inverse; ///< row by row; none when singular
    };
    const Case cases[] = {
        {"+num<0>+num<2>+num<1>+num<0>*nl+num<1>+num<3>+num<4>*nl+num<1>+num<0>",
         20,
         {-0.15, 0.05, 0.25, 0.6, -0.2, 0, -0.2, 0.4, 0}},
        {"+num<0.00001>+num<0>+num<0>*nl+num<1>", 0.00001, {100000, 0, 0, 1}},
        {"+num<0>+num<1>+num<1>*nl+num<0>", -1, {0, 1, 1, 0}},
        {"+num<0>+num<0>+num<0>*nl+num<1>", 0, {}},
        {"+num<1>+num<2>+num<3>+num<4>*nl+num<5>+num<6>+num<7>*nl+num<8>+num<9>", 0, {}},
    };
    for (const auto& [literal, det, inverse] : cases) {
        initRegHeap();
        run("#0+dest<M>(mat" + std::string(literal) + ")mat*assign+dest<I>+ident<M>*inv*assign");
        std::vector<double> entries;
        if (getRegister("I")) {
            const RowMatrix matrix = readMatrix(NodeId::fromWord(static_cast<Word>(leadingInt(registerText("I")))));
            for (std::size_t i = 1; i < matrix.size(); ++i)
                entries.insert(entries.end(), matrix[i].begin() + 1, matrix[i].end());
        }
        ASSERT_EQ(entries.size(), inverse.size()) << literal;
        for (std::size_t i = 0; i < entries.size(); ++i)
            EXPECT_NEAR(entries[i], inverse[i], 1e-11 * std::max(1.0, std::fabs(inverse[i]))) << literal;
        EXPECT_NEAR(leadingDouble(run("#0+ident<M>*det*print").substr(7)), det, 1e-12) << literal;
    }
}

TEST_F(Matrices, WarnOfAnIllConditionedMatrixAndGiveItsNumbers)
{
    const std::string nearlySingular = "(mat+num<1>+num<1>+num<1>*nl+num<1.00000000000001>)mat";
    const std::string warning = "Matrix is close to singular (reciprocal condition 2.5e-15): the results may be "
                                "inaccurate.\n";
    for (const std::string_view process : {"*inv", "*lu", "(mat+num<1>+num<2>*nl)mat*solve"}) {
        const std::string trace = run("#0" + nearlySingular + std::string(process) + "*print");
        EXPECT_THAT(trace, testing::StartsWith(warning)) << process;
        EXPECT_THAT(trace, HasSubstr("Print: [")) << process;
    }
    EXPECT_EQ(run("#0(mat+num<1>+num<1>+num<1>*nl+num<1.0001>)mat*inv*print"),
              "Print: [10001.000000001100489,-10000.000000001100489;-10000.000000001100489,10000.000000001100489]\n");
}

TEST_F(Matrices, ParsePrintedMatricesWithTheirSigns)
{
    const ParsedMatrix parsed = parseMatrixText("array([[1.5, 2], [3, -4e-2]])");
    EXPECT_EQ(parsed.rows, 2);
    EXPECT_EQ(parsed.lastColumns, 2);
    EXPECT_THAT(parsed.values, ElementsAre(ElementsAre(1.5, 2), ElementsAre(3, -0.04)));
    EXPECT_THAT(parseNumbers("x = [-1, +2.5, .5e1] 7"), ElementsAre(-1, 2.5, 5, 7));
    EXPECT_EQ(parseMatrixText("no brackets").rows, 0);
}

TEST_F(Matrices, CellRangesBecomeRows)
{
    run("#0+dest<a1>+num<1>*assign+dest<b1>+num<2>*assign+dest<a2>+num<3>*assign+dest<b2>+num<4>*assign");
    run("#0+dest<R>(mat+dest<b2>+dest<a1>*tbl)mat*assign");
    EXPECT_THAT(matrixRows("R"), ElementsAre("1.,2.", "3.,4."));
    run("#0+dest<S>(mat+ident<a2>+num<9>)mat*assign");
    EXPECT_THAT(matrixRows("S"), ElementsAre("3.,9."));
}

} // namespace
} // namespace tavrik::test
