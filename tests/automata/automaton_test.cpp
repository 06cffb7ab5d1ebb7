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
