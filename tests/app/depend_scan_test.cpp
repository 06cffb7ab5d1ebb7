// The Depend view's reading of Python, checked against the syntax tree that Python itself builds.

#include "diagrams/py_depend.h"
#include "platform/files.h"
#include "pylink/python_literal.h"
#include "support/app_test.h"

namespace tavrik::test {
namespace {

/// The definitions in the form of the reference walker: "name: user user".
std::string definitionsText(std::string_view source)
{
    std::string text;
    for (const PyDefinition& definition : pyDefinitions(source))
        text += definition.name + ": " + join(definition.users, " ") + "\n";
    return text;
}

class DependScan : public AppTest {
protected:
    void SetUp() override
    {
        start();
        python(fmt::format("exec(open({}).read())", pythonLiteral(sourcePath("tests/app/files/depend_walker.py"))));
    }

    std::string reference(const std::string& path)
    {
        const std::string copy = homeFolder() + "/reference.txt";
        python(fmt::format("open({}, 'w').write(depend_text({}))", pythonLiteral(copy), pythonLiteral(path)));
        return readFile(copy).value_or("(no reference)");
    }
};

// A lambda's defaults are read where it stands, and ":=" at the top level binds its name; both were missed.
TEST_F(DependScan, FindsWhatTheSyntaxTreeFinds)
{
    const std::string small = writeHomeFile("small.py", "m = 1\ng = lambda z=m: z\nw = (v := 3)\nu = v\n"
                                                        "x = []\nx[0] = m\nprint(y := x)\nk = y\n");
    EXPECT_EQ(definitionsText(readFile(small).value()), reference(small));
    EXPECT_EQ(definitionsText(readFile(small).value()), "m: g x\ng: \nw: \nv: u\nu: \nx: x\nx: y\ny: k\nk: \n");

    for (const std::string module : {"string", "textwrap", "fractions", "argparse", "json.decoder", "csv", "ast",
                                     "dataclasses", "functools", "typing"}) {
        SCOPED_TRACE(module);
        const std::string path =
            python(fmt::format("import importlib; print(importlib.import_module({}).__file__)", pythonLiteral(module)));
        ASSERT_TRUE(readFile(path)) << path;
        EXPECT_EQ(definitionsText(readFile(path).value()), reference(path));
    }
}

} // namespace
} // namespace tavrik::test
