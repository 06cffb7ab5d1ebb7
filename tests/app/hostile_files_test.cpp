#include "documents/document.h"
#include "frame/dropped_files.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/scope.h"
#include "pylink/channel.h"
#include "shell/shell.h"
#include "support/app_test.h"

#include <QAbstractTextDocumentLayout>

#include <sys/stat.h>

namespace tavrik::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;

class HostileFiles : public AppTest {
protected:
    void SetUp() override { start(); }

    /// Loads a file through a view's own menu and shows it, as a user does.
    void loadInto(Pane pane, const std::string& menuItem, const std::string& path)
    {
        shell().showPane(pane);
        expectFileDialog(path);
        pickMenu({"FILE", menuItem});
        window().grab();
    }
};

// Qt's layout never ends once a line passes 2^23 pixels from the top, so a file that asks for more than that froze the
// window; the Pads' unsaved text was then lost to a kill.
TEST_F(HostileFiles, RtfThatAsksForHugeSizesLoadsAndTheWindowGoesOn)
{
    std::string spacing = "{\\rtf1 ";
    for (int paragraph = 0; paragraph < 2000; ++paragraph)
        spacing += "\\sb31680\\sa31680\\sl999999\\slmult1 p\\par ";
    const std::pair<Pane, std::string> views[] = {{Pane::Report, "Load Report from DataSpace..."},
                                                  {Pane::Guide, "Load Guide from DataSpace..."}};
    for (const auto& [pane, menuItem] : views) {
        loadInto(pane, menuItem,
                 writeDataFile("DataSpace/huge.rtf", R"({\rtf1\ansi \fs999999999 big\sl999999\slmult1 sp \par x})"));
        EXPECT_THAT(text(pane), HasSubstr("bigsp"));
        loadInto(pane, menuItem, writeDataFile("DataSpace/spacing.rtf", spacing + "end}"));
        EXPECT_THAT(text(pane), HasSubstr("end"));
        EXPECT_GT(editor(pane).document()->documentLayout()->documentSize().height(), 0);
    }
    EXPECT_EQ(python("print(6*7)"), "42");
}

// Python opens a workbook itself, and would wait on a named pipe for a writer that never comes; the interpreter was
// then lost to every later statement.
TEST_F(HostileFiles, AWorkbookThatIsNoFileIsRefusedAndPythonGoesOn)
{
    const std::string pipe = joinPath(dataRoot(), "DataSpace/pipe.xls");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string folder = joinPath(dataRoot(), "DataSpace/folder.xls");
    ASSERT_FALSE(makeFolders(folder));

    constexpr std::chrono::milliseconds moment{2000};
    const ScopedValue impatient(exchangeLimits, ExchangeLimits{moment, moment, moment});
    loadInto(Pane::Sheet, "Load Dataset...", pipe);
    dropFiles({folder});
    EXPECT_THAT(traceErrors(), AllOf(HasSubstr("Cannot read the workbook \"" + pipe + "\""),
                                     HasSubstr("Cannot read the workbook \"" + folder + "\": it is a folder")));
    EXPECT_EQ(python("print(6*7)"), "42");
}

} // namespace
} // namespace tavrik::test
