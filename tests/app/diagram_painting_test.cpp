/*
 * Drives the diagram pane of a started application and compares what it paints, hits, prints and
 * exports with the element table and with Python. Diagram tests drop an outline file and address
 * its elements by row, counted from the first row of the current level. Painting sets the
 * positions that a hit test reads; the hit test also depends on hover and mode, and leaves its
 * zone in the shared interaction state. The last two tests cover option menus and the manager
 * dialog.
 */
#include "automata/petri_export.h"
#include "data/data_slots.h"
#include "data/page_extents.h"
#include "diagrams/hit_test.h"
#include "diagrams/option_lists.h"
#include "diagrams/palette.h"
#include "diagrams/view/diagram_canvas.h"
#include "diagrams/view/diagram_painter.h"
#include "diagrams/view/manager_dialog.h"
#include "diagrams/view/snapshot.h"
#include "documents/view/option_menus.h"
#include "documents/view/report_window.h"
#include "elements/attr_line.h"
#include "elements/documents.h"
#include "elements/element_rows.h"
#include "elements/tree_edit.h"
#include "platform/files.h"
#include "shell/flag_words.h"
#include "shell/interaction.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "support/app_test.h"
#include "support/diagram_text.h"
#include "ui/canvas.h"
#include "ui/dialogs.h"
#include "ui/views.h"

#include <QCheckBox>

namespace tavrik::test {
namespace {

using testing::HasSubstr;

// Each further leading space is one level deeper: r holds a and c, and a holds b. The rows from
// head on are r, a, b, c, so head + 1 has a child to fold.
constexpr std::string_view smallGrammar = "10:r\n 1:a\n  1:b\n 1:c";

class DiagramPainting : public AppTest {
protected:
    // The file must be loaded before head can be read from the level table. The trace is cleared
    // last, so a test sees only messages it causes itself.
    void open(std::string_view outline)
    {
        start();
        drop({writeHomeFile("diagram.xml", diagramText(outline))});
        head = levelFirst[curLevel];
        clearTrace();
    }

    static QColor pixel(int x, int y) { return dynamic_cast<Canvas&>(view(Pane::Diagram)).image().pixelColor(x, y); }

    int head = 0;
};

TEST_F(DiagramPainting, WhatIsPaintedCanBeHit)
{
    open(smallGrammar);
    Interaction& interaction = views().diagram->interaction();
    const Element& a = elem(head + 1);
    const int lineY = a.top + connectorOffset();
    EXPECT_EQ(a.bottom - a.top, labelHeight() + 8);
    EXPECT_EQ(pixel(80, lineY + 15), Qt::black) << "the fork's bar";

    EXPECT_EQ(hitTest(interaction, a.left, a.top), (HitCode{HitKind::Element, head + 1}));
    EXPECT_EQ(interaction.hitZone, HitZone::TitleIcon);
    EXPECT_EQ(hitTest(interaction, a.right + elemGap, lineY), (HitCode{HitKind::FoldBox, head + 1}));
    EXPECT_EQ(
        hitTest(interaction, views().diagram->canvasGeometry().thumbX, views().diagram->canvasGeometry().thumbY).kind,
        HitKind::ViewportMarker);
    // The marker's half width is exclusive: a point that far right of its centre already hits
    // nothing.
    EXPECT_EQ(hitTest(interaction,
                      views().diagram->canvasGeometry().thumbX + views().diagram->canvasGeometry().thumbHalfW,
                      views().diagram->canvasGeometry().thumbY),
              HitCode{});

    const Element& member = elem(views().diagram->canvasGeometry().strip.group.first + 1);
    EXPECT_EQ(hitTest(interaction, member.right, member.bottom),
              (HitCode{HitKind::PaletteEntry, views().diagram->canvasGeometry().strip.group.first + 1}));

    // The same point changes meaning with the state: at rest it is a's fold box, with a hovered it
    // is a's wire handle, and while wiring it is in the text zone. hitZone is a side effect, so
    // read it before the next hitTest.
    interaction.hover.element = ElementRow{head + 1};
    EXPECT_EQ(hitTest(interaction, a.right + elemGap, lineY), (HitCode{HitKind::Element, head + 1}));
    EXPECT_EQ(interaction.hitZone, HitZone::WireHandle);
    interaction.state = UiState::Wiring;
    hitTest(interaction, a.right + elemGap, lineY);
    EXPECT_EQ(interaction.hitZone, HitZone::Text);
}

TEST_F(DiagramPainting, ARowHalfScrolledOutIsStillDrawn)
{
    open(smallGrammar);
    Interaction& interaction = views().diagram->interaction();
    documents().current().scrollY = elem(head).y + 10;
    shell().redraw(Pane::Diagram);
    EXPECT_EQ(hitTest(interaction, 40, 5), (HitCode{HitKind::Element, head}));
}

TEST_F(DiagramPainting, EachElementIsPrintedOnOnePage)
{
    open("10:one\n14:\n10:two");
    QImage page(600, 400, QImage::Format_RGB32);
    // The -1 is a mark for painting to overwrite: page 1 must leave this row alone, and page 2
    // must place it at the top, 0.
    elem(head + 2).top = -1;
    {
        Painter painter(page);
        paintDiagramPage(painter, 1, page.width(), page.height());
        EXPECT_EQ(elem(head + 2).top, -1);
        paintDiagramPage(painter, 2, page.width(), page.height());
    }
    EXPECT_EQ(elem(head + 2).top, 0);
    EXPECT_EQ(documents().current().scrollY, 0);
}

TEST_F(DiagramPainting, ASnapshotReachesTheReportAndItsFile)
{
    open(smallGrammar);
    ASSERT_TRUE(snapshotDiagram(*views().report));
    EXPECT_THAT(views().report->toHtml().toStdString(), HasSubstr("<img"));
    const std::string path = dataRoot() + "/DataSpace/Bitmaps/last.bmp";
    EXPECT_EQ(QImage(path.c_str()).width(), elem(head + 2).right + elemGap);
    // Byte 28 of a BMP is the low byte of its bits per pixel: a 14-byte file header, then offset
    // 14 in the info header.
    EXPECT_EQ(readFile(path).value().at(28), 24);

    views().diagram->canvasGeometry().strip.tileFolder = homeFolder();
    settings().sys3Flags.set(Sys3::CaptureTiles);
    shell().redraw(Pane::Diagram);
    const auto tiles = listFiles(views().diagram->canvasGeometry().strip.tileFolder, ".bmp");
    ASSERT_EQ(std::ssize(tiles), views().diagram->canvasGeometry().strip.group.count);
    EXPECT_EQ(QImage((views().diagram->canvasGeometry().strip.tileFolder + "/" + tiles[0]).c_str()).height(),
              boxHeight(0) + 1);
}

TEST_F(DiagramPainting, APetriNetBecomesMatrices)
{
    // Place 1 feeds transition 1 with weight 2, which feeds place 2 with weight 3. Rows are
    // transitions, columns are places, and the net matrix is output minus input: [0, 3] - [2, 0] =
    // [-2, 3].
    open("7010:n\n 1e 0 0 0 1:it's\n  c:2\n   15 0 0 0 1:\n    c:3\n     1e 0 0 0 2:sink");
    ASSERT_TRUE(formulatePN(head, true));
    EXPECT_THAT(trace(), HasSubstr("Petri Net Places: 2  Transitions: 1"));
    EXPECT_EQ(traceErrors(), "");
    EXPECT_EQ(python("print(n_in.tolist(), n_out.tolist(), n.tolist())"), "[[2.0, 0.0]] [[0.0, 3.0]] [[-2.0, 3.0]]");
    EXPECT_EQ(curSheetName(), "test");
    EXPECT_EQ(curSheetSlot().rowCount, 2);
    // The apostrophe tests the quoting: the generated dictionary must still be valid Python.
    EXPECT_EQ(python(genNameDict(NameTable::Places, head, true).value() + "print(n_place_d2n)"),
              "{\"it's\": 1, 'sink': 2}");
}

TEST_F(DiagramPainting, ALargeNetIsSentInPieces)
{
    std::string outline = "7010:big\n";
    // Node numbers are hexadecimal, weights decimal. Each place feeds its own transition and
    // nothing flows out, so the net matrix sums to -(1 + ... + 100) = -5050.
    for (int node = 1; node <= 100; ++node)
        outline += fmt::sprintf(" 1e 0 0 0 %x:\n  c:%d\n   15 0 0 0 %x:\n", node, node, node);
    open(outline);
    ASSERT_TRUE(formulatePN(head, false));
    EXPECT_EQ(python("print(big.shape, big.sum(), big_in[99, 99], type(big).__name__)"),
              "(100, 100) -5050.0 100.0 matrix");
}

TEST_F(DiagramPainting, AnOptionListBecomesAMenu)
{
    start();
    EXPECT_THAT(optionList("typemenu"), testing::ElementsAre("Python", "SQL"));
    const NodeId list = appendChild(findDocument("tavrik"), AttrLine(ElemType::Tag, "trial").str());
    for (const char* entry : {"!More", "one", ";?two", "", "three"})
        appendChild(list, AttrLine(ElemType::Data, entry).str());
    QMenu menu;
    std::string chosen;
    // The index counts list entries from 0, including the submenu title and the empty entry, so
    // "three" is 4 although the menu has only three actions.
    menuFromList(menu, "trial", [&](int index, const std::string& text) { chosen = text + std::to_string(index); });
    ASSERT_EQ(menu.actions().size(), 3);
    EXPECT_FALSE(findMenuItem(menu, {"More", "two"})->isEnabled());
    findMenuItem(menu, {"three"})->trigger();
    EXPECT_EQ(chosen, "three4");
}

TEST_F(DiagramPainting, TheManagerChangesOnlyTheTickedBit)
{
    start();
    openDgmManager();
    // Set after the dialog has opened: a dialog that wrote back the flags it read on opening would
    // clear this bit.
    settings().sys2Flags.set(Sys2::VerboseBuild);
    const auto before = settings().sys2Flags;
    dialogs().dgmManager->findChild<QCheckBox*>("listBrowserTraps")->click();
    EXPECT_EQ(settings().sys2Flags, before | Sys2::ListBrowserTraps);
    pressButton(*dialogs().dgmManager, "Close");
    EXPECT_FALSE(dialogs().dgmManager);

    openDgmManager();
    clearTrace();
    pressButton(*dialogs().dgmManager, "Set Filter");
    EXPECT_THAT(trace(), HasSubstr("\"Set Filter\" of the directory page is not available in this release."));
    EXPECT_FALSE(dialogs().dgmManager);
}

} // namespace
} // namespace tavrik::test
