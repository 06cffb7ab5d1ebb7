/*
 * Checks that the ring log drops its oldest lines whole when either its slots or its bytes run
 * out.
 */
#include "runner/ring_log.h"

#include <gmock/gmock.h>

namespace tavrik {
namespace {

TEST(RingLog, KeepsTheNewestLinesWhenItsSlotsRunOut)
{
    RingLog log = RingLog::forConsole();
    log.append("a\nb");
    EXPECT_THAT(log.lines(), testing::ElementsAre("a\n", "b"));
    // Each append starts a line of its own although the text has no line end, so the last one
    // reads "3000" and not a run of digits.
    for (int line = 1; line <= 3000; ++line)
        log.append(std::to_string(line));
    EXPECT_EQ(log.lines().size(), 2047u);
    EXPECT_EQ(log.lines().back(), "3000");
}

TEST(RingLog, LongLinesPushOutOldOnesWholeAndSurviveTheBlock)
{
    RingLog log = RingLog::forHistory();
    // Of 26 letters the last eight, s to z, are expected to remain.
    for (char letter = 'a'; letter <= 'z'; ++letter)
        log.append(std::string(30000, letter));
    const std::string block = log.block();
    EXPECT_EQ(block.size(), 294920u);

    const std::vector<std::string> lines = RingLog::fromBlock(block).lines();
    ASSERT_EQ(lines.size(), 8u);
    // Comparing inside EXPECT_TRUE keeps 30000 letters out of a failure's message.
    for (char letter = 's'; const std::string& line : lines)
        EXPECT_TRUE(line == std::string(30000, letter++));
}

} // namespace
} // namespace tavrik
