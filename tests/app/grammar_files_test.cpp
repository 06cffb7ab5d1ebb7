#include "platform/files.h"
#include "platform/paths.h"
#include "pylink/python_literal.h"
#include "support/canvas_test.h"
#include "support/environment.h"

namespace tavrik::test {
namespace {

/// Grammars read from EBNF files and saved again, through the FILE menu.
class GrammarFiles : public CanvasTest {
protected:
    void SetUp() override { start(); }

    /// Loads the grammar and returns the text that saving it writes.
    std::string readAndSave(std::string_view grammar)
    {
        openDiagram(R"(<vqzt rl="10" id="empty"/>)");
        const std::string name = "grammar" + std::to_string(++grammars_);
        expectFileDialog(writeDataFile(name + ".ebnf", grammar));
        clearTrace();
        pickMenu({"FILE", "Load Diagram from EBNF File..."});
        const std::string saved = writeDataFile(name + "-saved.ebnf", "");
        expectFileDialog(saved);
        pickMenu({"FILE", "Save Diagram To EBNF File As..."});
        return readFile(saved).value_or("");
    }

    /// The same, for a test of many grammars: each load takes a document of its own, and there are few.
    std::string readSaveAndClose(std::string_view grammar)
    {
        std::string saved = readAndSave(grammar);
        expectButton("OK");
        pickMenu({"FILE", "Close Diagram"});
        return saved;
    }

private:
    int grammars_ = 0;
};

TEST_F(GrammarFiles, NamesTakeEveryLetter)
{
    for (const std::string_view production :
         {"größe ::= \"ä\" | \"€\" ;", "r ::= Ärger straße_2 été ;", "Δx ::= [ μ ] { Ω }* ;"}) {
        EXPECT_EQ(readAndSave(std::string(production) + "\r\n"), std::string(production) + "\r\n");
        EXPECT_EQ(traceErrors(), "");
    }
}

// A grammar read from a Windows-1252, UTF-16 or marked UTF-8 file was saved in UTF-8 without its mark, and the
// program that wrote the file read other letters from it. It is saved in the encoding that it was read in.
TEST_F(GrammarFiles, AGrammarIsSavedInTheEncodingOfItsFile)
{
    for (const char* name : {"cp1252", "utf16", "utf8-bom"}) {
        const std::string bytes =
            readFile(sourcePath(fmt::format("tests/app/files/grammars/letters.{}.ebnf", name))).value();
        EXPECT_EQ(readAndSave(bytes), bytes) << name;
        EXPECT_EQ(traceErrors(), "") << name;
    }
}

// A grammar saved to its own file still counted as changed, and exit asked to save it again. Undo after the save
// changes it again, and Redo back to the save leaves nothing to ask.
TEST_F(GrammarFiles, AGrammarSavedToItsFileCountsAsChangedOnlyByWhatFollows)
{
    openDiagram(R"(<vqzt rl="10" id="empty"/>)");
    const std::string file = writeDataFile("letters.ebnf", "r ::= \"a\" \"c\" ;\r\n");
    expectFileDialog(file);
    pickMenu({"FILE", "Load Diagram from EBNF File..."});
    click(diagram(), textEnd("c"));
    QTest::keyClick(&diagram(), Qt::Key_Home);
    type(diagram(), "x\n");
    expectFileDialog(file);
    pickMenu({"FILE", "Save Diagram To EBNF File As..."});
    ASSERT_EQ(readFile(file), "r ::= \"a\" \"xc\" ;\r\n");

    undo();
    expectButton("Cancel");
    pickMenu({"FILE", "Exit"});
    EXPECT_TRUE(window().isVisible());
    EXPECT_FALSE(dropAnswers());
    redo();
    pickMenu({"FILE", "Exit"}); // a question that is not expected fails the test
    EXPECT_FALSE(window().isVisible());
}

TEST_F(GrammarFiles, RulesCallRulesOfEveryName)
{
    const std::string grammar = "r ::= größe Δx ;\r\ngröße ::= \"a\" ;\r\nΔx ::= \"b\" ;\r\n";
    EXPECT_EQ(readAndSave(grammar), grammar);
    clearTrace();
    chooseOn("r", "Compile Rule Set");
    EXPECT_THAT(trace(), testing::HasSubstr("Participating Rule    1 [größe]"));
    EXPECT_THAT(trace(), testing::HasSubstr("Participating Rule    2 [Δx]"));
    EXPECT_THAT(trace(), testing::HasSubstr("Build Completed"));
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(GrammarFiles, ALongSequenceIsReadAndWrittenWhole)
{
    std::string production = "r ::= ";
    for (int term = 0; term < 10000; ++term)
        production += (term % 2 == 0 ? "t" + std::to_string(term) : "\"x" + std::to_string(term) + "\"") + " ";
    production += ";\r\n";
    EXPECT_EQ(readAndSave(production), production);
    EXPECT_EQ(traceErrors(), "");

    // The diagram saved as an element file opens as it was.
    const std::string diagram = writeDataFile("long.xml", "");
    expectFileDialog(diagram);
    pickMenu({"FILE", "Save Diagram..."});
    const std::string copy = writeDataFile("long-copy.xml", readFile(diagram).value_or(""));
    drop({copy});
    const std::string saved = writeDataFile("long-again.ebnf", "");
    expectFileDialog(saved);
    pickMenu({"FILE", "Save Diagram To EBNF File As..."});
    EXPECT_EQ(readFile(saved), production);
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(GrammarFiles, ARuleOfManyAlternativesIsWrittenWhole)
{
    std::string alternatives;
    for (int alternative = 0; alternative < 30000; ++alternative)
        alternatives += fmt::format("{}\"a{}\" ", alternative == 0 ? "" : "| ", alternative);
    const std::string saved = readAndSave("r ::= " + alternatives + ";\r\n");
    EXPECT_EQ(traceErrors(), "");
    std::string joined = saved;
    for (std::size_t wrap; (wrap = joined.find("\r\n    ")) != std::string::npos;)
        joined.replace(wrap, 6, "");
    EXPECT_EQ(joined, "r ::= " + alternatives + ";\r\n");
    EXPECT_EQ(readAndSave(saved), saved) << "and reads back";
}

TEST_F(GrammarFiles, EveryProductionOfALineIsRead)
{
    const std::string saved = readAndSave("s = a {\",\" a}; a = \"(\" s \")\" | \"n\"; (* a remark *) b = a.\n");
    EXPECT_EQ(saved, "s ::= a { \",\" a }* ;\r\na ::= \"(\" s \")\" | \"n\" ;\r\n// a remark \r\nb ::= a ;\r\n");
    EXPECT_EQ(traceErrors(), "");
    chooseOn("s", "Compile Rule Set");
    EXPECT_THAT(trace(), testing::HasSubstr("Participating Rule    1 [a]"));
    EXPECT_THAT(trace(), testing::HasSubstr("Build Completed"));
    EXPECT_EQ(traceErrors(), "");

    // Words that make no production are said to be left out; other words after a ";" stay as a comment.
    clearTrace();
    EXPECT_EQ(readAndSave("a = b; why not\nstray;\n"), "a ::= b ;\r\n// why not\r\n");
    EXPECT_THAT(traceErrors(), testing::MatchesRegex("Line 2 of the grammar file .*: \"stray\" has no assignment and "
                                                     "is left out.\n"));
}

// Blanks part the words of ISO's names; in a grammar without commas they concatenate in the productions' bodies, but
// no notation puts a sequence before an assignment, so the words there name one rule. The first word was the rule,
// and the others became calls at the start of its body.
TEST_F(GrammarFiles, TheWordsBeforeAnAssignmentNameOneRule)
{
    const std::pair<std::string_view, std::string_view> grammars[] = {
        {"syntax rule = \"a\" | \"b\" ;\n", "<syntax rule> ::= \"a\" | \"b\" ;\r\n"},
        {"a = x; two words ::= y z\nname 2\n  = \"e\" .\n",
         "a ::= x ;\r\n<two words> ::= y z ;\r\n<name 2> ::= \"e\" ;\r\n"},
    };
    for (const auto& [grammar, expected] : grammars) {
        const std::string saved = readSaveAndClose(grammar);
        EXPECT_EQ(saved, expected);
        EXPECT_EQ(traceErrors(), "") << grammar;
        EXPECT_EQ(readSaveAndClose(saved), saved);
    }
}

// ISO's names of several words were read and saved, but Compile Rule Set took a call of "first name" for a call of
// "first" with the argument "name", and found no such rule.
TEST_F(GrammarFiles, RulesNamedInSeveralWordsCompile)
{
    readAndSave("full name = first name, \" \", last name;\nfirst name = letter, {letter};\n"
                "last name = letter, {letter | \"-\"};\nletter = \"a\" | \"b\";\n");
    EXPECT_EQ(traceErrors(), "");
    chooseOn("full name", "Compile Rule Set");
    EXPECT_THAT(trace(), testing::HasSubstr("Participating Rule    1 [first name]"));
    EXPECT_THAT(trace(), testing::HasSubstr("Participating Rule    2 [last name]"));
    EXPECT_THAT(trace(), testing::HasSubstr("Build Completed"));
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(GrammarFiles, CommentsBetweenProductionsStandWhereTheyStood)
{
    const std::string grammar = "(* first *)\r\na ::= b ;\r\n// between\r\n(* of two\r\nlines *)\r\n"
                                "c ::= d (*within*);\r\n// last\r\n";
    EXPECT_EQ(readAndSave(grammar), "// first \r\na ::= b ;\r\n// between\r\n(* of two\r\nlines *)\r\n"
                                    "c ::= d (*within*);\r\n// last\r\n");
    EXPECT_EQ(traceErrors(), "");
}

// A special sequence says in words what it stands for: it is kept, saved as it was, and no automaton is built from it.
TEST_F(GrammarFiles, SpecialSequencesAreKeptAndTheCompilerRefusesThemByName)
{
    const std::string saved = readAndSave("json = ws, \"x\", ws;\nws = { ? white space ? } | ? a | b ?;\n");
    EXPECT_EQ(saved, "json ::= ws \"x\" ws ;\r\nws ::= { ? white space ? }* | ? a | b ? ;\r\n");
    EXPECT_EQ(traceErrors(), "");
    chooseOn("json", "Compile Rule Set");
    EXPECT_THAT(traceErrors(),
                testing::HasSubstr("Build Aborted: the special sequence [? white space ?] of rule [ws]"));
    EXPECT_EQ(readAndSave(saved), saved);
}

// "a - b" has no form in a diagram: the exception stays beside what it excepts, and the load says so with its line.
TEST_F(GrammarFiles, AnExceptionIsKeptAndSaidWithItsLine)
{
    const std::string saved = readAndSave("(* ISO *)\nfirst character = character - first quote, x;\n"
                                          "digits = digit - \"0\" | -\"1\" d-e;\n");
    EXPECT_EQ(saved, "// ISO \r\n<first character> ::= character (*- first quote*)x ;\r\n"
                     "digits ::= digit (*- \"0\"*)| -\"1\" d-e ;\r\n");
    EXPECT_THAT(traceErrors(),
                testing::MatchesRegex("Line 2 of the grammar file .*: the exception \"- first quote\" of "
                                      "\\[first character\\] has no form in a diagram; it stays as a "
                                      "comment, and the rule takes what it excepts too.\n"
                                      "Line 3 of .*\"- \"0\"\" of \\[digits\\].*\n"));
    clearTrace();
    EXPECT_EQ(readAndSave(saved), saved);
    EXPECT_EQ(traceErrors(), "");
}

// Grammars as the ISO standard writes them, with their comments, special sequences, exceptions, alternative brackets,
// repetition factors, empty sequences and several productions a line, are saved with what they mean; the saved file
// reads back as it was saved.
TEST_F(GrammarFiles, IsoGrammarsSaveWhatTheyMean)
{
    const std::pair<std::string_view, int> grammars[] = {
        {"ebnf-of-ebnf", 3}, {"json", 1}, {"postal-address", 0}, {"standard-syntax", 2}};
    for (const auto& [name, exceptions] : grammars) {
        const auto fixture = [&name](std::string_view extension) {
            return readFile(sourcePath(fmt::format("tests/app/files/grammars/{}{}", name, extension))).value();
        };
        const std::string saved = readSaveAndClose(fixture(".ebnf"));
        EXPECT_EQ(saved, fixture(".saved.bnf")) << name;
        const std::string errors = traceErrors();
        EXPECT_EQ(std::ranges::count(errors, '\n'), exceptions) << errors;
        for (std::string_view line = errors; !line.empty(); line = line.substr(line.find('\n') + 1))
            EXPECT_THAT(std::string(line.substr(0, line.find('\n'))), testing::HasSubstr("the exception")) << name;
        clearTrace();
        EXPECT_EQ(readSaveAndClose(saved), saved) << name;
        EXPECT_EQ(traceErrors(), "") << name;
    }
}

// Comments nest and hide what quoted texts in them hold; W3C's character codes and classes are characters, not names
// and options; a file in UTF-16 or Latin-1 keeps its letters and its encoding, and one whose lines end in CR its
// productions. Each saved file reads back as it was saved.
TEST_F(GrammarFiles, OtherNotationsAndEncodingsKeepWhatTheyMean)
{
    const auto utf16 = [this](std::string_view text) {
        const std::string path = joinPath(dataRoot(), "wide.ebnf");
        python(fmt::format("import codecs\nopen({}, 'wb').write(codecs.BOM_UTF16_LE + {}.encode('utf-16-le'))",
                           pythonLiteral(path), pythonLiteral(text)));
        return readFile(path).value();
    };
    const std::pair<std::string, std::string> grammars[] = {
        {"(* outer (* inner *) outer *)\na = \"x\" ;\n(* \"*)\" don't *)\nb = \"y\" ;\n",
         "// outer (* inner *) outer \r\na ::= \"x\" ;\r\n// \"*)\" don't \r\nb ::= \"y\" ;\r\n"},
        {"Char ::= #x9 | [#x20-#xD7FF]\nName ::= [a-zA-Z_] [a-z0-9]*\nText ::= '\"' ([^<&\"])* '\"'\n",
         "Char ::= 0x9 | RE[#x20-#xD7FF] ;\r\nName ::= RE[a-zA-Z_] { RE[a-z0-9] }* ;\r\n"
         "Text ::= '\"' { RE[^<&\"] }* '\"' ;\r\n"},
        {utf16("mot = \"café\" | \"€\" ;\r\n"), utf16("mot ::= \"café\" | \"€\" ;\r\n")},
        {"mot = \"caf\xE9\" ;\n", "mot ::= \"caf\xE9\" ;\r\n"},
        // lines that end in CR alone, as old Macintosh programs write them
        {"a ::= b\rc ::= \"d\"\r", "a ::= b ;\r\nc ::= \"d\" ;\r\n"},
    };
    for (const auto& [grammar, expected] : grammars) {
        const std::string saved = readSaveAndClose(grammar);
        EXPECT_EQ(saved, expected);
        EXPECT_EQ(traceErrors(), "") << grammar;
        EXPECT_EQ(readSaveAndClose(saved), saved);
    }

    // W3C's specifications number their productions, which gave no rule at all.
    const std::string numbered = readSaveAndClose("[1] document ::= prolog Misc*\n[2]\tChar ::= #x9 | [#x20-#xD7FF]\n");
    EXPECT_EQ(numbered, "document ::= prolog { Misc }* ;\r\nChar ::= 0x9 | RE[#x20-#xD7FF] ;\r\n");
    EXPECT_THAT(traceErrors(), testing::HasSubstr("numbers its productions as W3C's specifications do ([1] to [2], 2 "
                                                  "in all): the numbers are left out."));
}

} // namespace
} // namespace tavrik::test
