// The processes of numbers: arithmetic on numbers, complex numbers and matrices, comparisons and functions.

#include "automata/calc_state.h"
#include "automata/complex_numbers.h"
#include "automata/matrices.h"
#include "automata/proc_args.h"
#include "automata/processes.h"
#include "elements/messages.h"
#include "platform/text.h"

#include <cmath>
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

Operands popOperands()
{
    ArgValue right = popOperand();
    ArgValue left = popOperand();
    return {std::move(left), std::move(right)};
}

/// The two operands of an operator that computes on numbers only.
Operands popNumberOperands(std::string_view process)
{
    ArgValue right = popNumberOperand(process);
    ArgValue left = popNumberOperand(process);
    return {std::move(left), std::move(right)};
}

NodeId tableOf(const ArgValue& value)
{
    return static_cast<NodeId>(leadingInt(value.text));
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
int refuseDivisionByZero()
{
    refuseCalculation("!Runtime error: divide by zero\n");
    return stop;
}

/// Pushes a matrix that an entry-wise command made; its handle is 0 when an entry divided by zero.
int pushCombined(NodeId table)
{
    if (!table)
        return refuseDivisionByZero();
    pushMatrix(table);
    return goOn;
}

/// The common steps of the entry-wise operators: two matrices of one size, a matrix and a number, or complex
/// numbers. `combineComplex` gives the complex result, nothing when it divides by zero.
template <typename ComplexOp>
int entryWise(std::string_view operation, EntryOp op, ComplexOp combineComplex)
{
    const Operands o = popOperands();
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
            return pushCombined(combineMatrices(left, right, op));
        }
        if (isMatrix(o.left))
            return pushCombined(combineWithNumber(left, o.right.value, op, false));
        return pushCombined(combineWithNumber(right, o.left.value, op, true));
    }
    if (eitherComplex(o)) {
        const std::optional<ComplexValue> result = combineComplex(o.left.parts(), o.right.parts());
        if (!result)
            return refuseDivisionByZero();
        pushComplex(*result);
        return goOn;
    }
    if (dividesByZero(op, o.left.value, o.right.value))
        return refuseDivisionByZero();
    pushNumber(applyEntryOp(op, o.left.value, o.right.value));
    return goOn;
}

bool isBracketOpen(std::string_view argument)
{
    return argument == "(";
}

template <typename Test>
int compare(std::string_view process, Test test)
{
    const Operands o = popNumberOperands(process);
    pushNumber(test(o.left.value, o.right.value) ? 1 : 0);
    return goOn;
}

int function(std::string_view process, double (*f)(double))
{
    pushNumber(f(popNumberOperand(process).value));
    return goOn;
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

int procNum(std::string_view argument)
{
    if (const std::string fault = numberTextFault(argument); !fault.empty()) {
        refuseCalculation(fault);
        return stop;
    }
    pushNumber(parseDouble(argument).value_or(0));
    return goOn;
}

int procAdd(std::string_view)
{
    return entryWise("addition", EntryOp::Add, always([](ComplexValue b, ComplexValue a) {
                         return ComplexValue{b.re + a.re, b.im + a.im};
                     }));
}

int procSub(std::string_view)
{
    return entryWise("addition", EntryOp::Subtract, always([](ComplexValue b, ComplexValue a) {
                         return ComplexValue{b.re - a.re, b.im - a.im};
                     }));
}

int procMul(std::string_view)
{
    const Operands o = popOperands();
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
        pushMatrix(matProduct(left, right));
        return goOn;
    }
    // The entry-wise rule covers a matrix and a number in either order.
    pushProcArg(o.left.type, o.left.text);
    pushProcArg(o.right.type, o.right.text);
    return entryWise("multiplication", EntryOp::Multiply, always([](ComplexValue b, ComplexValue a) {
                         return ComplexValue{b.re * a.re - b.im * a.im, a.im * b.re + b.im * a.re};
                     }));
}

int procDiv(std::string_view)
{
    const Operands o = popOperands();
    if (isMatrix(o.left) || isMatrix(o.right)) {
        printOut("!Matrices cannot be divided; multiply by inv() of the divisor, or divide entry by entry.\n");
        return stop;
    }
    pushProcArg(o.left.type, o.left.text);
    pushProcArg(o.right.type, o.right.text);
    return entryWise("division", EntryOp::Divide, divideComplex);
}

int procUp(std::string_view)
{
    const Operands o = popNumberOperands("^");
    if (eitherComplex(o)) {
        const std::optional<ComplexValue> result = complexPower(o.left.parts(), o.right.parts());
        if (!result)
            return refuseDivisionByZero();
        pushComplex(*result);
        return goOn;
    }
    if (dividesByZero(EntryOp::Power, o.left.value, o.right.value))
        return refuseDivisionByZero();
    pushNumber(std::pow(o.left.value, o.right.value));
    return goOn;
}

int procPower(std::string_view)
{
    const Operands o = popNumberOperands("power");
    if (dividesByZero(EntryOp::Power, o.left.value, o.right.value))
        return refuseDivisionByZero();
    pushNumber(std::pow(o.left.value, o.right.value));
    return goOn;
}

int procDotp(std::string_view)
{
    const Operands o = popOperands();
    if (eitherComplex(o) && !isMatrix(o.left) && !isMatrix(o.right)) {
        const ComplexValue b = o.left.parts();
        const ComplexValue a = o.right.parts();
        pushProcArg(ArgType::Number, complexText(b.re * a.re - b.im * a.im, 0));
        return goOn;
    }
    // Two matrices of one size, a matrix and a number, or two numbers: "2.*A" reads as 2 .* A.
    pushProcArg(o.left.type, o.left.text);
    pushProcArg(o.right.type, o.right.text);
    return entryWise("dot product", EntryOp::Multiply,
                     always([](ComplexValue, ComplexValue) { return ComplexValue{}; }));
}

int procDotd(std::string_view)
{
    return entryWise("entry-wise division", EntryOp::Divide, divideComplex);
}

int procDotup(std::string_view)
{
    return entryWise("entry-wise power", EntryOp::Power, complexPower);
}

int procPos(std::string_view argument)
{
    if (isBracketOpen(argument))
        return goOn;
    const ArgValue a = popOperand();
    pushProcArg(a.type, a.text);
    return goOn;
}

int procNeg(std::string_view argument)
{
    if (isBracketOpen(argument))
        return goOn;
    const ArgValue a = popOperand();
    if (isMatrix(a)) {
        if (!isMatrixTable(tableOf(a)))
            return refuseMissingMatrix();
        pushMatrix(combineWithNumber(tableOf(a), -1, EntryOp::Multiply, false));
    } else if (a.is(ArgType::Complex)) {
        const ComplexValue parts = a.parts();
        pushComplex({-parts.re, -parts.im});
    } else {
        pushNumber(-a.value);
    }
    return goOn;
}

int procConj(std::string_view)
{
    const ArgValue a = popNumberOperand("conj");
    if (a.is(ArgType::Complex)) {
        const ComplexValue parts = a.parts();
        pushComplex({parts.re, -parts.im});
    } else {
        pushNumber(a.value);
    }
    return goOn;
}

int procAbs(std::string_view)
{
    const ArgValue a = popNumberOperand("abs");
    if (a.is(ArgType::Complex)) {
        const ComplexValue parts = a.parts();
        pushProcArg(ArgType::Complex, fmtNumber(hypot2(parts.re, parts.im)));
    } else {
        pushNumber(std::fabs(a.value));
    }
    return goOn;
}

int procSqrt(std::string_view)
{
    const ArgValue a = popNumberOperand("sqrt");
    if (a.is(ArgType::Complex)) {
        const ComplexValue parts = a.parts();
        pushComplex(complexSqrt(parts.re, parts.im));
    } else {
        pushNumber(std::sqrt(a.value));
    }
    return goOn;
}

int procQuad(std::string_view)
{
    const ComplexValue c = popNumberOperand("quad").parts();
    const ComplexValue b = popNumberOperand("quad").parts();
    const ComplexValue a = popNumberOperand("quad").parts();
    // With no square and no linear term the root 2c / (-b -+ sqrt(b^2 - 4ac)) divides c by zero: there is none.
    const auto zero = [](ComplexValue z) { return z.re == 0 && z.im == 0; };
    if (zero(a) && zero(b) && !zero(c))
        return refuseDivisionByZero();
    pushComplex(complexQuadRoot(a, b, c));
    return goOn;
}

int procMax(std::string_view)
{
    pushNumber(popNumberOperand("max").value);
    return goOn;
}

int procSum(std::string_view argument)
{
    // The opening of its bracket only marks where the values begin.
    if (argument == "(")
        return goOn;
    ComplexValue total;
    bool complex = false;
    while (bracketHasEntries()) {
        const ArgValue value = popNumberOperand("sum");
        if (calculationRefused())
            return goOn;
        if (value.is(ArgType::Marker))
            continue;
        const ComplexValue parts = value.parts();
        complex = complex || value.is(ArgType::Complex);
        total.re += parts.re;
        total.im += parts.im;
    }
    if (complex)
        pushComplex(total);
    else
        pushNumber(total.re);
    return goOn;
}

int procEq(std::string_view)
{
    return compare("==", [](double b, double a) { return b == a; });
}
int procGt(std::string_view)
{
    return compare(">", [](double b, double a) { return b > a; });
}
int procGe(std::string_view)
{
    return compare(">=", [](double b, double a) { return b >= a; });
}
int procLt(std::string_view)
{
    return compare("<", [](double b, double a) { return b < a; });
}
int procLe(std::string_view)
{
    return compare("<=", [](double b, double a) { return b <= a; });
}
int procNe(std::string_view)
{
    return compare("!=", [](double b, double a) { return b != a; });
}

int procAcos(std::string_view)
{
    return function("acos", std::acos);
}
int procAsin(std::string_view)
{
    return function("asin", std::asin);
}
int procAtan(std::string_view)
{
    return function("atan", std::atan);
}
int procCos(std::string_view)
{
    return function("cos", std::cos);
}
int procCosh(std::string_view)
{
    return function("cosh", std::cosh);
}
int procExp(std::string_view)
{
    return function("exp", std::exp);
}
int procLn(std::string_view)
{
    return function("ln", std::log);
}
int procSin(std::string_view)
{
    return function("sin", std::sin);
}
int procSinh(std::string_view)
{
    return function("sinh", std::sinh);
}
int procTan(std::string_view)
{
    return function("tan", std::tan);
}

int procPi(std::string_view)
{
    pushNumber(std::numbers::pi);
    return goOn;
}

int procTrue(std::string_view)
{
    pushNumber(1);
    return goOn;
}

int procFalse(std::string_view)
{
    pushNumber(0);
    return goOn;
}

int procRand(std::string_view)
{
    constexpr int largestRandom = 32767;
    static std::minstd_rand generator;
    pushNumber(std::uniform_int_distribution<int>(0, largestRandom)(generator));
    return goOn;
}

} // namespace tavrik
