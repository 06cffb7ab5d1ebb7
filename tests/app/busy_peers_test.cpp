/*
 * Keeps the application waiting on a silent peer, whether the embedded Python, a browser helper or
 * a web server, and checks what the user is told meanwhile and afterwards. Some tests leave a
 * statement running past a short reply limit and then press Restart in the Python Components tool.
 * The others run a blocking call while a timer samples Trace and the labels of the window from
 * inside it. The limits are lowered to 300 or 1500 ms, so a wait ends soon enough for a test.
 */
#include "automata/browser_link.h"
#include "elements/element_rows.h"
#include "frame/frame.h"
#include "frame/web_access.h"
#include "platform/local_socket.h"
#include "platform/scope.h"
#include "pylink/channel.h"
#include "pylink/client.h"
#include "pylink/interpreters.h"
#include "pylink/python_link.h"
#include "shell/shell.h"
#include "support/canvas_test.h"
#include "ui/dialogs.h"

#include <QDesktopServices>
#include <QLabel>
#include <QTcpServer>
#include <QTextBrowser>

namespace tavrik::test {
namespace {

using namespace testing;

class BusyPeers : public CanvasTest {
protected:
    void SetUp() override
    {
        // Web addresses opened through QDesktopServices go to browser_, so a test run starts no
        // browser on the desktop.
        start();
        for (const char* scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(scheme, &browser_, "setSource");
    }

    void TearDown() override
    {
        // The handlers are registered for the whole process, so they are taken back while browser_
        // still exists.
        for (const char* scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(scheme);
    }

    /// What Trace shows, and the notices, a moment after the call began.
    std::string shownWhile(const std::function<void()>& call)
    {
        // The timer runs in the window's own thread, so the call must serve events while it waits,
        // and last longer than 300 ms. The tests that use this allow their waits 1500 ms.
        std::string shown;
        QTimer::singleShot(300, [this, &shown] {
            shown = trace();
            for (const QLabel* notice : window().findChildren<QLabel*>())
                shown += "[" + notice->text().toStdString() + "]";
        });
        call();
        return shown;
    }

    /// Leaves a question running in the embedded interpreter, which is given up after a moment.
    static void leaveRunning(std::string_view statement)
    {
        constexpr std::chrono::milliseconds moment{300};
        const ScopedValue impatient(pythonLink().limits.reply, moment);
        // An empty answer alone could come from a statement that finished silently; the error line
        // below shows that it was left running.
        EXPECT_EQ(evalText(statement), "");
        EXPECT_THAT(traceErrors(), HasSubstr("has not answered in time and is still busy"));
    }

    void restartFromComponents()
    {
        pressTool("Control and Communications");
        pressTool("Python Components");
        // Cleared after the tool is open and before Restart, so the checks see the restart's own
        // lines and not the timeout that leaveRunning provoked.
        clearTrace();
        pressButton(*dialogs().tool, "Restart");
    }

private:
    QTextBrowser browser_; // stands in for the desktop's browser
};

TEST_F(BusyPeers, RestartBreaksIntoASleepOfTheEmbeddedPython)
{
    // The name serves as a marker: the NameError at the end shows that the restart dropped the old
    // state.
    python("forgotten = 1");
    leaveRunning("import time; time.sleep(3000)");
    restartFromComponents();
    EXPECT_THAT(trace(), StartsWith("Restart Python: the embedded Python "));
    EXPECT_THAT(trace(), HasSubstr("was running was stopped by Restart."));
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
    EXPECT_THAT(traceErrors(), Not(HasSubstr("has not answered")));
    // The refused restart leaves the interpreter in place, so it answers again once its sleep of 4
    // s is over; until then the question is repeated.
    EXPECT_TRUE(waitUntil([] { return python("print(1)") == "1"; }));
}

TEST_F(BusyPeers, ABrowserActionSaysAtOnceWhatItWaitsFor)
{
    const ScopedValue patient(browserTimeout, std::chrono::milliseconds(1500));
    openDiagram(R"(<vqzt rl="10" id="act"><vqzt rl="3" id="_keyb ^|^~http://127.0.0.1:1/page tag=&quot;INPUT&quot;"/>)"
                R"(</vqzt>)");
    clearTrace();
    // The announcement has to be there during the wait, so it is looked for in the sample; the
    // failure comes after it and is read from Trace once the call has returned.
    const std::string shown = shownWhile([this] { chooseOn("act", "Run Emulation"); });
    EXPECT_THAT(shown, HasSubstr("No browser helper is listening. Waiting up to 1.5 seconds for the browser helper to "
                                 "report that a browser shows http://127.0.0.1:1/page."));
    EXPECT_THAT(traceErrors(), HasSubstr("No browser reported showing http://127.0.0.1:1/page in time"));

    // A helper that listens but never answers keeps a web link waiting, and that is said too.
    const auto helper = LocalServer::listen(browserSocketPath("TavRikOutPipe"));
    ASSERT_TRUE(helper);
    // Being constexpr, the row can be used in the lambda below without a capture.
    constexpr int linkRow = 78;
    setElemId(linkRow, "link");
    setElemCode(linkRow, "http://127.0.0.1:1/other");
    elem(linkRow).subtype = 0;
    clearTrace();
    EXPECT_THAT(shownWhile([] { shell().openWebLink(linkRow); }),
                HasSubstr("Waiting up to 1.5 seconds for the browser helper to report that the browser shows "
                          "http://127.0.0.1:1/other."));
}

TEST_F(BusyPeers, AFetchFromASilentServerSaysWhatItWaitsFor)
{
    const ScopedValue patient(mainFrame().webAccess().slowestPage, std::chrono::milliseconds(1500));
    // The system completes the connection for a listening socket, but nothing here reads the
    // request or writes an answer. Listening without a port number takes a free one, hence
    // serverPort() in the address.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const std::string address = fmt::format("http://127.0.0.1:{}/page", silent.serverPort());
    clearTrace();
    const std::string shown = shownWhile([&] { EXPECT_FALSE(httpGetText(mainFrame().webAccess(), address)); });
    // The brackets are those that shownWhile puts around a label's text, so this must be the whole
    // text of a notice and not a line of Trace. The limit of 1500 ms appears as 1 whole second,
    // and the 300 ms gone by as 0.
    EXPECT_THAT(shown, HasSubstr(fmt::format("[Waiting for {} to answer: 0 of at most 1 seconds]", address)));
    EXPECT_THAT(traceErrors(), HasSubstr("Unable to make server connection"));
}

} // namespace
} // namespace tavrik::test
