#include "platform/codecs.h"
#include "platform/source_files.h"

#include <gtest/gtest.h>

namespace tavrik {
namespace {

TEST(Codecs, AreFoundByTheNamesPythonKnowsThemBy)
{
    const std::vector<std::pair<std::string, std::optional<std::string>>> names = {
        {"Latin-1", "latin_1"},
        {"ISO-8859-15", "iso8859_15"},
        {"utf8", "utf_8"},
        {"EUC-JP", "euc_jp"},
        {"windows-1251", "cp1251"},
        {"x-mac-cyrillic", std::nullopt},
        {"  cp1252  ", "cp1252"},
        {"no-such-codec", std::nullopt},
        // EBCDIC and UTF-16 are codecs, but no source can be written in them.
        {"cp037", std::nullopt},
        {"utf-16", std::nullopt},
    };
    for (const auto& [name, codec] : names)
        EXPECT_EQ(codecName(name), codec) << name;
}

TEST(Codecs, ReadAndWriteWhatTheTablesDoNotList)
{
    struct Case {
        std::string codec;
        std::string bytes;
        std::string text;
    };
    // As Python writes them: GB 18030 counts the planes above the first, HZ switches by "~{" and "~}", and Big5-HKSCS
    // writes some pairs of characters as one sequence.
    const std::vector<Case> cases = {
        {"gb18030", "\x90\x30\x81\x30\xE3\x32\x9A\x35", "\U00010000\U0010FFFF"},
        {"hz", "~{VPND~}~~x\n~{:C~}", "中文~x\n好"},
        {"big5hkscs", "\x88\x62\x88\x66", "Ê̄Ê"},
    };
    for (const Case& file : cases) {
        EXPECT_EQ(decodeWith(file.codec, file.bytes), file.text) << file.codec;
        EXPECT_EQ(encodeWith(file.codec, file.text).bytes, file.bytes) << file.codec;
    }
}

TEST(Codecs, RefuseBytesAndCharactersThatACodecLacks)
{
    EXPECT_EQ(decodeWith("shift_jis", "ab\x81"), std::nullopt);
    EXPECT_EQ(decodeWith("hz", "~{VP"), std::nullopt);
    EXPECT_EQ(decodeWith("iso2022_jp", "\x1B$(Zxx"), std::nullopt);
    const Encoded euro = encodeWith("latin_1", "caf\u00E9 \u20AC");
    EXPECT_EQ(euro.bytes, std::nullopt);
    EXPECT_EQ(euro.missing, U'\u20AC');
    EXPECT_EQ(encodeWith("cp1251", "\u0416\u20AC").bytes, "\xC6\x88");
}

TEST(SourceFiles, KeepTheirByteOrderMarkAndTakeTheCodingLineAsPythonDoes)
{
    const SourceFile marked = decodeSource(std::string_view("\xEF\xBB\xBF# coding: utf-8\nx = '\xC3\xA9'\n"));
    EXPECT_EQ(marked.text, "# coding: utf-8\nx = 'é'\n");
    EXPECT_EQ(encodeSource(marked.text, marked.encoding).bytes, "\xEF\xBB\xBF# coding: utf-8\nx = '\xC3\xA9'\n");
    EXPECT_EQ(marked.doubt, "");

    // A mark before a coding line of another encoding is what Python refuses; the text is read as UTF-8, and said.
    const SourceFile clash = decodeSource(std::string_view("\xEF\xBB\xBF# coding: latin-1\nx = 1\n"));
    EXPECT_EQ(clash.encoding.codec, "utf_8");
    EXPECT_NE(clash.doubt, "");

    // The encoding a text is saved in follows its coding line as it stands now.
    EXPECT_EQ(encodingOfText("# coding: koi8-r\n", {}).codec, "koi8_r");
    EXPECT_EQ(encodingOfText("x = 1\n# coding: koi8-r\n", {}).codec, "utf_8");
    EXPECT_EQ(encodingOfText("-- coding: koi8-r\n", {}, SourceComment::DoubleDash).codec, "koi8_r");
}

} // namespace
} // namespace tavrik
