/*
 * Checks the services around panels: finding the called name in a statement, resolving shortcuts,
 * loading icons, shortening descriptions to captions and numbering the menu entries of a venue.
 * Most tests are tables of inputs or files written to the home folder. Damaged input must yield an
 * empty or zero result and leave existing state alone.
 */
#include "venue_test.h"

#include "elements/slot_table.h"
#include "elements/symbols.h"
#include "panels/element_icons.h"
#include "panels/shortcut.h"
#include "panels/statement_names.h"
#include "panels/venue_entries.h"
#include "panels/venue_outline.h"
#include "platform/files.h"
#include "shell/folders.h"
#include "shell/shell.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

namespace tavrik::test {
namespace {

using namespace std::string_literals;
using Services = VenueTest;

TEST_F(Services, TheCalledNameFollowsTheLeadingArguments)
{
    // Leading arguments may be numbers, quoted texts or brackets, and what follows them is the
    // name. Brackets inside quotes do not count, so the ")" in the first case closes nothing. A
    // number is digits only: "3.5" leaves ".5". An unclosed bracket gives no name.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {R"x((a, (")")) run it)x", "run it"},
        {R"("a\"b" c)", "c"},
        {"[x] [y] z", "z"},
        {"1 . name", ". name"},
        {"3.5", ".5"},
        {"'only text'", ""},
        {"{open x", ""},
        {"(open x", ""},
        {"2 + 2", "+ 2"},
    };
    for (const auto& [text, name] : cases)
        EXPECT_EQ(scanExprName(text, 0), name) << text;

    const auto statement = splitStatement("one  two three", 0);
    EXPECT_EQ(statement->name + "|" + statement->rest, "one|two three");
    // The offset of the rest within the statement: three letters and two blanks put "two" at 5.
    EXPECT_EQ(elem(0).argOffset, 5);
}

TEST_F(Services, AShortcutGivesItsTargetAndACutOneNothing)
{
    // The s suffix keeps the zero bytes, at which a plain literal would end.
    std::string link = "\x4C\0\0\0\x01\x14\x02\0\0\0\0\0\xC0\0\0\0\0\0\0\x46\x03\0\0\0"s;
    link.resize(76, '\xFF');
    link += "\x02\0id"s + "\0\0\0\0\x08\0\0\0"s + "\x04\0\0\0"s;
    const std::size_t targetStart = link.size();
    link += "C:\\a.txt\0"s;
    EXPECT_EQ(resolveShortcut(writeHomeFile("a.lnk", link)), "C:\\a.txt");
    // Tries each length from an empty file up to the one that holds everything except the target's
    // first character.
    for (std::size_t size = 0; size <= targetStart; ++size)
        EXPECT_EQ(resolveShortcut(writeHomeFile("a.lnk", link.substr(0, size))), "") << size;
}

TEST_F(Services, EveryIconThatATypeNamesIsInstalled)
{
    for (int number = 0; number < 1024; ++number) {
        // A type may have no icon, but a name that is given must load as a picture of 16 by 16.
        for (const std::string_view name :
             {defaultIconName(static_cast<ElemType>(number)), chartIconName(number), circuitIconName(number),
              controlIconName(number), typeIconName(number), miscIconName(number)})
            ASSERT_TRUE(name.empty() || iconImage(iconHandle(name)).size() == QSize(16, 16)) << name;
    }
}

TEST_F(Services, AnIconOutlivesItsFileAndADamagedFileIsNone)
{
    // Read before the install folder is changed below, after which the file is no longer found
    // there.
    const std::string file = readFile(folders().szInstallDir + "/icon/check_box.ico").value();
    const Word fromFile = iconHandle("check_box.ico");
    folders().szInstallDir = homeFolder();
    // Loading the file has left its packed form among the symbols. Stored under a new name, that
    // form must give the same picture without any file.
    putSymbol("kept", getSymbol("check_box", SymList::PackedIcons).value(), SymList::PackedIcons);
    EXPECT_EQ(iconImage(iconHandle("kept")), iconImage(fromFile));

    writeHomeFile("icon/cut.ico", file.substr(0, 100));
    elem(1).icon = fromFile;
    // A failed load returns 0 and keeps the icon the element already had.
    EXPECT_EQ(loadElemIcon(1, "cut"), 0u);
    EXPECT_EQ(elem(1).icon, fromFile);
}

/// The directory entry and image of an icon that holds a PNG picture of this side.
std::string pngIconEntry(int side)
{
    QImage picture(side, side, QImage::Format_Mono);
    picture.fill(0);
    QBuffer png;
    picture.save(&png, "PNG");
    std::string entry(16, '\0');
    // One byte per side cannot hold 4000, so the entry says 255 and only the PNG itself tells the
    // true size.
    entry[0] = entry[1] = static_cast<char>(std::min(side, 255));
    entry[4] = 1;
    entry[6] = 32;
    qToLittleEndian<quint32>(static_cast<quint32>(png.size()), entry.data() + 8);
    // The offset counts from the start of an icon file: six bytes of header, which are not part of
    // this result, and the 16 of this entry.
    qToLittleEndian<quint32>(22, entry.data() + 12);
    return entry + png.data().toStdString();
}

TEST_F(Services, AnIconThatClaimsToBeHugeIsRefused)
{
    EXPECT_NE(storeIcon("small", pngIconEntry(16)), 0u);
    // A few kilobytes from a web site would otherwise become 64 MB of picture.
    EXPECT_EQ(storeIcon("huge", pngIconEntry(4000)), 0u);
}

TEST_F(Services, ADescriptionIsCutDownToACaption)
{
    // A closed bracket ends the caption, an unclosed one is cut off with the blank before it, and
    // otherwise the first sentence is kept. The last case has 81 characters and is cut at its
    // blank, after 60.
    EXPECT_EQ(panelCaption("Fit (robust) This does more"), "Fit (robust)");
    EXPECT_EQ(panelCaption("Fit (never closed"), "Fit");
    EXPECT_EQ(panelCaption("The Mean of a column. The rest"), "The Mean of a column.");
    EXPECT_EQ(panelCaption(std::string(60, 'a') + " " + std::string(20, 'b')), std::string(60, 'a'));
}

TEST_F(Services, MenuPathsNameOnlyTheirOwnGroupsAndKeepTheirNumbers)
{
    load(R"(<vqzt rl="b110" id="A"><vqzt rl="b110" id="Sub"><vqzt rl="12" id="One"/></vqzt><vqzt rl="b110" id=""/>
        <vqzt rl="12" id="Two"/></vqzt><vqzt rl="b110" id="B"><vqzt rl="12" id="Three"/></vqzt>
        <vqzt rl="b110" id="_end"/><vqzt rl="b110" id="C"/>)");
    // The second round shows that forgetting and registering again gives the same numbers.
    for (int rebuild = 0; rebuild < 2; ++rebuild) {
        forgetVenuePanels();
        EXPECT_EQ(venueEntryOf("Two"), 0);
        const auto menus = registerVenuePanels("v.vn", documents().root(documents().shown));
        // C comes after _end and is left out, so A and B remain. A has three items because the
        // blank group counts as one, though it adds no path.
        ASSERT_EQ(menus.size(), 2u);
        EXPECT_EQ(menus[0].items.size(), 3u);
        // Entry 0 is empty, which lets venueEntryOf return 0 for an unknown title.
        EXPECT_THAT(slotRow(menuPathSlot).texts(), testing::ElementsAre("", "v/A/Sub/One", "v/A/Two", "v/B/Three"));
        EXPECT_EQ(venueEntryOf("Two"), 2);
    }
}

} // namespace
} // namespace tavrik::test
