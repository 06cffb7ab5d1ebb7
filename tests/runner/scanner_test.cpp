/*
 * Feeds short scripts to the statement scanner and compares the statements that come out, their
 * text and their pause flag with tables of expected results. The tables cover where a statement
 * ends, what becomes of comments and line ends, and how calls on tr and show() are rewritten into
 * plain Python calls. The last test checks the separate function that strips comments from a
 * query.
 */
#include "runner/scanner.h"

#include <gmock/gmock.h>

namespace tavrik {
namespace {

using Texts = std::vector<std::string>;

// Calls next() until it yields nothing and gathers the texts in order, so a test sees the whole
// cut of a script at once.
Texts statementsOf(std::string_view script)
{
    Texts texts;
    StatementScanner scanner(script);
    while (const auto statement = scanner.next())
        texts.push_back(statement->text);
    return texts;
}

TEST(Scanner, KeepsWhatBelongsTogetherInOneStatement)
{
    // Each script must come back unchanged as one statement. The word "next" behind it proves that
    // the statement ends there, and its expected "next\n" that a missing last line end is
    // supplied.
    for (const std::string script : {
             "if a:\n  b\nelif c:\n\td\nelse:\n  e\n",
             "try:\n  a\nexcept:\n  b\nfinally:\n  c\n",
             "x = [1,\n2,\n\n3]\n",
             "x = 1 + \\\n2\n",
             "@first\n@second(1,\n2)\ndef f(): pass\n",
             "f(\"\"\"a\n\nb # c\"\"\")\n",
             "x = '''it's\n'''\n",
             "x = 'a\\'#(' + \"#\"\n",
             // A field of an f-string holds strings in the string's own quotes and comments since Python 3.12.
             R"(x = rb'\'#(' + f'{"#("}' + f"{d["#"]:{'#'}}" + F'''{'''
'''}'''
)",
         })
        EXPECT_EQ(statementsOf(script + "next"), (Texts{script, "next\n"}));
}

TEST(Scanner, CutsAtLineEndsAndDropsComments)
{
    // A blank line ends an indented block, but a comment line inside one leaves an empty line and
    // the block goes on. Brackets and quotes in a comment open nothing, a string that stands alone
    // is dropped, and an unclosed simple string ends with its line.
    const std::pair<std::string_view, Texts> cases[] = {
        {"a=1\r\nb=2\rc=3", {"a=1\n", "b=2\n", "c=3\n"}},
        {"if a:\r\n  b\r\n", {"if a:\n  b\n"}},
        {"if a:\n\n  b", {"if a:\n", "  b\n"}},
        {"a\nelsewhere=1", {"a\n", "elsewhere=1\n"}},
        {"# (\n  \na # it's\n", {"a \n"}},
        {"if a:\n# why\n  b\n# next\nc", {"if a:\n\n  b\n", "c\n"}},
        {"\"\"\"notes\n\nmore\"\"\"\na=1", {"a=1\n"}},
        {"print('open)\nb", {"print('open)\n", "b\n"}},
        {"'\\", {"'\\\n"}},
    };
    for (const auto& [script, expected] : cases)
        EXPECT_EQ(statementsOf(script), expected) << script;
}

TEST(Scanner, RewritesCallsOfTheModuleOnly)
{
    // In this table pauses is true for the rewritten tr.gen and tr.run calls and stays false for
    // tr.set, tr.ask, tr.job and show().
    struct Case {
        std::string call, rewritten;
        bool pauses = false;
    };
    // A name behind the second dot becomes the first argument, as in tr.gen.close() to
    // tr.gen('close',). Bare words get quotes, while the last argument of tr.set stays an
    // expression: tr.set(flag, 1, len(n)) keeps len(n). Names that merely contain tr, such as attr
    // or tr.settle, are left alone.
    const Case cases[] = {
        {"plt.show(); fig.show()", "tr.show(plt); tr.show(plt)"},
        {"tr.gen.load(df, 'x) y')", "tr.gen('load','df', 'x) y')", true},
        {"x=tr.run(get, a b ,@c)", "x=tr.run('get', 'a b ','@c')", true},
        {"tr.gen.close()", "tr.gen('close',)", true},
        {"tr.set(flag, 1, len(n))", "tr.set('flag', '1', len(n))"},
        {"tr.set.name(v, w)", "tr.set('name','v', w)"},
        {"tr.ask(trlist)", "tr.ask('trlist')"},
        {"tr.job(a, b)", "tr.job('a, b')"},
        {"attr.set(1,2); myfig.show(); a.tr.gen(x)", "attr.set(1,2); myfig.show(); a.tr.gen(x)"},
        {"tr.settle(x); 'tr.gen(x)'; tr.gen.__doc__", "tr.settle(x); 'tr.gen(x)'; tr.gen.__doc__"},
        // Strings of every kind stay strings, and a bare word that is Python stays whole.
        {"print(tr.job(f'{1+1}'))", "print(tr.job(f'{1+1}'))"},
        {R"(tr.job(r'a\b'); tr.ask(u'x'); tr.ask(Rb"y"))", R"(tr.job(r'a\b'); tr.ask(u'x'); tr.ask(Rb"y"))"},
        {R"(tr.run.get(f'B{2}', fr"{x!r:>{w}}"))", R"(tr.run('get',f'B{2}', fr"{x!r:>{w}}"))", true},
        {"tr.gen.load(df.head(3), a + 'b)', it's)", R"(tr.gen('load','df.head(3)', 'a + \'b)\'', 'it\'s'))", true},
        {R"(tr.gen.open(C:\x, f(a, [1, 2])))", R"(tr.gen('open','C:\\x', 'f(a, [1, 2])'))", true},
        {"tr.ask(bf'x')", R"(tr.ask('bf\'x\''))"},
        {"tr.set(b'C3'.decode(), 'a' + b, c)", "tr.set(b'C3'.decode(), 'a' + b, c)"},
        {"tr.gen.load(df,  # it's (\n x)", "tr.gen('load','df',  \n 'x')", true},
    };
    for (const auto& [call, rewritten, pauses] : cases) {
        const std::string script = call + "\nrest";
        StatementScanner scanner(script);
        const ScannedStatement statement = scanner.next().value();
        EXPECT_EQ(statement.text, rewritten + "\n");
        EXPECT_EQ(statement.pauses, pauses) << call;
        // The position counts in the source and not in the rewritten text, which may be longer,
        // and lies behind the statement's line end.
        EXPECT_EQ(script.substr(scanner.position()), "rest");
    }
}

TEST(Scanner, BareArgumentsStandAsTheyAreWritten)
{
    // Spaces stay, and backslashes and quotes are escaped. A comma inside matched brackets doesn't
    // split, so f(a, b) is one argument, yet in a(b.csv the unmatched bracket is plain text and
    // the last one closes the call.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"tr.gen.csv(/tmp/a b/x.csv)", "tr.gen('csv','/tmp/a b/x.csv')"},
        {"tr.gen.csv(C:\\new\\it's.csv)", "tr.gen('csv','C:\\\\new\\\\it\\'s.csv')"},
        {"tr.gen.csv(./dir é/f ü.csv, 1)", "tr.gen('csv','./dir é/f ü.csv', '1')"},
        {"tr.gen.csv(~/data (1).csv)", "tr.gen('csv','~/data (1).csv')"},
        {"tr.set.saveSIO(\\\\server\\p.sio)", "tr.set('saveSIO','\\\\\\\\server\\\\p.sio')"},
        {"tr.gen.csv(a(b.csv)", "tr.gen('csv','a(b.csv')"},
        {"tr.job(f(a, b))", "tr.job('f(a, b)')"},
    };
    for (const auto& [call, rewritten] : cases) {
        StatementScanner scanner(call);
        EXPECT_EQ(scanner.next().value().text, std::string(rewritten) + "\n") << call;
    }
}

TEST(Scanner, QueriesLoseOnlyTheirComments)
{
    // The # itself and all four line ends remain; just the words behind the # go.
    EXPECT_EQ(withoutComments("\n\nf('\\'#', \"\"\"#\n\"\"\") # why\n"), "f('\\'#', \"\"\"#\n\"\"\") #\n");
}

} // namespace
} // namespace tavrik
