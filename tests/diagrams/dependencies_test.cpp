#include "diagrams/dependencies.h"
#include "diagrams/laid_out_diagram.h"
#include "diagrams/py_depend.h"
#include "elements/symbols.h"

namespace tavrik::test {
namespace {

class Dependencies : public LaidOutDiagram {
protected:
    static std::string definitionsOf(std::string_view source)
    {
        std::string found;
        for (const PyDefinition& definition : pyDefinitions(source))
            found += definition.name + ":" + join(definition.users, ",") + " ";
        return found;
    }

    /// The first rule after its expansion, each element followed by its level.
    static std::string expanded(std::string_view outline)
    {
        load(outline);
        const int head = levelFirst[curLevel];
        orderDependencies(head);
        relayout();
        std::string text;
        for (int row = head; row < ruleEnd(head); ++row)
            text += elemTitle(row) + std::to_string(elem(row).level) + " ";
        return text;
    }
};

TEST_F(Dependencies, FindsTheUsersOfEachDefinition)
{
    symInsert("def", 1);
    symInsert("import", 11);
    symInsert("not", 20);
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"x=1\ny=x\nw=5\nx=2\nz=x", "x:y y: w: x:z z: "},
        {"y=x\nx=1", "y: x: "},
        {"x=1;y=x.a+x;z=not x-1", "x:y,z y: z: "},
        {"x=1\ndef f():\n\ta=x\n\n    b=x\ny = x", "x:y y: "},
        {"import x\nx=1 # y=x\ny='x\\'' + \"\" + '''\nz=x'''\ntr.show(a=x)", "x: y: "},
        {"x=1\ny=f(2).x + 1e5", "x: y: "},
        {"# nothing\n'unclosed", ""},
    };
    for (const auto& [source, expected] : cases)
        EXPECT_EQ(definitionsOf(source), expected) << source;
}

TEST_F(Dependencies, ReadsAStatementAsPythonDoes)
{
    for (const std::string_view word : {"for", "in", "if", "else", "and", "lambda", "global", "with", "def"})
        symInsert(word, 1);
    symInsert("None", 2);
    for (const std::string_view builtin : {"max", "len", "print"})
        symInsert(builtin, 20);
    const std::pair<std::string_view, std::string_view> cases[] = {
        // What a statement reads comes from before it, also where it assigns the same name.
        {"x=1\nx=x+1\ny=x", "x:x x:y y: "},
        {"x=1\nx+=1\nx <<= 2\ny=x", "x:x x:x x:y y: "},
        {"a=1\nb=2\na,b=b,a\nc=a", "a:b b:b a:c b: c: "},
        {"y=x\nx=1\nz=x", "y: x:z z: "},
        // A statement that assigns nothing defines nothing.
        {"x=1\nprint(x)\nx==2\nglobal x\ny=x", "x:y y: "},
        {"n=1\nx: int = n", "n:x x: "},
        // A built-in name is a name like any other where the script assigns it.
        {"max=1\ny=max+len(max)\nprint(y)", "max:y y: "},
        // Keywords inside an expression open no block; a comprehension's and a lambda's names are their own.
        {"a=1\nb=2\nc=a and b\nd=b if a else None", "a:c,d b:c,d c: d: "},
        {"i=1\nx=2\ny=[i*x for i in range(3)]\nz={k: v for (k, v) in x}", "i: x:y,z y: z: "},
        {"x=1\nf=lambda x: x+1\ng=lambda: x\nh=call(x=2)", "x:g f: g: h: "},
        {"for i in r:\n  t=i\nwith o as f:\n  g=f\nz=1", "z: "},
        // Strings: prefixes, an f-string's fields, a string left open, a long string in a function.
        {"x=1\nw=2\nd=3\ny=f'{x!r:>{w}d}' + rb'd' + F\"{d}\"", "x:y w:y d:y y: "},
        {"x=1\ny='oops\nz=x", "x:z y: z: "},
        {"def f():\n    s='''\nx=1\n'''\n    return s\ny=2\nz=y", "y:z z: "},
        // A statement goes on over the lines of its brackets and after a backslash.
        {"x=1\ny=f(\n  x,\n  2)\nz=\\\n  x", "x:y,z y: z: "},
        {"\xEF\xBB\xBF"
         "größe=1\nmaß=größe",
         "größe:maß maß: "},
    };
    for (const auto& [source, expected] : cases)
        EXPECT_EQ(definitionsOf(source), expected) << source;
}

TEST_F(Dependencies, ABracketLeftOpenEndsItsStatementAtItsLine)
{
    const PyScan scan = scanPython("x=1\ny=(x\nz=x\nw=z");
    EXPECT_EQ(scan.unclosedLine, 2);
    EXPECT_EQ(definitionsOf("x=1\ny=(x\nz=x\nw=z"), "x:y,z y: z:w w: ");
    symInsert("def", 1);
    EXPECT_EQ(scanPython("def f(a,\nb=1\nc=b").unclosedLine, 1);
    EXPECT_EQ(definitionsOf("def f(a,\nb=1\nc=b"), "b:c c: ");
}

TEST_F(Dependencies, LeavesReceiveTheRulesTheyName)
{
    EXPECT_EQ(expanded("10:a\n 20:a\n 20:b\n 20:b\n 20:c\n10:b\n 20:c\n10:c\n 20:d"), "a0 a1 b1 c2 d3 b1 c2 d3 c1 d2 ");
    EXPECT_EQ(shell_.errors, "");
}

TEST_F(Dependencies, ManyLeavesAreNoLoop)
{
    std::string outline = "10:a\n";
    for (int leaf = 0; leaf < 300; ++leaf)
        outline += " 20:n" + std::to_string(leaf) + "\n";
    EXPECT_THAT(expanded(outline + " 20:b\n10:b\n 20:last"), testing::EndsWith("b1 last2 "));
    EXPECT_EQ(shell_.errors, "");
}

TEST_F(Dependencies, ALoopIsReported)
{
    expanded("10:a\n 20:b\n10:b\n 20:c\n 20:b\n10:c\n 20:d\n10:d\n 20:e");
    EXPECT_THAT(shell_.errors, testing::HasSubstr("loop of self dependency"));
}

} // namespace
} // namespace tavrik::test
