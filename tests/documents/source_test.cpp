/*
 * Checks how source text is coloured, cleaned and cut into runnable pieces, for Python and for SQL
 * mixed with it. Each test gets a fresh fixture whose constructor refills the shared symbol table,
 * so the words that count as keywords don't depend on test order. Tables pair an input with the
 * exact text expected back, and edge cases about quotes, comments and brackets sit side by side in
 * them.
 */
#include "documents/document.h"
#include "documents/flat_text.h"
#include "documents/source_text.h"
#include "documents/sql.h"
#include "elements/symbols.h"

#include <gmock/gmock.h>

namespace tavrik {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Source : public testing::Test {
protected:
    Source()
    {
        resetSymbols();
        // The SQL words carry a leading 1, which keeps them apart from Python's: from is entered
        // bare with class 1 and prefixed with class 20, and the SQL line below expects o for it,
        // not k.
        const std::pair<std::string_view, int> keywords[] = {
            {"for", 1}, {"from", 1}, {"print", 20}, {"1select", 7}, {"1insert", 3}, {"1commit", 5}, {"1from", 20}};
        for (const auto& [word, keywordClass] : keywords)
            symInsert(word, keywordClass);
    }

    /// One letter for each character's ink.
    static std::string inks(const QString& line, Language language = Language::Python, const AttributeTest& test = {})
    {
        std::string letters;
        // Spans are laid end to end, so the letters line up with the input only if the scanner
        // covers plain characters too. The letters follow the numeric order of the ink values.
        for (const InkSpan& span : scanSourceLine(line, language, ScanState::Plain, test).spans)
            letters.append(span.length, ".kbaocs"[static_cast<int>(span.ink)]);
        return letters;
    }
};

TEST_F(Source, WordsStringsAndCommentsAreClassed)
{
    // In Python the backslash keeps the string open past the second quote, so # stays inside it.
    // In SQL, two lines on, a backslash escapes nothing and the string is three characters long.
    EXPECT_EQ(inks(R"(for print('a\'#') # x)"), "kkk.bbbbb.ssssss..ccc");
    EXPECT_EQ(inks("a.for x..y vqzt1"), "..aaa....o.ooooo");
    EXPECT_EQ(inks(R"(SELECT '\' from t --c)", Language::Sql), "kkkkkk.sss.oooo...ccc");
    EXPECT_TRUE(scanSourceLine(u"select = 1", Language::Sql).italic);
    EXPECT_TRUE(scanSourceLine(u"from os import path", Language::Sql).italic);
    EXPECT_FALSE(scanSourceLine(u"  from t", Language::Sql, ScanState::Sql).italic);
    EXPECT_EQ(scanSourceLine(u"x = \"open", Language::Python).end, ScanState::DoubleQuoted);
    EXPECT_THAT(pyToHtml("for a<b"), testing::AllOf(HasSubstr("#c21545;\">for<"), HasSubstr("&nbsp;a&lt;b")));
}

TEST_F(Source, OnlyChainsOfIdentifiersAreEvaluated)
{
    std::vector<std::string> asked;
    const auto test = [&](const std::string& object, const std::string& attribute) {
        asked.push_back(object + ' ' + attribute);
        return attribute == "b";
    };
    // Neither y after a minus, z after a dollar sign nor the call f() starts a chain, so the test
    // isn't asked about them. The q after f() is still inked as an attribute.
    EXPECT_EQ(inks("a.b.c x-y.b.b $z.b f().q", Language::Python, test), "..a....................a");
    EXPECT_THAT(asked, ElementsAre("a b", "a.b c"));
}

TEST_F(Source, EmptyLinesAreDroppedOutsideStrings)
{
    // The quotes behind # open no string, so the blank lines after them go. The string of c isn't
    // closed by the double quotes, so its empty line stays.
    EXPECT_EQ(runnableSource("if a:\r\n  b # '''\n\n  \n  c = '''x\"\"\"\n\n'''\v\nd"),
              "if a:\n  b # '''\n  c = '''x\"\"\"\n\n'''\v\nd\n");
}

TEST_F(Source, TranscriptsBecomeSource)
{
    // Output after >>> prompts is kept as comments, while Out lines vanish. Prompts that don't
    // begin a line properly are left alone, and only the curly quotes are straightened.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {">>> a=1\n>>> a\n1\n>>> b=2", "a=1\na\n#1\nb=2"},
        {">>> if a:\n...     b\n...\nx\n y", "if a:\n    b\n\n#x\n# y"},
        {"In [1]: if a:\n   ....:     b\nOut[1]: 3\n", "if a:\n    b\n\n"},
        {"s = '>>> ' + Out[1]\nIn [x\ny]: “q”", "s = '>>> ' + Out[1]\nIn [x\ny]: \"q\""},
    };
    for (const auto& [transcript, source] : cases)
        EXPECT_EQ(cleanTranscript(transcript), source);
}

TEST_F(Source, OnlyAFinishedStatementIsTaken)
{
    // An empty second text means that no statement is found, as when a bracket or string is still
    // open. An unmatched closing bracket doesn't pull in the line before.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"a\nb", "b"},
        {"a\nif b:\n  c\n\nelse:\n  d", "if b:\n  c\n\nelse:\n  d"},
        {"a\n@d\ndef f():\n  c", "@d\ndef f():\n  c"},
        {"a\nb = [1,\n2]", "b = [1,\n2]"},
        {"a\nb = '''(\nx\n'''", "b = '''(\nx\n'''"},
        {"a\nb)", "b)"},
        {"a\nb = [1,", ""},
        {"a\nb = '''x", ""},
    };
    for (const auto& [text, statement] : cases) {
        Document pad;
        pad.insertPlain(text);
        colorSource(pad.wholeRange(), Language::Python);
        const auto found = statementEndingAt(pad.lastBlock(), Language::Python);
        EXPECT_EQ(found ? visibleText(*found) : "", statement) << text;
    }
}

TEST_F(Source, SqlReachesPythonUnchanged)
{
    // The semicolon within quotes must not split the insert. Without a semicolon, the select ends
    // where a Python assignment to the name select begins, and the semicolon in the for line
    // splits nothing.
    EXPECT_THAT(sqlToPython("INSERT into t values('O''B;  C:\\new') ; commit work\n"
                            "# don't\n"
                            "select a -- it's\n  from t\n"
                            "select = 1\n"
                            "for i in x: a; b\n"),
                ElementsAre(R"(tr_cur = tr_cur.execute('INSERT into t values(\'O\'\'B;  C:\\new\')'))"
                            "\n",
                            "tr_conn.commit()\n",
                            R"(tr_cur = tr_cur.execute('select a -- it\'s\n  from t'))"
                            "\n",
                            "for tr_row in tr_cur: print (tr_row)\n", "select = 1\n", "for i in x: a; b\n"));
}

} // namespace
} // namespace tavrik
