// FILE > Load of each view offers the files that the view reads.

#include "shell/shell.h"
#include "shell/view_kind.h"
#include "support/canvas_test.h"

#include <QFileDialog>

namespace tavrik::test {
namespace {

// One row of the tables below: the view to bring up, the item to pick in its FILE menu, and how
// the first filter must begin. The Save test uses it as well.
struct ViewLoad {
    std::string view;
    std::string item;
    std::string filter; ///< the first filter that the dialog offers
};

class ViewFiles : public CanvasTest {
protected:
    void SetUp() override { start(); }

    // Brings up the view that a table row names. A name not listed here changes nothing and leaves
    // the view before it in front, so a new row needs its branch. Dataset and Diagram are opened
    // with the smallest content: one column with one value, and a lone root element.
    void show(const std::string& view)
    {
        if (view == "Pad")
            shell().showPane(Pane::Pad0);
        else if (view == "Trace")
            shell().showPane(Pane::Trace);
        else if (view == "Report")
            shell().showPane(Pane::Report);
        else if (view == "Mimic")
            shell().showDiagramView(DiagramView::Mimic);
        else if (view == "Depend")
            shell().showDiagramView(DiagramView::Depend);
        else if (view == "Policy")
            shell().showDiagramView(DiagramView::Policy);
        else if (view == "Dataset")
            openSheet("a\n1\n");
        else if (view == "Diagram")
            openDiagram(R"(<vqzt rl="10" id="r"/>)");
    }

    std::string offeredFilter(const std::vector<std::string>& path)
    {
        // This text stays if no dialog comes up, so the comparison fails with a readable reason.
        std::string filter = "(no dialog)";
        // Has to be set up before pickMenu(), as the dialog is answered while that call runs.
        // Rejecting it keeps the test from loading or saving anything. With an empty filter list,
        // value(0) gives an empty string and the comparison fails.
        expectDialog([&filter](QDialog& dialog) {
            filter = static_cast<QFileDialog&>(dialog).nameFilters().value(0).toStdString();
            dialog.reject();
        });
        pickMenu(path);
        return filter;
    }
};

// The file kind was the view's number cast, and the Policy view's number is that of a package.
TEST_F(ViewFiles, EachViewsLoadOffersItsOwnFiles)
{
    const std::vector<ViewLoad> loads = {
        {"Pad", "Load PAD from source file...", "Python Files (*.py)"},
        {"Trace", "Load Trace from RTF file...", "Rich Text Format (*.rtf)"},
        {"Report", "Load from Guide Directory...", "Rich Text Format (*.rtf)"},
        {"Mimic", "Load Mimic from XML file...", "XML"},
        {"Depend", "Analyze Dependency of Python file...", "Python Files (*.py)"},
        {"Policy", "Load Policy from XML file...", "Venue Files (*.vn.xml)"},
        {"Dataset", "Load Dataset...", "CSV File Format (*.csv)"},
        {"Diagram", "Load Diagram from XML File...", "XML"},
    };
    for (const ViewLoad& load : loads) {
        SCOPED_TRACE(load.view);
        show(load.view);
        // Just the beginning is compared, so "XML" accepts any longer filter text that starts with
        // it.
        EXPECT_THAT(offeredFilter({"FILE", load.item}), testing::StartsWith(load.filter));
    }
}

TEST_F(ViewFiles, EachViewsSaveOffersItsOwnFiles)
{
    // Pad, Mimic and Depend have no row here; their Save items are not covered.
    const std::vector<ViewLoad> saves = {
        {"Trace", "Save Trace As...", "RTF File (*.rtf)"},
        {"Report", "Save Report As RTF file...", "RTF File (*.rtf)"},
        {"Policy", "Save Policy As XML file...", "XML"},
        {"Dataset", "Save Dataset As...", "CSV File Format (*.csv)"},
        {"Diagram", "Save Diagram...", "XML"},
    };
    for (const ViewLoad& save : saves) {
        SCOPED_TRACE(save.view);
        show(save.view);
        EXPECT_THAT(offeredFilter({"FILE", save.item}), testing::StartsWith(save.filter));
    }
}

} // namespace
} // namespace tavrik::test
