#include "automata/proc_args.h"
#include "automata/run_state.h"
#include "automata/signature.h"
#include "data/data_slots.h"
#include "data/sheet_rows.h"
#include "elements/attr_line.h"
#include "elements/variables.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "support/app_test.h"

namespace tavrik::test {
namespace {

using testing::HasSubstr;

/// The calculator in the running program, with its sheets and its interpreter, given signatures as an automaton
/// run leaves them.
class Calculator : public AppTest {
protected:
    void SetUp() override { start(); }

    static void run(std::string_view signature)
    {
        EXPECT_EQ(setRegister("__a", signature, static_cast<int>(ArgType::Signature)), 0u);
        runSignature("__a");
    }
};

TEST_F(Calculator, ShowsMatricesInTheSheet)
{
    pressTool("Sheet");
    pickTab("SERIES");
    clearTrace();
    run("#0+dest<A>(mat+num<1>+num<2>+num<3>*nl+num<4>)mat*assign+dest<B>+ident<A>*inv*assign"
        "+dest<B>*assign+ident<A>*det*print");
    EXPECT_THAT(trace(), HasSubstr("Print: -2."));
    EXPECT_EQ(traceErrors(), "Print: -2.\n");
    std::vector<std::string> shown;
    for (const NodeId tree : siblingsFrom(youngerSibling(curSheetSlot().root)))
        for (const NodeId row : children(datasetHeader(tree)))
            shown.push_back(titleOf(row));
    EXPECT_THAT(shown, testing::ElementsAre("B =", "-2.,1.", "1.5,-0.5"));
}

TEST_F(Calculator, AsksForADataFileInPythonsFolder)
{
    const std::string folder(trim(python("import os\nprint(os.getcwd())")));
    const std::string file = joinPath(folder, "calculator-input.csv");
    ASSERT_FALSE(writeFileAtomic(file, "a,b\n1,2\n"));
    expectFileDialog(file);
    run("#0+num<0>*infile");
    EXPECT_EQ(autoInput.firstText(), "'calculator-input.csv'");
    EXPECT_EQ(procArgCount(), 0);
}

} // namespace
} // namespace tavrik::test
