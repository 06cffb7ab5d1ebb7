#include "platform/text.h"

#include <gmock/gmock.h>

namespace tavrik {

TEST(Text, OnlyWellFormedUtf8IsValid)
{
    for (std::string_view text : {"", "größe", "€", "\xF0\x9F\x98\x80"})
        EXPECT_TRUE(isValidUtf8(text)) << text;
    // stray, cut short, overlong, surrogate, beyond the last code point
    for (std::string_view text : {"\xA7", "a\xE2\x82", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80"})
        EXPECT_FALSE(isValidUtf8(text));
}

TEST(Text, OutsideBytesBecomeUtf8)
{
    EXPECT_EQ(decodeText("\xEF\xBB\xBFçà"), "çà");
    EXPECT_EQ(decodeText("\x93\xE7\x80\x94"), "“ç€”");
    EXPECT_EQ(toWindows1252("“ç€”"), "\x93\xE7\x80\x94");
    EXPECT_EQ(toWindows1252("ж"), std::nullopt);
    EXPECT_EQ(fromCodePoints(toCodePoints("aß€😀")), "aß€😀");
}

TEST(Text, EveryFileIsWrittenBackInTheEncodingItWasReadIn)
{
    std::string everyByte;
    for (int byte = 1; byte < 256; ++byte)
        everyByte += static_cast<char>(byte);
    using namespace std::string_view_literals;
    constexpr std::string_view little = "\xFF\xFE"
                                        "a\0\xE9\0\x3D\xD8\x00\xDE\n\0"sv;
    // UTF-16 as Python writes "aé😀\n": each byte order after its mark, the last character as a surrogate pair
    for (const std::string_view bytes :
         {std::string_view(everyByte), "\xEF\xBB\xBFçà"sv, "ç€"sv, little, "\xFE\xFF\0a\0\xE9\xD8\x3D\xDE\x00\0\n"sv}) {
        EXPECT_EQ(encodeText(decodeText(std::string(bytes)), encodingOf(bytes)), bytes);
    }
    EXPECT_EQ(encodeText("ж", TextEncoding::Windows1252), std::nullopt);
    EXPECT_EQ(decodeText(std::string(little), TextEncoding::Utf16LittleEndian), "aé😀\n");
    // an odd length or a lone surrogate is no UTF-16, whatever its first bytes
    for (const std::string_view bytes : {"\xFF\xFE"
                                         "a\0b"sv,
                                         "\xFF\xFE\x3D\xD8"
                                         "a\0"sv,
                                         "\xFE\xFF\xDE\x00"sv})
        EXPECT_EQ(encodingOf(bytes), TextEncoding::Windows1252);
}

TEST(Text, StepsByCharacterOverSequencesAndStrayBytes)
{
    const std::string_view text = "ç\xA7€";
    EXPECT_EQ(characterCount(text), 3U);
    EXPECT_EQ(previousCharacter(text, 6), 3U);
    EXPECT_EQ(previousCharacter(text, 3), 2U);
    EXPECT_EQ(firstCharacters(text, 1), "ç");
}

TEST(Text, ListItemsOneToALineMayHoldTheSeparator)
{
    using testing::ElementsAre;
    EXPECT_THAT(splitItems("/a;b.csv;\n/c.csv;\n", ';'), ElementsAre("/a;b.csv", "/c.csv", ""));
    EXPECT_THAT(splitItems("/a;\n/b;c", ';'), ElementsAre("/a", "/b;c"));
    EXPECT_THAT(splitItems("/a;\n/b;", ';'), ElementsAre("/a", "/b", ""));
    // Without line breaks, as a hand-made file or an element program gives them, every separator counts.
    EXPECT_THAT(splitItems("/a;b.csv;/c.csv;", ';'), ElementsAre("/a", "b.csv", "/c.csv", ""));
    EXPECT_THAT(splitItems("", ';'), ElementsAre(""));
}

TEST(Text, Numbers)
{
    EXPECT_EQ(parseInt(" +12 "), 12);
    EXPECT_EQ(parseInt("12x"), std::nullopt);
    EXPECT_EQ(parseDouble("1,5"), std::nullopt);
    EXPECT_EQ(leadingInt(" -7 days"), -7);
    EXPECT_EQ(leadingInt("99999999999"), 0);
    EXPECT_EQ(leadingDouble("2.5e1;"), 25);
}

} // namespace tavrik
