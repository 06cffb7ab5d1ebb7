#include "diagrams/dependencies.h"
#include "diagrams/laid_out_diagram.h"
#include "diagrams/py_depend.h"
#include "elements/symbols.h"

namespace tavrik::test {
namespace {

class Dependencies : public LaidOutDiagram {
protected:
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
    for (const auto& [source, expected] : cases) {
        std::string found;
        for (const PyDefinition& definition : pyDefinitions(source))
            found += definition.name + ":" + join(definition.users, ",") + " ";
        EXPECT_EQ(found, expected) << source;
    }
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
