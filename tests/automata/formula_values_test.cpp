// Random formulas of the calculator's language, each drawn as a tree and written with the parentheses that the
// precedence of formula.xml needs, so that a text means its tree. Python works out what each tree prints, numpy its
// matrices, and the program must print the same: operators of every level, routines, complex numbers, matrices and
// assignments, a division by zero ending the formula. TAVRIK_RANDOM_FORMULAS sets how many (6000 by default, a third
// of that in the sanitizer build).

#include "automata/compiler.h"
#include "automata/rule_test.h"
#include "automata/run_image.h"
#include "automata/signature.h"
#include "data/data_slots.h"
#include "data/sheet_rows.h"
#include "platform/text.h"
#include "support/environment.h"

#include <QProcess>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <map>
#include <random>

namespace tavrik::test {
namespace {

// Decides which operators an expression may enter, which alphabet its variable takes and how its
// value is printed. Truth values have no kind of their own: comparisons and logical operators give
// the numbers 1 and 0.
enum class Kind { Number, Complex, Matrix };

/// How loosely an expression binds, as formula.xml nests its rules: 1 "&" and "|", 2 the comparisons, 3 "+" and "-",
/// 4 "*", "/" and the entry-wise operators, 5 a sign, 6 "^", 7 a primary.
constexpr int loosest = 1;
// A sign binds more loosely than "^", so "-2^2" is the tree NEG(POW(2, 2)) and gives -4, while a
// signed base has to be written "(-2)^2".
constexpr int signLevel = 5;
constexpr int powerLevel = 6;
constexpr int primary = 7;

// Both spellings of one tree, which must be built side by side. Only `text` depends on `level`,
// because the Python side consists of nested calls and needs no precedence. The defaults let a
// pair of strings stand for a number that is a primary.
struct Expr {
    std::string text;   ///< as a user writes it
    std::string python; ///< the same tree as calls of the evaluator's functions
    int level = primary;
    Kind kind = Kind::Number;
    // The shape has a meaning for a matrix only and stays 0 by 0 for the other kinds.
    int rows = 0;
    int columns = 0;
};

/// The text of an expression where the grammar wants one that binds at least as tightly as `level`.
std::string within(const Expr& e, int level)
{
    // The sum "1+2" has level 3, so as a factor, where level 4 is asked for, it becomes "(1+2)",
    // and as the left side of another sum it stays as it is.
    return e.level >= level ? e.text : "(" + e.text + ")";
}

// Joins two trees by an infix operator. The result is marked as a number, so a caller that builds
// a complex number or a matrix has to set the kind and the shape itself.
Expr binary(const Expr& left, std::string_view op, const Expr& right, int level, std::string_view function)
{
    // Each level reads its operands left to right, so a right operand of the same level needs parentheses; "^"
    // takes a primary on its left and a signed operand on its right, and groups to the right.
    const bool power = level == powerLevel;
    // A number that an entry-wise operator follows leaves it its point: "8.*A" is 8 .* A.
    const std::string first = within(left, power ? primary : level);
    // With "-" at level 3, the operands "1-2" and "3-4" give "1-2-(3-4)". With "^", a right
    // operand "2^3" of level 6 passes the limit 5 and gives "2^2^3", but the same text on the left
    // is put in parentheses.
    Expr e{first + std::string(op) + within(right, power ? signLevel : level + 1),
           fmt::format("{}({}, {})", function, left.python, right.python), level};
    return e;
}

// Writes a routine call in both languages. The arguments need no parentheses, whatever their
// level, since the separators and the closing parenthesis bound them. As with binary(), the result
// is marked as a number until the caller says otherwise.
Expr call(std::string_view name, const std::vector<Expr>& arguments, std::string_view function,
          std::string_view separator = ",")
{
    Expr e{std::string(name) + "(", std::string(function) + "(", primary};
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        e.text += (i ? std::string(separator) : "") + arguments[i].text;
        e.python += (i ? ", " : "") + arguments[i].python;
    }
    e.text += ")";
    e.python += ")";
    return e;
}

/// What the evaluator makes of the trees: Python's floats, whose operations and library functions are those of
/// the program, complex numbers and numpy's arrays. A division by zero raises, as it ends a formula; a matrix too
/// close to singular for the two to agree on its message makes the formula one that is not compared. So does a
/// formula whose prints change when the results of the matrix routines, which numpy rounds otherwise than the
/// program, move by 1e-13: the tangent of a determinant to the eighth power, or a quotient by a solution's zero.
constexpr std::string_view evaluator = R"(import math, sys, numpy as np
np.seterr(all='ignore')
class DivideByZero(Exception): pass
class NoRealValue(Exception): pass
class Uncertain(Exception): pass
shift = 0.0
def mat(x): return isinstance(x, np.ndarray)
def moved(r):
    return r if shift == 0 else r * (1 + shift) + shift * np.max(np.abs(r[np.isfinite(r)]), initial=0.0)
def real(r, b, a, divides=False):
    # Entry by entry in row order, the first that divides by zero, or is nan of operands that are not, ends it.
    if isinstance(b, complex) or isinstance(a, complex):
        if np.any(divides): raise DivideByZero()
        return r
    bb, aa = np.broadcast_arrays(np.asarray(b, dtype=float), np.asarray(a, dtype=float))
    nan = np.isnan(np.broadcast_to(np.asarray(r, dtype=float), bb.shape)) & ~np.isnan(bb) & ~np.isnan(aa)
    for d, n in zip(np.broadcast_to(divides, bb.shape).ravel(), nan.ravel()):
        if d: raise DivideByZero()
        if n: raise NoRealValue()
    return r
def ADD(b, a): return real(b + a, b, a)
def SUB(b, a): return real(b - a, b, a)
def MUL(b, a): return moved(b @ a) if mat(b) and mat(a) else real(b * a, b, a)
def DIV(b, a):
    if a == 0: raise DivideByZero()
    return real(b / a, b, a)
def DOTP(b, a): return real(b * a, b, a)
def DOTD(b, a): return real(b / np.where(np.asarray(a) == 0, 1, a), b, a, np.asarray(a) == 0)
def POW(b, a):
    divides = (np.asarray(b) == 0) & (np.asarray(a) < 0)
    r = np.power(np.float64(b) if not mat(b) else b, np.float64(a))
    real(r, b, a, divides)
    return r if mat(r) else float(r)
def NEG(a): return -a
def EQ(b, a): return float(b == a)
def NE(b, a): return float(b != a)
def LT(b, a): return float(b < a)
def LE(b, a): return float(b <= a)
def GT(b, a): return float(b > a)
def GE(b, a): return float(b >= a)
def AND(b, a): return float(a != 0 and b != 0)
def OR(b, a): return float(a != 0 or b != 0)
def F(name, x):
    if name == 'log' and x == 0: raise DivideByZero()
    try:
        r = float(getattr(math, name)(x))
    except (ValueError, OverflowError):
        r = float(getattr(np, {'fabs': 'abs'}.get(name, name))(np.float64(x)))
    if math.isnan(r) and not math.isnan(x): raise NoRealValue()
    return r
def IF(a, b, c): return b if c != 0 else a
def SUM(*v):
    s = 0.0
    for x in reversed(v): s = s + x
    return s
def ALL(*v): return float(all(x != 0 for x in v))
def ANY(*v): return float(any(x != 0 for x in v))
def NOT(a): return float(a == 0)
def AUG(b, a): return complex(b, a)
def CONJ(a): return a.conjugate()
def MAT(*rows): return np.array(rows, dtype=float)
def NEW(r, c, f): return np.full((int(r), int(c)), float(f))
def EYE(n): return np.eye(int(n))
def TRANS(a): return a.T
class NotFinite(Exception): pass
def checked(a, *more):
    if not all(np.all(np.isfinite(m)) for m in (a, *more)): raise NotFinite()
    if np.linalg.cond(a, 1) > 1e10: raise Uncertain()
    return a
def INV(a): return moved(np.linalg.inv(checked(a)))
def DET(a):
    try:
        return float(np.linalg.det(checked(a))) * (1 + shift)
    except NotFinite:
        raise Uncertain()
def SOLVE(a, b): return moved(np.linalg.solve(checked(a, b), b))
def shown(v):
    if mat(v): return 'M %d %d ' % v.shape + ' '.join(repr(float(x)) for x in np.ravel(v))
    if isinstance(v, complex): return 'C %r %r' % (v.real, v.imag)
    return 'N %r' % float(v)
def evaluate(program, by):
    global shift
    shift = by
    prints = []
    def out(v): prints.append(v)
    status = 'ok'
    try:
        exec(program, {**globals(), 'out': out})
    except DivideByZero:
        status = 'divide'
    except NoRealValue:
        status = 'noreal'
    except Uncertain:
        status = 'uncertain'
    except NotFinite:
        status = 'finite'
    except Exception as e:
        status = 'error ' + type(e).__name__ + ' ' + str(e).replace(';', ',').replace('\n', ' ')
    return status, prints
def numbers(v): return np.ravel(np.array([v.real, v.imag]) if isinstance(v, complex) else np.asarray(v, dtype=float))
def same(found, wanted):
    f, w = numbers(found), numbers(wanted)
    if f.shape != w.shape: return False
    scale = max([1.0] + [abs(x) for x in w if np.isfinite(x)])
    return all((np.isnan(y) and np.isnan(x)) or (np.isinf(y) and x == y) or abs(x - y) <= 1e-10 * scale
               for x, y in zip(f, w))
def run(program):
    status, prints = evaluate(program, 0.0)
    moved_status, moved_prints = evaluate(program, 1e-13)
    if status != moved_status or len(prints) != len(moved_prints) or \
            not all(same(a, b) for a, b in zip(moved_prints, prints)):
        status = 'uncertain'
    print(status + ' ; ' + ' ; '.join(shown(v) for v in prints))
)";

/// Random programs of one to four statements, with the values of each statement's tree.
class FormulaMaker {
public:
    // Keeps a reference to the caller's generator, which must outlive the maker and moves on with
    // every draw.
    explicit FormulaMaker(std::mt19937& random) : random_(random) {}

    // One program in both languages: the statements of `text` are joined by ";", those of `python`
    // each end with a newline.
    struct Formula {
        std::string text;
        std::string python;
    };

    // Forgets the variables of the formula before, so that each program reads only what it
    // assigned itself. The counts in `drawn` are kept and add up over all formulas.
    Formula formula()
    {
        variables_.clear();
        Formula made;
        const int statements = 1 + pick(4);
        for (int i = 0; i < statements; ++i) {
            // The last statement is forced to be a print, so every program has at least one value
            // to compare unless an error ends it earlier.
            const auto [text, python] = statement(i == statements - 1);
            made.text += (i ? ";" : "") + text;
            made.python += python + "\n";
        }
        return made;
    }

    /// How often each kind of item was drawn.
    std::map<std::string, int> drawn;

private:
    // What later statements need to know to read a variable where its kind and shape fit.
    struct Variable {
        std::string name;
        Kind kind;
        int rows = 0;
        int columns = 0;
    };

    std::mt19937& random_;
    std::vector<Variable> variables_;

    // Gives 0 to below - 1; `below` must be positive, as it is the divisor of a remainder.
    int pick(int below) { return static_cast<int>(random_() % static_cast<unsigned>(below)); }
    // True once in `in` draws on average, so chance(4) holds for a quarter of them.
    bool chance(int in) { return pick(in) == 0; }

    // Of ten equally likely draws three print, one assigns two variables at once, one loops and
    // five assign a single variable. A statement that is not the last may therefore print as well,
    // and its print is compared like the others.
    std::pair<std::string, std::string> statement(bool last)
    {
        const int kind = pick(10);
        if (last || kind < 3) {
            ++drawn["print"];
            const Expr value = anything(3);
            return {"print(" + value.text + ")", "out(" + value.python + ")"};
        }
        if (kind == 3) {
            ++drawn["many"];
            // Both values are drawn before the names are registered. The other way round, an
            // expression could read a variable that has no value yet when the statement runs.
            const Expr first = number(2);
            const Expr second = number(2);
            const std::string a = newName(Kind::Number, 0, 0);
            std::string b = newName(Kind::Number, 0, 0);
            // The two targets must differ. newName() replaces the entry of an equal name, so
            // repeated draws leave one entry for each of the two names.
            while (b == a)
                b = newName(Kind::Number, 0, 0);
            return {fmt::format("many {}, {} = {}, {}", a, b, first.text, second.text),
                    fmt::format("v_{}, v_{} = {}, {}", a, b, first.python, second.python)};
        }
        if (kind == 4) {
            ++drawn["while"];
            // The body is drawn before the sum is named, so it reads only variables that exist
            // already. If the sum then takes the name of one of them, both programs set it to 0
            // before the loop and the body reads the running sum in both.
            const Expr body = number(2);
            const int times = 1 + pick(4);
            // The counter "k" is missing from the letters newName() draws from, so neither the sum
            // nor a variable in the body can disturb the loop. The body is wrapped for level 4
            // because it stands to the right of a "+".
            const std::string s = newName(Kind::Number, 0, 0);
            return {
                fmt::format("{0}=0;k=0;while(k<{1});{0}={0}+{2};k=k+1;rep", s, times, within(body, 4)),
                fmt::format("v_{0} = 0.0\nfor k in range({1}):\n    v_{0} = ADD(v_{0}, {2})", s, times, body.python)};
        }
        ++drawn["assignment"];
        const Expr value = anything(3);
        // Named after the value is drawn, so "a=a+1" can arise only where an earlier statement
        // assigned "a".
        const std::string name = newName(value.kind, value.rows, value.columns);
        return {name + "=" + value.text, "v_" + name + " = " + value.python};
    }

    // Draws a name and records what it now holds. The caller must have finished drawing the
    // expressions that are evaluated before the assignment.
    std::string newName(Kind kind, int rows, int columns)
    {
        // single letters, which name no cell; "e" is a constant
        static constexpr std::string_view small = "abcdfghuvwxyz";
        static constexpr std::string_view capitals = "ABCDFGHMNPQRST";
        // Matrices take capitals, numbers and complex numbers share the small letters, so a small
        // letter can change from one kind to the other within a formula.
        const std::string_view names = kind == Kind::Matrix ? capitals : small;
        std::string name(1, names[static_cast<std::size_t>(pick(static_cast<int>(names.size())))]);
        // An entry left from an earlier assignment would offer the name with a kind or shape it no
        // longer has, such as a 2 by 3 matrix that has become 3 by 3.
        std::erase_if(variables_, [&](const Variable& v) { return v.name == name; });
        variables_.push_back({name, kind, rows, columns});
        return name;
    }

    // Picks among the variables that fit, or gives null if there are none. The pointer leads into
    // `variables_`, so it holds only until the next newName(); the callers copy the name at once.
    const Variable* variable(Kind kind, int rows = 0, int columns = 0)
    {
        std::vector<const Variable*> fit;
        for (const Variable& v : variables_)
            if (v.kind == kind && (kind != Kind::Matrix || (v.rows == rows && v.columns == columns)))
                fit.push_back(&v);
        return fit.empty() ? nullptr : fit[static_cast<std::size_t>(pick(static_cast<int>(fit.size())))];
    }

    // Six draws in ten give a number, two a complex number and two a matrix of at most 3 by 3.
    Expr anything(int depth)
    {
        const int kind = pick(10);
        if (kind < 6)
            return number(depth);
        if (kind < 8)
            return complex(depth);
        const int rows = 1 + pick(3);
        // Half the draws ask for a square, and a third of the others turn out square by chance, so
        // two matrices in three are square and can reach "inv".
        return matrix(depth, rows, chance(2) ? rows : 1 + pick(3));
    }

    // A literal or constant that is never negative; signs are added by the callers. Zero turns up
    // as a digit and as "false()", which is one source of the divisions by zero.
    Expr literalNumber()
    {
        switch (pick(12)) {
        case 0:
            return {"2.5", "2.5"};
        case 1:
            return {".5", "0.5"};
        case 2:
            return {"0.25", "0.25"};
        case 3:
            ++drawn["constant"];
            return {"pi", "math.pi"};
        case 4:
            ++drawn["constant"];
            return chance(2) ? Expr{"true", "1.0"} : Expr{"false()", "0.0"};
        case 5:
            ++drawn["constant"];
            return {"e", "math.e"};
        default: {
            const std::string digit = std::to_string(pick(10));
            // The program gets "7" and Python "7.0", so that the evaluator works with floats and
            // not with Python's unbounded integers.
            return {digit, digit + ".0"};
        }
        }
    }

    /// A number-valued expression. `plain` keeps to literals and arithmetic, for the entries of a matrix literal,
    /// which must be finite numbers.
    Expr number(int depth, bool plain = false)
    {
        // The depth bounds the nesting, and a quarter of the expressions end earlier, which mixes
        // short and long operands.
        if (depth <= 0 || chance(4)) {
            if (!plain && chance(3))
                if (const Variable* v = variable(Kind::Number))
                    return {v->name, "v_" + v->name};
            return literalNumber();
        }
        // The draw for `plain` stops at case 5, so the order of the cases matters: one moved among
        // the first six becomes possible inside matrix literals. Draws 15 to 17 have no case and
        // fall to the default, which adds weight to sums and products.
        const int kind = pick(plain ? 6 : 18);
        // Hands `plain` down, as a division or a variable deep inside an entry would break the
        // promise just as one at its top would.
        const auto operand = [&] { return number(depth - 1, plain); };
        switch (kind) {
        case 0:
        case 1: {
            ++drawn["+ -"];
            const bool plus = chance(2);
            // C++ leaves open which of the two operands is drawn first, so another compiler may
            // make other formulas from the same seed. The text and the Python of each still belong
            // together.
            return binary(operand(), plus ? "+" : "-", operand(), 3, plus ? "ADD" : "SUB");
        }
        case 2:
        case 3: {
            ++drawn["* /"];
            // A plain expression gets no "/", since a zero divisor would end the formula inside a
            // matrix literal.
            const bool times = chance(2) || plain;
            return binary(operand(), times ? "*" : "/", operand(), 4, times ? "MUL" : "DIV");
        }
        case 4: {
            ++drawn["& |"];
            const bool both = chance(2);
            // Both operands are worked out before AND or OR is called, so a division by zero on
            // the right ends the formula even if the left side already settles the result.
            return binary(operand(), both ? "&" : "|", operand(), loosest, both ? "AND" : "OR");
        }
        case 5: {
            ++drawn["comparison"];
            constexpr std::pair<std::string_view, std::string_view> comparisons[] = {
                {"==", "EQ"}, {"!=", "NE"}, {"<", "LT"}, {"<=", "LE"}, {">", "GT"}, {">=", "GE"}};
            // The bound given to pick() has to equal the number of entries in the table; the same
            // holds for the tables of functions and routines below.
            const auto& [op, function] = comparisons[pick(6)];
            // A comparison may stand to the left of another without parentheses: "1<2<3" first
            // gives 1 for "1<2" and then compares that 1 with 3.
            return binary(operand(), op, operand(), 2, function);
        }
        case 6: {
            ++drawn["sign"];
            const Expr a = operand();
            const bool minus = !chance(4);
            // The operand must bind as tightly as "^", so a sign before a sign or a product is
            // written "-(-2)" or "-(2*3)". A plus sign appears in the text alone, because it does
            // not change the value.
            return {(minus ? "-" : "+") + within(a, powerLevel), minus ? "NEG(" + a.python + ")" : a.python, signLevel};
        }
        case 7: {
            ++drawn["^"];
            // small exponents, which a sign may lead
            Expr exponent = literalNumber();
            // The sign level is exactly what binary() accepts to the right of "^", so the exponent
            // stays bare: "2^-3" is POW(2.0, NEG(3.0)), which is 0.125.
            if (chance(3))
                exponent = {"-" + exponent.text, "NEG(" + exponent.python + ")", signLevel};
            return binary(operand(), "^", exponent, powerLevel, "POW");
        }
        case 8: {
            ++drawn["function"];
            constexpr std::pair<std::string_view, std::string_view> functions[] = {
                {"sin", "sin"},  {"cos", "cos"}, {"tan", "tan"}, {"atan", "atan"}, {"sqrt", "sqrt"},
                {"abs", "fabs"}, {"exp", "exp"}, {"ln", "log"},  {"sinh", "sinh"}, {"cosh", "cosh"}};
            const auto& [name, function] = functions[pick(10)];
            const Expr a = operand();
            // F() calls Python's math function and turns to numpy where that raises. An
            // overflowing "exp" thus becomes infinity, the root of a negative number counts as
            // having no real value, and "ln" of zero is reported as a division by zero.
            return {fmt::format("{}({})", name, a.text), fmt::format("F('{}', {})", function, a.python)};
        }
        case 9:
            ++drawn["if"];
            // The third argument is the condition: if(1,2,0) is 1 and if(1,2,5) is 2. All three
            // are worked out before IF chooses, so a division by zero in the value not chosen
            // still ends the formula.
            return call("if", {operand(), operand(), operand()}, "IF");
        case 10: {
            ++drawn["sum and or"];
            std::vector<Expr> values{operand()};
            // One to three arguments in all, so that the routines are also called with a single
            // one.
            for (int more = pick(3); more > 0; --more)
                values.push_back(operand());
            constexpr std::pair<std::string_view, std::string_view> routines[] = {
                {"sum", "SUM"}, {"and", "ALL"}, {"or", "ANY"}};
            const auto& [name, function] = routines[pick(3)];
            return call(name, values, function);
        }
        case 11: {
            ++drawn["power max not"];
            switch (pick(3)) {
            case 0:
                return call("power", {operand(), literalNumber()}, "POW");
            case 1:
                // The largest of one number is that number, so Python's float() is enough as its
                // counterpart.
                return call("max", {operand()}, "float");
            default:
                return call("not", {operand()}, "NOT");
            }
        }
        case 12: {
            ++drawn["proc func"];
            const Expr a = operand();
            // Three ways to reach a routine indirectly. The "func" forms name it after the
            // semicolon, behind its arguments: "func(2, 3; power)" means POW(2.0, 3.0).
            if (chance(2))
                return {"proc.sqrt(" + a.text + ")", "F('sqrt', " + a.python + ")"};
            if (chance(2))
                return {"func(" + a.text + "; abs)", "F('fabs', " + a.python + ")"};
            const Expr b = literalNumber();
            return {"func(" + a.text + ", " + b.text + "; power)", "POW(" + a.python + ", " + b.python + ")"};
        }
        case 13: {
            ++drawn["det"];
            const int n = 1 + pick(3);
            // Puts a matrix tree inside a number. DET gives up on a matrix that is nearly singular
            // or has entries that are not finite, and such a formula is not compared.
            return call("det", {matrix(depth - 1, n, n)}, "DET");
        }
        case 14: {
            ++drawn["( )"];
            const Expr a = operand();
            // Parentheses are added whether or not the operand needs them, so doubled ones such as
            // "((1+2))" also occur.
            return {"(" + a.text + ")", a.python, primary};
        }
        default: {
            const bool plus = chance(2);
            return binary(operand(), plus ? "+" : "*", operand(), plus ? 3 : 4, plus ? "ADD" : "MUL");
        }
        }
    }

    // Builds trees in which numbers and complex numbers mix, with a complex result throughout. At
    // least one operand of each operator is complex.
    Expr complex(int depth)
    {
        if (depth <= 0 || chance(3)) {
            if (chance(3))
                if (const Variable* v = variable(Kind::Complex))
                    return {v->name, "v_" + v->name, primary, Kind::Complex};
            ++drawn["aug"];
            // The first argument is the real part, the second the imaginary part. They are drawn
            // at depth 1 even when the depth is used up, which still ends because number() counts
            // down from there.
            Expr e = call("aug", {number(1), number(1)}, "AUG");
            e.kind = Kind::Complex;
            return e;
        }
        ++drawn["complex"];
        Expr e;
        switch (pick(5)) {
        case 0:
            e = binary(complex(depth - 1), "+", chance(2) ? complex(depth - 1) : number(depth - 1), 3, "ADD");
            break;
        case 1:
            // Here the number stands on the left, the side that the sum and the product leave to
            // the complex operand.
            e = binary(number(depth - 1), "-", complex(depth - 1), 3, "SUB");
            break;
        case 2:
            e = binary(complex(depth - 1), "*", chance(2) ? complex(depth - 1) : number(depth - 1), 4, "MUL");
            break;
        case 3:
            e = binary(complex(depth - 1), "/", complex(depth - 1), 4, "DIV");
            break;
        default:
            e = call("conj", {complex(depth - 1)}, "CONJ");
            break;
        }
        // binary() and call() mark their results as numbers; without this an assigned value would
        // be registered as a number and offered where a real one is required.
        e.kind = Kind::Complex;
        return e;
    }

    // Writes the rows out in both notations: "[1,2;3,4]" becomes "MAT([1.0, 2.0], [3.0, 4.0])".
    // Its entries are plain and so cannot contain "det", which keeps number() and matrix() from
    // calling each other without end.
    Expr literalMatrix(int rows, int columns)
    {
        ++drawn["matrix literal"];
        Expr e{"[", "MAT(", primary, Kind::Matrix, rows, columns};
        for (int i = 0; i < rows; ++i) {
            e.python += i ? ", [" : "[";
            for (int j = 0; j < columns; ++j) {
                // a large diagonal, so that a square literal is far from singular
                Expr entry = number(1, true);
                if (i == j && chance(2))
                    entry = binary(entry, "+", {"10", "10.0"}, 3, "ADD");
                // A comma goes before every entry but the first of a row; that one gets a
                // semicolon, or nothing in the first row.
                e.text += (j ? "," : i ? ";" : "") + entry.text;
                e.python += (j ? ", " : "") + entry.python;
            }
            e.python += "]";
        }
        e.text += "]";
        e.python += ")";
        return e;
    }

    // Gives a tree whose value has exactly the shape asked for. Each case picks operand shapes
    // that lead to it, so no formula fails over mismatched sizes.
    Expr matrix(int depth, int rows, int columns)
    {
        // Stamps kind and shape on what binary() and call() return. newName() relies on them: an
        // unstamped matrix would be registered as a number under a small letter.
        const auto withSize = [&](Expr e) {
            e.kind = Kind::Matrix;
            e.rows = rows;
            e.columns = columns;
            return e;
        };
        if (depth <= 0 || chance(3)) {
            // the transpose first, since a variable of the other shape is the rarer
            if (const Variable* v = variable(Kind::Matrix, columns, rows); v && chance(2)) {
                ++drawn["transpose"];
                // A variable of shape columns by rows is read transposed: for a 2 by 3 result, a 3
                // by 2 variable "A" is written "A'".
                return withSize({v->name + "'", "TRANS(v_" + v->name + ")"});
            }
            if (const Variable* v = variable(Kind::Matrix, rows, columns); v && chance(2))
                return withSize({v->name, "v_" + v->name});
            if (chance(6)) {
                ++drawn["new eye"];
                if (rows == columns && chance(2))
                    return withSize(call("eye", {{std::to_string(rows), std::to_string(rows) + ".0"}}, "EYE"));
                const Expr fill = literalNumber();
                return withSize(call("new",
                                     {{std::to_string(rows), std::to_string(rows)},
                                      {std::to_string(columns), std::to_string(columns)},
                                      fill},
                                     "NEW"));
            }
            return literalMatrix(rows, columns);
        }
        ++drawn["matrix operator"];
        const auto same = [&] { return matrix(depth - 1, rows, columns); };
        switch (pick(9)) {
        case 0: {
            const bool plus = chance(2);
            return withSize(binary(same(), plus ? "+" : "-", same(), 3, plus ? "ADD" : "SUB"));
        }
        case 1: {
            const bool plus = chance(2);
            const Expr n = number(depth - 1);
            // The number may stand on either side, which matters for "-": "A-2" and "2-A" have
            // opposite signs. numpy spreads the number over all entries.
            return withSize(chance(2) ? binary(same(), plus ? "+" : "-", n, 3, plus ? "ADD" : "SUB")
                                      : binary(n, plus ? "+" : "-", same(), 3, plus ? "ADD" : "SUB"));
        }
        case 2:
            return withSize(chance(2) ? binary(same(), "*", number(depth - 1), 4, "MUL")
                                      : binary(number(depth - 1), "*", same(), 4, "MUL"));
        case 3: {
            ++drawn["product"];
            const int inner = 1 + pick(3);
            // The inner size is free and shared by both factors: a 2 by 3 matrix times a 3 by 1
            // matrix gives the 2 by 1 that was asked for. MUL takes the matrix product only if
            // both sides are arrays.
            return withSize(binary(matrix(depth - 1, rows, inner), "*", matrix(depth - 1, inner, columns), 4, "MUL"));
        }
        case 4: {
            ++drawn[".* ./ .^"];
            const bool times = chance(2);
            // a number before the operator, as in 2.*A, or a matrix
            const Expr left = chance(3) ? number(depth - 1) : same();
            // Both operators fail entry by entry: a single zero in the divisor of "./" ends the
            // formula, even if the other quotients exist.
            return withSize(times ? binary(left, ".*", same(), 4, "DOTP") : binary(left, "./", same(), 4, "DOTD"));
        }
        case 5:
            ++drawn[".* ./ .^"];
            // The entry-wise power has level 4, not that of "^", so it groups to the left with the
            // other entry-wise operators: "A.^2.^3" is (A.^2).^3.
            return withSize(binary(same(), ".^", literalNumber(), 4, "POW"));
        case 6: {
            ++drawn["sign"];
            const Expr a = same();
            return withSize({"-" + within(a, powerLevel), "NEG(" + a.python + ")", signLevel});
        }
        case 7:
            // Only a square matrix has an inverse; another shape goes on to the default case.
            if (rows == columns) {
                ++drawn["inv"];
                return withSize(call("inv", {same()}, "INV"));
            }
            [[fallthrough]];
        default:
            if (columns == 1) {
                ++drawn["solve"];
                // The unknown has the requested shape of one column, so the coefficients are
                // square with as many rows, and the right side has the shape of the result.
                return withSize(call("solve", {matrix(depth - 1, rows, rows), same()}, "SOLVE"));
            }
            return withSize(binary(same(), "+", same(), 3, "ADD"));
        }
    }
};

/// A printed value: a number, a complex number or a matrix, as the program shows it or the evaluator writes it.
struct Value {
    char kind = 'N';
    int rows = 1;
    int columns = 1;
    std::vector<double> numbers;
};

double number(std::string_view text)
{
    // strtod needs a terminated string, which a view does not promise, hence the copy. It accepts
    // "3." as well as "inf" and "nan", and gives 0 for text that starts with no number.
    return std::strtod(std::string(trim(text)).c_str(), nullptr);
}

/// "Print: 3.", "Print: 1.|-2.i" or "Print: [1.,2.;3.,4.]".
Value printedValue(std::string_view text)
{
    Value value;
    if (text.starts_with('[')) {
        value.kind = 'M';
        // Drops the brackets at both ends, then splits into rows and entries, so "[1.,2.;3.,4.]"
        // yields two rows of two.
        const std::vector<std::string_view> rows = split(text.substr(1, text.size() - 2), ';');
        value.rows = static_cast<int>(rows.size());
        for (const std::string_view row : rows) {
            const std::vector<std::string_view> entries = split(row, ',');
            value.columns = static_cast<int>(entries.size());
            for (const std::string_view entry : entries)
                value.numbers.push_back(number(entry));
        }
    } else if (const std::size_t bar = text.find('|'); bar != std::string_view::npos && text.ends_with('i')) {
        value.kind = 'C';
        // The length leaves out the bar and the final "i": in "1.|-2.i" the bar is at 2 of 7
        // characters, so three are taken, "-2.".
        value.numbers = {number(text.substr(0, bar)), number(text.substr(bar + 1, text.size() - bar - 2))};
    } else {
        value.numbers = {number(text)};
    }
    return value;
}

/// "N 3.0", "C 1.0 -2.0" or "M 2 2 1.0 2.0 3.0 4.0".
Value writtenValue(std::string_view text)
{
    const std::vector<std::string_view> words = split(trim(text), ' ');
    Value value;
    // The mark for an empty text equals no kind that printedValue() returns, so such a value never
    // compares equal.
    value.kind = words.empty() ? '?' : words[0][0];
    std::size_t first = 1;
    if (value.kind == 'M' && words.size() >= 3) {
        value.rows = static_cast<int>(number(words[1]));
        value.columns = static_cast<int>(number(words[2]));
        first = 3;
    }
    for (std::size_t i = first; i < words.size(); ++i)
        value.numbers.push_back(number(words[i]));
    return value;
}

// Compares kind and shape first, then the entries against a tolerance that grows with the largest
// finite wanted entry but is never below 1e-9. With wanted entries 1000 and 0.001, both may be off
// by 1e-6.
bool sameValue(const Value& found, const Value& wanted)
{
    if (found.kind != wanted.kind || found.rows != wanted.rows || found.columns != wanted.columns ||
        found.numbers.size() != wanted.numbers.size())
        return false;
    double scale = 1;
    for (const double w : wanted.numbers)
        if (std::isfinite(w))
            scale = std::max(scale, std::fabs(w));
    for (std::size_t i = 0; i < found.numbers.size(); ++i) {
        const double f = found.numbers[i];
        const double w = wanted.numbers[i];
        // A nan must meet a nan, and an infinity one of the same sign. The negated "<=" also
        // rejects a nan found where a finite number is wanted, since comparisons with nan are
        // false.
        if (std::isnan(w) ? !std::isnan(f) : std::isinf(w) ? f != w : !(std::fabs(f - w) <= 1e-9 * scale))
            return false;
    }
    return true;
}

/// A Python string literal of a text.
std::string pythonString(std::string_view text)
{
    // A program has several lines, but its literal must fit on the single line of a run() call, so
    // newlines are written as escapes and quotes and backslashes get a backslash.
    std::string literal = "\"";
    for (const char c : text) {
        if (c == '\\' || c == '"')
            literal += '\\';
        literal += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return literal + "\"";
}

// Holds both sides of the comparison: evaluate() asks Python for all formulas at once,
// runFormula() runs them one at a time through the program.
class FormulaValues : public RuleTest {
protected:
    FormulaValues()
    {
        initRegHeap();
        openDataSlot(seriesSheetName);
        initProcesses();
        loadCalculatorGrammar();
    }

    /// What the evaluator gives for each program: its status, then what it printed.
    static std::vector<std::vector<std::string>> evaluate(const std::vector<FormulaMaker::Formula>& formulas)
    {
        // One script carries the evaluator and a run() call for each formula, so Python and numpy
        // start once. Each call prints one line, which ties the n-th line of output to the n-th
        // formula.
        std::string script(evaluator);
        for (const FormulaMaker::Formula& formula : formulas)
            script += "run(" + pythonString(formula.python) + ")\n";
        QProcess python;
        // The argument "-" makes Python read its program from standard input.
        python.start(QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3", {"-"});
        python.write(script.data(), static_cast<qint64>(script.size()));
        // Python runs the script only after the end of its input; with the channel left open, the
        // wait below would last until its limit of ten minutes.
        python.closeWriteChannel();
        EXPECT_TRUE(python.waitForFinished(600000));
        std::vector<std::vector<std::string>> results;
        for (const QByteArray& line : python.readAllStandardOutput().split('\n')) {
            if (line.isEmpty())
                continue;
            std::vector<std::string> parts;
            const std::string text = line.toStdString();
            // "ok ; N 3.0" becomes the parts "ok" and "N 3.0". A formula that printed nothing
            // leaves a blank part after its status, which is dropped so that the number of parts
            // stays one more than the number of prints.
            for (const std::string_view part : split(text, ';'))
                if (!trim(part).empty())
                    parts.emplace_back(trim(part));
            results.push_back(std::move(parts));
        }
        EXPECT_EQ(results.size(), formulas.size()) << python.readAllStandardError().toStdString();
        return results;
    }

    /// Runs a formula as a formula element does, and returns what it printed and the red lines that are not prints.
    std::pair<std::vector<std::string>, std::string> runFormula(std::string_view text)
    {
        // Every formula starts from a newly initialised heap and empty outputs, so that what is
        // collected below belongs to this formula alone.
        initRegHeap();
        shell_.trace.clear();
        shell_.errors.clear();
        runImage(text, formulaImage);
        std::vector<std::string> printed;
        std::string red;
        // Prints and error messages arrive in the same text and are told apart by the prefix
        // "Print: ", whose seven characters are cut off.
        for (const std::string_view line : splitLines(shell_.errors)) {
            if (line.starts_with("Print: "))
                printed.emplace_back(line.substr(7));
            else
                red.append(line).append("\n");
        }
        return {printed, red};
    }
};

TEST_F(FormulaValues, PrintWhatTheirTreesMean)
{
#if defined(__SANITIZE_ADDRESS__)
    constexpr int slowdown = 3; // the sanitizer build runs the same formulas, fewer of them
#else
    constexpr int slowdown = 1;
#endif
    const char* const wanted = std::getenv("TAVRIK_RANDOM_FORMULAS");
    // A setting that is no number counts as 0 formulas, and the test then fails, because the
    // number compared cannot exceed 0.
    const int count = wanted ? std::atoi(wanted) : 6000 / slowdown;
    // The fixed seed gives the same formulas on every run of a build, so a reported failure can be
    // repeated.
    std::mt19937 random(12291);
    FormulaMaker maker(random);
    std::vector<FormulaMaker::Formula> formulas;
    for (int i = 0; i < count; ++i)
        formulas.push_back(maker.formula());
    const auto results = evaluate(formulas);
    // Results and formulas are matched by index below, so a missing line must stop the test here.
    ASSERT_EQ(results.size(), formulas.size());

    int compared = 0, divided = 0, uncertain = 0, failures = 0;
    // Stops after five failures, which keeps the report readable when one fault affects many
    // formulas.
    for (std::size_t i = 0; i < formulas.size() && failures < 5; ++i) {
        const std::vector<std::string>& result = results[i];
        if (result.empty() || result[0] == "uncertain") {
            ++uncertain;
            continue;
        }
        const auto [printed, red] = runFormula(formulas[i].text);
        // the message that ends a formula whose evaluation raised
        const std::map<std::string, std::string> endings = {{"ok", ""},
                                                            {"divide", "Runtime error: divide by zero\n"},
                                                            {"finite", "Matrix entries must be finite numbers.\n"}};
        // A status that starts with "error", from a Python exception the evaluator does not
        // expect, has no entry here and therefore counts as a failure.
        const auto ending = endings.find(result[0]);
        const bool divides = result[0] == "divide";
        // a real function outside its domain names itself and its argument
        const bool noRealValue = result[0] == "noreal" && red.starts_with("Runtime error: ") &&
                                 red.find(" has no real value") != std::string::npos &&
                                 red.find('\n') + 1 == red.size();
        // The first part of a result is the status, hence the one added to the prints. Prints made
        // before an error count too: "print(1);print(1/0)" must show the 1 and then end with the
        // message for a division by zero.
        bool same =
            (noRealValue || (ending != endings.end() && red == ending->second)) && printed.size() + 1 == result.size();
        for (std::size_t k = 0; same && k < printed.size(); ++k)
            same = sameValue(printedValue(printed[k]), writtenValue(result[k + 1]));
        if (!same) {
            ++failures;
            ADD_FAILURE() << formulas[i].text << "\nmeans\n"
                          << formulas[i].python << "which gives " << join(result, " ; ")
                          << "\nand the program printed\n"
                          << join(printed, "\n") << "\n"
                          << red << "\n"
                          << shell_.trace;
        }
        ++compared;
        divided += divides ? 1 : 0;
    }
    // Guards against a test that passes by skipping: of 6000 formulas, more than 5000 must have
    // been compared.
    EXPECT_GT(compared, count * 5 / 6);
    // Each kind of item that was drawn must have come up often enough to count as covered, more
    // than 30 times in 6000 formulas. A change of the odds in the maker can make this fail.
    for (const auto& [item, times] : maker.drawn)
        EXPECT_GT(times, count / 200) << item;
    std::string drawn;
    for (const auto& [item, times] : maker.drawn)
        drawn += fmt::format(" {} {},", item, times);
    // Reports the tallies on success too, so that a shift in what the test covers can be seen.
    std::printf("%d formulas, %d compared (%d of them ending at a division by zero), %d not compared: a matrix too "
                "close to singular or not finite, or prints that move with the rounding of a matrix routine; "
                "drawn:%s\n",
                count, compared, divided, uncertain, drawn.c_str());
}

} // namespace
} // namespace tavrik::test
