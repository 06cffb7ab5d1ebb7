/*
 * Checks how placeholders such as $x in a program turn into Python. defineRegisters reads the
 * registers from a prologue, and expandPlaceholders fills them in from the program's context, here
 * a table Sales with the columns price and city. Names from the data must come out as data, and
 * endless or oversized expansions are refused.
 */
#include "operations/placeholders.h"

#include "support/headless_shell.h"

#include <gmock/gmock.h>

namespace tavrik {

namespace {

std::optional<Expansion> expand(std::string_view prologue, std::string_view program)
{
    ProgramContext context{"Sales", {"price", "city"}};
    // city is the one column that is not numeric, so a form limited to numeric columns leaves it
    // out.
    context.isNumericColumn = [](const std::string&, const std::string& column) { return column != "city"; };
    context.newResultName = [] { return "tr5"; };
    Registers registers;
    defineRegisters(prologue, registers);
    return expandPlaceholders(program, registers, context);
}

} // namespace

TEST(Placeholders, EachFormOfARegister)
{
    constexpr std::string_view two = "$x @Sales, price, qty\n";
    // A double-quoted string keeps its $x while a single-quoted one is filled in, and # opens a
    // comment only outside strings. A register without a value vanishes together with the comma
    // beside it. Several results become a tuple, such as (a,b), and a result without a name gets
    // tr5.
    const struct {
        std::string_view prologue, program, python;
    } cases[] = {
        {two, "$x $xA $xN $xD $xL $xC",
         "Sales['price'] Sales.price price Sales Sales['price'].tolist() Sales['price'].shape[0]"},
        {two, "$xQ $xM $xG", R"("Sales['price']" Sales['price'],Sales['qty'] Sales['price','qty'])"},
        {two, "$xD[[$xMNQ]]", R"(Sales[["price","qty"]])"},
        {two, R"(f("$x", '$xN', '#f00') # $y)", R"(f("$x", 'price', '#f00') )"},
        {two, "\"\"\"it's\n$x # kept\"\"\"", "\"\"\"it's\n$x # kept\"\"\""},
        {"", "$xM $xMI $xD", "Sales['price'],Sales['city'] Sales['price'] Sales"},
        {"", "f(a,$k) g(a, $xO) h($q, b)", "f(a) g(a) h(b)"},
        {"$x @a,u\n$x @df,v,@dg,w", "$xM", "df['v'],dg['w']"},
        {"$a 1\n$a 2\n$1 x y", "$a $aS $bQ", "1,2 1;2 'x y'"},
        {"$q n=3\n$q by=@df,a,b\n$q to='a@b, $5'", "f($q)", R"(f(n=3,by=df['a','b'],to='a@b, \x245'))"},
        {"$p /my files/it's.csv", "$p $pD", R"('/my files/it\'s.csv' Sales)"},
        {"", "$r=f()", "tr5=f()"},
        {"$r fit", "$r =f()", "fit=f()"},
        {"$r 3\n$r a\n$r b", "$r f();$r=g()", "(a,b)=f();(a,b)=g()"},
    };
    test::HeadlessShell shell;
    for (const auto& [prologue, program, python] : cases)
        EXPECT_EQ(expand(prologue, program).value().python, python) << program;
    EXPECT_EQ(shell.errors, "");
}

TEST(Placeholders, AColumnNameStaysData)
{
    // The name holds a comma, both quotes and $y, which would otherwise split it, end the string
    // or be taken for a placeholder.
    const std::string prologue = "$x @Sales, " + columnItem("größe $y,'\";exit") + "\n";
    EXPECT_EQ(expand(prologue, "$xA")->python, R"(Sales['größe \x24y,\'";exit'])");
    EXPECT_EQ(expand(prologue, "'$xN'")->python, R"('größe \x24y,\'";exit')");
    EXPECT_EQ(expand(prologue, "$xNQ")->python, R"("größe $y,'\";exit")");
    // Without quotes the name cannot be escaped, so it ends after its leading letters.
    EXPECT_EQ(expand(prologue, "$xN")->python, "größe");
}

TEST(Placeholders, WhatCannotBeExpandedIsReported)
{
    test::HeadlessShell shell;
    const auto lacking = expand("$y @Sales, qty", "f($x, $y)");
    EXPECT_EQ(lacking->missing, Flags(Behaviour::NeedsX));
    EXPECT_THAT(lacking->notes, testing::ElementsAre("Single X selection required."));

    // Register a refers to itself twice, so its text would double with each round.
    Registers registers{"$a$a", std::string(1000, 'b')};
    EXPECT_FALSE(expandPlaceholders("$a", registers, {}));
    EXPECT_THAT(shell.errors, testing::HasSubstr("refer to each other without end"));

    // The limit is on what the placeholders add, not on the program.
    shell.errors.clear();
    const std::string large = "x = 1  # $a\n" + std::string(300000, '\n') + "print(x)\n";
    // The program is longer than 262,144 bytes by itself, yet passes, since its one placeholder
    // sits in a comment and adds nothing.
    EXPECT_EQ(expandPlaceholders(large, registers, {})->python, "x = 1  \n" + std::string(300000, '\n') + "print(x)\n");
    EXPECT_EQ(shell.errors, "");
    std::string many;
    // 300 placeholders of 1000 characters add nearly 300,000, which exceeds the limit of 262,144.
    for (int i = 0; i < 300; ++i)
        many += "$b ";
    EXPECT_FALSE(expandPlaceholders(many, registers, {}));
    EXPECT_EQ(shell.errors, "The placeholders of this program make it more than 256 KiB longer.\n");
}

} // namespace tavrik
