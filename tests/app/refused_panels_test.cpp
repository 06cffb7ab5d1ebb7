// Panels that cannot open leave the window as it was, and say why.

#include "elements/element.h"
#include "panels/panel_table.h"
#include "shell/shell.h"
#include "shell/view_kind.h"
#include "support/app_test.h"

#include <fmt/format.h>

namespace tavrik::test {
namespace {

using testing::HasSubstr;
using testing::Not;

class RefusedPanels : public AppTest {
protected:
    void SetUp() override
    {
        writeDataFile("Venues/big.vn.xml", venue());
        start();
    }

    /// A venue whose panel Big has a row more than the panels can hold.
    static std::string venue()
    {
        std::string rows;
        for (int row = 0; row <= elemTableSize - firstPanelRow; ++row)
            rows += fmt::format(R"(<vqzt rl="4" id="c{}"/>)", row);
        return R"(<vqzt rl="0" id=""><vqzt rl="b110" id="Tools"><vqzt rl="12" id="Small" cp="Small">)"
               R"x(<vqzt rl="1d" id="Run" cp="print('ran Small')"/></vqzt>)x"
               R"(<vqzt rl="12" id="Big" cp="Big">)" +
               rows + "</vqzt></vqzt></vqzt>";
    }

    std::string title() { return window().windowTitle().toStdString(); }

    /// Runs a line as a Pad does, and expects it to leave the view and the caption as they were.
    void expectRefused(const std::string& line, const std::string& message)
    {
        const ViewKind view = shownView();
        const std::string caption = title();
        clearTrace();
        EXPECT_THAT(python(line), Not(HasSubstr("ran Small"))) << line;
        EXPECT_THAT(traceErrors(), HasSubstr(message)) << line;
        EXPECT_EQ(shownView(), view) << line;
        EXPECT_EQ(title(), caption) << line;
    }
};

// Python's word for a panel showed the empty panel view first, captioned "Panel ( )", and left it there when the panel
// could not open; then it ran the Operator of that name in whatever panel was open.
TEST_F(RefusedPanels, APanelThatCannotOpenLeavesTheViewAsItWas)
{
    ASSERT_EQ(shownView(), ViewKind::Pad);
    expectRefused("tr.gen.panel(@big/Tools/Big)", "The panel is too large");
    expectRefused("tr.gen.panel(@big/Tools/Nothing)", "No venue has the panel \"big/Tools/Nothing\".");
    expectRefused("tr.gen.operator($/key caption)", "No panel is open.");

    // A package that opens the panel shows its guide, beside the Pad as it was.
    drop({writePackage("SIO/big.sio", {{"C:\\w\\packed.vn.xml;Venue;venue Big", venue()}})});
    EXPECT_THAT(traceErrors(), HasSubstr("The panel is too large"));
    EXPECT_FALSE(view(Pane::Panel).isVisible());
    EXPECT_TRUE(view(Pane::Pad0).isVisible());
    EXPECT_EQ(panelCount, 0);

    python("tr.gen.panel(@big/Tools/Small)");
    ASSERT_EQ(shownView(), ViewKind::Panel);
    EXPECT_THAT(title(), HasSubstr("Panel ( Small )"));
    EXPECT_THAT(python("tr.gen.panel(@big/Tools/Small Run, 1)"), HasSubstr("ran Small"));
    expectRefused("tr.gen.panel(@big/Tools/Big Run, 1)", "The panel is too large");
    EXPECT_EQ(panelCount, 1);
}

} // namespace
} // namespace tavrik::test
