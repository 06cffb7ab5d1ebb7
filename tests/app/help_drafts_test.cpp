// Panel drafts from Python's help, made in the Manager and dropped into a diagram.

#include "diagrams/view/diagram_canvas.h"
#include "elements/attr_line.h"
#include "elements/slot_table.h"
#include "panels/panel_table.h"
#include "shell/interaction.h"
#include "shell/shell.h"
#include "support/canvas_test.h"
#include "ui/dialogs.h"
#include "ui/views.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace tavrik::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The two array_like parameters have no defaults, while n and flag do. The draft's command
// therefore names $x and $y and then a single $q, as the first test checks.
constexpr std::string_view addup = R"(def addup(x, y, n=5, flag=True):
    """Add things.

    Parameters
    ----------
    x : array_like
    y : array_like
    n : int, optional
    flag : bool
    """
    return x + y
)";

/// Answers every request with one page.
class OnePageServer {
public:
    // The handlers capture this, so the object has to stay where it was built for as long as it
    // serves. Listening without a port number lets the system pick a free one, which address()
    // reads back.
    explicit OnePageServer(std::string page) : page_(std::move(page))
    {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = server_.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                socket->readAll();
                // Content-Length counts the bytes of the UTF-8 text, which is what std::string's
                // size gives. The request itself is read and dropped, since each one gets the same
                // answer.
                socket->write(QByteArray::fromStdString(
                    "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(page_.size()) +
                    "\r\n\r\n" + page_));
                // Qt sends what is still waiting to be written before it closes the connection, so
                // the page isn't cut off.
                socket->disconnectFromHost();
            });
        });
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + "/topics.html"; }

private:
    std::string page_;
    // Declared after page_, so it is destroyed first, together with its sockets, and no handler is
    // left that could read a page already gone.
    QTcpServer server_;
};

// Opens the Manager over a small diagram, r with its child a, once Python has defined addup. A
// fatal failure in SetUp keeps the test's body from running, so the tests can rely on dgmManager.
class HelpDrafting : public CanvasTest {
protected:
    void SetUp() override
    {
        start();
        openDiagram(R"(<vqzt rl="10" id="r"><vqzt rl="1" id="a"/></vqzt>)");
        python(addup);
        pressTool("Diagram Assistant...");
        ASSERT_TRUE(dialogs().dgmManager);
    }

    // Finds a widget of the Manager by its object name. T has to fit the widget's class too,
    // because findChild matches both.
    template <typename T>
    static T& control(const char* name)
    {
        T* widget = dialogs().dgmManager->findChild<T*>(name);
        EXPECT_TRUE(widget) << name;
        return *widget;
    }

    /// Types a name into the page, and takes the entry that the list offers for it.
    static void choose(std::string_view typed)
    {
        // Keys add to what the field already holds: after "np" has become "np.", typing
        // "linalg.de" makes "np.linalg.de", and Return on the list completes it to
        // "np.linalg.det". A string_view need not end in a NUL, so its size is passed along.
        QTest::keyClicks(&control<QLineEdit>("helpSubject"), QString::fromUtf8(typed.data(), typed.size()));
        QTest::keyClick(&control<QListWidget>("helpMembers"), Qt::Key_Return);
    }
};

TEST_F(HelpDrafting, AFunctionsHelpBecomesAnOperatorInTheDiagram)
{
    Interaction& interaction = views().diagram->interaction();
    auto& generate = control<QPushButton>("generate");
    choose("np");
    EXPECT_EQ(control<QLineEdit>("helpSubject").text(), "np.") << "a module is entered";
    // A module can be entered but not drafted; the button is enabled only once a function is
    // chosen.
    EXPECT_FALSE(generate.isEnabled());
    choose("linalg.de");
    EXPECT_EQ(control<QLineEdit>("helpSubject").text(), "np.linalg.det");
    EXPECT_EQ(control<QLineEdit>("helpType").text(), "function");
    EXPECT_TRUE(generate.isEnabled());

    // Without the reset the next name would be typed on behind "np.linalg.det".
    QTest::mouseClick(&control<QPushButton>("reset"), Qt::LeftButton);
    choose("addu");
    EXPECT_THAT(control<QPlainTextEdit>("helpText").toPlainText().toStdString(), HasSubstr("Add things."));
    QTest::mouseClick(&generate, Qt::LeftButton);
    ASSERT_EQ(interaction.state, UiState::MovePending);

    // Generate leaves the draft waiting for a place, and this click gives it one. Just inside the
    // right edge of a, the draft becomes a child of a.
    click(diagram(), {boxOf("a").right() - 2, boxOf("a").center().y()});
    EXPECT_EQ(outline(), "r(a(Add things.(<22> <22> 5 <23> <2e>)))");
    // Four steps down from the document's root lead to the draft's head, which carries the command
    // in cp and has the fields as its children.
    const NodeId head = firstChild(firstChild(firstChild(firstChild(documents().root(documents().shown)))));
    EXPECT_EQ(attrOf(head, "cp"), "$r=addup($x,$y,$q)");
    std::vector<std::string> fields;
    // The outline shows the first two fields alike, as <22>; their full types in hexadecimal, 722
    // and 822, tell them apart.
    for (NodeId field = firstChild(head); field; field = youngerSibling(field))
        fields.push_back(fmt::format("{:x}", static_cast<int>(rlOf(field).type)));
    EXPECT_THAT(fields, ElementsAre("722", "822", "222", "23", "2e"));
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(HelpDrafting, EveryPageOfTheManagerHasACaption)
{
    const QTabWidget& pages = control<QTabWidget>("pages");
    // The count is asserted first, so a page that goes missing fails here and isn't just skipped
    // by the loop. Trimming makes a caption of blanks count as none.
    ASSERT_EQ(pages.count(), 7);
    for (int page = 0; page < pages.count(); ++page)
        EXPECT_FALSE(pages.tabText(page).trimmed().isEmpty()) << "page " << page + 1;
}

TEST_F(HelpDrafting, OnlyANameIsPutIntoHelp)
{
    Interaction& interaction = views().diagram->interaction();
    // The clipboard holds only plain text here, and it is an expression that would run a command
    // if Python evaluated it. It has to be refused with an error, and no draft may be left
    // pending.
    QApplication::clipboard()->setText("__import__('os').system('touch pwned')");
    QTest::mouseClick(&control<QPushButton>("fromHtml"), Qt::LeftButton);
    EXPECT_THAT(traceErrors(), HasSubstr("Not a Python name"));
    EXPECT_NE(interaction.state, UiState::MovePending);
}

TEST_F(HelpDrafting, AnHtmlFragmentOnTheClipboardBecomesADraft)
{
    Interaction& interaction = views().diagram->interaction();
    EXPECT_EQ(control<QListWidget>("htmlTopics").count(), 2) << "the help pages of a new data root";
    // The clipboard takes ownership of the data, so it is not deleted here.
    auto* data = new QMimeData;
    data->setText("numpy.mean(a)");
    // The name is split over two elements, "numpy." and "mean", and has to be joined in the
    // command. The parameter a becomes $x, and axis, which has a default, goes into $q.
    data->setHtml(R"(<dt><code class="descclassname">numpy.</code><code class="descname">mean</code>)"
                  R"((<em>a</em>, <em>axis=None</em>)</dt><dd><p>Compute the mean — or average.</p>)"
                  R"(<p><strong>a</strong> : array_like</p><p><strong>axis</strong> : int, optional</p></dd>)");
    QApplication::clipboard()->setMimeData(data);
    QTest::mouseClick(&control<QPushButton>("fromHtml"), Qt::LeftButton);
    ASSERT_EQ(interaction.state, UiState::MovePending);
    EXPECT_EQ(attrOf(interaction.drop.node, "cp"), "$r=numpy.mean($x,$q)");
    EXPECT_EQ(titleOf(interaction.drop.node), "Compute the mean \u2014 or average.")
        << "it travels as a character reference";
    EXPECT_EQ(traceErrors(), "") << "the text is no name, and the page is used";
}

TEST_F(HelpDrafting, APageOfTopicsListsItsReferencePagesAndHeadings)
{
    // Of the three entries only two are to be listed: the heading, and the link into generated/.
    // The link to other.html is passed over.
    const OnePageServer topics(R"(<h2>Time Series Analysis</h2>
<a href="generated/statsmodels.tsa.ar_model.AR.html#statsmodels.tsa.ar_model.AR" title="x">AR</a>
<a href="other.html">elsewhere</a>)");
    control<QTabWidget>("pages").setCurrentWidget(&control<QWidget>("htmlPanelPage"));
    auto& list = control<QListWidget>("htmlTopics");
    list.addItem(QString::fromStdString(topics.address()));
    list.setCurrentRow(list.count() - 1);
    // Lets the list lay out the new entry before its rectangle is asked for.
    QApplication::processEvents();
    doubleClick(*list.viewport(), list.visualItemRect(list.currentItem()).center());
    auto& pages = control<QListWidget>("htmlPages");
    // The server answers from this same thread's event loop, so the test has to keep events
    // running until the page has arrived.
    ASSERT_TRUE(waitUntil([&pages] { return pages.count() == 2; }));
    EXPECT_EQ(pages.item(0)->text(), "Time Series Analysis");
    // The entry shows the full name from the link's target, not the link's text "AR".
    EXPECT_EQ(pages.item(1)->text(), "statsmodels.tsa.ar_model.AR");
    // The served address has no devel folder, so the reference is not resolved against the page it
    // was read from.
    EXPECT_THAT(slotRow(helpLinkSlot).text(1), testing::EndsWith("devel/generated/statsmodels.tsa.ar_model.AR.html"
                                                                 "#statsmodels.tsa.ar_model.AR"));
}

TEST_F(HelpDrafting, ADraftDroppedOnAPanelAsksFirstAndTheVenueMenusFollowEveryEdit)
{
    Interaction& interaction = views().diagram->interaction();
    pickMenu({"VENUE", "sample"});
    pickMenu({"ANALYSIS", "Plots"});
    // Opening Plots has left the venue's tab, and the draft is to be dropped on the venue's
    // diagram.
    pickTab("sample");
    choose("np");
    choose("clip");
    QTest::mouseClick(&control<QPushButton>("generate"), Qt::LeftButton);
    ASSERT_EQ(interaction.state, UiState::MovePending);
    const std::string before = outline();

    // Scrolls down until Plots is in the upper half of the view. The row is checked first, so its
    // box is asked for only once it is shown, and the limit of 40 notches ends the loop if that
    // never happens.
    for (int notch = 0; notch < 40 && (rowOf("Plots") >= views().diagram->canvasGeometry().shownEnd - 1 ||
                                       boxOf("Plots").y() > diagram().height() / 2);
         ++notch)
        turnWheel(diagram(), {10, 10}, -120);
    // The answer is set before the click, because the question comes up while the click is being
    // handled.
    expectButton("Cancel");
    click(diagram(), boxOf("Plots").center());
    EXPECT_EQ(outline(), before) << "nothing is replaced without a yes";
    EXPECT_EQ(interaction.state, UiState::MovePending) << "the draft still waits for its place";

    expectButton("OK");
    click(diagram(), boxOf("Plots").center());
    EXPECT_EQ(interaction.state, UiState::Idle);
    EXPECT_FALSE(findMenuItem(*window().menuBar(), {"ANALYSIS", "Plots"})) << "the panel is gone from the venue";
    EXPECT_FALSE(findPanel("Plots")) << "and so is its tab";
    EXPECT_TRUE(findMenuItem(*window().menuBar(), {"ANALYSIS", "Describe"}));

    undo();
    EXPECT_EQ(outline(), before);
    ASSERT_TRUE(findMenuItem(*window().menuBar(), {"ANALYSIS", "Plots"})) << "Undo brings the panel back";
    // Undo has restored the panel to the menu, and picking it there opens its tab again so that
    // its elements can be counted.
    pickMenu({"ANALYSIS", "Plots"});
    EXPECT_GT(currentPanel().endElem - currentPanel().firstElem, 5) << "with its elements";

    pickTab("sample");
    click(diagram(), textEnd("Plots"));
    // The line break ends the edit, and the menu is expected to follow the new name at once.
    type(diagram(), "2\n");
    EXPECT_TRUE(findMenuItem(*window().menuBar(), {"ANALYSIS", "Plots2"})) << "a renamed panel";
    chooseOn("Plots2", "Delete Branch");
    EXPECT_FALSE(findMenuItem(*window().menuBar(), {"ANALYSIS", "Plots2"})) << "a deleted one";
    EXPECT_EQ(traceErrors(), "");
}

} // namespace
} // namespace tavrik::test
