/*
 * Drives a running workbench through panels, script commands and Python, then checks the trace,
 * the Python variables, the sheets and the diagrams that result. The operator tests start from a
 * small sales sheet and a panel written for the case: marked columns fill the placeholders of a
 * program, a click runs it, and the text it adds to the trace is compared. Later tests work on
 * diagrams, where flags on elements choose what a command acts on. Marks, flags and Python names
 * last from one step to the next within a test, so the order of calls matters.
 */
#include "shell/interaction.h"
#include "shell/panel_view_state.h"
#include "shell/shell.h"
#include "support/canvas_test.h"

#include "diagrams/element_edit.h"
#include "documents/document.h"
#include "panels/panel_table.h"
#include "panels/panel_values.h"
#include "panels/view/panel_canvas.h"
#include "panels/view/panel_commands.h"
#include "panels/view/panel_view.h"
#include "platform/text.h"
#include "ui/views.h"

#include <QTextBlock>

namespace tavrik::test {

using testing::ElementsAre;
using testing::HasSubstr;

// Supplies the sales sheet, the panel built from a test's own elements, and the lookups that find
// its rows. The helpers work on whichever panel is current, so they need a panel to be open first.
class OperationsApp : public CanvasTest {
protected:
    void startWithPanel(std::string_view elements)
    {
        // The elements go into the XML unescaped, so a caller has to write line breaks in a
        // program as character references; an XML reader turns a literal line break in an
        // attribute into a space.
        writeDataFile("Venues/demo.vn.xml", R"(<vqzt rl="0" id=""><vqzt rl="b110" id="Tools">)"
                                            R"(<vqzt rl="12" id="Two Words" cp="Demo">)" +
                                                std::string(elements) + "</vqzt></vqzt></vqzt>");
        start();
        drop({writeDataFile("my-sales.csv", "price,qty,cost$\n1.5,3,1\n2,5,2\n4,8,3\n7,2,4\n")});
        shell().operations().selectByName("@demo/Tools/Two Words");
    }

    static int panelRow(const std::function<bool(int)>& wanted)
    {
        // The range is half open, and the first match wins. Without a match the test is marked as
        // failed but goes on with row 0, so later failures may only follow from this one.
        for (int row = currentPanel().firstElem; row < currentPanel().endElem; ++row)
            if (wanted(row))
                return row;
        ADD_FAILURE() << "the panel has no such row";
        return 0;
    }

    static int field(std::string_view name)
    {
        // The label must match in full, punctuation included, as in "q=" or ".$cp".
        return panelRow([name](int row) { return plainText(getElemCode(row)) == name; });
    }

    /// Clicks an Operator's text and returns what that adds to Trace.
    static std::string clickOperator(std::string_view title)
    {
        // Clearing first leaves just this click's output, in the full trace as well as in
        // traceErrors(), which callers often read next.
        clearTrace();
        // The click goes to a position on the canvas, so the panel is redrawn before the box of
        // the row is read.
        views().panel->redraw();
        const QRect box = boxOf(panelRow([title](int row) { return elemTitle(row) == title; }));
        click(views().panel->canvas(), {box.right() - 6, box.center().y()});
        // Expected texts can leave out the final line break because the ends are trimmed here;
        // traceErrors() still shows it.
        return std::string(trim(trace()));
    }

    static void gen(const std::string& arguments)
    {
        // True does not mean that the command achieved its aim: stepPN without a selected rule
        // passes here too and reports its complaint in the trace.
        EXPECT_TRUE(shell().operations().execVqzt("gen(" + arguments + ")", {}));
    }
};

TEST_F(OperationsApp, OperatorsRunOnTheMarkedColumnsAndSelectedRows)
{
    startWithPanel(R"x(<vqzt rl="1d" id="Dot" cp="np.dot($x,$y)"/>
        <vqzt rl="1d" id="Quantile" cp="$x.quantile($q)"><vqzt rl="222" id="0.25" cp="q="/></vqzt>
        <vqzt rl="1d" id="Clear All Selections"/>)x");
    // The last argument decides the placeholder: 2 puts qty in $y, and 1 puts a column in $x. With
    // $x still unmarked, Dot must name the missing source instead of running.
    gen("sheet,@my-sales qty,2");
    EXPECT_EQ(clickOperator("Dot"), "The following are missing sources in the sheet \"my-sales\": X");
    // Only the name of the missing source is in red, not the sentence around it.
    EXPECT_EQ(traceErrors(), "X \n");

    gen("sheet,@my-sales price,1");
    // price times qty is 1.5*3 + 2*5 + 4*8 + 7*2 = 60.5.
    EXPECT_EQ(clickOperator("Dot"), "60.5");
    EXPECT_EQ(python("print(tr0)"), "60.5");
    // The 0.25 quantile of 1.5, 2, 4, 7 lies three quarters of the way from 1.5 to 2, which is
    // 1.875.
    EXPECT_EQ(clickOperator("Quantile"), "1.875");
    // An empty or blank field passes no value, so pandas falls back to its default of 0.5 and
    // gives the median, (2 + 4) / 2 = 3.0.
    for (const std::string_view emptied : {"", " \n"}) {
        setFieldValue(field("q="), emptied);
        EXPECT_EQ(clickOperator("Quantile"), "3.0");
    }

    gen("sheet,@my-sales,9");
    // The row list counts from 1 and leaves out row 2, so Dot gives 1*3 + 3*8 + 4*2 = 35 rather
    // than the 45 of the whole columns. The column name also holds a "$", the sign that starts a
    // placeholder.
    gen("sheet,@my-sales [c 1 3:5] cost$,1");
    gen("sheet,@my-sales qty,2");
    EXPECT_EQ(clickOperator("Dot"), "35");
    // Lists the names made of "tr" and digits. Several operators have run by now, yet tr0 alone
    // exists: a new result replaces the old one.
    const std::string results = "print(sorted(n for n in dir() if n[:2] == 'tr' and n[2:].isdigit()), tr0)";
    EXPECT_EQ(python(results), "['tr0'] 35");

    // Without a program the Operator is the named command of its title, and Python is not asked.
    python("tr0 = 'kept'");
    EXPECT_EQ(clickOperator("Clear All Selections"), "");
    EXPECT_FALSE(curSheetSlot().anyColumnMarked());
    EXPECT_EQ(python(results), "['tr0'] kept");
}

TEST_F(OperationsApp, OnlyAProgramThatIsOneExpressionKeepsItsValue)
{
    startWithPanel(R"x(<vqzt rl="1d" id="Where" cp="import os; os.getcwd()"/>
        <vqzt rl="1d" id="Set" cp="z = 6 * 7  # the answer"/>
        <vqzt rl="1d" id="Top" cp="$x.max() + 1"/>)x");
    gen("sheet,@my-sales price,1");
    const std::string results = "print(sorted(n for n in dir() if n[:2] == 'tr' and n[2:].isdigit()))";
    // The value of the last expression is shown as its repr, hence the opening quote, but as the
    // program also has an import, no tr name is made for it.
    EXPECT_THAT(clickOperator("Where"), testing::StartsWith("'/"));
    EXPECT_EQ(clickOperator("Set"), "");
    EXPECT_EQ(traceErrors(), "");
    // The assignment prints nothing, yet z stays in the Python session after the run.
    EXPECT_EQ(python("print(z)"), "42");
    EXPECT_EQ(python(results), "[]");

    EXPECT_EQ(clickOperator("Top"), "8.0");
    EXPECT_EQ(python(results), "['tr0']");
}

// A one-line expression is stored and printed, as the user guide says, also under the name of a result field,
// where it was stored and nothing was printed.
TEST_F(OperationsApp, AnExpressionIsPrintedUnderTheNameOfItsResultField)
{
    startWithPanel(R"x(<vqzt rl="1d" id="Mean" cp="$x.mean()"><vqzt rl="2e" id="m"/></vqzt>
        <vqzt rl="1d" id="Plain" cp="$x.mean()"/>)x");
    gen("sheet,@my-sales price,1");
    // The mean of 1.5, 2, 4, 7 is 14.5 / 4 = 3.625.
    EXPECT_EQ(clickOperator("Mean"), "3.625");
    EXPECT_EQ(python("print(m)"), "3.625");
    EXPECT_EQ(clickOperator("Plain"), "3.625");
}

// A value that a longer program stored under its result field was not printed, and one stored under a name of ours
// was printed again after the program printed it.
TEST_F(OperationsApp, AStoredResultIsPrintedOnceUnlessTheProgramShowsItItself)
{
    struct Case {
        std::string program;
        std::string field; ///< the result field's name, or none
        std::string printed;
    };
    // The qty column 3, 5, 8, 2 adds up to 18 and has 8 as its maximum. The cases pair programs
    // that print with ones that do not, with and without a result field; the last stores the None
    // that print returns, which must not show up as a second line.
    const std::vector<Case> cases = {
        {"$r = $x.sum()", "total", "18"},
        {"s = $x.sum()&#x0a;$r = s * 2", "twice", "36"},
        {"$r = $x.sum(); print($r)", "total", "18"},
        {"$r = $x.sum(); print($r)", "", "18"},
        {"$r = $x.describe(); print($r['max'])", "d", "8.0"},
        {"$r = $x.describe(); print($r['max'])", "", "8.0"},
        {"print($x.sum())", "", "18"},
        {"print($x.sum())", "nothing", "18"},
        {"$r = print($x.sum())", "none", "18"},
    };
    std::string panel;
    for (std::size_t each = 0; each < cases.size(); ++each) {
        const std::string field =
            cases[each].field.empty() ? "" : fmt::format(R"(<vqzt rl="2e" id="{}"/>)", cases[each].field);
        panel += fmt::format(R"(<vqzt rl="1d" id="Op{}" cp="{}">{}</vqzt>)", each, cases[each].program, field);
    }
    startWithPanel(panel);
    gen("sheet,@my-sales qty,1");
    for (std::size_t each = 0; each < cases.size(); ++each) {
        SCOPED_TRACE(cases[each].program + " under " + cases[each].field);
        EXPECT_EQ(clickOperator(fmt::format("Op{}", each)), cases[each].printed);
    }
    // Printing a result must not replace storing it: both names still hold their values after the
    // later operators have run.
    EXPECT_EQ(python("print(total, twice)"), "18 36");
}

// A result name of two words kept the model as the first word alone, and said nothing.
TEST_F(OperationsApp, AResultNameThatPythonCanNotTakeIsRefusedInRed)
{
    startWithPanel(R"x(<vqzt rl="1d" id="Total" cp="$r = $x.sum(); print($r)"><vqzt rl="2e" id="total"/></vqzt>)x");
    gen("sheet,@my-sales qty,1");
    EXPECT_EQ(clickOperator("Total"), "18");
    EXPECT_EQ(python("print(total)"), "18");

    const int name = panelRow([](int row) { return elem(row).is(ElemType::ResultField); });
    for (const std::string_view typed : {"my model", "a-b", "x.y"}) {
        setFieldValue(name, typed);
        EXPECT_EQ(clickOperator("Total"), fmt::format("The result name \"{}\" is not a Python name: use letters, "
                                                      "digits and \"_\".",
                                                      typed));
        // The whole trace is red, so the program's own print did not run: the name is checked
        // before the program starts.
        EXPECT_EQ(traceErrors(), trace()) << typed;
    }
    // Neither the first word of "my model" nor the part of "a-b" before the hyphen may be left
    // behind as a variable.
    EXPECT_EQ(python("print('my' in dir(), 'a' in dir())"), "False False");
    setFieldValue(name, "my_model");
    EXPECT_EQ(clickOperator("Total"), "18");
}

// A result listed as a sheet is named like the workbench's own values, so its sheet works on a copy ending in "_", and
// the next result takes the next number.
TEST_F(OperationsApp, AResultListedAsASheetIsWorkedOnLikeAnyOther)
{
    startWithPanel(R"x(<vqzt rl="1d" id="Head" cp="$xD.head(2)"/><vqzt rl="1d" id="Sum" cp="$x.sum()"/>)x");
    gen("sheet,@my-sales price,1");
    // execElement acts on the selected element of the panel, so the row is set by hand in place of
    // a click.
    shell().panelState().selection.element = panelRow([](int row) { return elemTitle(row) == "Head"; });
    EXPECT_TRUE(shell().operations().execElement(ExecFlag::ListResult));
    ASSERT_EQ(curSheetName(), "tr0");
    gen("sheet,@tr0 price,1");
    // The sheet tr0 holds the first two rows, so its prices add up to 1.5 + 2.0 = 3.5. The sum
    // lands in tr1 because tr0 is now taken by a sheet.
    EXPECT_EQ(clickOperator("Sum"), "3.5");
    EXPECT_EQ(python("print(tr0_.price.tolist(), tr1)"), "[1.5, 2.0] 3.5");
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(OperationsApp, AnUnknownWordIsNamedInRed)
{
    startWithPanel(R"x(<vqzt rl="1d" id="Odd" cp="print('before')&#10;tr.inset(nosuch,1,0)&#10;print('after')"/>)x");
    // Not even "before" appears, so the unknown word stops the program before its first line runs.
    EXPECT_EQ(clickOperator("Odd"), "There is no word \"nosuch\" for tr.inset.");
    EXPECT_EQ(traceErrors(), "There is no word \"nosuch\" for tr.inset.\n");

    clearTrace();
    // A set does not stop the script; its line runs when the script has ended.
    EXPECT_EQ(python("tr.set(nosuch, 1)\nprint('on')"), "on\nThere is no word \"nosuch\" for tr.set.");
    EXPECT_EQ(traceErrors(), "There is no word \"nosuch\" for tr.set.\n");

    clearTrace();
    EXPECT_EQ(python("tr.gen.nosuch(1)"), "There is no word \"nosuch\" for tr.gen.");
}

TEST_F(OperationsApp, ALongProgramWithoutPlaceholdersRuns)
{
    // The loop measures the escaped text, where a line break takes five characters, so the program
    // that Python receives is about a tenth shorter than the limit.
    std::string program = "x = 41&#10;";
    while (program.size() < 300000)
        program += "# a line that only fills the program up&#10;";
    // The second raw string needs its own delimiter because the text contains a parenthesis
    // followed by a quote, which would end a plain one.
    startWithPanel(R"(<vqzt rl="1d" id="Long" cp=")" + program + R"x(print(x + 1)"/>)x");
    EXPECT_EQ(clickOperator("Long"), "42");
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(OperationsApp, ThePropertyPanelStoresWhatItsFieldsHold)
{
    start();
    openDiagram(R"(<vqzt rl="10" id="r"><vqzt rl="1d" id="a" sy="old"/></vqzt>)");
    // The node is kept because Apply renames the element, after which a lookup by "a" would no
    // longer find it.
    const NodeId node = elem(rowOf("a")).nodeAddress;
    openPropertyPanel(".Element", rowOf("a"));
    // Quotes, "<", line breaks and text that looks like a placeholder or a field label must be
    // stored exactly as typed, not expanded or cut.
    const std::string program = "df.$xN\nprint(\"a<b\")\n.$other line";
    setFieldValue(field(".$id"), "renamed");
    setFieldValue(field(".$cp"), program);
    setFieldValue(field(".$sy"), "");
    EXPECT_EQ(clickOperator("Apply"), "");
    EXPECT_EQ(titleOf(node), "renamed");
    EXPECT_EQ(attrOf(node, "cp"), program);
    EXPECT_EQ(attrOf(node, "sy"), "");
}

TEST_F(OperationsApp, PythonSteersTheWorkbench)
{
    start();
    EXPECT_EQ(python("d=pd.DataFrame({'a':[1,2],'b':['x, y','z']})\ntr.gen.load(d)\nprint('done')"), "done");
    EXPECT_EQ(curSheetName(), "d");
    std::vector<std::string> rows;
    for (NodeId row : sheetRows(curSheetSlot().root))
        rows.push_back(titleOf(row));
    // The first column is the index of the frame, with an empty heading, and the value with a
    // comma is quoted so that it stays one cell.
    EXPECT_THAT(rows, ElementsAre(",a,b", "0,1,\"x, y\"", "1,2,z"));
    EXPECT_EQ(python("tr.run.get(AA3)"), "'301b'");
    EXPECT_EQ(python("tr.ask(tryes)"), "0");

    gen("pad,3");
    clearTrace();
    gen("typepad,print('Ab'*2)\n");
    EXPECT_EQ(text(Pane::Pad3), "print('Ab'*2)\n");
    EXPECT_EQ(trim(trace()), "AbAb");

    openDiagram(R"(<vqzt rl="10" id="first"/>)");
    openDiagram(R"(<vqzt rl="10" id="second"/>)");
    // Opening the second diagram made it current; the command has to bring the first one back for
    // its row to be found.
    gen("diag,@diagram1");
    EXPECT_NE(rowOf("first"), 0);

    // The apostrophe checks that the path reaches Python intact, since it could end a quoted
    // string early. The dialog's answer is set up before the command that opens it.
    const std::string path = writeHomeFile("it's.txt", "");
    expectFileDialog(path);
    gen("open,tr_none;txt;tr_none");
    EXPECT_EQ(python("print(tr_path, tr_file)"), path + " it's.txt");
}

TEST_F(OperationsApp, APetriNetIsSteppedFromItsFirstMarking)
{
    start();
    // One token leaves src over an arc of weight 1, and three arrive at dst over an arc of weight
    // 3. The step rule names the first marking, 2 and 0.
    openDiagram(R"x(<vqzt rl="7010" id="n"><vqzt rl="1e 0 0 0 1" id="src"><vqzt rl="c" id="1">
        <vqzt rl="15 0 0 0 1" id="t"><vqzt rl="c" id="3"><vqzt rl="1e 0 0 0 2" id="dst"/></vqzt></vqzt></vqzt></vqzt></vqzt>
        <vqzt rl="7e10" id="step"><vqzt rl="1" id="n(2, 0)"/></vqzt>)x");
    gen("stepPN");
    EXPECT_THAT(traceErrors(), HasSubstr("Need to select a rule"));
    clearTrace();

    elem(rowOf("step")).flags.set(ElemFlag::Selected);
    // Each step goes on from the marking before it: 2 0 becomes 1 3, then 0 6. The third step
    // finds src empty and changes nothing.
    for (std::string_view marking : {"1 3 ", "0 6 ", "0 6 "}) {
        gen("stepPN");
        EXPECT_EQ(getElemCode(rowOf("src")) + getElemCode(rowOf("dst")), marking);
    }
    elem(rowOf("n")).flags.set(ElemFlag::Selected);
    gen("genplacedict");
    EXPECT_THAT(python("print(n_place_n2d)"), HasSubstr("'src'"));
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(OperationsApp, ATransitionFiresOnlyWithAsManyTokensAsItsArcsWeigh)
{
    start();
    // Opens a fresh copy of the net with the given marking and selects its step rule. Here the arc
    // into the transition weighs 2 and the one out of it 3.
    const auto open = [this](std::string_view marking) {
        openDiagram(fmt::format(R"x(<vqzt rl="7010" id="n"><vqzt rl="1e 0 0 0 1" id="src"><vqzt rl="c" id="2">
            <vqzt rl="15 0 0 0 1" id="t"><vqzt rl="c" id="3"><vqzt rl="1e 0 0 0 2" id="dst"/></vqzt></vqzt></vqzt></vqzt>
            </vqzt><vqzt rl="7e10" id="step"><vqzt rl="1" id="n({})"/></vqzt>)x",
                                marking));
        elem(rowOf("step")).flags.set(ElemFlag::Selected);
    };
    open("1, 0");
    gen("stepPN");
    EXPECT_EQ(getElemCode(rowOf("src")) + getElemCode(rowOf("dst")), "1 0 ") << "one token for an arc of two";
    open("5, 0");
    gen("stepPN");
    // Firing once takes 2 of the 5 tokens and adds 3 to the empty place, giving 3 and 3.
    EXPECT_EQ(getElemCode(rowOf("src")) + getElemCode(rowOf("dst")), "3 3 ");
    EXPECT_EQ(traceErrors(), "");

    // A marking must hold a number for each place.
    python("tr_mark = 'kept'");
    open("1");
    gen("stepPN");
    EXPECT_THAT(traceErrors(),
                HasSubstr("The marking in \"n(1)\" must hold one number for each of the 2 places of the net n."));
    // The refusal comes before tr_mark is written, so the earlier value survives.
    EXPECT_EQ(python("print(tr_mark)"), "kept");
}

TEST_F(OperationsApp, ANameDictHoldsTheNamesOfTheSelectedNet)
{
    start();
    openDiagram(R"x(<vqzt rl="7010" id="a"><vqzt rl="1e 0 0 0 1" id="alpha"><vqzt rl="c" id="w1">
        <vqzt rl="15 0 0 0 1" id="t"/></vqzt></vqzt></vqzt>
        <vqzt rl="7010" id="b"><vqzt rl="1e 0 0 0 1" id="beta"><vqzt rl="c" id="heavy">
        <vqzt rl="15 0 0 0 1" id="u"><vqzt rl="c" id="light"><vqzt rl="1e 0 0 0 2" id="gamma"/></vqzt></vqzt></vqzt>
        </vqzt></vqzt>)x");
    elem(rowOf("a")).flags.set(ElemFlag::Selected);
    // Net a is formulated first so that its names are at hand; the dictionaries made after the
    // selection moves must come from b alone.
    gen("formulatePN");
    ASSERT_EQ(traceErrors(), "");
    elem(rowOf("a")).flags.clear(ElemFlag::Selected);
    elem(rowOf("b")).flags.set(ElemFlag::Selected);
    gen("genplacedict");
    gen("gentransdict");
    EXPECT_EQ(python("print(b_place_n2d)"), "{1: 'beta', 2: 'gamma'}");
    // The transition appears under the label of the arc that leaves it, not under its own id "u"
    // or the label "heavy" of the arc that enters it.
    EXPECT_EQ(python("print(b_trans_n2d)"), "{1: 'light'}");
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(OperationsApp, ARuleIsGroupedFromItsMenuInOneUndoStep)
{
    start();
    openDiagram(R"(<vqzt rl="10" id="R"><vqzt rl="1" id="a"><vqzt rl="1" id="b"/></vqzt>
        <vqzt rl="1" id="a"><vqzt rl="1" id="c"/></vqzt></vqzt>)");
    const NodeId rule = elem(rowOf("R")).nodeAddress;
    // The menu choice is registered before the right click that opens the menu.
    expectPopup({"Group w/o Precedence"});
    click(diagram(), textEnd("R"), Qt::RightButton);
    // The two branches that start with "a" become one, which holds both b and c.
    EXPECT_EQ(childCount(rule), 1);
    EXPECT_EQ(childCount(firstChild(rule)), 2);
    // A single Undo must bring back both branches; a second step would leave the rule half
    // restored.
    pickMenu({"EDIT", "Undo"});
    EXPECT_EQ(childCount(rule), 2);
}

TEST_F(OperationsApp, NamedCommandsWorkOnTheReportAndTheDiagram)
{
    start();
    Document& report = reportDocument();
    report.clear();
    report.insertPlain("see a<b here");
    // Positions 4 to 7 cover "a<b" with the end left out. The "<" shows that the text is taken as
    // plain characters and not as markup, in the link target as well as in the report.
    report.select(4, 7);
    shell().operations().runCommand("Embed HYPERLINK");
    QTextCursor link = report.range(5, 6);
    EXPECT_EQ(link.charFormat().anchorHref().toStdString(), "a<b");
    EXPECT_EQ(report.text(), "see a<b here");

    openDiagram(R"(<vqzt rl="10" id="first"><vqzt rl="1" id="a"/></vqzt><vqzt rl="10" id="second"/>)");
    shell().interaction().curElement = ElementRow{rowOf("a")};
    elem(shell().interaction().curElement).flags.set(ElemFlag::Negated);
    shell().operations().runCommand("Toggle Not");
    EXPECT_FALSE(elem(rowOf("a")).flags.has(ElemFlag::Negated));
    shell().interaction().curElement = ElementRow{rowOf("a")};
    shell().operations().runCommand("Toggle Priority");
    // Toggle Priority sets the same flag on this element that Toggle Not has just cleared.
    EXPECT_TRUE(elem(rowOf("a")).flags.has(ElemFlag::Negated));

    clearTrace();
    // Neither of the two rules refers to the other, so both count as possible roots; they are
    // listed in diagram order and the build is refused.
    shell().operations().runCommand("Build Automaton");
    EXPECT_THAT(trace(), HasSubstr("Potential Root Rule:"));
    EXPECT_THAT(trace(), testing::ContainsRegex("first(.|\n)*second"));
    EXPECT_THAT(traceErrors(), HasSubstr("Did not compile: Found more than one potential root rule."));
}

} // namespace tavrik::test
