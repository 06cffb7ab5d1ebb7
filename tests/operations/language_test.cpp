/*
 * Covers the operation language from its text to its effects. OperationLine splits a line into
 * arguments, and execVqzt and execInset pass words on to the code that changes settings or reports
 * errors to the headless shell. Separate tests cover the labels of panels and the reading of
 * written times.
 */
#include "operations/operation_line.h"
#include "operations/workbench_operations.h"
#include "operations/written_time.h"

#include "elements/element_rows.h"
#include "elements/tree_edit.h"
#include "shell/flag_words.h"
#include "shell/settings.h"
#include "shell/state.h"
#include "support/headless_shell.h"

#include <gmock/gmock.h>

namespace tavrik {

using testing::ElementsAre;

TEST(OperationLine, ArgumentsSplitOutsideBrackets)
{
    // The blank before an argument is dropped but the one after it stays, as does a comma inside
    // brackets.
    EXPECT_THAT(OperationLine("gen(f(x,[1,2]), y ,z)\n").arguments, ElementsAre("f(x,[1,2])", "y ", "z"));
    EXPECT_THAT(OperationLine("gen(a],b)").arguments, ElementsAre("a"));
    EXPECT_THAT(OperationLine("setup:a,b(c").arguments, ElementsAre("a,b(c"));
    EXPECT_EQ(OperationLine("inset(w,v,1A)").number(2), 0x1A);
    // Numbers are hexadecimal without a prefix, so reading stops at the x and gives 0.
    EXPECT_EQ(OperationLine("inset(w,v,0x10)").number(2), 0);
}

TEST(Operations, WordsReachTheirFamilies)
{
    test::HeadlessShell shell;
    const auto workbench = makeWorkbenchOperations();
    Operations& operations = *workbench;
    EXPECT_TRUE(operations.execVqzt("inset(Show Examples,True,3)", {}));
    EXPECT_TRUE(operations.execVqzt("inset(setflag,'SF3_TOOLTIPS;,1)", {}));
    EXPECT_TRUE(settings().sys5Flags.has(Sys5::ShowExamples) && settings().sys3Flags.has(Sys3::NoTooltips));

    operations.execVqzt("setup:[Python,SQL]", {});
    operations.execVqzt("set(user.editor)\n", {});
    EXPECT_THAT(settings().padLang, ElementsAre("Python", "SQL", "", ""));
    operations.execInset("tavrik.rect", "ffffff9c 64 zz 9");
    // ffffff9c is read as a signed 32-bit number, -100, and 64 as 100. Reading ends at zz, so the
    // 9 behind it is not used either.
    EXPECT_EQ(settings().frameRect, (Rect{-100, 100, 0, 0}));
    operations.execInset("user.szVenues", "a;;b;");
    // The empty name in the middle keeps its place, but the final semicolon adds no fourth.
    EXPECT_THAT(settings().panelsToReopen, ElementsAre("a", "", "b"));

    EXPECT_TRUE(operations.execVqzt("gen(toolbar2)", {}));
    EXPECT_EQ(shell.errors, "");
    EXPECT_FALSE(operations.execVqzt("gen(Average)", {}));
    EXPECT_FALSE(operations.execVqzt("inset(nonsense)", {}));
    operations.execVqzt("set(nonsense,1)", {});
    operations.execVqzt("inset(plotscale=,exit(),0)", {});
    operations.execVqzt("foo(1,2)", {});
    EXPECT_EQ(shell.errors, "There is no word \"Average\" for tr.gen.\nThere is no word \"nonsense\" for tr.inset.\n"
                            "There is no word \"nonsense\" for tr.set.\nThe plot scale \"exit()\" is not a number.\n"
                            "Undefined execVqzt() operation: foo(1,2)...\n");
    // A settings file may hold keys that this version does not know.
    shell.errors.clear();
    EXPECT_FALSE(operations.execInset("nonsense"));
    EXPECT_EQ(shell.errors, "");
}

TEST(Operations, APanelIsNamedByItsProgramOrItsDescription)
{
    resetStore();
    const auto operations = makeWorkbenchOperations();
    const auto label = [&](std::string_view line) { return operations->elementLabel(newTextNode(line)); };
    EXPECT_EQ(label(R"x(rl="12" id="a" cp="calc(x)")x"), "calc");
    EXPECT_EQ(label(R"(rl="12" id="Its Id" cp=" ~x")"), "Its Id");
    // A program that starts with a bracket gives no name, so a word of the description is used,
    // with a capital.
    EXPECT_EQ(label(R"x(rl="12" id="compute the Weighted sum" cp="(x)")x"), "Sum");
    EXPECT_THAT(label(R"(rl="12" id="the value")").value(), testing::StartsWith("PNL"));
}

TEST(WrittenTime, AbsoluteAndRelativeTimes)
{
    // Relative times are counted from this moment. 5 minutes 30 seconds carries to 11:04:00, and 3
    // days passes the end of a 28-day February to 3 March. A plain 5 or 10:30 carries no date, so
    // those fields stay 0.
    const TimeFields saturday{26, 2, 28, 10, 58, 30};
    const std::pair<std::string_view, TimeFields> cases[] = {
        {"Dec 25 2026 6:00 PM", {26, 12, 25, 18, 0, 0}},
        {"25.12.2026", {26, 12, 25}},
        {"25 Dec 2026", {26, 12, 25}},
        {"10:30", {0, 0, 0, 10, 30, 0}},
        {"0:00:15", {0, 0, 0, 0, 0, 15}},
        {"5", {0, 0, 0, 0, 5, 0}},
        {"5 minutes 30 seconds", {26, 2, 28, 11, 4, 0}},
        {"3 days", {26, 3, 3, 10, 58, 30}},
        {"Wednesday", {26, 3, 4, 10, 58, 30}},
    };
    for (const auto& [text, due] : cases)
        EXPECT_EQ(readWrittenTime(text).due(saturday), packTime(due)) << text;
    // From the low end, seconds and minutes take 6 bits each, hours 5, days 5, months 4 and years
    // 6: 26 << 26 | 12 << 22 | 25 << 17 | 18 << 12 gives this value.
    EXPECT_EQ(packTime({26, 12, 25, 18, 0, 0}), 0x6B332000U);
    // Year 32 sets the top bit of the packed word, so the difference must not be taken from signed
    // values.
    EXPECT_EQ(secondsBetween(packTime({31, 12, 31, 23, 59, 50}), packTime({32, 1, 1, 0, 0, 5})), 15);
}

} // namespace tavrik
