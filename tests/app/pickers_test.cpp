#include "data/view/picker.h"
#include "elements/slot_table.h"
#include "elements/writers.h"
#include "platform/check.h"
#include "shell/operations.h"
#include "shell/shell.h"
#include "support/canvas_test.h"
#include "ui/dialogs.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace tavrik::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Pickers : public CanvasTest {
protected:
    static std::vector<std::string> lines(const QListWidget& list)
    {
        std::vector<std::string> texts;
        for (int row = 0; row < list.count(); ++row)
            texts.push_back(list.item(row)->text().toStdString());
        return texts;
    }

    static QListWidget& pickerList()
    {
        check(dialogs().picker != nullptr, "a picker is open");
        return *dialogs().picker->findChild<QListWidget*>();
    }

    static void choose(QListWidget& list, std::string_view line)
    {
        const auto found = list.findItems(QString::fromUtf8(line.data(), std::ssize(line)), Qt::MatchExactly);
        check(!found.isEmpty(), "the picker offers the line");
        list.setCurrentItem(found.front());
        Q_EMIT list.itemDoubleClicked(found.front());
    }

    static std::string saved() { return renderXml(documentRoot(curDocSlot)); }
};

TEST_F(Pickers, AGroupTakesAPictureFromTheList)
{
    start();
    for (const char* name : {"sun.bmp", "Moon.bmp"})
        slotRow(bitmapNameSlot).appendText(name);
    openDiagram(R"(<vqzt rl="10" id="r"><vqzt rl="2b" id="g"/></vqzt>)");

    click(diagram(), textEnd("g"));
    QListWidget& list = pickerList();
    EXPECT_THAT(lines(list), ElementsAre("Moon.bmp", "sun.bmp", ""));
    list.setCurrentRow(-1);
    Q_EMIT list.itemDoubleClicked(list.item(0));
    EXPECT_THAT(traceErrors(), HasSubstr("Please make a selection"));
    choose(list, "sun.bmp");
    EXPECT_EQ(dialogs().picker, nullptr);
    EXPECT_THAT(saved(), HasSubstr(R"(id="g" im="sun.bmp")"));

    click(diagram(), {60, diagram().height() - 60});
    click(diagram(), textEnd("g"));
    choose(pickerList(), "");
    EXPECT_THAT(saved(), testing::Not(HasSubstr("im=")));
}

TEST_F(Pickers, CompletesTheAttributesOfWhatIsTyped)
{
    start();
    python("class K:\n    alpha=1\n    beta=2\n    _tr_x=3\nk=K()");
    QTextEdit& pad = editor(Pane::Pad0);
    pad.setFocus();

    type(pad, "k.b");
    QListWidget& list = pickerList();
    EXPECT_THAT(lines(list), testing::IsSupersetOf({"alpha", "beta", "__class__"}));
    EXPECT_EQ(list.currentItem()->text(), "beta");
    QTest::keyClick(&pad, Qt::Key_Up);
    QTest::keyClick(&pad, Qt::Key_Tab);
    EXPECT_EQ(pad.textCursor().block().text(), "k.alpha");
    QTest::keyClick(&pad, Qt::Key_Return);
    EXPECT_EQ(dialogs().picker, nullptr);
    EXPECT_EQ(pad.textCursor().block().text(), "k.alpha") << "Return takes the name and runs nothing";

    type(pad, "\nk.zz");
    EXPECT_EQ(pickerList().currentItem(), nullptr) << "nothing begins so";
    QTest::keyClick(&pad, Qt::Key_Tab);
    EXPECT_EQ(pad.textCursor().block().text(), "k.zz");
    type(pad, "\nnot_defined.");
    EXPECT_EQ(dialogs().picker, nullptr);
}

TEST_F(Pickers, SimulationControlMakesNetsAndListsTheSelectedRules)
{
    start();
    openDiagram(R"(<vqzt rl="10 0 0 20000" id="net"><vqzt rl="1" id="a"/></vqzt>)"
                R"(<vqzt rl="10" id="plain"><vqzt rl="1" id="b"/></vqzt>)");
    std::vector<std::string> listed;
    expectDialog([&listed](QDialog& dialog) {
        for (const QListWidget* list : dialog.findChildren<QListWidget*>())
            for (const std::string& line : lines(*list))
                listed.push_back(line);
        EXPECT_THAT(dialog.findChild<QPlainTextEdit*>()->toPlainText().toStdString(),
                    testing::MatchesRegex("Operating system type: (64|32)_bit.\n"));
        pressButton(dialog, "Cancel");
    });
    clearTrace();
    shell().operations().runCommand("PN/SM to Automaton");
    EXPECT_THAT(listed, ElementsAre("net"));
    EXPECT_EQ(traceErrors(), "");
    for (const char* rule : {"net", "plain"})
        EXPECT_EQ(elem(rowOf(rule)).subtype, ruleSubtype::petriNet) << rule;

    openDiagram(R"(<vqzt rl="10" id="alone"/>)");
    expectDialog([](QDialog& dialog) { pressButton(dialog, "Cancel"); });
    shell().operations().runCommand("PN/SM to Automaton");
    EXPECT_THAT(traceErrors(), HasSubstr("Need to select at least one rule."));
}

} // namespace
} // namespace tavrik::test
