/*
 * Packs files into compressed packages, unpacks them below the data root and checks the files, the
 * returned list and the error text. A package is a header followed by records of kind, length,
 * entry and data, which most cases build in memory so that they can also be malformed. The last
 * case covers the script that lists files for a package.
 */
#include "data/sheet_test.h"
#include "data/sio_package.h"
#include "diagrams/transfer_script.h"
#include "shell/folders.h"

#include <algorithm>
#include <filesystem>

namespace tavrik::test {
namespace {

using testing::HasSubstr;

class Package : public SheetTest {
protected:
    static std::string record(std::string_view entry, std::string_view data = "new")
    {
        std::string bytes;
        appendSioRecord(bytes, entry, data);
        return bytes;
    }

    // The header can be replaced to try another version; p.sio is written anew at each call.
    static auto unpack(const std::string& records, std::string_view header = sioHeader)
    {
        return unpackSioFile(writeHomeFile("p.sio", *deflateSio(std::string(header) + records)));
    }
};

TEST_F(Package, CarriesAnyBytesUnderAnyName)
{
    // The data holds a zero and the byte that stands between a record's fields, so reading must go
    // by the length. The explicit 2 keeps the zero, which would otherwise end the literal.
    const std::string data = std::string("\0\xA7", 2) + std::string(1'000'000, 'x');
    // An entry is path, folder and option. The quote after Bitmaps and the X after venue must not
    // matter, and a backslash counts as a folder separator.
    sioEntries = {writeHomeFile("français.bmp", data) + ";Bitmaps';",
                  writeHomeFile("v.vn.xml", "v") + ";Venue;venue X'",
                  writeHomeFile("r.$1.c", "") + ";Automatons\\AutoImages"};
    const std::string path = homeFolder() + "/out.sio";
    ASSERT_TRUE(saveSioFile(path));

    const auto files = unpackSioFile(path);
    ASSERT_EQ(files.value().size(), 3U);
    EXPECT_EQ(readFile(folders().szDataRoot + "/DataSpace/Bitmaps/français.bmp"), data);
    EXPECT_EQ(files->at(1).path, folders().szDataRoot + "/Venues/v.vn.xml");
    EXPECT_EQ(files->at(1).entry.kind, SioKind::Venue);
    EXPECT_TRUE(fileExists(folders().szDataRoot + "/Automatons/AutoImages/r.$1.c"));
    EXPECT_EQ(shell_.errors, "");

    sioEntries.push_back("/missing.py;Temp;");
    EXPECT_FALSE(saveSioFile(homeFolder() + "/none.sio"));
    EXPECT_FALSE(fileExists(homeFolder() + "/none.sio"));
}

TEST_F(Package, OneBadRecordKeepsEverythingOut)
{
    // The link leads out of the data root, so a folder named link must be refused although its
    // path has no dots in it.
    std::filesystem::create_directory_symlink(homeFolder(), folders().szDataRoot + "/link");
    const std::string bad[] = {
        record("/x/.bashrc;../..;"),
        record("/x/a;..\\..;"),
        record("/x/a;/tmp;"),
        record("/x/a;link;"),
        record("/x/a\n;Temp;"),
        record("/x/..;Temp;"),
        record("/x/vqzt_set.xml;;"),
        record("/x/vqzt_set.xml;Temp/.;"),
        record("/x/vqztset.xml;.;"),
        record("/x/a.py;Temp;PAD9"),
        "transfer\xA7-5\xA7/x/a;Temp;\xA7",
        "transfer\xA7"
        "99\xA7/x/a;Temp;\xA7short",
        "transfer\xA7"
        "1",
    };
    for (const std::string& bytes : bad) {
        shell_.errors.clear();
        // A valid record comes before each bad one, so a loader that wrote while still reading
        // would leave good.py behind, which the end of the case checks.
        EXPECT_FALSE(unpack(record("/x/good.py;Temp;") + bytes)) << bytes;
        EXPECT_NE(shell_.errors, "") << bytes;
    }
    EXPECT_FALSE(unpack(record("/x/good.py;Temp;"), "SIO111AAAAA;"));
    EXPECT_THAT(shell_.errors, HasSubstr("(version: 1.111)"));
    EXPECT_FALSE(unpackSioFile(writeHomeFile("cut.sio", deflateSio(sioHeader)->substr(0, 9))));
    EXPECT_FALSE(fileExists(folders().szDataRoot + "/Temp/good.py"));
}

// A package expands into room for three times its size, which grows by doubling and is cut to what came.
TEST_F(Package, ExpandsToItsBytesWhateverItsRatio)
{
    std::string random(1 << 20, '\0');
    // A fixed seed gives the same bytes at each run. They hardly compress, whereas 20 MiB of x
    // outgrows the first room many times over.
    std::generate(random.begin(), random.end(),
                  [seed = 1U]() mutable { return static_cast<char>((seed *= 69069U) >> 24); });
    for (const std::string& bytes : {std::string(), std::string("a"), std::string(20 << 20, 'x'), random}) {
        const auto packed = deflateSio(bytes);
        ASSERT_TRUE(packed);
        const auto expanded = inflateSio(*packed);
        ASSERT_TRUE(expanded) << bytes.size();
        // Compared outside EXPECT_EQ, which would print megabytes on a failure.
        EXPECT_TRUE(*expanded == bytes) << bytes.size() << " bytes came back as " << expanded->size();
        EXPECT_FALSE(inflateSio(packed->substr(0, packed->size() - 1))) << "a cut stream, of " << bytes.size();
    }
}

TEST_F(Package, AsksOnceBeforeReplacingDifferentFiles)
{
    const std::string mine = writeHomeFile("root/Temp/a", "mine");
    writeHomeFile("root/Temp/b", "mine");
    const std::string records = record("/x/a;Temp;") + record("/x/b;Temp;");
    EXPECT_FALSE(unpack(records));
    EXPECT_EQ(readFile(mine), "mine");
    shell_.answers = {"OK"};
    // One answer must do for both files. The load after it has nothing to ask, as the files now
    // equal the package's.
    EXPECT_TRUE(unpack(records));
    EXPECT_EQ(readFile(mine), "new");
    EXPECT_TRUE(unpack(records));
}

TEST_F(Package, AGuideEndsTheLoad)
{
    const auto files = unpack("other\xA7"
                              "2\xA7\xA7xx" +
                              record("/g.gd.rtf;Guides;guide") + record("/d.csv;Temp;sheet"));
    // The unknown record before the guide is passed over and the sheet after it is not loaded.
    EXPECT_EQ(files.value().size(), 1U);
    EXPECT_THAT(shell_.errors, HasSubstr("follow g.gd.rtf"));
}

TEST_F(Package, ScriptsGrowByOneLineAFile)
{
    std::string script;
    // Each call adds its line in front of buildSIO, so building stays last.
    for (const char* path : {"/w/a.b.PY", "/w/s (1).vn.xml", "/w/README"})
        script = addTransferLine(script, path, TransferOrigin::Dropped).value();
    EXPECT_EQ(script, "tr.gen(notoolbar)\ntr.inset(primeSIO,'',0)\n"
                      "tr.inset(transfer,'/w/a.b.PY;DataSpace;PAD0',0)\n"
                      "tr.inset(transfer,'/w/s (1).vn.xml;Venue;venue',0)\n"
                      "tr.inset(transfer,'/w/README;Temp',0)\n"
                      "tr.inset(buildSIO,'',0)\n");
    // The script's own syntax uses these characters, and README is already listed. The paired
    // brackets in s (1) were accepted above; a lone one is not.
    for (const char* path : {"/w/a,b.py", "/w/a;b.py", "/w/a).py", "/w/a'.py", "/w/README"})
        EXPECT_FALSE(addTransferLine(script, path, TransferOrigin::Chosen)) << path;
}

} // namespace
} // namespace tavrik::test
