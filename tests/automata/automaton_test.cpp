#include "automata/compiler.h"
#include "automata/rule_test.h"
#include "automata/run_image.h"
#include "automata/run_state.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "shell/folders.h"
#include "support/environment.h"

namespace tavrik::test {
namespace {

using testing::HasSubstr;
using testing::Not;

/// The calculator's grammar, compiled into the data root of the test.
class Formula : public RuleTest {
protected:
    Formula()
    {
        firstDocTab = curDocSlot = 1;
        docSlotCount = 2;
        const std::string source = sourcePath("share/seed/Automatons/formula.xml");
        initDocSlot(curDocSlot, "formula", source);
        EXPECT_TRUE(readElemFile(source));
        EXPECT_TRUE(expandVenue());
        EXPECT_TRUE(buildAutomaton(row("_formula"))) << shell_.trace;
    }

    /// The signature of a formula, or the outcome message when the engine refuses it.
    std::string signatureOf(std::string_view formula)
    {
        shell_.trace.clear();
        setTextRegister("__a", "");
        EXPECT_TRUE(runImage(formula, formulaImage));
        if (const auto refused = shell_.trace.find("Internal Core"); refused != std::string::npos)
            return shell_.trace.substr(refused, shell_.trace.find('\n', refused) - refused);
        return registerText("__a");
    }
};

TEST_F(Formula, ReadsTheCalculatorsLanguage)
{
    struct Case {
        std::string_view formula, signature;
    };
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
        {"x=2+", "Internal Core ...... Does not Conform to Syntax Rules"},
        {"x=(2", "Internal Core ...... Does not Conform to Syntax Rules"},
        {"x=", "Internal Core ...... Does not Conform to Syntax Rules"},
    };
    for (const auto& [formula, signature] : cases)
        EXPECT_EQ(signatureOf(formula), signature) << shell_.trace;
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
        return joinPath(szDataRoot, "Automatons/AutoImages/" + std::string(name) + ".$1.c");
    }

    bool build(std::string_view rule)
    {
        shell_.trace.clear();
        return buildAutomaton(row(rule));
    }

    std::string outcomeOf(std::string_view input, std::string_view image = "r")
    {
        shell_.trace.clear();
        runImage(input, image);
        const auto found = shell_.trace.find("Internal Core");
        return found == std::string::npos ? "" : shell_.trace.substr(found, shell_.trace.find('\n', found) - found);
    }
};

TEST_F(Compiler, RefusesRuleSetsItCannotCompile)
{
    struct Case {
        std::string_view grammar, rule, message;
    };
    const Case cases[] = {
        {"e ::= e \"+\" t | t ;\nt ::= \"x\" ;", "e", "Build Aborted: Recursion Detected"},
        {"r ::= \"a\" missing ;", "r", "Build Aborted: rule cannot be located [missing]"},
        {"r ::= \"ab\" .mask ;", "r", "Build Aborted: built-in \".mask\" not compiled by this version"},
    };
    for (const auto& [grammar, rule, message] : cases) {
        loadGrammar(grammar);
        EXPECT_FALSE(build(rule)) << grammar;
        EXPECT_THAT(shell_.errors, HasSubstr(message));
        EXPECT_THAT(shell_.trace, Not(HasSubstr("Build Completed")));
        EXPECT_FALSE(fileExists(imagePath(rule))) << grammar;
        shell_.errors.clear();
    }
    load("10:r\n 1 0 0 2000:ab\n");
    EXPECT_FALSE(build("r"));
    EXPECT_THAT(shell_.errors, HasSubstr("Build Aborted: Not option only functions with a single byte."));
}

TEST_F(Compiler, WritesTheSameImageEachTimeAndRunsIt)
{
    loadGrammar("r ::= \"ab\" | \"ac\" | t ;\nt ::= \"a\" \"x\" { \"y\" } ;");
    ASSERT_TRUE(build("r")) << shell_.trace;
    EXPECT_THAT(shell_.trace, HasSubstr("    Atomic Rule [t]"));
    const auto first = readFile(imagePath("r"));
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->starts_with("unsigned short map[ ] = {\n"));
    EXPECT_TRUE(first->ends_with("};"));
    ASSERT_TRUE(build("r"));
    EXPECT_EQ(readFile(imagePath("r")), first);

    // Keywords that share their first byte are tried in turn, and the rule that follows them last.
    EXPECT_EQ(outcomeOf("ac"), "");
    EXPECT_EQ(outcomeOf("ab"), "");
    EXPECT_EQ(outcomeOf("axyy"), "");
    EXPECT_EQ(registerText("__a"), "#0+t<axyy>");
    EXPECT_EQ(outcomeOf("ad"), "Internal Core ...... Does not Conform to Syntax Rules");
    EXPECT_EQ(outcomeOf("acb"), "Internal Core ...... Does not Conform to Syntax Rules");
}

TEST_F(Compiler, EngineStopsWhereARunMakesNoProgress)
{
    load("10:r\n 3:.sup 1\n");
    ASSERT_TRUE(build("r")) << shell_.trace;
    EXPECT_EQ(outcomeOf("abc"), "Internal Core ...... Stopped: no progress");
}

TEST_F(Compiler, ImagesAreCheckedBeforeTheyRun)
{
    shell_.errors.clear();
    EXPECT_FALSE(runImage("x", "absent"));
    EXPECT_THAT(shell_.errors, HasSubstr("\"absent\" was not found"));
    EXPECT_FALSE(runImage("x", "../r"));

    loadGrammar("r ::= \"ab\" ;");
    ASSERT_TRUE(build("r"));
    std::string image = *readFile(imagePath("r"));
    const std::string damaged[] = {
        image.substr(0, image.rfind(',')) + "};",                                // a word short of its header
        "unsigned short map[ ] = { 0x0009, 0, 0xffff, 0, 0xfff0, 0, 0, 0, 0 };", // offsets outside
    };
    for (const std::string& text : damaged) {
        ASSERT_FALSE(writeFileAtomic(imagePath("r"), text));
        shell_.errors.clear();
        EXPECT_FALSE(runImage("ab", "r"));
        EXPECT_THAT(shell_.errors, HasSubstr("is damaged"));
    }
}

} // namespace
} // namespace tavrik::test
