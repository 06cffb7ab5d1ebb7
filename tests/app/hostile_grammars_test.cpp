#include "platform/files.h"
#include "support/canvas_test.h"
#include "support/peak_memory.h"

namespace tavrik::test {
namespace {

using namespace std::string_literals;
using testing::HasSubstr;

/// Grammars that hold what a careless user or a foreign file brings, read, saved and read again through the FILE menu.
class HostileGrammars : public CanvasTest {
protected:
    void SetUp() override
    {
        start();
        openDiagram(R"(<vqzt rl="10" id="empty"/>)");
    }

    /// Reads a grammar file into a new diagram, as FILE offers, and returns the diagram.
    std::string read(std::string_view grammar)
    {
        expectFileDialog(writeDataFile(fmt::format("grammar{}.ebnf", ++files_), grammar));
        pickMenu({"FILE", "Load Diagram from EBNF File..."});
        return diagram();
    }

    /// Saves the diagram as EBNF and closes it.
    std::string saveAndClose()
    {
        const std::string saved = writeDataFile(fmt::format("saved{}.ebnf", ++files_), "");
        expectFileDialog(saved);
        pickMenu({"FILE", "Save Diagram To EBNF File As..."});
        expectButton("OK");
        pickMenu({"FILE", "Close Diagram"});
        return readFile(saved).value_or("");
    }

    /// The elements of the current level, one a line: depth, type, whether labelled, negated or a character code, and
    /// the title with its control characters shown.
    static std::string diagram()
    {
        std::string rows;
        for (int row = levelFirst[curLevel]; row < levelEnd[curLevel]; ++row) {
            const Element& element = elem(row);
            std::string title;
            for (const char c : elemTitle(row))
                title += static_cast<unsigned char>(c) < ' ' ? fmt::format("\\x{:02x}", c) : std::string(1, c);
            rows += fmt::format("{}{:x}{}{}{} [{}]\n", std::string(element.level, ' '), static_cast<int>(element.type),
                                element.label != 0 ? ":L" : "", element.flags.has(ElemFlag::Negated) ? " -" : "",
                                element.flags.has(ElemFlag::Unquoted) ? " #" : "", title);
        }
        return rows;
    }

private:
    int files_ = 0;
};

std::string repeated(std::string_view text, int times)
{
    std::string all;
    for (; times > 0; --times)
        all += text;
    return all;
}

// Each grammar is read, saved and read again: the two diagrams agree, and so do the two saved files.
TEST_F(HostileGrammars, SavedGrammarsReadBackToTheSameDiagram)
{
    const std::pair<std::string, std::string_view> cases[] = {
        // Names that the format has signs for, and names of our own kinds.
        {R"(<a;b> ::= <c|d> <x->y> <1st> <-z> <a\\b\>c> <t\ > ;)", ""},
        {"_x ::= vqztdata _ $y .print _page RE ;", ""},
        {R"(<a,b> ::= <(c)> <[d]> <{e}> <f=g> <h::=i> <j"k> <l'm> ;)", ""},
        {"r ::= a my_else _else ;", ""},
        // Literals that hold quotes, brackets and the signs of the format.
        {R"(r ::= 'say "it"' "it's" "“q”" “both ' and "” "" "<>{}[]()::=|;" ;)", ""},
        {"r ::= \"a\tb\" \"\x1b\" '\\\"' \"\\\" ;", ""},
        {"r ::= -a -\"b\" -65 0x41 <-c> ;", ""},
        {"r ::= \"" + std::string(100000, 'x') + "\" | ( \"" + std::string(100, '|') + "\" | b ) ;", ""},
        // Foreign mistakes: each is said, and the rest of the file is read.
        {"a = b ) c } d ] ;\nafter = e ;\n", "\")\" closes no bracket and is left out"},
        {"a = \"b c ;\nafter = e ;\n", "the literal \"b c ; has no closing quote"},
        {"a = <b c ;\nafter = e ;\n", "the name <b c ; has no closing \">\""},
        {"a = ( b | c ;\nafter = e ;\n", "\"(\" is not closed"},
        {"a = b (* c ;\nafter = e ;\n", "the comment (* c ; is not closed"},
        {"a = \"b\0c\" ;\nafter = e ;\n"s, "holds a NUL character"},
        {"a = \"\x93q\x94\" \xe4 <> ;\nafter = e ;\n", ""},
        {"a = " + repeated("( b ) ", 5000) + ";\nafter = e ;\n", "Rule [a] has more than"},
    };
    for (const auto& [grammar, said] : cases) {
        clearTrace();
        const std::string first = read(grammar);
        const std::string errors = traceErrors();
        if (said.empty())
            EXPECT_EQ(errors, "") << grammar;
        else
            EXPECT_THAT(errors, HasSubstr(said)) << grammar;
        if (grammar.find("after") != std::string::npos) {
            EXPECT_THAT(first, HasSubstr("[after]")) << grammar;
        }
        clearTrace();
        const std::string saved = saveAndClose();
        EXPECT_EQ(read(saved), first) << grammar << "\n" << saved;
        EXPECT_EQ(saveAndClose(), saved);
        EXPECT_EQ(traceErrors(), "") << grammar;
    }
}

// A file of 10 MB that no diagram can hold is refused in red while it is read, in memory of a few times its size.
TEST_F(HostileGrammars, TenMegabytesThatNoDiagramHoldsAreRefusedWhileRead)
{
    // The sanitizer build reads a tenth: its scanner is many times slower, and its peak is not the program's.
    constexpr std::size_t size = peaksAreTheProgramsOwn ? 10'000'000 : 1'000'000;
    const auto filled = [](std::string_view head, std::string_view unit) {
        std::string text(head);
        while (text.size() < size)
            text += unit;
        return text;
    };
    const std::pair<std::string, std::string_view> cases[] = {
        {filled("r ::= ", "("), "Rule [r] has more than 4095 groups and is left out"},
        {filled("r ::= ", "(a)"), "Rule [r] has more than 4095 groups and is left out"},
        {filled("r ::= ", "[ "), "Rule [r] has more than 4095 groups and is left out"},
        {filled("r ::= ", "{a}"), "Rule [r] has more than 4095 groups and is left out"},
        {filled("r ::= ", "3 * (a - "), "Rule [r] has more than 4095 groups and is left out"},
        // Brackets that hold nothing mean nothing.
        {filled("r ::= ", "()[]{}"), ""},
        {filled("r ::= ", "a "), "a document holds at most 32738"},
        {filled("", "a ::= b ;\n"), "a document holds at most 32738"},
    };
    for (const auto& [grammar, said] : cases) {
        const long before = peakKilobytes();
        clearTrace();
        read(grammar);
        EXPECT_THAT(traceErrors(), HasSubstr(said)) << grammar.substr(0, 20);
        if (peaksAreTheProgramsOwn) {
            EXPECT_LT(peakKilobytes() - before, 200'000) << grammar.substr(0, 20);
        }
    }
}

// A diagram's own element file may hold any title; saved as EBNF it reads back as it was.
TEST_F(HostileGrammars, DiagramsOfEveryTitleSaveAsEbnfAndReadBack)
{
    openDiagram(R"(<vqzt rl="10" id="a;b"><vqzt rl="3" id="c|d"><vqzt rl="3" id="x-&gt;y"><vqzt rl="3" id="a b&gt;">)"
                R"(<vqzt rl="1" id="both &quot; and '"><vqzt rl="1" id="q&#9;r"><vqzt rl="3" id=".print x">)"
                R"(<vqzt rl="1 0 0 2000" id="not"><vqzt rl="3" id="my_else">)"
                R"(</vqzt></vqzt></vqzt></vqzt></vqzt></vqzt></vqzt></vqzt></vqzt>)");
    const std::string drawn = diagram();
    clearTrace();
    const std::string saved = saveAndClose();
    EXPECT_EQ(traceErrors(), "");
    EXPECT_EQ(read(saved), drawn) << saved;

    // A line end in a literal has no place in a grammar file: it is left out, and said so.
    openDiagram(R"(<vqzt rl="10" id="r"><vqzt rl="1" id="a&#13;&#10;b"><vqzt rl="3" id="c"></vqzt></vqzt></vqzt>)");
    clearTrace();
    EXPECT_EQ(saveAndClose(), "r ::= \"ab\" c ;\r\n");
    EXPECT_THAT(traceErrors(), HasSubstr("Rule [r]: a grammar file can't hold the line end in the literal"));
}

} // namespace
} // namespace tavrik::test
