#pragma once

#include "platform/scope.h"
#include "pylink/channel.h"
#include "pylink/client.h"
#include "pylink/interpreters.h"
#include "pylink/python_link.h"
#include "shell/folders.h"
#include "support/environment.h"
#include "support/headless_shell.h"

#include <gmock/gmock.h>

namespace tavrik::test {

/// The real interpreters, without a window.
class LinkTest : public testing::Test, protected HeadlessShell {
protected:
    void SetUp() override
    {
        folders().szInstallDir = stageFolder();
        folders().szPath = homeFolder();
        ASSERT_TRUE(startPythonLink());
        ASSERT_EQ(errors, "");
        // The libraries that priming imports in the background take no time from a test's exchanges.
        evalText("__import__('pytavrik').await_preloads()");
    }

    void TearDown() override { stopPythonLink(); }

    /// What the script adds to Trace.
    std::string run(std::string_view script, RunOutput output = RunOutput::Trace)
    {
        trace = errors = "";
        runScript(script, {.output = output});
        return trace;
    }

    /// Until the result goes, the link gives up on Python after a moment.
    ScopedValue<ExchangeLimits> impatience()
    {
        constexpr std::chrono::milliseconds moment{20};
        return {link.limits, ExchangeLimits{moment, moment, moment}};
    }

    /// The busy bar comes at once, and a Stop that has not helped soon offers Restart.
    ScopedValue<ExchangeLimits> quickStop()
    {
        constexpr std::chrono::milliseconds moment{20};
        return {link.limits, ExchangeLimits{.tick = moment, .stop = moment * 10}};
    }
};

} // namespace tavrik::test
