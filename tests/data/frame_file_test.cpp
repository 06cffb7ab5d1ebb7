#include "data/frame_file.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <fstream>

namespace tavrik::test {
namespace {

std::string count(std::uint64_t number)
{
    std::string bytes(sizeof number, '\0');
    std::memcpy(bytes.data(), &number, sizeof number);
    return bytes;
}

std::string block(std::uint64_t rows, std::string_view cells)
{
    return count(sizeof rows + cells.size()) + count(rows) + std::string(cells);
}

/// A file of fields i, f, b and O as Python writes it: two blocks and the end.
std::string sample()
{
    const std::string head = "\xEF\xBB\xBF,x,\"y\"\r\n";
    std::string file = count(head.size()) + head + count(4) + "ifbO";
    file += block(2, count(std::uint64_t(-5)) + count(7) + count(std::bit_cast<std::uint64_t>(0.1)) +
                         count(std::bit_cast<std::uint64_t>(-1e300)) + std::string("\1\0", 2) + count(5) +
                         std::string("a,b\0c", 5));
    file += block(1, count(8) + count(std::bit_cast<std::uint64_t>(1e-5)) + std::string(1, '\0') + count(0));
    return file + block(0, "");
}

constexpr std::string_view sampleText = ",x,\"y\"\r\n-5,0.1,True,\"a,b\"\r\n7,-1e+300,False,c\r\n8,1e-05,False,\r\n";

struct Reading {
    bool sound;
    std::string text;
};

Reading readFile(FrameFile& file, bool written)
{
    Reading reading{true, {}};
    reading.sound = file.read(
        [&](std::string_view piece) {
            reading.text += piece;
            return true;
        },
        written);
    return reading;
}

std::string writeFile(const std::string& bytes)
{
    const std::string path = homeFolder() + "/test.frame";
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// The file is read as it grows, a few bytes at a time, as Python's writes arrive; the text is that of the whole file.
TEST(FrameFileTest, ATextMadeWhileTheFileGrowsIsThatOfTheWholeFile)
{
    const std::string whole = sample();
    const std::string path = homeFolder() + "/growing.frame";
    std::ofstream growing(path, std::ios::binary);
    FrameFile file(path);
    std::string text;
    for (std::size_t at = 0; at < whole.size(); at += 3) {
        growing << whole.substr(at, 3) << std::flush;
        const Reading reading = readFile(file, false);
        ASSERT_TRUE(reading.sound) << at;
        text += reading.text;
        EXPECT_TRUE(text.empty() || text.ends_with("\r\n")) << "whole records only";
    }
    const Reading rest = readFile(file, true);
    EXPECT_TRUE(rest.sound);
    EXPECT_EQ(text + rest.text, sampleText);
}

// A file cut short, or one whose counts say something else than its cells, holds no frame: reading it fails, and
// what it hands on before is the start of the text.
TEST(FrameFileTest, AFileThatIsCutShortOrLiesHoldsNoFrame)
{
    const std::string whole = sample();
    for (std::size_t size = 0; size < whole.size(); ++size) {
        FrameFile file(writeFile(whole.substr(0, size)));
        const Reading reading = readFile(file, true);
        EXPECT_FALSE(reading.sound) << size;
        EXPECT_TRUE(sampleText.starts_with(reading.text)) << size;
        EXPECT_FALSE(measureFrameFile(writeFile(whole.substr(0, size)), [] {})) << size;
    }

    const std::string head = count(0) + count(1);
    const std::string lies[] = {
        count(0) + count(1) + "x" + block(0, ""),               // a kind of field that there is not
        head + "O" + block(2, count(3) + "abc"),                // two texts without a zero between them
        head + "i" + block(2, count(1)),                        // one number for two records
        head + "i" + block(1, count(1) + "z") + block(0, ""),   // more than the field holds
        head + "i" + block(0, "") + "more",                     // something after the end
        head + "i" + count(4) + "abcd",                         // a block shorter than its count of records
        count(0) + count(0) + block(mostRecordsABlock + 1, ""), // too many records for a block
        count(std::uint64_t(-1)),                               // a head of no size that a file can have
    };
    for (const std::string& lie : lies) {
        FrameFile file(writeFile(lie));
        EXPECT_FALSE(readFile(file, true).sound) << testing::PrintToString(lie);
        EXPECT_FALSE(measureFrameFile(writeFile(lie), [] {})) << testing::PrintToString(lie);
    }
    FrameFile file(writeFile(whole));
    EXPECT_EQ(readFile(file, true).text, sampleText);
}

// The size of the text is known before the text is made, so that a frame too large for a sheet is refused at once.
TEST(FrameFileTest, TheSizeOfTheTextIsWorkedOutWithoutMakingIt)
{
    const auto size = measureFrameFile(writeFile(sample()), [] {});
    ASSERT_TRUE(size);
    EXPECT_EQ(size->bytes, sampleText.size());
    EXPECT_EQ(size->records, 3U);
}

} // namespace
} // namespace tavrik::test
