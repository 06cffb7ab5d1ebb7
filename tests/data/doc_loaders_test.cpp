/*
 * Writes small element files to the home folder, loads them and compares the resulting trees,
 * names and error texts. Flattening a slot's tree to indented titles lets one comparison check
 * both order and nesting. The document cases start from the store that the fixture resets, while
 * the recent file case fills the global recentList from a setting text.
 */
#include "data/font_names.h"
#include "data/recent_files.h"
#include "data/sheet_test.h"
#include "diagrams/doc_loaders.h"
#include "diagrams/maps_index.h"
#include "elements/tree_edit.h"
#include "panels/venue_entries.h"
#include "panels/venue_files.h"
#include "shell/folders.h"
#include "shell/shell.h"

namespace tavrik::test {
namespace {

using testing::HasSubstr;
using DocLoaders = SheetTest;

// The wrapper's empty id gives the root its empty title, the first line of such an outline. The
// elements go in unescaped, so they must be well formed already.
std::string elementFile(const std::string& name, const std::string& elements)
{
    return writeHomeFile(name, "<vqzt rl=\"0\" id=\"\">" + elements + "</vqzt>");
}

/// The titles of a document, indented by a dash a level.
Texts outline(DocSlotId slot)
{
    Texts lines;
    for (const auto [node, level] : descendants(documents().root(slot)))
        lines.push_back(std::string(level, '-') + titleOf(node));
    return lines;
}

TEST_F(DocLoaders, AFailedLoadTakesNoSlot)
{
    const std::string path = elementFile("a.xml", "<vqzt rl=\"10\" id=\"rule\"/>");
    ASSERT_TRUE(loadDiagram(path));

    std::string many;
    for (int i = 0; i <= lastDocumentRow; ++i)
        many += "<vqzt rl=\"1\"/>";
    const std::string huge = elementFile("huge.xml", many);
    // Since || stops at the first success, all three loads run only if they fail. The fixture sets
    // userEnd to 3 and the good load makes it 4, where it must stay.
    EXPECT_FALSE(loadDiagram(path) || loadDiagram("/nowhere.xml") || loadDiagram(huge));
    EXPECT_THAT(shell_.errors, testing::AllOf(HasSubstr("Only one copy"), HasSubstr("at most")));
    EXPECT_FALSE(findDocument(huge));
    EXPECT_EQ(documents().userEnd, DocSlotId(4));
    EXPECT_EQ(outline(documents().shown), (Texts{"", "-rule"}));

    // Names taken from the slot index keep the paths distinct; a repeated path would be refused as
    // a second copy.
    while (documents().userEnd < webPageDocSlot)
        ASSERT_TRUE(loadDiagram(elementFile(std::to_string(documents().userEnd.index()) + ".xml", "")));
    EXPECT_FALSE(loadDiagram(elementFile("last.xml", "")));
    EXPECT_THAT(shell_.errors, HasSubstr("Out of file space"));
}

TEST_F(DocLoaders, EachKeepsItsOwnHistory)
{
    shell_.state.canvasFlags.clear(CanvasFlag::SheetMode);
    loadDiagram(elementFile("a.xml", ""));
    const DocSlotId first = documents().shown;
    insertNode(documents().journal(), "rl=\"1\" id=\"new\"", firstChild(documents().root(first)), RelCode::OnlyChild);
    loadDiagram(elementFile("b.xml", ""));
    // The insertion is in the first document's history, so the second one has nothing to undo.
    EXPECT_FALSE(undoEdit(documents().journal()));
    switchDoc(first);
    EXPECT_TRUE(undoEdit(documents().journal()));
    EXPECT_EQ(outline(first), Texts{""});
}

TEST_F(DocLoaders, PropertyAndVenueFilesRegisterTheirNames)
{
    loadXmlDoc(elementFile("props.xml", R"(<vqzt rl="1c" id="Panel"><vqzt id="deep"/></vqzt>)"
                                        R"(<vqzt rl="1c" id="_hidden"/><vqzt rl="1c" id="Grammar"/>)"));
    // Names come in file order; the nested deep and the underscored _hidden stay out.
    EXPECT_EQ(fontNames, (Texts{"Panel", "Grammar"}));

    elementFile("root/Venues/~s.vn.xml", R"(<vqzt rl="10" id="g"><vqzt rl="12" id="A" cp=".About"/>)"
                                         R"(<vqzt rl="112" id="B" cp=".Other"/></vqzt>)");
    loadVenueFolder(folders().szDataRoot, VenueSet::System);
    loadVenueList(folders().szDataRoot, "~s.vn");
    EXPECT_EQ(titleOf(namedPanelNode(".About")), "A");
    EXPECT_FALSE(namedPanelNode(".Other"));
}

TEST_F(DocLoaders, MapsListFilteredFilesAndSurviveSaving)
{
    // The filter takes a.PY whatever its case and drops b.txt; .c.py has a listed ending but is
    // hidden. The quote in q".csv must also survive saving and loading.
    for (const char* file :
         {"w/a.PY", "w/b.txt", "w/.c.py", "w/sub/q\".csv", "Desktop/mail.lnk", "Desktop/desktop.ini"})
        writeHomeFile(file, "");
    const std::string folder = homeFolder() + "/w";
    loadMaps(elementFile("maps.xml", "<vqzt rl=\"a\" id=\"" + folder + "\"><vqzt rl=\"38\" id=\"py csv\"/></vqzt>"));
    const Texts expected{"",           "Go",      "-" + folders().szDataRoot + "/DataSpace/",
                         folder + "/", "-py csv", "--sub",
                         "---q\".csv", "--a.PY",  "DeskTop Apps",
                         "-mail"};
    EXPECT_EQ(outline(mapsDocSlot), expected);

    shell_.answers = {homeFolder() + "/saved.xml"};
    saveIndexAs();
    loadMaps(homeFolder() + "/saved.xml");
    EXPECT_EQ(outline(mapsDocSlot), expected);
}

TEST(RecentFiles, KeepOneEntryAPathAndDropTheOldest)
{
    // The path holds a comma and an asterisk, which also separate the fields, so the split cannot
    // be at the first ones. The damaged entry is dropped.
    std::string setting = "/odd,name*.csv,2024.03.05 14:07:09*900;\ndamaged;\n";
    for (std::size_t i = 1; i < maxRecentFiles; ++i)
        setting += "/f" + std::to_string(i) + ",2016.01.01 00:00:00*" + std::to_string(i) + ";\n";
    restoreRecentFiles(setting);
    makeRecentFileSticky("/f1");
    addRecentFile("\\f5");
    addRecentFile("/new");
    restoreRecentFiles(recentFilesSetting());

    Texts paths;
    for (const RecentFile& file : recentList)
        paths.push_back(file.path);
    ASSERT_EQ(paths.size(), maxRecentFiles);
    // /new is one entry too many, so /f2 goes: /f1 is sticky and /odd has a later date. The
    // backslash in \f5 is turned into a slash, so the old entry moves towards the end instead of
    // doubling.
    EXPECT_THAT(std::span(paths).first(3), testing::ElementsAre("/odd,name*.csv", "/f1", "/f3"));
    EXPECT_THAT(std::span(paths).last(2), testing::ElementsAre("/f5", "/new"));

    // A list of one entry whose folder ends in the separator
    recentList.clear();
    addRecentFile("/work/a;/b.py");
    restoreRecentFiles(recentFilesSetting());
    ASSERT_EQ(recentList.size(), 1);
    EXPECT_EQ(recentList.front().path, "/work/a;/b.py");
}

} // namespace
} // namespace tavrik::test
