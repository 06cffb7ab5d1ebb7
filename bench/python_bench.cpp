#include "bench.h"
#include "pylink/client.h"
#include "pylink/interpreters.h"
#include "support/app_test.h"

namespace tavrik::bench {
namespace {

using PythonSpeed = test::AppTest;

TEST_F(PythonSpeed, StatementsAndCalls)
{
    constexpr int runs = 501;
    start();
    for (const auto& [index, name] : {std::pair{0, "embedded"}, {1, "bridge"}}) {
        padInterp.fill(index);
        ASSERT_EQ(python("6*7"), "42");
        report(fmt::format("Python, {}: a statement printed into Trace", name),
               milliseconds([] { runScript("print(6*7)\n"); }, runs), 1);
        report(fmt::format("Python, {}: a statement with a tr. call", name),
               milliseconds([] { runScript("x=tr.job(echo)\n"); }, runs), 1);
    }
}

} // namespace
} // namespace tavrik::bench
