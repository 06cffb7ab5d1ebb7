// The commands of each element kind's menu and of the Mimic, Maps and Depend views, chosen as a user chooses them
// on a small diagram, and read back from the saved file by ElementTree.

#include "diagrams/maps_index.h"
#include "elements/element_rows.h"
#include "elements/writers.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "pylink/python_literal.h"
#include "shell/folders.h"
#include "shell/qt_text.h"
#include "shell/shell.h"
#include "support/canvas_test.h"
#include "support/diagram_text.h"

#include <QClipboard>
#include <QListWidget>

namespace tavrik::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// In an outline, each leading space nests a line one level deeper; the numbers before the colon
// become rl and the rest the id. This rule lists as r ::= ( "a" | "c" ) "b".
constexpr std::string_view grammar = "10:r\n 1 0 5:a\n  1:b\n 1 0 5:c";
// Both alternatives start with "a", so grouping can merge them: "a" "b" | "a" "c" becomes "a" (
// "b" | "c" ).
constexpr std::string_view common = "10:g\n 1:a\n  1:b\n 1:a\n  1:c";
// The alternatives share their end and not their start, which leaves Group w/o Precedence nothing
// to merge.
constexpr std::string_view sameEnds = "10:g\n 1:a\n  1:b\n 1:c\n  1:b";
// The rule e starts its first alternative with itself: e "x" | "y".
constexpr std::string_view recursive = "10:e\n 3:e\n  1:x\n 1:y";
constexpr std::string_view loop = "10:e\n 1:y\n  9 0 8:back\n  1 0 8:x\n  6:done";
// The analysis reads this net as <p> t <q>.
constexpr std::string_view net = "7010:n\n 1e:p\n  c:2\n   15:t\n    c:3\n     1e:q";

// Opens small diagrams as files, chooses commands from their elements' menus and reads the result
// back after a save. Most checks compare what is in the file, so an edit that reached only the
// screen would fail.
class ElementCommands : public CanvasTest {
protected:
    ElementCommands() { start(); }

    /// Drops the diagram of an outline as a file of its own.
    std::string open(std::string_view outline)
    {
        // Counting up gives d1.xml, d2.xml and so on, so a case in a loop cannot read back the
        // file of the case before it.
        const std::string file = writeHomeFile(fmt::format("d{}.xml", ++opened_), diagramText(outline));
        drop({file});
        QApplication::processEvents();
        // From here on the Trace holds only what the chosen command says.
        clearTrace();
        return file;
    }

    /// Each element of an element file as id:rl, its other attributes in brackets and its children in parentheses.
    static std::string readBack(const std::string& file)
    {
        // Python's own XML parser does the reading, so a mistake shared by the program's writer
        // and reader would still show. The root is left out and the other attributes are sorted;
        // an element test with rl 7110 and cp k reads as test:7110[cp=k]. The script passes
        // through fmt::format, so it can hold no braces besides the placeholder for the path.
        return python(fmt::format(
            "import xml.etree.ElementTree as ET\n"
            "def tr_show(e):\n"
            "    out = []\n"
            "    for c in e:\n"
            "        extra = ','.join(k + '=' + v for k, v in sorted(c.attrib.items()) if k not in ('id', 'rl'))\n"
            "        out.append(c.get('id', '') + ':' + c.get('rl', '') + ('[' + extra + ']' if extra else '') +\n"
            "                   ('(' + tr_show(c) + ')' if len(c) else ''))\n"
            "    return ' '.join(out)\n"
            "print(tr_show(ET.parse({}).getroot()))",
            pythonLiteral(file)));
    }

    /// Saves the diagram over its file, as FILE offers, and reads it back.
    std::string saved(const std::string& file, const std::string& command = "Save Diagram...")
    {
        // The dialog's answer must be waiting before the menu opens it. Views other than the
        // diagram pass the name of their own save item.
        expectFileDialog(file);
        pickMenu({"FILE", command});
        return readBack(file);
    }

    /// The rule as List as EBNF gives it.
    std::string ebnf(std::string_view head)
    {
        // Clears the Trace, so anything an earlier command said has to be checked before this is
        // called.
        clearTrace();
        chooseOn(head, "List as EBNF");
        return trim(trace());
    }

    static std::string trim(std::string text)
    {
        // Removes newlines only, at both ends. A text of nothing but newlines becomes empty: the
        // first erase takes everything, and in the second npos + 1 is 0.
        text.erase(0, text.find_first_not_of('\n'));
        text.erase(text.find_last_not_of('\n') + 1);
        return text;
    }

private:
    int opened_ = 0;
};

// One command on one rule, with the file, the listing and the message expected afterwards.
struct GrammarCase {
    std::string_view outline;
    std::string element;
    std::string command;
    std::string saved; ///< as readBack gives it
    std::string ebnf;  ///< the rule afterwards
    std::string said;  ///< a piece of the Trace, or nothing when the command says nothing
};

// What a rewrite leaves is read back from the file, and the rule it gives still accepts what it accepted before.
TEST_F(ElementCommands, EveryRewriteOfARuleKeepsWhatItAccepts)
{
    const GrammarCase cases[] = {
        {recursive, "e", "Remove Direct Recursion", "e:10 0 0 2(y:1(:9 0 3 x:1 0 3 :6))", R"(e ::= "y" { "x" }* ;)",
         ""},
        {common, "g", "Group with Precedence", "g:10 0 0 2(a:1(b:1 c:1))", R"(g ::= "a" ( "b" | "c" ) ;)", ""},
        {common, "g", "Group w/o Precedence", "g:10 0 0 2(a:1(b:1 c:1))", R"(g ::= "a" ( "b" | "c" ) ;)", ""},
        {common, "g", "Group Common Rules", "g:10 0 0 2(a:1(b:1 c:1))", R"(g ::= "a" ( "b" | "c" ) ;)", ""},
        {grammar, "r", "Reorder Elements", "r:10 0 0 2(a:1 0 5 c:1 0 5(b:1))", R"(r ::= ( "a" | "c" ) "b" ;)", ""},
        {loop, "back", "Make optional", "e:10 0 0 2(y:1(x:1 0 8 done:6 :6 0 8))", R"(e ::= "y" [ "x" | ] ;)", ""},
        // Nothing to rewrite: the rule stays, and the Trace says so.
        {common, "g", "Reorder Elements", "g:10 0 0 2(a:1(b:1) a:1(c:1))", R"(g ::= "a" "b" | "a" "c" ;)",
         "Nothing to rewrite: the rule \"g\" stays as it was."},
        {sameEnds, "g", "Group w/o Precedence", "g:10 0 0 2(a:1(b:1) c:1(b:1))", R"(g ::= "a" "b" | "c" "b" ;)",
         "Nothing to rewrite: the rule \"g\" stays as it was."},
        {grammar, "r", "Remove Direct Recursion", "r:10 0 0 2(a:1 0 5(b:1) c:1 0 5)", R"(r ::= ( "a" | "c" ) "b" ;)",
         "Nothing to rewrite: the rule \"r\" stays as it was."},
    };
    // Each case opens a fresh file, so no rewrite builds on the one before.
    for (const GrammarCase& each : cases) {
        SCOPED_TRACE(each.element + ": " + each.command);
        const std::string file = open(each.outline);
        chooseOn(each.element, each.command);
        // The message is checked first, because ebnf() below clears the Trace.
        if (each.said.empty())
            EXPECT_EQ(traceErrors(), "");
        else
            EXPECT_THAT(trace(), HasSubstr(each.said));
        EXPECT_EQ(saved(file), each.saved);
        // The outlines start with "10:" and a name of one letter, so the character at index 3 is
        // the rule: "10:e" gives "e". The element of the case will not do, as "back" is gone once
        // it has been made optional.
        EXPECT_EQ(ebnf(each.outline.substr(3, 1)), each.ebnf);
    }
}

struct SwitchCase {
    std::string element;
    std::string command;
    std::string saved;
};

TEST_F(ElementCommands, EverySwitchOfAnElementIsSaved)
{
    // A rule with two alternatives, the first holding a loop, so that each command finds an
    // element of its kind.
    const std::string kinds = "10:k\n 1:lit\n  9 0 8:back\n  1 0 8:x\n  6:done\n 1:other";
    // Each toggle shows as one value more in the rl of its element alone: "lit" goes from 1 to 1 0
    // 0 1000. Create TestSet leaves the rule as it is and adds an element beside it whose cp is
    // the rule's name.
    const SwitchCase cases[] = {
        {"lit", "Toggle Hex Format", "k:10 0 0 2(lit:1 0 0 1000(back:9 0 8 x:1 0 8 done:6) other:1)"},
        {"lit", "Toggle Silent", "k:10 0 0 2(lit:1 0 0 100000(back:9 0 8 x:1 0 8 done:6) other:1)"},
        {"back", "Toggle Priority", "k:10 0 0 2(lit:1(back:9 0 8 2000 x:1 0 8 done:6) other:1)"},
        {"done", "Toggle Priority", "k:10 0 0 2(lit:1(back:9 0 8 x:1 0 8 done:6 0 0 2000) other:1)"},
        {"k", "Create TestSet", "k:10 0 0 2(lit:1(back:9 0 8 x:1 0 8 done:6) other:1) test:7110[cp=k]"},
    };
    for (const SwitchCase& each : cases) {
        SCOPED_TRACE(each.element + ": " + each.command);
        // Opened anew for each case, or the toggles would add up in the file.
        const std::string file = open(kinds);
        chooseOn(each.element, each.command);
        EXPECT_EQ(traceErrors(), "");
        EXPECT_EQ(saved(file), each.saved);
    }
}

struct ReportCase {
    std::string element;
    std::string command;
    std::vector<std::string> said; ///< pieces of the Trace, in this order
};

// Commands that show what they find change nothing in the file.
TEST_F(ElementCommands, CommandsThatShowWhatTheyFindLeaveTheDiagramAsItWas)
{
    // One diagram with a rule of every sort the commands need. The places and the transition of
    // the net carry their numbers already, which is why assigning them has nothing to do.
    const std::string file = open("10:r\n 1 0 5:a\n  1:b\n 1 0 5:c\n10:e\n 3:e\n  1:x\n 1:y\n"
                                  "7010:n\n 1e 0 0 0 1:p\n  c:2\n   15 0 0 0 1:t\n    c:3\n     1e 0 0 0 2:q\n"
                                  "10:calc\n 53:f\n  1d:op\n  1d:op2\nb:div\n b:span");
    // Compared with a first save and not with the outline, since saving adds to it: a rule opened
    // as 10 comes back as 10 0 0 2.
    const std::string before = saved(file);
    const ReportCase cases[] = {
        {"e", "Detect Recursion", {"Rule with Recursion [e]"}},
        {"r", "List as EBNF", {R"(r ::= ( "a" | "c" ) "b" ;)"}},
        {"n", "Petri Net Analysis", {"n ::= <p> t <q> ;"}},
        {"op", "Element Parameters", {"Element parameters", "\nparent\n", "Label: op"}},
        {"op2", "Element Parameters", {"Routing parameters", "\nolder sibling\n", "Label: op2"}},
        {"div", "View Source Code", {R"(<vqzt rl="b 0 0 2" id="div">)", R"(<vqzt rl="b" id="span"/>)", "</vqzt>"}},
        {"div", "Generate XPATH Sequence", {"XPATH: /div\n"}},
        {"span", "Generate XPATH Seq with id/class", {"XPATH: /div/span\n"}},
        {"r", "Halt Rule Test", {"No rule is running, so there is none to halt."}},
        {"n", "Assign Place/Transition IDs", {"The net \"n\" is numbered already"}},
    };
    for (const ReportCase& each : cases) {
        SCOPED_TRACE(each.element + ": " + each.command);
        clearTrace();
        chooseOn(each.element, each.command);
        std::string rest = trace();
        for (const std::string& piece : each.said) {
            const std::size_t at = rest.find(piece);
            ASSERT_NE(at, std::string::npos) << piece << " in " << trace();
            // Cutting off what was found makes the next piece match only behind it, which checks
            // the order too.
            rest.erase(0, at + piece.size());
        }
        if (each.command.starts_with("Generate")) {
            // The clipboard gets the path without its heading: substr(7) takes "XPATH: " off
            // "XPATH: /div\n" and leaves "/div\n".
            EXPECT_EQ(QApplication::clipboard()->text().toStdString() + "\n", each.said.front().substr(7));
        }
    }
    // Compared after the whole row of commands, so a change made by any of them shows here.
    EXPECT_EQ(saved(file), before);
}

TEST_F(ElementCommands, AnAutomatonIsBuiltFromTheRuleOfItsMenuAndAddedToTheParsers)
{
    // A name of its own, as the parsers folder belongs to the installation that every test shares.
    const std::string name = fmt::format("rule{}", QCoreApplication::applicationPid());
    // Neither rule uses the other, so both could be the root. Build Automaton refuses such a
    // diagram, while Compile Rule Set still builds an image for the rule of its menu.
    open(fmt::format("10:{}\n 1:a\n10:other\n 1:b", name));
    const std::string image = joinPath(folders().szDataRoot, "Automatons/AutoImages/" + name + ".$1.c");
    const std::string parser = joinPath(folders().szInstallDir, "Parsers/textdata/" + name + ".c");

    // Asked for before anything is compiled, so there is no image to copy and no parser may
    // appear.
    chooseOn(name, "Add to Data Parsers");
    EXPECT_EQ(traceErrors(), "The rule \"" + name + "\" has no automaton yet: Compile Rule Set builds it.\n");
    EXPECT_FALSE(fileExists(parser));

    clearTrace();
    chooseOn("other", "Build Automaton");
    EXPECT_THAT(trace(), HasSubstr("Potential Root Rule: "));
    EXPECT_EQ(traceErrors(), "Did not compile: Found more than one potential root rule.\n");
    EXPECT_FALSE(fileExists(image));

    clearTrace();
    chooseOn(name, "Compile Rule Set");
    EXPECT_THAT(trace(), HasSubstr("Build processing image for Rule [" + name + "]"));
    EXPECT_THAT(trace(), HasSubstr("Automaton Image: " + image));
    // Needed by the rest: the parser is compared with this image.
    ASSERT_TRUE(fileExists(image));

    clearTrace();
    chooseOn(name, "Add to Data Parsers");
    EXPECT_EQ(traceErrors(), "");
    EXPECT_THAT(trace(), HasSubstr(parser));
    // The parser is an exact copy of the image.
    EXPECT_EQ(readFile(parser), readFile(image));
    // The parsers folder outlives the test, so the file is taken away again.
    removeFile(parser);

    // The EBNF file holds each rule as the listing shows it.
    clearTrace();
    // Both answers are set up before the right click, which opens the menu and, through its item,
    // the file dialog.
    expectPopup({"Save to EBNF File"});
    expectFileDialog(homeFolder() + "/rules.bnf");
    click(diagram(), textEnd(name), Qt::RightButton);
    EXPECT_THAT(trace(), HasSubstr("Save BNF file: [" + homeFolder() + "/rules.bnf]"));
    // Listing a rule clears the Trace, so the message about the saved file is checked before this.
    const std::string listing = ebnf(name) + "\n" + ebnf("other");
    EXPECT_THAT(readFile(homeFolder() + "/rules.bnf").value_or(""), HasSubstr(fmt::format("{} ::= \"a\" ;", name)));
    EXPECT_THAT(listing, HasSubstr("other ::= \"b\" ;"));
    EXPECT_THAT(readFile(homeFolder() + "/rules.bnf").value_or(""), HasSubstr("other ::= \"b\" ;"));
}

// Simulation Control took every rule of the diagram for a Petri net, which a rule kept once it was written back.
TEST_F(ElementCommands, SimulationControlListsTheNetOfItsMenuAndLeavesTheOtherRulesAlone)
{
    const std::string file = open(std::string(net) + "\n7010:alpha\n 1e:x\n" + std::string(grammar));
    // A click near the upper left corner of the box selects alpha without opening its menu.
    click(diagram(), {boxOf("alpha").left() + 6, boxOf("alpha").top() + 8});
    // The list below can hold alpha only if this selection took effect.
    ASSERT_TRUE(elem(rowOf("alpha")).flags.has(ElemFlag::Selected));
    QStringList listed;
    expectPopup({"PN/SM to Automaton"});
    // Gathers the entries of every list in the dialog and then rejects it, so that the listing
    // alone cannot change the diagram.
    expectDialog([&listed](QDialog& dialog) {
        for (const QListWidget* list : dialog.findChildren<QListWidget*>())
            for (int item = 0; item < list->count(); ++item)
                listed << list->item(item)->text();
        dialog.reject();
    });
    click(diagram(), textEnd("n"), Qt::RightButton);
    // The net of the menu comes first although alpha was selected before it, and the plain rule r
    // is missing.
    EXPECT_EQ(listed, (QStringList{"n", "alpha"})) << "the net of the menu and the selected one, by their names";
    EXPECT_EQ(traceErrors(), "");

    // Changes r so that it is written out again. Its 2 becomes 202 while its first value stays 10;
    // the nets keep their 7010.
    chooseOn("r", "Toggle Wrap Flag");
    EXPECT_EQ(saved(file), "n:7010 0 0 2(p:1e(2:c(t:15(3:c(q:1e))))) alpha:7010 0 0 2(x:1e) "
                           "r:10 0 0 202(a:1 0 5(b:1) c:1 0 5)");

    // Places and transitions are counted apart: p gets 1 and q gets 2, while t starts at 1 again.
    // The other net, alpha, gets no numbers.
    chooseOn("n", "Assign Place/Transition IDs");
    EXPECT_EQ(traceErrors(), "");
    EXPECT_EQ(saved(file), "n:7010 0 0 2(p:1e 0 0 0 1(2:c(t:15 0 0 0 1(3:c(q:1e 0 0 0 2))))) alpha:7010 0 0 2(x:1e) "
                           "r:10 0 0 202(a:1 0 5(b:1) c:1 0 5)");
}

struct ViewCase {
    std::string command;
    std::string saved;
};

TEST_F(ElementCommands, TheMimicMenuEditsTheStepsAsItSays)
{
    // An element takes its children along only in the Branch commands. Delete Element on two hangs
    // three under one, while Delete Branch removes both.
    const ViewCase cases[] = {
        {"Copy Element", "steps:3010(one:1d(two:1d(three:1d)) four:1d two:1d)"},
        {"Copy Branch", "steps:3010(one:1d(two:1d(three:1d)) four:1d two:1d(three:1d))"},
        {"Move Branch", "steps:3010(one:1d four:1d two:1d(three:1d))"},
        {"Delete Element", "steps:3010(one:1d(three:1d) four:1d)"},
        {"Delete Branch", "steps:3010(one:1d four:1d)"},
        {"Break Right Connection", "steps:3010(one:1d(two:1d(three:1d)) four:1d)"},
    };
    int opened = 0;
    for (const ViewCase& each : cases) {
        SCOPED_TRACE(each.command);
        shell().showDiagramView(DiagramView::Mimic);
        // Each case saves over its file, so each gets a new one.
        const std::string file = writeDataFile(fmt::format("Automatons/steps{}.xml", ++opened),
                                               diagramText("3010:steps\n 1d:one\n  1d:two\n   1d:three\n 1d:four"));
        expectFileDialog(file);
        pickMenu({"FILE", "Load Mimic from XML file..."});
        clearTrace();
        chooseOn("two", each.command);
        // Copy and Move wait for a second click that names the place. Near the lower edge of four,
        // it puts the element behind four as its sibling and not below it.
        if (each.command.starts_with("Copy") || each.command.starts_with("Move"))
            click(diagram(), {boxOf("four").center().x(), boxOf("four").bottom() - 2});
        // The element two has nothing to its right, so this command says so and changes nothing;
        // the others work without a word.
        if (each.command.starts_with("Break"))
            EXPECT_THAT(trace(), HasSubstr("\"two\" has no right connection to break"));
        else
            EXPECT_EQ(trace(), "");
        EXPECT_EQ(saved(file, "Save Mimic As XML file..."), each.saved);
    }
}

TEST_F(ElementCommands, TheMapsMenuEditsTheIndexAsItSays)
{
    // Holds the path of the file; folderOf gives the folder that the index names.
    const std::string folder = writeDataFile("Data/trial.csv", "x\n1\n");
    const std::string index = fmt::format(R"(<vqzt rl="0" id=""><vqzt rl="a" id="{}/"><vqzt rl="38" id="csv"/>)"
                                          R"(<vqzt rl="38" id="py"/></vqzt></vqzt>)",
                                          folderOf(folder));
    // The part that loading puts in front of the index: every save starts with it, though the
    // index written here does not hold it.
    const std::string desktop = fmt::format("Go:a 0 0 1({}/DataSpace/:a 0 0 1) ", folders().szDataRoot);
    const struct {
        std::string element;
        std::string command;
        std::string saved;
    } cases[] = {
        {"csv", "Delete Element", desktop + folderOf(folder) + "/:a(py:38)"},
        {"py", "Delete Branch", desktop + folderOf(folder) + "/:a(csv:38)"},
        {"csv", "Break Right Connection", desktop + folderOf(folder) + "/:a(csv:38 py:38)"},
    };
    window().resize(1600, 900);
    int opened = 0;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.command);
        // A new file each time, as saving replaces the index with the edited one.
        const std::string file = writeDataFile(fmt::format("maps{}.xml", ++opened), index);
        loadMaps(file);
        shell().showDiagramView(DiagramView::Maps);
        clearTrace();
        chooseOn(each.element, each.command);
        EXPECT_EQ(traceErrors(), "");
        EXPECT_EQ(saved(file, "Save Build As XML file..."), each.saved);

        // The saved index reads back as it was saved.
        loadMaps(file);
        // The saved file already holds the Go element, so a second load that added it again would
        // show here.
        EXPECT_EQ(saved(file, "Save Build As XML file..."), each.saved);
    }
}

TEST_F(ElementCommands, TheDependMenuExpandsWhatTheScanFound)
{
    // As Python's ast reads it: y reads x, z reads x and y, w reads z.
    const std::string source = "x = 1\ny = x\nz = x + y\nw = z\n";
    // The children of a name are those that read it, so x starts with y and z. Expand follows the
    // tree of x down to w and leaves y(z) alone; Expand Dependency opens the tree of y as well.
    // Reduce Dependency Display finds nothing to take away.
    const struct {
        std::string command;
        std::string tree;
        std::string saved;
    } cases[] = {
        {"Expand", "x(y(z(w)) z(w)) y(z) z(w)",
         "x:4510 0 0 1(y:20 0 0 1(z:20 0 0 1(w:20 0 0 1)) z:20 0 0 1(w:20 0 0 1)) y:4510 0 0 1(z:20 0 0 1) "
         "z:4510 0 0 1(w:20 0 0 1)"},
        {"Dependency Trees", "x(y(z(w)) z(w)) y(z) z(w)",
         "x:4510 0 0 1(y:20 0 0 1(z:20 0 0 1(w:20 0 0 1)) z:20 0 0 1(w:20 0 0 1)) y:4510 0 0 1(z:20 0 0 1) "
         "z:4510 0 0 1(w:20 0 0 1)"},
        {"Expand Dependency", "x(y(z(w)) z(w)) y(z(w)) z(w)",
         "x:4510 0 0 1(y:20 0 0 1(z:20 0 0 1(w:20 0 0 1)) z:20 0 0 1(w:20 0 0 1)) y:4510 0 0 1(z:20 0 0 1(w:20 0 0 "
         "1)) z:4510 0 0 1(w:20 0 0 1)"},
        {"Reduce Dependency Display", "x(y z) y(z) z(w)",
         "x:4510 0 0 1(y:20 0 0 1 z:20 0 0 1) y:4510 0 0 1(z:20 0 0 1) z:4510 0 0 1(w:20 0 0 1)"},
    };
    for (const auto& [command, tree, file] : cases) {
        SCOPED_TRACE(command);
        shell().showDiagramView(DiagramView::Depend);
        // Analyzing the source again starts each case from the same unexpanded trees.
        expectFileDialog(writeHomeFile("flow.py", source));
        pickMenu({"FILE", "Analyze Dependency of Python file..."});
        // Without this start, an expected tree could be left over from the case before.
        ASSERT_EQ(outline(), "x(y z) y(z) z(w)");
        clearTrace();
        chooseOn("x", command);
        EXPECT_EQ(outline(), tree);
        const std::string path = homeFolder() + "/depend.xml";
        // Writes the shown document directly, without the menu and its dialog.
        ASSERT_TRUE(saveXml(path, documents().slot(documents().shown)));
        EXPECT_EQ(readBack(path), file);
        // True for a command that left the trees as they were, and then the Trace has to say so.
        if (outline() == "x(y z) y(z) z(w)") {
            EXPECT_THAT(trace(), HasSubstr("Nothing to rewrite: the rule \"x\" stays as it was."));
        }
    }
}

// The program of a panel is the text selected in the Pad exactly, as another reader of the file finds it.
TEST_F(ElementCommands, InstallFormulaFromPadPutsTheSelectionIntoTheProgram)
{
    const std::string file = open("e:box\n f:inside");
    // Holds what an XML attribute cannot carry as it is: <, &, a double quote and newlines. A
    // reader turns a bare newline in an attribute into a space, so the line breaks survive only if
    // they are written as character references.
    const std::string program = "x = 'a<b' & \"c\"\ny = 2\n";
    // The added words lie outside the selection and must not reach the program.
    editor(Pane::Pad0).setPlainText(toQString(program + "left out"));
    QTextCursor selection = editor(Pane::Pad0).textCursor();
    selection.setPosition(0);
    selection.setPosition(static_cast<int>(QString::fromStdString(program).size()), QTextCursor::KeepAnchor);
    // textCursor() returned a copy, so the selection counts for the editor only once it is set
    // back.
    editor(Pane::Pad0).setTextCursor(selection);
    pressTool("Pad");
    // chooseOn clicks on the diagram, so it has to be in view again after the Pad.
    ASSERT_TRUE(diagram().isVisible());
    chooseOn("box", "Install Formula from Pad");
    EXPECT_EQ(traceErrors(), "");
    saved(file);
    // ascii() puts the value on one line with its newlines and single quotes escaped, so the
    // comparison is exact. The list around it also shows that there is just one box.
    EXPECT_EQ(python(fmt::format("import xml.etree.ElementTree as ET\n"
                                 "print(ascii([e.get('cp') for e in ET.parse({}).iter() if e.get('id') == 'box']))",
                                 pythonLiteral(file))),
              "['x = \\'a<b\\' & \"c\"\\ny = 2\\n']");
}

} // namespace
} // namespace tavrik::test
