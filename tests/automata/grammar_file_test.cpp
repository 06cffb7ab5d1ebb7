/*
 * Turns grammar text into the rows of a diagram, writes the diagram back as text and compares the
 * two. Most tests go through `rewritten`, which loads a grammar and then calls the writer on the
 * diagram that is now current; those on drawn rules load an outline and call only the writer.
 * Messages pile up in `shell_.errors` over the cases of a test, so a check after a loop covers the
 * whole table in its order. The random grammars are compared by the words they accept, and the
 * tests under `Recursion` look for rules that can begin with themselves.
 */
#include "automata/bnf_writer.h"
#include "automata/compiler.h"
#include "automata/recursion.h"
#include "automata/rule_test.h"
#include "shell/qt_text.h"
#include "shell/settings.h"

#include <QRegularExpression>

#include <random>

namespace tavrik::test {
namespace {

using testing::HasSubstr;
using testing::Not;
using namespace std::literals;

class GrammarFile : public RuleTest {
protected:
    // The writer takes no argument and works on the diagram loaded last, so a load must come
    // first. CR LF pairs become LF, which lets the expected texts use one form of line end.
    static std::string written() { return replaceAll(diagramAsBnf(), "\r\n", "\n"); }
    static std::string rewritten(std::string_view grammar)
    {
        // A failed ASSERT in `loadGrammar` leaves only that function, so `written()` still runs
        // and the comparison in the caller may fail as well.
        loadGrammar(grammar);
        return written();
    }
};

TEST_F(GrammarFile, ReadsItsOwnFormatBack)
{
    // Each line is already in the form the writer uses, so it must come back unchanged. The last
    // one puts `;`, `|`, an escaped `>` and a leading digit inside angle brackets, where they
    // belong to the name: `<a;b>` must not end its production at the semicolon.
    for (const std::string line : {
             R"(r ::= "a" ( "b" | "c" ) "d" ;)",
             R"(r ::= a | b c | d ;)",
             R"(r ::= [ a ] ;)",
             R"(r ::= a [ b c ] { d | e }* { f }+ g ;)",
             R"(r ::= a | b { c }* ;)",
             R"(r ::= 'say "x"' "->" "<&>" "é" 0x41 65 ;)",
             R"(<two words> ::= <a\> b> (*note*)c ;)",
             R"(r ::= ;)",
             R"(<a;b> ::= <c|d> <x-\>y> <1st> <\- x> <\-> <t\ > <a\\b\>c> -a -"b" -65 <> ;)",
         })
        EXPECT_EQ(rewritten(line), line + "\n");
    EXPECT_EQ(shell_.errors, "");
}

TEST_F(GrammarFile, ReadsOtherDialects)
{
    // Repetition is brought to one form whichever way it was written: `b*` becomes `{ b }*`, while
    // `c+`, `1*h` and `{x}-` all become `{ ... }+`. A repetition factor is written out, so `3 * b`
    // gives `b b b` and `0 * d` leaves nothing.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"a = b c\nd := e\n  | f\ng: h", "a ::= b c ;\nd ::= e | f ;\ng ::= h ;\n"},
        {"a->b / c.\n", "a ::= b | c ;\n"},
        {"a\n  ::= b;\n", "a ::= b ;\n"},
        {"a = b* c+ d? (e f)* (g)? 1*h i;", "a ::= { b }* { c }+ [ d ] { e f }* [ g ] { h }+ i ;\n"},
        {"a = %x41 %d65 7;", "a ::= 0x41 65 7 ;\n"},
        {"a = \u201Cb\u201D \u2018c\u2019;", "a ::= \"b\" \"c\" ;\n"},
        {"first name = second name, {x}-;", "<first name> ::= <second name> { x }+ ;\n"},
        {"a = [ b { c } ] d;", "a ::= [ b { c }* ] d ;\n"},
        {"a = b; c = d;\n// remark\nname;", "a ::= b ;\nc ::= d ;\n// remark\n"},
        {"<a b>\n  ::= c\n<d,e> ::= f ;", "<a b> ::= c ;\n<d,e> ::= f ;\n"},
        {"a = b<- c 1* ;", "a ::= b c ;\n"},
        // The forms of ISO 14977: repetition factors, the other brackets and bar, empty sequences.
        {"a = 3 * b, c, 0 * d, 2 * (e | f);", "a ::= b b b c ( e | f ) ( e | f ) ;\n"},
        {"a = x | 2 * {y}, z; b = 3 * \"q\";", "a ::= x | { y }* { y }* z ;\nb ::= \"q\" \"q\" \"q\" ;\n"},
        {"a = (/ b /), (: c :), d ! e;", "a ::= [ b ] { c }* d | e ;\n"},
        {"a = \"x\" | ; b = ( | c ) d; e = f | | g;", "a ::= [ \"x\" ] ;\nb ::= [ c ] d ;\ne ::= [ f | g ] ;\n"},
        {"a = [ ] b | { }, c | ( ); d = ;", "a ::= [ b | c ] ;\nd ::= ;\n"},
    };
    for (const auto& [grammar, expected] : cases)
        EXPECT_EQ(rewritten(grammar), expected) << grammar;
    EXPECT_THAT(shell_.trace, HasSubstr("the comma is being used"));
    // The one message of the whole table comes from the entry whose third line is a bare `name;`.
    EXPECT_EQ(shell_.errors, "Line 3 of the grammar: \"name\" has no assignment and is left out.\n");
    // Cleared so that the exact comparison after the missing file sees that message alone.
    shell_.errors.clear();

    // Words after the last production that have no terminator of their own become a comment row,
    // leading blank included, and cause no message.
    loadGrammar("a = b; why\n");
    EXPECT_TRUE(at(" why").is(ElemType::Comment));
    EXPECT_FALSE(loadBnf(documents().current(), "no such file.bnf"));
    EXPECT_EQ(shell_.errors, "Cannot locate BNF file: no such file.bnf (No such file or directory)\n");
}

// Builds a right-hand side of one to four terms from the names a, b and c. A term is a name or,
// while depth is left, a bracket around a nested expression one level shallower. Each term ends
// with a blank, so terms are joined without a separator.
std::string randomExpression(std::mt19937& random, int depth)
{
    constexpr std::pair<std::string_view, std::string_view> brackets[] = {
        {"( ", ") "}, {"[ ", "] "}, {"{ ", "}* "}, {"{ ", "}+ "}};
    std::string text;
    for (auto terms = 1 + random() % 4; terms > 0; --terms) {
        // The text is still empty at the first term, so a bar only ever stands between two terms
        // and no alternative is empty.
        text += !text.empty() && random() % 3 == 0 ? "| " : "";
        const auto& [open, close] = brackets[random() % 4];
        // At depth 0 the `&&` picks a name without another draw, which ends the recursion. The
        // braces of `std::string{...}` matter: they make a string of two characters, where
        // parentheses would read the letter as a count of blanks.
        text += depth > 0 && random() % 2 ? std::string(open) + randomExpression(random, depth - 1) + std::string(close)
                                          : std::string{"abc"[random() % 3], ' '};
    }
    return text;
}

/// The words of up to four letters that the right-hand side of a production accepts.
std::vector<std::string> shortWordsOf(std::string production)
{
    // The replacements run in this order, and `r ::=` has to go before the blanks, since it
    // contains one. `r ::= [ a ] { b c }+ ;` becomes `(a)?(bc)+`: the `*` or `+` behind a brace is
    // left standing and serves as the quantifier.
    constexpr std::pair<std::string_view, std::string_view> asRegex[] = {{"r ::=", ""}, {".else", ""}, {" ", ""},
                                                                         {"\n", ""},    {";", ""},     {"[", "("},
                                                                         {"]", ")?"},   {"{", "("},    {"}", ")"}};
    for (const auto& [from, to] : asRegex)
        production = replaceAll(production, from, to);
    // The pattern is anchored at both ends, so a word counts only if the rule accepts all of it.
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(toQString(production)));
    // Words are extended in order of length, starting from the empty one, until the first word of
    // four letters comes up. That extends 1 + 3 + 9 + 27 = 40 words and gives 121 in all. The loop
    // uses an index because `push_back` may move the elements.
    std::vector<std::string> words{""};
    for (std::size_t next = 0; words[next].size() < 4; ++next)
        for (const char letter : {'a', 'b', 'c'})
            words.push_back(words[next] + letter);
    // The order of the remaining words is kept, so rules that accept the same short words give
    // equal vectors.
    std::erase_if(words, [&](const std::string& word) { return !pattern.match(toQString(word)).hasMatch(); });
    return words;
}

TEST_F(GrammarFile, SavingKeepsTheLanguageOfRandomGrammars)
{
    // The fixed seed gives the same 500 grammars in each run, so a failing trial can be repeated.
    std::mt19937 random(1);
    for (int trial = 0; trial < 500; ++trial) {
        const std::string grammar = "r ::= " + randomExpression(random, 1 + trial % 3) + ";";
        const std::string saved = rewritten(grammar);
        // The writer may arrange a rule differently from its source, so the accepted words are
        // compared and not the texts.
        ASSERT_EQ(shortWordsOf(saved), shortWordsOf(grammar)) << grammar << "\n" << saved;
    }
}

TEST_F(GrammarFile, WritesDrawnRules)
{
    // In the last outline `a` goes on either to `b`, which ends the rule, or to `c`, which joins
    // `d` in front of `e`. Text has no way to share that `a`, so it is written twice.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"10:r\n 3:a\n 3:b\n 3:c\n 3:d\n", "r ::= a | b | c | d ;\n"},
        {"10:r\n 1 0 0 2000:a\n  7:no form\n   3:.print x\n    .digit:\n", "r ::= -\"a\" <.print x> <.digit> ;\n"},
        {"10:r\n 1f:two  words\n  11:[a-z]\n", "r ::= two & words RE[a-z] ;\n"},
        {"10:r\n 3:(a) .print x\n", "r ::= <(a) .print x> ;\n"},
        // "b" ends the rule, and "c" meets "d".
        {"10:r\n 3:a\n  3 0 1:b\n  3 0 2:c\n 3 0 2:d\n  3 0 1:e\n", "r ::= a b | ( a c | d ) e ;\n"},
    };
    for (const auto& [outline, expected] : cases) {
        load(outline);
        EXPECT_EQ(written(), expected);
    }
    EXPECT_EQ(shell_.errors, "");
}

TEST_F(GrammarFile, SaysWhatItMendsInAGrammar)
{
    // The last text needs its `sv` suffix: a view made from the plain literal would end at the
    // NUL, before `f`.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"a = b ) ( [ { \"c", "a ::= b [ \"c\" ] ;\n"},
        {"a = \"b\nc = d\n", "a ::= \"b\" ;\nc ::= d ;\n"},
        {"a = <b c\nd = (* e\n", "a ::= <b c> ;\nd ::= (* e*);\n"},
        {"a = b ] } c;\nd = \"e\0f\" ;"sv, "a ::= b c ;\nd ::= \"ef\" ;\n"},
    };
    for (const auto& [grammar, expected] : cases)
        EXPECT_EQ(rewritten(grammar), expected) << grammar;
    // Line numbers start again with each grammar. The first one gives five messages: its stray `)`
    // and its `{` are dropped, while `(` and `[` are closed at the end of the production, so `"c"`
    // stays optional.
    EXPECT_EQ(shell_.errors, "Line 1 of the grammar: \")\" closes no bracket and is left out.\n"
                             "Line 1 of the grammar: \"{\" has no \"}\" and is left out.\n"
                             "Line 1 of the grammar: the literal \"c has no closing quote; it ends with its line.\n"
                             "Line 1 of the grammar: \"(\" is not closed; the production closes it.\n"
                             "Line 1 of the grammar: \"[\" is not closed; the production closes it.\n"
                             "Line 1 of the grammar: the literal \"b has no closing quote; it ends with its line.\n"
                             "Line 1 of the grammar: the name <b c has no closing \">\"; it ends with its line.\n"
                             "Line 2 of the grammar: the comment (* e is not closed; it ends with its line.\n"
                             "The grammar holds a NUL character, which is left out.\n"
                             "Line 1 of the grammar: \"]\" closes no bracket and is left out.\n"
                             "Line 1 of the grammar: \"}\" closes no bracket and is left out.\n");
}

TEST_F(GrammarFile, EveryAssignmentAndTerminatorReadsBack)
{
    // The names and literals contain the very signs that the loop below uses as assignment and
    // terminator, such as the dot in `"x.y"` and the `=` in `<g=h>`.
    const std::string grammar =
        "r ::= <a;b> \"x.y\" <c d> | [ e ] { f }+ ;\n<g=h> ::= \".5\" <-i> .print ;\nj ::= \"k\" ;";
    const std::string saved = rewritten(grammar);
    // With an empty terminator, only the line end and the next assignment are left to show where a
    // production stops.
    for (const auto& [assign, terminator] : {std::pair{"=", "."}, {"=", ";"}, {"::=", ""}, {":", ""}, {"->", ""}}) {
        settings().szEbnfAssign = assign;
        settings().szEbnfTermin = terminator;
        const std::string written = rewritten(saved);
        // The default signs must be back before the second pass, because `saved` was written with
        // them and is compared exactly.
        settings().szEbnfAssign = "::=";
        settings().szEbnfTermin = ";";
        EXPECT_EQ(rewritten(written), saved) << written;
    }
    EXPECT_EQ(shell_.errors, "");
}

TEST_F(GrammarFile, SaysWhatAGrammarFileCannotHold)
{
    load("10:r\n 1 0 0 1000:abc\n  1:x&quot;'\u201C\u201D\u2018\u2019\n   4:a*)b*/c\n    1:d&#10;e\n");
    EXPECT_EQ(written(), "r ::= \"abc\" \"x'\u201C\u201D\u2018\u2019\" (*a* )b* /c*)\"de\" ;\n");
    // One message for each row below the rule. A literal loses only what cannot be written: `"`
    // where all kinds of quote marks occur, and the line end between `d` and `e`.
    EXPECT_EQ(
        shell_.errors,
        "Rule [r]: \"abc\" is no character code and is written as a quoted literal.\n"
        "Rule [r]: the literal 'x\"'\u201C\u201D\u2018\u2019' holds quote marks of every kind, and is written "
        "without its \".\n"
        "Rule [r]: the comment \"a*)b*/c\" holds both \"*)\" and \"*/\", and is written with a blank in each.\n"
        "Rule [r]: a grammar file can't hold the line end in the literal \"d e\", which is written without it.\n");
}

TEST_F(GrammarFile, WarnsOfTermsThatItLeavesOut)
{
    load("10:tangle\n 3 0 1:a\n  3 0 2:b\n 3 0 2:c\n  3 0 1:d\n");
    // Called for what it reports; the text itself is not looked at.
    diagramAsBnf();
    EXPECT_THAT(shell_.errors, HasSubstr("Rule [tangle]"));
}

TEST_F(GrammarFile, BreaksLongLinesBeforeABar)
{
    // The literal takes 84 characters with its quotes and blank and ends in a bar of its own. The
    // line has to break before the bar that separates alternatives, not at the quoted one.
    const std::string literal = "\"" + std::string(80, 'x') + "|\" ";
    EXPECT_EQ(rewritten("r = " + literal + "| b | c;"), "r ::= " + literal + "\n    | b | c ;\n");
}

TEST_F(GrammarFile, LongFilesUseLabelsAgain)
{
    std::string grammar;
    for (int rule = 0; rule < 1200; ++rule)
        grammar += fmt::format("r{} ::= ( a | b ) [ c ] d ;\n", rule);
    // A failing EXPECT_TRUE does not print the compared texts, which run to 1200 lines each.
    EXPECT_TRUE(rewritten(grammar) == grammar);
}

/// The rows of the current level by type, depth and where their links lead.
std::string linksOfRows()
{
    std::string links;
    for (int row = levelFirst[curLevel]; row < levelEnd[curLevel]; ++row) {
        // Links are given as distances, so rows compare equal wherever they lie: from row 12, a
        // link to 15 gives 3 and one to 10 gives -2. A target of 0 or less gives 0.
        const auto relative = [row](int target) { return target > 0 ? target - row : 0; };
        links += fmt::format("{:x}/{}/{}/{} ", static_cast<int>(elem(row).type), elem(row).level,
                             relative(elem(row).pass), relative(elem(row).fail));
    }
    return links;
}

TEST_F(GrammarFile, ARuleThatCallsItselfFoldsIntoTheLoopThatItsEbnfReads)
{
    // When several alternatives can start the rule, they need brackets in front of the loop,
    // because a sequence binds tighter than a bar.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {R"(R ::= R "+" "x" | "x" ;)", R"(R ::= "x" { "+" "x" }* ;)"},
        {R"(R ::= R "+" "x" | "y" | "z" ;)", R"(R ::= ( "y" | "z" ) { "+" "x" }* ;)"},
        {R"(R ::= R ( "+" | "-" ) "x" | "x" ;)", R"(R ::= "x" { ( "+" | "-" ) "x" }* ;)"},
        {R"(R ::= R "+" | "x" "y" ;)", R"(R ::= "x" "y" { "+" }* ;)"},
    };
    for (const auto& [recursive, loop] : cases) {
        loadGrammar(recursive);
        foldRecursion(row("R"), {.expand = [] { expandVenue(); }});
        relayout();
        // Taken before `rewritten(loop)` loads another grammar in place of the folded one.
        const std::string folded = linksOfRows();
        EXPECT_EQ(written(), std::string(loop) + "\n") << recursive;
        shell_.trace.clear();
        EXPECT_TRUE(buildAutomaton(row("R"))) << shell_.trace;
        EXPECT_EQ(shell_.errors, "") << recursive;
        EXPECT_EQ(rewritten(loop), std::string(loop) + "\n");
        // Folding must give the same rows and links as reading the loop from text, not just the
        // same written form.
        EXPECT_EQ(linksOfRows(), folded) << recursive;
    }
}

using Recursion = RuleTest;

TEST_F(Recursion, FindsTheRulesThatCanBeginWithThemselves)
{
    // A rule can begin with itself directly or behind something that may match nothing: `e = t e`
    // counts only once `t` is `[ "x" ]`.
    const std::pair<std::string_view, bool> cases[] = {
        {"e = e \"+\" t | t\nt = \"x\"", true},
        {"e = \"(\" e \")\" | t\nt = \"x\"", false},
        {"e = t e\nt = \"x\"", false},
        {"e = t e\nt = [ \"x\" ]", true},
        {"", false},
    };
    for (const auto& [grammar, recursive] : cases) {
        loadGrammar(grammar);
        // Drops what earlier cases and the loading wrote, so the lines found below belong to this
        // case.
        shell_.trace.clear();
        EXPECT_EQ(testRecursion(), recursive) << grammar;
        EXPECT_THAT(shell_.trace, HasSubstr(recursive ? "    Rule with Recursion [e]\n" : "    None Found\n"));
        EXPECT_THAT(shell_.trace, Not(HasSubstr("[t]")));
    }
}

TEST_F(Recursion, NamesEachPairOfACycleOnce)
{
    loadGrammar("s = a\na = b \"1\" | b \"2\"\nb = a | \"x\"");
    EXPECT_TRUE(testRecursion());
    // `s` leads into the cycle without being part of it, so it is not named. `a` refers to `b` in
    // two alternatives, yet the pair appears once in each direction.
    EXPECT_EQ(shell_.trace, "..Testing for Direct and Indirect Recursion\n"
                            "    Rule with Recursion [a]\n"
                            "    Rule with Recursion [b]\n"
                            "    Substitution Sequence for Indirect\n"
                            "    Substituting [b] into [a] reduces dependencies from 3 to 2\n"
                            "Indirect: [b] contains [a]\n\n"
                            "    Substituting [a] into [b] reduces dependencies from 2 to 1\n"
                            "Indirect: [a] contains [b]\n");
}

TEST_F(Recursion, ASecondTestReportsWhatTheFirstDid)
{
    // One pair only: the second test named it no more, as if it were still the pair of the first.
    loadGrammar("a = b \"1\" | a \"x\"\nb = b \"y\" | \"z\"");
    EXPECT_TRUE(testRecursion());
    const std::string first = shell_.trace;
    EXPECT_THAT(first, HasSubstr("Indirect: [b] contains [a]\n"));
    shell_.trace.clear();
    EXPECT_TRUE(testRecursion());
    // Both tests run on the same diagram, so anything the first left behind would show as a
    // difference here.
    EXPECT_EQ(shell_.trace, first);
}

} // namespace
} // namespace tavrik::test
