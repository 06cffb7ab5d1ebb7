#include "automata/browser_link.h"
#include "automata/rule_test.h"
#include "elements/base64.h"
#include "elements/messages.h"
#include "elements/xml_text.h"
#include "platform/local_socket.h"
#include "shell/settings.h"

#include <QTimer>

namespace tavrik::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

/// A stand-in for the browser helper, in a window that already shows the page.
class Browser : public RuleTest {
protected:
    Browser()
    {
        browserWindow = 0x2A;
        browserTimeout = std::chrono::milliseconds(200);
        resetBrowserSignal(BrowserSignal::Ready);
        signal("EventTavrikAccess", "set http://host/page");
        EXPECT_TRUE(waitForBrowserSignal(programRuleRun(), BrowserSignal::Ready, "report the page"));
        // The runs' messages start afresh, not on a new line after that of the wait.
        setMessageSink(setMessageSink({}));
    }

    static void signal(std::string_view name, std::string_view message)
    {
        LocalConnection::connect(browserSocketPath(name))->send(message);
    }

    /// Runs one recorded event; the rule then prints its input, or "failed".
    std::string replay(std::string_view recorded)
    {
        load("10:r\n 3:_keyb " + escapeText(recorded) + "\n  3:.print\n   6:\n 3:.print (failed)\n");
        return run("passed");
    }

    std::vector<std::string> received()
    {
        std::vector<std::string> messages;
        while (const auto call = helper_->take())
            messages.push_back(call->message);
        return messages;
    }

    std::optional<LocalServer> helper_ = LocalServer::listen(browserSocketPath("TavRikOutPipe"));
    std::optional<LocalServer> window_ = LocalServer::listen(browserSocketPath("TavRik2aOutPipe"));
};

TEST_F(Browser, SendsRecordedEvents)
{
    EXPECT_EQ(replay(R"(^|^~http://host/other?a=%s tag="HTML")"), "passed\n");
    EXPECT_EQ(replay(R"(^|^~http://host/page tag="INPUT" name="q" tavrik="1")"), "passed\n");
    EXPECT_THAT(received(), ElementsAre("url 0 2a ^|^~http://host/other?a=%s",
                                        R"(key 0 2a ^|^~http://host/page tag="INPUT" name="q" tavrik="1")"));

    helper_.reset();
    EXPECT_EQ(replay(R"(^|^~http://host/page tag="HTML")"), "passed\n");
}

TEST_F(Browser, SendsNothingForIncompleteOrUnsafeEvents)
{
    EXPECT_EQ(replay("no event"), "passed\n");
    EXPECT_EQ(replay(R"(^|^~http://host/page tag="BODY")"), "passed\n");
    EXPECT_EQ(replay("^|^~http://host/page"), "failed\n");
    EXPECT_EQ(replay("^|^~http://host/page "), "");
    EXPECT_THAT(replay(R"(^|^~--gpu-launcher=evil tag="A")"), HasSubstr("not an http or https address"));
    EXPECT_THAT(received(), IsEmpty());
}

TEST_F(Browser, UnpacksAPasswordButNeverLogsIt)
{
    settings().debugMode = true;
    const std::string packed = packText("se\"cret\x03pad");
    const std::string log = replay(R"(^|^~http://host/page tag="INPUT" type="password" value=")" + packed + "\"");
    settings().debugMode = false;
    EXPECT_THAT(received(), ElementsAre(testing::EndsWith(R"(type="password" value="se&quot;cret")")));
    EXPECT_THAT(log, HasSubstr(R"(type="password" value=""])"));
    EXPECT_THAT(log, Not(HasSubstr("cret")));
}

TEST_F(Browser, WaitsForAReturnValue)
{
    constexpr std::string_view query = R"(^|^~http://host/page tag="TD" tavrik="3")";
    signal("EventTavrikMon", "set stale");
    EXPECT_EQ(replay(query), "Waiting up to 0.2 seconds for the browser helper to send back the value of the page "
                             "element.\n\nFailed to receive a return value within 20 seconds.\n");

    browserTimeout = std::chrono::seconds(20);
    QTimer::singleShot(0, [] { signal("EventTavrikMon", "set 42"); });
    EXPECT_THAT(replay(query), testing::EndsWith("\n42\n"));
}

TEST_F(Browser, SaysAtOnceThatNoHelperListensAndWhatItWaitsFor)
{
    helper_.reset();
    window_.reset();
    std::string shownMeanwhile;
    QTimer::singleShot(50, [&] { shownMeanwhile = shell_.trace; });
    const std::string log = replay(R"(^|^~http://host/elsewhere tag="INPUT")");
    EXPECT_EQ(shownMeanwhile, "No browser helper is listening. Waiting up to 0.2 seconds for the browser helper to "
                              "report that a browser shows http://host/elsewhere.\n");
    EXPECT_THAT(log, HasSubstr("No browser reported showing http://host/elsewhere in time; the run stops."));
}

} // namespace
} // namespace tavrik::test
