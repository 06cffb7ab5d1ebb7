/*
 * Compiles grammars into automaton images, which are text files of 16-bit words under the test's
 * data root, then runs the images over input and compares what comes out. An accepted input leaves
 * a signature in the text register "__a", a postfix record of what was read and done; a refused
 * one leaves a message in the trace. Register, trace and error text outlive a run, so the helpers
 * and tests clear them before they look. The calculator's grammar is checked against fixed cases
 * and random arithmetic, and small rule sets and hand-made images check the compiler's refusals
 * and the engine's limits. A rule has to be built before its image can run.
 */
#include "automata/compiler.h"
#include "automata/core_engine.h"
#include "automata/image_text.h"
#include "automata/rule_test.h"
#include "automata/run_image.h"
#include "automata/run_state.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "shell/flag_words.h"
#include "shell/folders.h"
#include "shell/settings.h"
#include "support/environment.h"

#include <cmath>
#include <map>
#include <random>

namespace tavrik::test {
namespace {

using testing::HasSubstr;
using testing::Not;

/// The calculator's grammar, compiled into the data root of the test.
class Formula : public RuleTest {
protected:
    // GoogleTest makes a new fixture object for each test, so every test of this group loads the
    // grammar anew.
    Formula() { loadCalculatorGrammar(); }

    /// The signature of a formula, or the outcome message when the engine refuses it.
    std::string signatureOf(std::string_view formula)
    {
        // Trace and register are emptied first; otherwise a refusal or a signature of the formula
        // before could be taken for this one's.
        shell_.trace.clear();
        setTextRegister("__a", "");
        // A refused formula also counts as a run, so true is expected in both cases. False would
        // mean that the image itself could not be used.
        EXPECT_TRUE(runImage(formula, formulaImage));
        // The message is cut from the trace from its first word to the end of its line.
        for (const std::string_view refusal : {"Does not conform", "Stray"})
            if (const auto refused = shell_.trace.find(refusal); refused != std::string::npos)
                return shell_.trace.substr(refused, shell_.trace.find('\n', refused) - refused);
        return registerText("__a");
    }
};

TEST_F(Formula, ReadsTheCalculatorsLanguage)
{
    struct Case {
        std::string_view formula, signature;
    };
    // In a signature "+name<text>" is something read and "*name" an action on what came before, so
    // 2+3*4 gives 2, 3, 4, mul, add. The order also shows grouping: 10-3-2 subtracts the 3 before
    // the 2 is read, and in -x^2 the power stands inside the neg brackets. Positions count from 0:
    // in "print(--1)" the second minus is at 7, and "x=2+" ends at 4, one past its last character.
    const Case cases[] = {
        {"print(2+3*4)", "#0+num<2>+num<3>+num<4>*mul*add*print"},
        {"x=10-3-2", "#0+dest<x>+num<10>+num<3>*sub+num<2>*sub*assign"},
        {"y = 5-3 ;print( y )", "#0+dest<y>+num<5>+num<3>*sub*assign+ident<y>*print"},
        {"print(-x^2)", "#0(neg+ident<x>+num<2>*up)neg*print"},
        {"A=[1,2;3,4];B=inv(A);show(B);print(det(A))",
         "#0+dest<A>(mat+num<1>+num<2>+num<3>*nl+num<4>)mat*assign+dest<B>+ident<A>*inv*assign+dest<B>*assign"
         "+ident<A>*det*print"},
        // keywords end at a name character, so "sinx" is a name
        {"print(sinx+sin(x)+sinh(1))", "#0+ident<sinx>+ident<x>*sin*add+num<1>*sinh*add*print"},
        {"print(1>=2 & 3<4|0)", "#0+num<1>+num<2>*ge+num<3>+num<4>*lt*infixand+num<0>*infixor*print"},
        {"x1=5;print(x1)", "#0+dest<x1>+num<5>*assign+ident<x1>*print"},
        {"B=A'", "#0+dest<B>+ident<A'>*assign"},
        {"A=[a1:b2]", "#0+dest<A>(mat+ident<a1>+ident<b2>*tbl)mat*assign"},
        {"while(i<2);while(j<2);j=j+1;rep;i=i+1;end",
         "#0(while+ident<i>+num<2>*lt)while(while+ident<j>+num<2>*lt)while+dest<j>+ident<j>+num<1>*add*assign"
         "+rep<rep>+dest<i>+ident<i>+num<1>*add*assign+rep<end>"},
        // "rep" and "end" are words of their own only
        {"e1=2;rep2=3;print(end1)", "#0+dest<e1>+num<2>*assign+dest<rep2>+num<3>*assign+ident<end1>*print"},
        {"x=2+", "Does not conform to the syntax at position 4: the text ends too soon"},
        {"x=(2", "Does not conform to the syntax at position 4: the text ends too soon"},
        {"x=", "Does not conform to the syntax at position 2: the text ends too soon"},
        // what the grammar does not derive is refused where it stops, however far the engine went on another way
        {"print(--1)", "Does not conform to the syntax at position 7: '-'"},
        {"print(3*--2)", "Does not conform to the syntax at position 9: '-'"},
        {"x=--5;print(x)", "Does not conform to the syntax at position 3: '-'"},
        {"x=1;;", "Stray \";\" at position 4: there is no statement before it."},
        // a keyword that no parenthesis follows is a name
        {"print(sin)", "#0+ident<sin>*print"},
        {"print(det+1)", "#0+ident<det>+num<1>*add*print"},
        {"x=sin;print(7)", "#0+dest<x>+ident<sin>*assign+num<7>*print"},
        {"print=1", "#0+dest<print>+num<1>*assign"},
    };
    for (const auto& [formula, signature] : cases)
        EXPECT_EQ(signatureOf(formula), signature) << shell_.trace;
}

TEST_F(Formula, ShowsTheEnginesOwnLinesOfARefusalOnlyWhenTracing)
{
    // The first run is made without the Trace flag and must show the user one line and none of the
    // engine's own.
    EXPECT_EQ(signatureOf("print(--1)"), "Does not conform to the syntax at position 7: '-'");
    EXPECT_EQ(shell_.errors, "Does not conform to the syntax at position 7: '-'\n");
    EXPECT_THAT(shell_.trace, Not(HasSubstr("Problem at State")));
    EXPECT_THAT(shell_.trace, Not(HasSubstr("Internal Core")));

    // The flag lives in the shared settings, so it is cleared straight after the run. What
    // signatureOf() returns is not needed here; the trace it leaves is.
    settings().sys2Flags.set(Sys2::Trace);
    signatureOf("print(--1)");
    settings().sys2Flags.clear(Sys2::Trace);
    EXPECT_THAT(shell_.trace, HasSubstr("Problem at State"));
    EXPECT_THAT(shell_.trace, HasSubstr("Internal Core ...... Does not Conform to Syntax Rules"));
}

TEST_F(Formula, ARefusalIsTracedAsTheLastWayThroughTheRulesEnds)
{
    // The last way tried returns to where nothing reads the ")" on: it is left out, but the text is refused as it
    // refuses it, and at the place where the furthest way broke off.
    settings().sys2Flags.set(Sys2::Trace);
    // Position 13 is the ")" that ends the text. The message to the user has its usual form,
    // although the engine's own line names another outcome than in the test above.
    EXPECT_EQ(signatureOf("n=.3/+proc.G()"), "Does not conform to the syntax at position 13: ')'");
    settings().sys2Flags.clear(Sys2::Trace);
    EXPECT_THAT(shell_.trace, HasSubstr("Internal Core ...... More Signature than Rules"));
}

/// Random arithmetic, its value worked out directly, and the value of the postfix signature the engine writes.
class RandomArithmetic {
public:
    // The same seed gives the same expressions on every run with one standard library, so a
    // failure can be repeated.
    explicit RandomArithmetic(unsigned seed) : random_(seed) {}

    /// An expression of numbers, + - * / ^, negation and parentheses, and its value.
    std::pair<std::string, double> sum(int depth)
    {
        // The methods follow the precedence of the operators: sum() calls term(), then unary(),
        // power() and primary(), and each returns text and value together. Up to two more terms
        // are folded in from the left, so 8-3-2 is worth 3, not 7.
        auto [text, value] = term(depth);
        for (int more = pick(3); more > 0; --more) {
            const bool plus = pick(2) == 0;
            const auto [right, rightValue] = term(depth);
            text += (plus ? "+" : "-") + right;
            value = plus ? value + rightValue : value - rightValue;
        }
        return {text, value};
    }

    // A stack machine over the signature. For "#0+num<2>+num<3>*mul" it passes over "#0", pushes 2
    // and 3, and replaces them with 6. An item it does not know gives nullopt.
    static std::optional<double> evaluate(std::string_view signature)
    {
        std::vector<double> stack;
        const auto pop = [&stack] {
            const double top = stack.back();
            stack.pop_back();
            return top;
        };
        for (std::size_t at = 0; at < signature.size();) {
            const char kind = signature[at++];
            // An item is one kind character and a name that runs to the next special character.
            // "<" is among these, so an operand's name stops before its text. Without a further
            // one the name takes the rest, and the loop ends.
            const std::size_t end = signature.find_first_of("+*()#<", at);
            const std::string name(signature.substr(at, end - at));
            at = end == std::string_view::npos ? signature.size() : end;
            if (kind == '+') {
                const std::size_t close = signature.find('>', at);
                // The operand's name is not looked at, since the random expressions contain
                // nothing but numbers. The text between "<" and ">" is the value.
                stack.push_back(std::stod(std::string(signature.substr(at + 1, close - at - 1))));
                at = close + 1;
            } else if (kind == ')' && name == "neg") {
                // Negation acts at the closing ")neg", when the operand has been worked out; the
                // opening "(neg" does nothing. So "(neg+num<2>+num<2>*up)neg" is -4.
                stack.back() = -stack.back();
            } else if (kind == '*' && stack.size() >= 2) {
                // The right operand was pushed last and comes off first. The other way round, 10-3
                // would give -7 and every quotient would be turned over.
                const double right = pop();
                const double left = pop();
                // All five results are worked out before one is picked by name. A quotient by zero
                // is an infinity or NaN in floating point, and does no harm when another operation
                // is meant.
                const std::map<std::string, double> results = {{"add", left + right},
                                                               {"sub", left - right},
                                                               {"mul", left * right},
                                                               {"div", left / right},
                                                               {"up", std::pow(left, right)}};
                if (!results.contains(name))
                    return std::nullopt;
                stack.push_back(results.at(name));
            } else if (kind != '#' && kind != '(') {
                // Reached by an action with fewer than two values on the stack, by a closing
                // bracket other than neg, and by an unknown kind.
                return std::nullopt;
            } else {
                while (at < signature.size() && std::isdigit(static_cast<unsigned char>(signature[at])))
                    ++at;
            }
        }
        // A complete expression leaves exactly one value. None or several mean that the signature
        // lacks an operation or an operand.
        return stack.size() == 1 ? std::optional(stack.front()) : std::nullopt;
    }

private:
    // The distribution includes both ends, so pick(3) gives 0, 1 or 2. The argument must be at
    // least 1.
    int pick(int below) { return std::uniform_int_distribution(0, below - 1)(random_); }

    std::pair<std::string, double> term(int depth)
    {
        // Folded from the left like sum(): 8/4*2 is 4. A divisor such as (2-2) can be zero; the
        // test leaves such values out.
        auto [text, value] = unary(depth);
        for (int more = pick(3); more > 0; --more) {
            const bool times = pick(2) == 0;
            const auto [right, rightValue] = unary(depth);
            text += (times ? "*" : "/") + right;
            value = times ? value * rightValue : value / rightValue;
        }
        return {text, value};
    }

    std::pair<std::string, double> unary(int depth)
    {
        // One operand in four is negated. The minus applies to the whole power, so -2^2 is worth
        // -4, as the grammar reads it. The text from power() starts with a digit or a parenthesis,
        // so two negations never meet, which the grammar would refuse; "2--3", a subtraction and a
        // negation, can occur.
        if (pick(4) != 0)
            return power(depth);
        const auto [text, value] = power(depth);
        return {"-" + text, -value};
    }

    std::pair<std::string, double> power(int depth)
    {
        auto [text, value] = primary(depth);
        if (pick(5) == 0) {
            // The exponent may have a sign and an exponent of its own, so 2^3^2 is 2^(3^2), or
            // 512. The depth can fall below zero here; primary() then gives plain numbers, and the
            // chain ends by chance, as four powers in five have no exponent.
            const auto [exponent, exponentValue] = unary(depth - 1);
            return {text + "^" + exponent, std::pow(value, exponentValue)};
        }
        return {text, value};
    }

    std::pair<std::string, double> primary(int depth)
    {
        // Parentheses need depth left and use up one level, which bounds their nesting.
        if (depth > 0 && pick(3) == 0) {
            const auto [text, value] = sum(depth - 1);
            return {"(" + text + ")", value};
        }
        // Numbers run from 1 to 9. Zero and negative values come about through operations alone.
        const int number = 1 + pick(9);
        return {std::to_string(number), number};
    }

    std::mt19937 random_;
};

TEST_F(Formula, AgreesWithArithmeticOnRandomExpressions)
{
    RandomArithmetic arithmetic(20261228);
    int compared = 0;
    for (int round = 0; round < 600; ++round) {
        const auto [expression, expected] = arithmetic.sum(3);
        // NaN and infinities have to be caught by isfinite(), because a NaN compares false with
        // any bound. They arise from division by zero or from a fractional power of a negative
        // number.
        if (!std::isfinite(expected) || std::abs(expected) > 1e12)
            continue;
        const std::string signature = signatureOf("print(" + expression + ")");
        ASSERT_TRUE(signature.ends_with("*print")) << expression << " gives " << signature;
        // Takes off the six characters of "*print", which evaluate() does not know. The assertion
        // before it makes sure that they are there, and that the formula was not refused.
        const auto value = RandomArithmetic::evaluate(signature.substr(0, signature.size() - 6));
        ASSERT_TRUE(value) << expression << " gives " << signature;
        // The tolerance is relative above 1 and fixed below it: 5e-6 for a value of 5000, 1e-9 for
        // 0.001.
        EXPECT_NEAR(*value, expected, 1e-9 * std::max(1.0, std::abs(expected))) << expression << " gives " << signature;
        ++compared;
    }
    // Guards against a test that passes because nearly every expression was skipped: more than
    // half of the 600 rounds must have been compared.
    EXPECT_GT(compared, 300);
}

} // namespace
} // namespace tavrik::test

namespace tavrik::test {
namespace {

/// Small rule sets, compiled into the test's data root.
class Compiler : public RuleTest {
protected:
    static std::string imagePath(std::string_view name)
    {
        // For the rule "r" this is Automatons/AutoImages/r.$1.c below the data root. Tests read,
        // replace and look for images by this path.
        return joinPath(folders().szDataRoot, "Automatons/AutoImages/" + std::string(name) + ".$1.c");
    }

    bool build(std::string_view rule)
    {
        // The trace is cleared here but the error text is not, so a test that makes several builds
        // clears that itself.
        shell_.trace.clear();
        return buildAutomaton(row(rule));
    }

    // Returns the line that tells why the input was refused, or an empty string when the trace
    // holds no such line. What runImage() returns is not looked at, so the image must have been
    // built or written before.
    std::string outcomeOf(std::string_view input, std::string_view image = "r")
    {
        shell_.trace.clear();
        runImage(input, image);
        // The message for the user is looked for first and the engine's line second. The search
        // minds case, so the engine's "Does not Conform" is not mistaken for it.
        auto found = shell_.trace.find("Does not conform");
        if (found == std::string::npos)
            found = shell_.trace.find("Internal Core");
        return found == std::string::npos ? "" : shell_.trace.substr(found, shell_.trace.find('\n', found) - found);
    }
};

TEST_F(Compiler, RefusesRuleSetsItCannotCompile)
{
    struct Case {
        std::string_view grammar, rule, message;
    };
    // In order: a rule that begins with itself, a reference to a rule that does not exist, a
    // built-in that is not compiled, and a loop around a rule that may match nothing.
    const Case cases[] = {
        {"e ::= e \"+\" t | t ;\nt ::= \"x\" ;", "e", "Build Aborted: Recursion Detected"},
        {"r ::= \"a\" missing ;", "r", "Build Aborted: rule cannot be located [missing]"},
        {"r ::= \"ab\" .mask ;", "r", "Build Aborted: built-in \".mask\" not compiled by this version"},
        // a loop whose body can match nothing would expand for ever
        {"r ::= { t } \"b\" ;\nt ::= [ \"a\" ] ;", "r", "Build Aborted: rule [r] can repeat without reading anything"},
    };
    for (const auto& [grammar, rule, message] : cases) {
        loadGrammar(grammar);
        EXPECT_FALSE(build(rule)) << grammar;
        EXPECT_THAT(shell_.errors, HasSubstr(message));
        EXPECT_THAT(shell_.trace, Not(HasSubstr("Build Completed")));
        // A refused build must leave no image behind. Several cases share the rule "r", so a file
        // written by one of them would show up in the next.
        EXPECT_FALSE(fileExists(imagePath(rule))) << grammar;
        // Without this, the message of one case could satisfy the check of a later one.
        shell_.errors.clear();
    }
    // Written as rule rows, not as grammar text: the Not option stands on the two bytes "ab", and
    // the compiler takes it with one byte alone.
    load("10:r\n 1 0 0 2000:ab\n");
    EXPECT_FALSE(build("r"));
    EXPECT_THAT(shell_.errors, HasSubstr("Build Aborted: Not option only functions with a single byte."));
}

TEST_F(Compiler, WritesTheSameImageEachTimeAndRunsIt)
{
    // All three alternatives begin with "a", so the engine cannot choose by the first byte and has
    // to come back from a failed one. "axyy" passes "ab" and "ac" before it is read by t.
    loadGrammar("r ::= \"ab\" | \"ac\" | t ;\nt ::= \"a\" \"x\" { \"y\" } ;");
    ASSERT_TRUE(build("r")) << shell_.trace;
    EXPECT_THAT(shell_.trace, HasSubstr("    Atomic Rule [t]"));
    const auto first = readFile(imagePath("r"));
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->starts_with("unsigned short map[ ] = {\n"));
    EXPECT_TRUE(first->ends_with("};"));
    ASSERT_TRUE(build("r"));
    // The second build is compared with the first byte for byte, so the image may not depend on
    // anything that differs between builds.
    EXPECT_EQ(readFile(imagePath("r")), first);

    // Keywords that share their first byte are tried in turn, and the rule that follows them last.
    EXPECT_EQ(outcomeOf("ac"), "");
    EXPECT_EQ(outcomeOf("ab"), "");
    EXPECT_EQ(outcomeOf("axyy"), "");
    EXPECT_EQ(registerText("__a"), "#0+t<axyy>");
    // "a" alone fits, so the refusal is at position 1. In "acb" the rule is complete after "ac",
    // and the "b" left over at position 2 is refused.
    EXPECT_EQ(outcomeOf("ad"), "Does not conform to the syntax at position 1: 'd'");
    EXPECT_EQ(outcomeOf("acb"), "Does not conform to the syntax at position 2: 'b'");
}

TEST_F(Compiler, AnImageCallRunsOverWhatItsParenthesesHold)
{
    load("10:r\n 9 0 1:\n 11 0 1:[A-Za-z0-9_]\n 1 0 1:(\n 1 0 1:)\n 6:\n");
    ASSERT_TRUE(build("r")) << shell_.trace;
    struct Case {
        std::string_view text, signature;
    };
    // The argument runs to the parenthesis that matches the first, so the inner pair in "a(b)c"
    // belongs to it. An unclosed call and a bare name run with nothing read and leave just "#0".
    // The character reference &#x28; counts as "(".
    const Case cases[] = {
        {"r (a(b)c)", "#0+r<a(b)c>"}, {" r(x)", "#0+r<x>"}, {"r(ab", "#0"}, {"r", "#0"}, {"r &#x28;y)", "#0+r<y>"},
    };
    for (const auto& [text, signature] : cases) {
        setTextRegister("__a", "");
        EXPECT_TRUE(runImageCall(text)) << text;
        EXPECT_EQ(registerText("__a"), signature) << text;
    }
    // Parentheses without an image name before them are refused.
    EXPECT_FALSE(runImageCall("(x)"));

    const std::string file = writeHomeFile("input.txt", "abc");
    // Here the parentheses hold a path, and the image runs over the content of that file: "abc" is
    // read, not the name. A file that cannot be opened makes the call fail.
    EXPECT_TRUE(runImageCall("r (" + file + ")", ImageArgument::FilePath));
    EXPECT_EQ(registerText("__a"), "#0+r<abc>");
    shell_.errors.clear();
    EXPECT_FALSE(runImageCall("r (" + file + ".missing)", ImageArgument::FilePath));
    EXPECT_THAT(shell_.errors, HasSubstr("Cannot open file for read"));
}

TEST_F(Compiler, BlanksCountOnlyWhereARuleWsExists)
{
    loadGrammar("r ::= \"a\" \"b\" ;");
    ASSERT_TRUE(build("r"));
    // Without a rule _ws the engine passes over blanks between the parts of a rule, so "a b" is
    // accepted like "ab".
    EXPECT_EQ(outcomeOf("a b"), "");

    loadGrammar("r ::= \"a\" \"b\" ;\n_ws ::= \" \" ;");
    ASSERT_TRUE(build("r"));
    // The written image is read back into its words to look at the flags in word 6 of the header.
    // With the rule _ws present the flag is set, and a blank must then be read by some rule: in "a
    // b" nothing reads the one at position 1.
    const auto words = parseAutoImage(*readFile(imagePath("r")), "r");
    ASSERT_TRUE(words);
    EXPECT_EQ(words->at(6), static_cast<int>(ImageFlag::Whitespace));
    EXPECT_EQ(outcomeOf("ab"), "");
    EXPECT_EQ(outcomeOf("a b"), "Does not conform to the syntax at position 1: ' '");
}

TEST_F(Compiler, EngineStopsWhereARunMakesNoProgress)
{
    load("10:r\n 3:.sup 1\n");
    // The rule compiles, so it is the engine that has to notice at run time that nothing is being
    // read.
    ASSERT_TRUE(build("r")) << shell_.trace;
    EXPECT_EQ(outcomeOf("abc"), "Internal Core ...... Stopped: no progress");
}

TEST_F(Compiler, EngineStopsADamagedImageThatGoesRoundForEver)
{
    // A failed keyword before a loop marker sends the engine back to a word that reads one byte and tries the
    // keyword again from where the frame began: the same two words for ever, two billion times.
    const std::string words =
        "71,0,12,0,14,0,0,0,53,0,0,0,8,10,46,0,0,0,0,0,0,0,0,251,0,0,1024,0,0,0,62976,59251,30768,14129,12320,8240,"
        "11312,12408,12592,11314,12336,9264,48642,15642,22007,0,30768,12384,12393,12408,30769,12336,0,12391,12332,"
        "10389,38293,38293,38293,65429,65535,65535,65535,38155,38293,38293,38293,149,14,149,0";
    const auto image = parseAutoImage(words, "damaged");
    ASSERT_TRUE(image);
    CoreRegisters registers{};
    // Three unlike inputs end in the same outcome, since the round lies in the image and not in
    // the text.
    for (const std::string_view input : {"x", "1+2*(3-4)/y", "\"a\" b; c"})
        EXPECT_EQ(runCoreEngine(*image, input, registers).outcome, static_cast<int>(CoreOutcome::NoProgress)) << input;

    loadGrammar("r ::= \"ab\" ;");
    ASSERT_TRUE(build("r"));
    // The same words now take the usual way, from a file through runImage(), to check that the
    // outcome reaches the user as a message. The write is asserted false because its result tells
    // of an error, not of success.
    ASSERT_FALSE(writeFileAtomic(imagePath("r"), "unsigned short map[ ] = { " + words + " };"));
    EXPECT_EQ(outcomeOf("1+2*(3-4)/y"), "Internal Core ...... Stopped: no progress");
}

TEST_F(Compiler, EngineStopsADamagedImageThatKeepsAlternativesWithoutReading)
{
    // Word 3 keeps the alternative at word 5 and calls state 1, which leads back to word 3 on every byte: a round
    // that reads nothing and only adds alternatives, until four million of them filled 650 MB.
    const auto image = parseAutoImage("25,0,14,0,17,0,0,0, 0,0, 3,0, 0,0, 8,10,12, 1,32,1,66,33,2,0,1", "damaged");
    ASSERT_TRUE(image);
    CoreRegisters registers{};
    EXPECT_EQ(runCoreEngine(*image, "abc", registers).outcome, static_cast<int>(CoreOutcome::NoProgress));
}

TEST_F(Compiler, TheSignatureOfManyEngineCallsIsHeldToTheBoundOfOne)
{
    // Every engine call reads one byte and acts, so each adds a label: ten million bytes made 79 MB of signature.
    loadGrammar("r ::= \"ab\" ;");
    ASSERT_TRUE(build("r"));
    // A hand-made image under its own name, beside the one built for "r". Each byte it reads adds
    // one numbered label, which the short input "abc" shows as "#0#1#2".
    ASSERT_FALSE(writeFileAtomic(imagePath("acts"), "unsigned short map[ ] = { 25, 0, 14, 0, 17, 0, 0, 0, 0, 0, 6, 0, "
                                                    "0, 0, 8, 10, 12, 1, 32, 1, 4, 1, 0, 123, 1 };"));
    const auto image = parseAutoImage(*readFile(imagePath("acts")), "acts");
    ASSERT_TRUE(image);
    CoreRegisters registers{};
    EXPECT_EQ(runCoreEngine(*image, "abc", registers).signature, "#0#1#2");

    // If the labels go on as in the short run, those up to #99999 take 588890 bytes and later ones
    // 7 each, so 400000 bytes of input would need about 2.7 million. The bound is 0x100000, or
    // 1048576, the number in the message, and is reached before half of the input is read.
    const std::string input(400'000, 'a');
    const CoreResult result = runCoreEngine(*image, input, registers);
    EXPECT_EQ(result.outcome, static_cast<int>(CoreOutcome::SignatureFull));
    EXPECT_LE(result.signature.size(), 0x100000U);
    // Emptied first, so that the empty register checked at the end shows that this run stored
    // nothing.
    setTextRegister("__a", "");
    EXPECT_EQ(outcomeOf(input, "acts"), "Internal Core ...... Signature longer than 1048576 bytes");
    EXPECT_LT(shell_.trace.size(), 100'000U) << "the signature is shown by its start";
    EXPECT_EQ(registerText("__a"), "") << "nor is it run";
}

TEST_F(Compiler, ImagesAreCheckedBeforeTheyRun)
{
    shell_.errors.clear();
    EXPECT_FALSE(runImage("x", "absent"));
    EXPECT_THAT(shell_.errors, HasSubstr("\"absent\" was not found"));
    // A name that leads out of the image folder is refused.
    EXPECT_FALSE(runImage("x", "../r"));

    loadGrammar("r ::= \"ab\" ;");
    ASSERT_TRUE(build("r"));
    std::string image = *readFile(imagePath("r"));
    // The first text loses its last word, so the header counts one more than there are. The second
    // has the nine words that it counts, low word first, but its offsets point far beyond them, so
    // checking the count alone would let it through.
    const std::string damaged[] = {
        image.substr(0, image.rfind(',')) + "};",                                // a word short of its header
        "unsigned short map[ ] = { 0x0009, 0, 0xffff, 0, 0xfff0, 0, 0, 0, 0 };", // offsets outside
    };
    for (const std::string& text : damaged) {
        ASSERT_FALSE(writeFileAtomic(imagePath("r"), text));
        shell_.errors.clear();
        // False means that the image was not run at all, unlike input that the rules refuse, where
        // runImage() returns true.
        EXPECT_FALSE(runImage("ab", "r"));
        EXPECT_THAT(shell_.errors, HasSubstr("is damaged"));
    }
    // The count in the message is the header's, also where its high word has the top bit set.
    ASSERT_FALSE(writeFileAtomic(imagePath("r"), "unsigned short map[ ] = { 65535, 65535, 6, 0, 8, 0, 0, 0, 0 };"));
    shell_.errors.clear();
    EXPECT_FALSE(runImage("ab", "r"));
    // Both count words are 65535, and 65535 * 65536 + 65535 is 4294967295. Held in a signed 32-bit
    // number the count would be shown as -1.
    EXPECT_THAT(shell_.errors, HasSubstr("9 words where the header counts 4294967295"));
}

} // namespace
} // namespace tavrik::test
