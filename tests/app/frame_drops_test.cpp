/*
 * Drops files on the running frame and checks where they end up: filed in the data folder, opened
 * in a tab or pane, kept as an icon, or refused with a line in the trace. The fixture starts the
 * frame with an empty last run, so what a test compares comes from its own drops. Later drops in a
 * test build on what earlier ones left. The last test needs no frame and splits the bytes of an
 * icon file directly.
 */
#include "frame_test_support.h"

#include "loopback_server.h"
#include "panels/element_icons.h"
#include "panels/icon_file.h"
#include "ui/views.h"

#include <QMenuBar>

namespace tavrik::test {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using namespace std::string_literals;

class FrameDrops : public FrameTest {
protected:
    FrameDrops()
    {
        // Must come before start(), which reads the last run. With no last run at all the sample
        // venue would be open, and the exact tab lists below would fail.
        writeLastRun({});
        start();
    }
};

TEST_F(FrameDrops, VenuesAndGuidesAreFiledAndOthersRefused)
{
    const std::string archive = writeHomeFile("c.zip", "");
    drop({writeHomeFile("a.vn.xml", "<vqzt/>"), writeHomeFile("b.gd.rtf", "{\\rtf1 b}"), archive});
    EXPECT_EQ(dataFile("Venues/a.vn.xml"), "<vqzt/>");
    EXPECT_THAT(captions(views().venueTabs), ElementsAre());
    EXPECT_TRUE(findMenuItem(*window().menuBar(), {"VENUE", "a"}));
    EXPECT_THAT(trace(), testing::HasSubstr("The venue is copied to " + dataRoot() +
                                            "/Venues/a.vn.xml and listed under VENUE as \"a\""));
    EXPECT_EQ(traceErrors(), "Tavrik does not know how to process \"" + archive + "\".\n");

    drop({dataRoot() + "/Guides/b.gd.rtf"});
    pickMenu({"HELP", "Guide (Help) Files", "b"});
    EXPECT_THAT(text(Pane::Guide), testing::StartsWith("b")) << "a guide dropped onto itself survives";

    // Another file of the same name replaces the user's only when the user agrees.
    const std::string other = writeHomeFile("other/a.vn.xml", R"(<vqzt rl="0"/>)");
    // Cancel comes first, so that the OK round still finds the old file to replace.
    for (const std::string answer : {"Cancel", "OK"}) {
        expectButton(answer);
        drop({other});
        EXPECT_EQ(dataFile("Venues/a.vn.xml"), answer == "OK" ? R"(<vqzt rl="0"/>)" : "<vqzt/>");
    }

    // A guide opened over a changed Guide asks first.
    type(view(Pane::Guide), "notes ");
    // After Cancel the Guide still holds the typed text, which the No round needs in order to be
    // asked again.
    for (const std::string answer : {"Cancel", "No"}) {
        expectButton(answer);
        pickMenu({"HELP", "Guide (Help) Files", "b"});
        EXPECT_EQ(text(Pane::Guide).find("notes") != std::string::npos, answer == "Cancel");
    }
}

TEST_F(FrameDrops, FilesOpenInTheirViews)
{
    drop({writeHomeFile("D.CSV", "a\n1\n2\n")});
    EXPECT_THAT(captions(views().sheetTabs), Contains("D"));
    EXPECT_EQ(python("print(D.a.sum())"), "3");

    drop({writeHomeFile("s.py", "x = 1\n"), writeHomeFile("r.rtf", "{\\rtf1 findings}"),
          writeHomeFile("g.xml", R"(<vqzt rl="0"><vqzt rl="10" id="r"/></vqzt>)")});
    EXPECT_THAT(text(Pane::Pad0), HasSubstr("x = 1"));
    EXPECT_THAT(text(Pane::Report), HasSubstr("findings"));
    EXPECT_THAT(captions(views().venueTabs), ElementsAre("g"));
    EXPECT_TRUE(view(Pane::Diagram).isVisible());
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(FrameDrops, AWheelThatPipRefusesIsReported)
{
    drop({writeHomeFile("broken-1.0-py3-none-any.whl", "not an archive")});
    EXPECT_THAT(trace(), HasSubstr("Installing broken"));
    // pip runs on after the drop has returned, so its failure has to be waited for.
    EXPECT_TRUE(waitUntil([] { return traceErrors().ends_with("Could not execute install.\n"); }));
}

TEST_F(FrameDrops, TheLastImageOfADroppedIconIsKept)
{
    drop({writeHomeFile("three.ico", iconFileOf({32, 16, 24}))});
    EXPECT_EQ(iconImage(iconHandle("license")).width(), 24);
    EXPECT_TRUE(getSymbol("license", SymList::PackedIcons)) << "kept with the settings";
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(FrameDrops, AnIconThatCannotBeReadIsRefusedWithItsReason)
{
    // Writing a file below folder.ico makes that a folder: its name ends like an icon's, but
    // reading it fails.
    const std::string folder = writeHomeFile("folder.ico/placeholder", "");
    drop({writeHomeFile("text.ico", "no icon"), folderOf(folder)});
    EXPECT_THAT(traceErrors(), AllOf(HasSubstr("\"" + homeFolder() + "/text.ico\" holds no icon image"),
                                     HasSubstr("Cannot read the icon \"" + folderOf(folder) + "\": Is a directory")));
    EXPECT_FALSE(getSymbol("license", SymList::PackedIcons));
}

TEST(FrameIconFile, OnlyImagesInsideTheFileAreTaken)
{
    const auto entry = [](const std::string& size, const std::string& offset) { return "16x16..." + size + offset; };
    // The header claims 65535 entries and three follow, so "ok" begins at 6 + 3 * 16 = 54 = 0x36.
    // The second entry's size and the third's offset reach past the end. A sum in 32 bits would
    // wrap, 0x36 + 0xFFFFFFFF giving 0x35, and seem to lie inside.
    const std::string file = "\0\0\1\0\xFF\xFF"s + entry("\2\0\0\0"s, "\x36\0\0\0"s) +
                             entry("\xFF\xFF\xFF\xFF", "\x36\0\0\0"s) + entry("\2\0\0\0"s, "\xFF\xFF\xFF\xFF") + "ok";
    // The offset is rewritten to 0x16 = 6 + 16, where the image lies when a header and a single
    // entry precede it.
    EXPECT_THAT(splitIconFile(file), ElementsAre(entry("\2\0\0\0"s, "\x16\0\0\0"s) + "ok"));
    EXPECT_THAT(splitIconFile("GIF89a" + file), ElementsAre());
}

} // namespace tavrik::test
