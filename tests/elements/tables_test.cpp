/*
 * Pins the compact codes and the lookup tables of the store to exact results. The Codes tests call
 * functions on plain values, while the Tables tests use the fixture, which resets the store and
 * the symbols before each test and collects error messages.
 */
#include "store_test.h"

#include "elements/base64.h"
#include "elements/char_class.h"
#include "elements/scan.h"
#include "elements/variables.h"

namespace tavrik::test {
namespace {

using Tables = StoreTest;

TEST(Codes, WordsPackAndUnpack)
{
    const std::vector<std::uint16_t> words = {0, 0, 0, 5, 0, 9, 7, 7, 65535, 65535, 65535, 0};
    EXPECT_EQ(packWords(words), "QADAAFwAJgAHQEDP//AAA");
    // The stray x at the end completes no group and is ignored.
    EXPECT_EQ(unpackWords("QADAAFwAJgAHQEDP//AAAx"), words);
    const std::vector<std::uint16_t> run(300, 7);
    EXPECT_EQ(unpackWords(packWords(run)), run);
    // A result longer than the limit is refused, not cut short.
    EXPECT_FALSE(unpackWords(packWords(run), 299));
    EXPECT_THAT(*unpackWords("QICAABAACQIC"), testing::ElementsAre(1, 2, 1, 2));
    for (const char* text : {"", "ab", "abé!"})
        EXPECT_EQ(unpackText(packText(text)), text);
}

TEST(Codes, DigestsMatchTheStandards)
{
    EXPECT_EQ(base64Encode("M") + base64Encode("Ma") + base64Encode("Man"), "TQ==TWE=TWFu");
    EXPECT_EQ(sha1B64("abc"), "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=");
    // At 56 bytes the SHA-1 padding and length no longer fit into the first block of 64, so a
    // second block is hashed.
    EXPECT_EQ(sha1B64(std::string(56, 'a')), "wtszD2CDhUyZ1LW/tujynyAb5pk=");
    EXPECT_EQ(strHash("abc"), 0xED131F5E);
}

TEST(Codes, CharactersAndNumbers)
{
    const std::pair<unsigned char, Word> classes[] = {{'0', 0x404870}, {'a', 0x40C0EA}, {'E', 0xC0CACE},
                                                      {'X', 0xC086C0}, {'_', 0xC000C0}, {'-', 0x402840},
                                                      {' ', 0x80100},  {0xE9, 0}};
    for (const auto& [c, word] : classes)
        EXPECT_EQ(charClass[c], word) << c;
    // A minus sign before the number counts even with other characters between them, but one after
    // it does not.
    EXPECT_EQ(scanInt("a-b 0x1F"), -31);
    EXPECT_EQ(scanInt("x12-"), 12);
    // Column letters may have either case: aa is 26 + 1 = 27. The row number goes above the item
    // bits.
    EXPECT_EQ(cellRef("aA10"), 10 << itemBits | 27);
    for (const char* none : {"A0", "A", "3", "ABC1", "A524288", "A99999999999"})
        EXPECT_EQ(cellRef(none), 0) << none;
}

TEST_F(Tables, NamesEndAtTheirFirstUncodedCharacter)
{
    // The dot is stored as an underscore and the name ends at the minus sign, so x_y finds it.
    setVariable("x.y-1", "one");
    EXPECT_EQ(getVariable("x_y"), "one");
    EXPECT_FALSE(getVariable("X_y"));
    EXPECT_FALSE(setVariable(std::string(21, 'v'), "long"));
    EXPECT_THAT(errors, testing::HasSubstr("exceeds 20 character limit"));

    for (const char* name : {"_", "1", "b", "ab", "a", "Z"})
        setTableEntry(RegTable::PetriPlaces, name, "", 0);
    std::string order;
    for (const TableEntry& entry : tableEntries(RegTable::PetriPlaces))
        order += entry.name + ' ';
    EXPECT_EQ(order, "Z a ab b 1 _ ");
}

TEST_F(Tables, AReplacedMatrixIsHandedBackOnce)
{
    const NodeId matrix = newTextNode("");
    EXPECT_EQ(setRegister("m", std::to_string(matrix.word()), matrixRegisterType), noNode);
    EXPECT_EQ(setRegister("m", std::to_string(matrix.word()), matrixRegisterType), noNode);
    // Setting the same node again handed nothing back, since the register still held it; a
    // different value gives it up to the caller.
    EXPECT_EQ(setRegister("m", "1", 1), matrix);
}

TEST_F(Tables, SymbolListsKeepTheirOrderAndLimit)
{
    const auto entries = [](SymList list) {
        std::string text;
        for (const Symbol& symbol : listSymbols(list))
            text += symbol.key + symbol.value;
        return text;
    };
    appendSymbol("a", "1", SymList::NamedValues);
    appendSymbol("a", "2", SymList::SiteIcons);
    appendSymbol("b", "3", SymList::NamedValues);
    appendSymbol("b", "4", SymList::NamedValues);
    putSymbol("b", "5", SymList::NamedValues);
    EXPECT_EQ(entries(SymList::NamedValues), "b5a1");
    EXPECT_EQ(entries(SymList::SiteIcons), "a2");

    // These are 257 keys, one more than the list keeps, so the oldest is dropped.
    for (int key = 0; key <= 256; ++key)
        putSymbol(std::to_string(key), "", SymList::Spare4);
    EXPECT_FALSE(getSymbol("0", SymList::Spare4));
    EXPECT_TRUE(getSymbol("1", SymList::Spare4));
}

TEST_F(Tables, DatabaseValuesAreTextsOrNodeTitles)
{
    dbStoreField("text", "Ivy");
    putSymbol(":1^node", fmt::format("I{:x}", newTextNode(R"(id="a&lt;b")").word()), SymList::Database);
    putSymbol(":1^wild", "Iffffff0", SymList::Database);
    EXPECT_EQ(dbLookup("text"), "Ivy");
    EXPECT_EQ(dbLookup("node"), "a<b");
    EXPECT_FALSE(dbLookup("wild"));
}

} // namespace
} // namespace tavrik::test
