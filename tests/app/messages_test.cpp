/*
 * Checks that what the program prints comes out in the Trace on lines of its own, and that
 * failures name the file or folder with the system's reason. One test scans the program's sources
 * for the literal texts of its print calls and prints each of them; the others print by hand, run
 * Python or drive menus, drops and double clicks. They then compare the Trace's text, its lines or
 * its errors alone. Most clear the Trace just before the step they check, so that messages from
 * the start or the set-up don't count.
 */
#include "data/maps_index.h"
#include "diagrams/interaction.h"
#include "elements/messages.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "shell/shell.h"
#include "support/canvas_test.h"
#include "support/user_rights.h"

#include <QApplication>

#include <filesystem>
#include <regex>

namespace tavrik::test {
namespace {

using testing::Contains;
using testing::IsEmpty;

/// The text of a C++ string literal, its escapes undone.
std::string unescaped(std::string_view literal)
{
    std::string text;
    for (std::size_t i = 0; i < literal.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (literal[i] != '\\' || i + 1 == literal.size()) {
            text += literal[i];
            continue;
        }
        const char escape = literal[++i];
        // Any other escaped character stands for itself, as in \" and \\.
        text += escape == 'n' ? '\n' : escape == 't' ? '\t' : escape == 'r' ? '\r' : escape;
    }
    return text;
}

// A text with the place of its call, as in "src/shell/a.cpp:12", so that a failure points to the
// source.
struct MessageText {
    std::string where;
    std::string text;
};

/// The texts that the sources of the program hand to the printer as they stand, as the opening literals of each call,
/// with every printf conversion filled in.
std::vector<MessageText> messageTexts()
{
    // The first group is the function's name, the second all the adjacent literals that open its
    // arguments. A call that opens with anything else, such as a variable, doesn't match.
    static const std::regex call(R"(\b(printOut|printOutf|printLine|printLinef)\s*\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+))");
    static const std::regex literal(R"x("((?:[^"\\]|\\.)*)")x");
    static const std::regex conversion(R"(%[-+ #0-9.]*[a-zA-Z])");
    std::vector<MessageText> texts;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sourcePath("src"))) {
        const std::string path = entry.path().string();
        if (!path.ends_with(".cpp") && !path.ends_with(".h"))
            continue;
        const std::string source = readFile(path).value_or("");
        // A default-made iterator is the end of every search, so the inner loop uses the same one.
        for (std::sregex_iterator found(source.begin(), source.end(), call), end; found != end; ++found) {
            std::string text;
            const std::string literals = (*found)[2];
            for (std::sregex_iterator part(literals.begin(), literals.end(), literal); part != end; ++part)
                text += unescaped((*part)[1].str());
            if ((*found)[1].str().ends_with('f'))
                text = std::regex_replace(text, conversion, "0");
            // The line ends before the match, plus one, give the line number.
            const auto line = std::count(source.begin(), source.begin() + found->position(), '\n') + 1;
            texts.push_back({path.substr(path.find("src/")) + ":" + std::to_string(line), text});
        }
    }
    return texts;
}

class Messages : public CanvasTest {
protected:
    void SetUp() override { start(); }

    /// The Trace's lines, as the user reads them.
    static std::vector<std::string> traceLines()
    {
        // The lines are views into this string, so it has to live until they are copied.
        const std::string text = trace();
        std::vector<std::string> lines;
        for (const std::string_view line : splitLines(text))
            lines.emplace_back(line);
        return lines;
    }
};

// A text that left its line open would share it with the marker behind it, and no line would then
// be just "after 7". Each marker that is missing as a whole line names the text printed before it.
TEST_F(Messages, EveryMessageOfTheProgramEndsItsLine)
{
    const std::vector<MessageText> texts = messageTexts();
    // Without this a scan that found no calls would pass.
    ASSERT_GT(texts.size(), 300U);
    clearTrace();
    // A classed message after each: a plain one would start on a new line after a classed one anyway.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        printOut(texts[i].text);
        printOutf("?after %d\n", i);
    }
    const std::vector<std::string> lines = traceLines();
    std::vector<std::string> runOn;
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (std::ranges::find(lines, "after " + std::to_string(i)) == lines.end())
            runOn.push_back(texts[i].where + ": " + texts[i].text);
    EXPECT_THAT(runOn, IsEmpty());
}

TEST_F(Messages, PiecesOfALineStayTogetherAndTheLineEnds)
{
    // A classed message right before the clear must leave no line break behind: the text expected
    // below starts with the first piece.
    printOut("!first");
    clearTrace();
    printPiece("The Operator \"x\" ");
    // The message goes on in the line that the piece opened, though it is classed and the piece is
    // not.
    printOut("!does not contain executable code.");
    printPiece("Label: ");
    printOut(";value");
    printOut("plain");
    // An empty message adds no line between "plain" and "red".
    printOut("");
    printOut("!red");
    printOut("plain again\n");
    printOut("!own line end\n");
    // Plain text after a classed message that brought its own line end starts one line further
    // down, hence the blank line expected.
    printOut("after a blank line");
    EXPECT_EQ(trace(), "The Operator \"x\" does not contain executable code.\nLabel: value\nplain\nred\nplain again\n"
                       "own line end\n\nafter a blank line\n");
    // The errors hold only the classed part of a line: "The Operator "x"" is not among them.
    EXPECT_EQ(traceErrors(), "does not contain executable code.\nred\nown line end\n");
}

TEST_F(Messages, ElementParametersKeepEachTextOnItsLine)
{
    openDiagram(R"(<vqzt rl="10" id="r"><vqzt rl="1" id="alpha" cp="x = 1"/></vqzt>)");
    clearTrace();
    shell().interaction().curElement = rowOf("alpha");
    shell().operations().runCommand("Element Parameters");
    // If the last parameter left its line open, this would join it and the last line would not be
    // just "next".
    printOut("!next");
    const std::vector<std::string> lines = traceLines();
    EXPECT_THAT(lines, Contains("Element parameters"));
    EXPECT_THAT(lines, Contains("Routing parameters"));
    EXPECT_THAT(lines, Contains("Label: alpha"));
    EXPECT_THAT(lines, Contains("Program: x = 1"));
    EXPECT_EQ(lines.back(), "next");
}

TEST_F(Messages, PythonOutputWithoutALineEndEndsItsLine)
{
    clearTrace();
    // Python's text comes back without a line end, so the message after it has to start the new
    // line.
    EXPECT_EQ(python("import sys\n_ = sys.stdout.write('abc')"), "abc");
    printOut("!next");
    EXPECT_THAT(traceLines(), Contains("abc"));
    EXPECT_EQ(traceLines().back(), "next");
}

TEST_F(Messages, TheGateWordsReportWhatTheyDidAsNotices)
{
    clearTrace();
    EXPECT_EQ(python("tr.set('vgconfigure')\ntr.set('vgedit', 'x')\ntr.set('gatemessages')"),
              "configure gates.\nedit gates: x\nGate Messages.");
    // Notices are shown in the Trace but don't count as errors.
    EXPECT_EQ(traceErrors(), "");
    QWidget* gates = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowTitle() == "Gate Configuration")
            gates = widget;
    ASSERT_TRUE(gates) << "the dialog is open";
    // The dialog came from the 'vgconfigure' word and would otherwise stay open after the test.
    gates->close();
}

TEST_F(Messages, AFileThatCannotBeReadIsNamedWithTheSystemsReason)
{
    // A file to load, the menu path that loads it and the error expected, where %s is the file's
    // path.
    struct Load {
        std::string file;
        std::vector<std::string> menu;
        std::string said;
    };
    const Load loads[] = {
        {"script.py", {"FILE", "Load PAD from source file..."}, "Cannot locate: %s (Permission denied)"},
        {"venue.xml", {"FILE", "Load Diagram from XML File..."}, "Cannot locate XML file: %s (Permission denied)"},
        {"grammar.ebnf", {"FILE", "Load Diagram from EBNF File..."}, "Cannot locate BNF file: %s (Permission denied)"},
    };
    for (const Load& load : loads) {
        const std::string path = writeDataFile("DataSpace/" + load.file, "x = 1\n");
        std::filesystem::permissions(path, std::filesystem::perms::none);
        // The Pad's item is picked with a Pad shown, the two diagram items with the diagram.
        load.menu[1].starts_with("Load PAD") ? shell().showPane(Pane::Pad1) : pressTool("Diag");
        clearTrace();
        {
            // Root reads a file whatever its permissions, so the load runs without that right.
            const WithoutOverride asAUser;
            // The answer to the file dialog is set up first, because picking the menu item opens
            // it.
            expectFileDialog(path);
            pickMenu(load.menu);
        }
        EXPECT_EQ(traceErrors(), fmt::sprintf(load.said, path) + "\n") << load.file;
    }
}

TEST_F(Messages, AFolderThatCannotBeEnteredIsNamedWithTheSystemsReason)
{
    writeDataFile("gone/a.txt", "");
    loadMaps(writeDataFile("index.xml", R"(<vqzt rl="0" id=""><vqzt rl="a" id="gone"/></vqzt>)"));
    shell().showDiagramView(DiagramView::Maps);
    // The folder is there while the map is loaded and shown, and goes only before the double
    // click, so that opening it is what fails.
    std::filesystem::remove_all(joinPath(dataRoot(), "gone"));
    clearTrace();
    doubleClick(diagram(), textEnd(dataRoot() + "/gone/"));
    EXPECT_EQ(traceErrors(),
              "Cannot open the folder " + joinPath(dataRoot(), "gone") + " (No such file or directory)\n");
}

TEST_F(Messages, ASheetThatCannotBeHandedToPythonSaysWhy)
{
    namespace fs = std::filesystem;
    const std::string folder = privateFolder();
    // The folder can be listed and entered but takes no new file, so the sheet can't be written
    // there for Python.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    {
        const WithoutOverride asAUser;
        clearTrace();
        drop({writeDataFile("held.csv", "a,b\n1,2\n")});
    }
    // The rights come back before the checks, so that a failed check doesn't leave the folder
    // locked.
    fs::permissions(folder, fs::perms::owner_all);
    // The message is checked in two parts, around the name of the file in the folder.
    EXPECT_THAT(traceErrors(), testing::AllOf(testing::HasSubstr("Cannot create 'held': \"" + folder + "/"),
                                              testing::HasSubstr("\" cannot be written (Permission denied).\n")));
}

} // namespace
} // namespace tavrik::test
