#include "platform/scope.h"
#include "pylink/channel.h"
#include "pylink/interpreters.h"
#include "support/app_test.h"
#include "ui/dialogs.h"

namespace tavrik::test {
namespace {

using namespace testing;

class BusyPeers : public AppTest {
protected:
    void SetUp() override { start(); }

    /// Leaves a statement running in the embedded interpreter, as a user who stops waiting for it.
    static void leaveRunning(std::string_view statement)
    {
        constexpr std::chrono::milliseconds moment{300};
        const ScopedValue impatient(exchangeLimits, ExchangeLimits{moment, moment, moment});
        EXPECT_THAT(python(statement), HasSubstr("Unable to communicate"));
    }

    void restartFromComponents()
    {
        pressTool("Control and Communications");
        pressTool("Python Components");
        clearTrace();
        pressButton(*dialogs().tool, "Restart");
    }
};

TEST_F(BusyPeers, RestartBreaksIntoASleepOfTheEmbeddedPython)
{
    python("forgotten = 1");
    leaveRunning("import time; time.sleep(3000)");
    restartFromComponents();
    EXPECT_THAT(trace(), StartsWith("Restart Python: the embedded Python "));
    EXPECT_EQ(traceErrors(), "");
    EXPECT_EQ(python("print(6*7)"), "42");
    EXPECT_THAT(python("forgotten"), HasSubstr("NameError"));
}

TEST_F(BusyPeers, ACallThatCannotBeBrokenIntoIsNamedAtTheRestart)
{
    // A C function called with the interpreter's lock held neither sees an exception nor lets a signal be sent.
    leaveRunning("import ctypes; ctypes.PyDLL(None).sleep(4)");
    restartFromComponents();
    EXPECT_THAT(traceErrors(), AllOf(HasSubstr("Cannot restart the embedded Python"),
                                     HasSubstr("cannot be interrupted"), HasSubstr("Python Components")));
    EXPECT_THAT(traceErrors(), Not(HasSubstr("Unable to communicate")));
    EXPECT_TRUE(waitUntil([] { return python("print(1)") == "1"; }));
}

} // namespace
} // namespace tavrik::test
