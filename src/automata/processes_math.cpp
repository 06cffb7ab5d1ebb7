// The processes of numbers: arithmetic on numbers, complex numbers and matrices, comparisons and functions.

#include "automata/calc_state.h"
#include "automata/complex_numbers.h"
#include "automata/matrices.h"
#include "automata/proc_args.h"
#include "automata/processes.h"
#include "elements/messages.h"
#include "platform/text.h"

#include <fmt/format.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <random>

namespace tavrik {
namespace {

using namespace proc_result;

struct Operands {
    ArgValue left;  ///< B, pushed first
    ArgValue right; ///< A, the top
};

Operands popOperands(ProcArgs& args)
{
    ArgValue right = args.popOperand();
    ArgValue left = args.popOperand();
    return {std::move(left), std::move(right)};
}

/// The two operands of an operator that computes on numbers only.
Operands popNumberOperands(ProcArgs& args, std::string_view process)
{
    ArgValue right = args.popNumberOperand(process);
    ArgValue left = args.popNumberOperand(process);
    return {std::move(left), std::move(right)};
}

NodeId tableOf(const ArgValue& value)
{
    return NodeId::fromWord(static_cast<Word>(leadingInt(value.text)));
}

bool isMatrix(const ArgValue& value)
{
    return value.is(ArgType::Matrix);
}

bool eitherComplex(const Operands& o)
{
    return o.left.is(ArgType::Complex) || o.right.is(ArgType::Complex);
}

int refuseSizes(std::string_view operation, MatrixSize left, MatrixSize right)
{
    printOutf("!Matrix sizes %dx%d and %dx%d are not compatible for %s.\n", left.rows, left.columns, right.rows,
              right.columns, operation);
    return stop;
}

/// A matrix that is no table any more, or never was one.
int refuseMissingMatrix()
{
    printOut("!The matrix no longer exists.\n");
    return stop;
}

/// A division by zero ends the calculation: no value is computed from it, nor stored.
int refuseDivisionByZero(ProcArgs& args)
{
    args.refuse("!Runtime error: divide by zero\n");
    return stop;
}

/// A real function of a number outside its domain, such as sqrt(-4) or asin(2), has no value: the formula ends there,
/// as at a division by zero, where the C library's nan was computed on without a word.
int refuseOutsideDomain(ProcArgs& args, std::string_view value, std::string_view hint = {})
{
    args.refuse(fmt::format("!Runtime error: {} has no real value{}.\n", value, hint));
    return stop;
}

std::string_view symbolOf(EntryOp op)
{
    switch (op) {
    case EntryOp::Add:
        return "+";
    case EntryOp::Subtract:
        return "-";
    case EntryOp::Multiply:
        return "*";
    case EntryOp::Divide:
        return "/";
    case EntryOp::Power:
        return "^";
    }
    return "?";
}

/// The one rule of arithmetic on real numbers, for two numbers and for each entry of a matrix alike: a division by
/// zero ends the formula, and so does a result that is no real number, such as (-8)^(1/3) or inf-inf, where nan was
/// computed on without a word. Nothing, after the red line, where there is no value.
std::optional<double> realResult(ProcArgs& args, EntryOp op, double left, double right)
{
    if (dividesByZero(op, left, right)) {
        refuseDivisionByZero(args);
        return std::nullopt;
    }
    const double result = applyEntryOp(op, left, right);
    if (!std::isnan(result) || std::isnan(left) || std::isnan(right) || args.refused())
        return result;
    if (op == EntryOp::Power)
        refuseOutsideDomain(args, fmt::format("({})^{}", fmtNumber(left), fmtNumber(right)),
                            fmt::format("; aug({},0)^{} is a complex one", fmtNumber(left), fmtNumber(right)));
    else
        refuseOutsideDomain(args, fmt::format("{} {} {}", fmtNumber(left), symbolOf(op), fmtNumber(right)));
    return std::nullopt;
}

/// Pushes a matrix that an entry-wise command made; its handle is 0 where an entry had no value, which was said.
int pushCombined(ProcArgs& args, NodeId table)
{
    if (!table)
        return stop;
    args.pushMatrix(table);
    return goOn;
}

int pushRealResult(ProcArgs& args, EntryOp op, double left, double right)
{
    const std::optional<double> result = realResult(args, op, left, right);
    if (!result)
        return stop;
    args.pushNumber(*result);
    return goOn;
}

/// The common steps of the entry-wise operators: two matrices of one size, a matrix and a number, or complex
/// numbers. `combineComplex` gives the complex result, nothing when it divides by zero.
template <typename ComplexOp>
int entryWise(ProcArgs& args, std::string_view operation, EntryOp op, ComplexOp combineComplex)
{
    const Operands o = popOperands(args);
    const EntryRule rule = [&args, op](double left, double right) { return realResult(args, op, left, right); };
    if (isMatrix(o.left) || isMatrix(o.right)) {
        const NodeId left = tableOf(o.left);
        const NodeId right = tableOf(o.right);
        if ((isMatrix(o.left) && !isMatrixTable(left)) || (isMatrix(o.right) && !isMatrixTable(right)))
            return refuseMissingMatrix();
        // A matrix holds real numbers: an imaginary part would be dropped from every entry.
        if (const ArgValue& other = isMatrix(o.left) ? o.right : o.left;
            other.is(ArgType::Complex) && other.parts().im != 0) {
            printOutf("!The complex number %s cannot be combined with a matrix, which holds real numbers.\n",
                      other.text);
            return stop;
        }
        if (isMatrix(o.left) && isMatrix(o.right)) {
            if (matDims(left) != matDims(right))
                return refuseSizes(operation, matDims(left), matDims(right));
            return pushCombined(args, combineMatrices(left, right, rule));
        }
        if (isMatrix(o.left))
            return pushCombined(args, combineWithNumber(left, o.right.value, false, rule));
        return pushCombined(args, combineWithNumber(right, o.left.value, true, rule));
    }
    if (eitherComplex(o)) {
        const std::optional<ComplexValue> result = combineComplex(o.left.parts(), o.right.parts());
        if (!result)
            return refuseDivisionByZero(args);
        args.pushComplex(*result);
        return goOn;
    }
    return pushRealResult(args, op, o.left.value, o.right.value);
}

bool isBracketOpen(std::string_view argument)
{
    return argument == "(";
}

template <typename Test>
int compare(ProcArgs& args, std::string_view process, Test test)
{
    const Operands o = popNumberOperands(args, process);
    args.pushNumber(test(o.left.value, o.right.value) ? 1 : 0);
    return goOn;
}

/// Pushes what a real function gave, or refuses where it gave nan for an argument that was a number.
int pushReal(ProcArgs& args, double result, bool fromNumbers, const std::function<std::string()>& named,
             std::string_view hint = {})
{
    if (std::isnan(result) && fromNumbers && !args.refused())
        return refuseOutsideDomain(args, named(), hint);
    args.pushNumber(result);
    return goOn;
}

int function(ProcArgs& args, std::string_view process, double (*f)(double))
{
    const double a = args.popNumberOperand(process).value;
    return pushReal(args, f(a), !std::isnan(a), [&] { return fmt::format("{}({})", process, fmtNumber(a)); });
}

/// B to the power A of two real numbers; a negative number to a power that is no whole number has no real value.
int pushPower(ProcArgs& args, const Operands& o)
{
    return pushRealResult(args, EntryOp::Power, o.left.value, o.right.value);
}

std::optional<ComplexValue> divideComplex(ComplexValue b, ComplexValue a)
{
    ComplexValue quotient;
    if (!complexDiv(b, a, quotient))
        return std::nullopt;
    return quotient;
}

/// B to the power A; nothing for 0 to a power of negative real part, which divides by zero.
std::optional<ComplexValue> complexPower(ComplexValue b, ComplexValue a)
{
    const double modulus = hypot2(b.re, b.im);
    if (modulus == 0 && a.re < 0)
        return std::nullopt;
    if (modulus == 0)
        return ComplexValue{a.re == 0 && a.im == 0 ? 1.0 : 0.0, 0};
    const double logModulus = std::log(modulus);
    const double angle = std::atan2(b.im, b.re);
    const double size = std::exp(a.re * logModulus - a.im * angle);
    const double turn = a.im * logModulus + a.re * angle;
    return ComplexValue{size * std::cos(turn), size * std::sin(turn)};
}

/// A complex operator that never divides.
template <typename Op>
auto always(Op op)
{
    return [op](ComplexValue b, ComplexValue a) { return std::optional<ComplexValue>(op(b, a)); };
}

} // namespace

int procNum(CalcRun& run, std::string_view argument)
{
    if (const std::string fault = numberTextFault(argument); !fault.empty()) {
        run.args.refuse(fault);
        return stop;
    }
    run.args.pushNumber(parseDouble(argument).value_or(0));
    return goOn;
}

int procAdd(CalcRun& run, std::string_view)
{
    return entryWise(run.args, "addition", EntryOp::Add, always([](ComplexValue b, ComplexValue a) {
                         return ComplexValue{b.re + a.re, b.im + a.im};
                     }));
}

int procSub(CalcRun& run, std::string_view)
{
    return entryWise(run.args, "addition", EntryOp::Subtract, always([](ComplexValue b, ComplexValue a) {
                         return ComplexValue{b.re - a.re, b.im - a.im};
                     }));
}

int procMul(CalcRun& run, std::string_view)
{
    const Operands o = popOperands(run.args);
    if (isMatrix(o.left) && isMatrix(o.right)) {
        const NodeId left = tableOf(o.left);
        const NodeId right = tableOf(o.right);
        if (!isMatrixTable(left) || !isMatrixTable(right))
            return refuseMissingMatrix();
        if (matDims(left).columns != matDims(right).rows)
            return refuseSizes("multiplication", matDims(left), matDims(right));
        const double multiplications =
            static_cast<double>(matDims(left).rows) * matDims(left).columns * matDims(right).columns;
        if (refusesWork("The matrix product", multiplications))
            return stop;
        run.args.pushMatrix(matProduct(left, right));
        return goOn;
    }
    // The entry-wise rule covers a matrix and a number in either order.
    run.args.push(o.left.type, o.left.text);
    run.args.push(o.right.type, o.right.text);
    return entryWise(run.args, "multiplication", EntryOp::Multiply, always([](ComplexValue b, ComplexValue a) {
                         return ComplexValue{b.re * a.re - b.im * a.im, a.im * b.re + b.im * a.re};
                     }));
}

int procDiv(CalcRun& run, std::string_view)
{
    const Operands o = popOperands(run.args);
    if (isMatrix(o.left) || isMatrix(o.right)) {
        printOut("!Matrices cannot be divided; multiply by inv() of the divisor, or divide entry by entry.\n");
        return stop;
    }
    run.args.push(o.left.type, o.left.text);
    run.args.push(o.right.type, o.right.text);
    return entryWise(run.args, "division", EntryOp::Divide, divideComplex);
}

int procUp(CalcRun& run, std::string_view)
{
    const Operands o = popNumberOperands(run.args, "^");
    if (eitherComplex(o)) {
        const std::optional<ComplexValue> result = complexPower(o.left.parts(), o.right.parts());
        if (!result)
            return refuseDivisionByZero(run.args);
        run.args.pushComplex(*result);
        return goOn;
    }
    return pushPower(run.args, o);
}

int procPower(CalcRun& run, std::string_view)
{
    return pushPower(run.args, popNumberOperands(run.args, "power"));
}

int procDotp(CalcRun& run, std::string_view)
{
    const Operands o = popOperands(run.args);
    if (eitherComplex(o) && !isMatrix(o.left) && !isMatrix(o.right)) {
        const ComplexValue b = o.left.parts();
        const ComplexValue a = o.right.parts();
        run.args.push(ArgType::Number, complexText(b.re * a.re - b.im * a.im, 0));
        return goOn;
    }
    // Two matrices of one size, a matrix and a number, or two numbers: "2.*A" reads as 2 .* A.
    run.args.push(o.left.type, o.left.text);
    run.args.push(o.right.type, o.right.text);
    return entryWise(run.args, "dot product", EntryOp::Multiply,
                     always([](ComplexValue, ComplexValue) { return ComplexValue{}; }));
}

int procDotd(CalcRun& run, std::string_view)
{
    return entryWise(run.args, "entry-wise division", EntryOp::Divide, divideComplex);
}

int procDotup(CalcRun& run, std::string_view)
{
    return entryWise(run.args, "entry-wise power", EntryOp::Power, complexPower);
}

int procPos(CalcRun& run, std::string_view argument)
{
    if (isBracketOpen(argument))
        return goOn;
    const ArgValue a = run.args.popOperand();
    run.args.push(a.type, a.text);
    return goOn;
}

int procNeg(CalcRun& run, std::string_view argument)
{
    if (isBracketOpen(argument))
        return goOn;
    const ArgValue a = run.args.popOperand();
    if (isMatrix(a)) {
        if (!isMatrixTable(tableOf(a)))
            return refuseMissingMatrix();
        run.args.pushMatrix(
            combineWithNumber(tableOf(a), -1, false, [](double entry, double minusOne) { return entry * minusOne; }));
    } else if (a.is(ArgType::Complex)) {
        const ComplexValue parts = a.parts();
        run.args.pushComplex({-parts.re, -parts.im});
    } else {
        run.args.pushNumber(-a.value);
    }
    return goOn;
}

int procConj(CalcRun& run, std::string_view)
{
    const ArgValue a = run.args.popNumberOperand("conj");
    if (a.is(ArgType::Complex)) {
        const ComplexValue parts = a.parts();
        run.args.pushComplex({parts.re, -parts.im});
    } else {
        run.args.pushNumber(a.value);
    }
    return goOn;
}

int procAbs(CalcRun& run, std::string_view)
{
    const ArgValue a = run.args.popNumberOperand("abs");
    if (a.is(ArgType::Complex)) {
        const ComplexValue parts = a.parts();
        run.args.push(ArgType::Complex, fmtNumber(hypot2(parts.re, parts.im)));
    } else {
        run.args.pushNumber(std::fabs(a.value));
    }
    return goOn;
}

int procSqrt(CalcRun& run, std::string_view)
{
    const ArgValue a = run.args.popNumberOperand("sqrt");
    if (a.is(ArgType::Complex)) {
        const ComplexValue parts = a.parts();
        run.args.pushComplex(complexSqrt(parts.re, parts.im));
        return goOn;
    }
    return pushReal(
        run.args, std::sqrt(a.value), !std::isnan(a.value), [&] { return "sqrt(" + fmtNumber(a.value) + ")"; },
        fmt::format("; sqrt(aug({},0)) is its complex root", fmtNumber(a.value)));
}

int procQuad(CalcRun& run, std::string_view)
{
    const ComplexValue c = run.args.popNumberOperand("quad").parts();
    const ComplexValue b = run.args.popNumberOperand("quad").parts();
    const ComplexValue a = run.args.popNumberOperand("quad").parts();
    // With no square and no linear term the root 2c / (-b -+ sqrt(b^2 - 4ac)) divides c by zero: there is none.
    const auto zero = [](ComplexValue z) { return z.re == 0 && z.im == 0; };
    if (zero(a) && zero(b) && !zero(c))
        return refuseDivisionByZero(run.args);
    run.args.pushComplex(complexQuadRoot(a, b, c));
    return goOn;
}

int procMax(CalcRun& run, std::string_view)
{
    run.args.pushNumber(run.args.popNumberOperand("max").value);
    return goOn;
}

int procSum(CalcRun& run, std::string_view argument)
{
    // The opening of its bracket only marks where the values begin.
    if (argument == "(")
        return goOn;
    ComplexValue total;
    bool complex = false;
    while (run.bracketHasEntries()) {
        const ArgValue value = run.args.popNumberOperand("sum");
        if (run.args.refused())
            return goOn;
        if (value.is(ArgType::Marker))
            continue;
        const ComplexValue parts = value.parts();
        complex = complex || value.is(ArgType::Complex);
        total.re += parts.re;
        total.im += parts.im;
    }
    if (complex)
        run.args.pushComplex(total);
    else
        run.args.pushNumber(total.re);
    return goOn;
}

int procEq(CalcRun& run, std::string_view)
{
    return compare(run.args, "==", [](double b, double a) { return b == a; });
}
int procGt(CalcRun& run, std::string_view)
{
    return compare(run.args, ">", [](double b, double a) { return b > a; });
}
int procGe(CalcRun& run, std::string_view)
{
    return compare(run.args, ">=", [](double b, double a) { return b >= a; });
}
int procLt(CalcRun& run, std::string_view)
{
    return compare(run.args, "<", [](double b, double a) { return b < a; });
}
int procLe(CalcRun& run, std::string_view)
{
    return compare(run.args, "<=", [](double b, double a) { return b <= a; });
}
int procNe(CalcRun& run, std::string_view)
{
    return compare(run.args, "!=", [](double b, double a) { return b != a; });
}

int procAcos(CalcRun& run, std::string_view)
{
    return function(run.args, "acos", std::acos);
}
int procAsin(CalcRun& run, std::string_view)
{
    return function(run.args, "asin", std::asin);
}
int procAtan(CalcRun& run, std::string_view)
{
    return function(run.args, "atan", std::atan);
}
int procCos(CalcRun& run, std::string_view)
{
    return function(run.args, "cos", std::cos);
}
int procCosh(CalcRun& run, std::string_view)
{
    return function(run.args, "cosh", std::cosh);
}
int procExp(CalcRun& run, std::string_view)
{
    return function(run.args, "exp", std::exp);
}
int procLn(CalcRun& run, std::string_view)
{
    // The logarithm's pole at 0 is a division by zero, as the C library says with its -inf.
    const ArgValue a = run.args.popNumberOperand("ln");
    if (a.value == 0 && !run.args.refused())
        return refuseDivisionByZero(run.args);
    return pushReal(run.args, std::log(a.value), !std::isnan(a.value),
                    [&] { return "ln(" + fmtNumber(a.value) + ")"; });
}
int procSin(CalcRun& run, std::string_view)
{
    return function(run.args, "sin", std::sin);
}
int procSinh(CalcRun& run, std::string_view)
{
    return function(run.args, "sinh", std::sinh);
}
int procTan(CalcRun& run, std::string_view)
{
    return function(run.args, "tan", std::tan);
}

int procPi(CalcRun& run, std::string_view)
{
    run.args.pushNumber(std::numbers::pi);
    return goOn;
}

int procTrue(CalcRun& run, std::string_view)
{
    run.args.pushNumber(1);
    return goOn;
}

int procFalse(CalcRun& run, std::string_view)
{
    run.args.pushNumber(0);
    return goOn;
}

int procRand(CalcRun& run, std::string_view)
{
    constexpr int largestRandom = 32767;
    run.args.pushNumber(std::uniform_int_distribution<int>(0, largestRandom)(run.calculator.random));
    return goOn;
}

} // namespace tavrik
