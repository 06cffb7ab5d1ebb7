#include "data/view/load_file.h"
#include "documents/document.h"
#include "frame/dropped_files.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/scope.h"
#include "pylink/channel.h"
#include "pylink/client.h"
#include "pylink/python_link.h"
#include "shell/shell.h"
#include "shell/view_kind.h"
#include "support/app_test.h"
#include "support/peak_memory.h"

#include <QAbstractTextDocumentLayout>

#include <sys/stat.h>

namespace tavrik::test {
namespace {

using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;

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

        // A character number beyond 16 bits is that character where Unicode has one, and no character beyond that,
        // where the largest ones gave NUL characters.
        loadInto(pane, menuItem,
                 writeDataFile("DataSpace/units.rtf", R"({\rtf1 a\u99999999999?b\u70000?c\u-40000?d\u20013?e\u-3?})"));
        EXPECT_EQ(text(pane), "a\uFFFDb\U00011170c\uFFFDd\u4E2De\uFFFD");

        // Notes inside notes and drawings inside drawings' text, each of which took a reader of its own.
        std::string nested = "{\\rtf1 start";
        for (int level = 0; level < 50'000; ++level)
            nested += "{\\super\\chftn}{\\footnote x{\\shp{\\*\\shpinst{\\sp{\\sn gtextUNICODE}{\\sv y";
        nested += std::string(50'000 * 5, '}') + " end}";
        loadInto(pane, menuItem, writeDataFile("DataSpace/nested.rtf", nested));
        EXPECT_THAT(text(pane), testing::StartsWith("start1"));
        EXPECT_THAT(text(pane), testing::EndsWith(" [x] end"));
    }
    EXPECT_EQ(python("print(6*7)"), "42");
}

// Each line adds to the height as well, and a file of short lines froze the window for good once it passed some
// hundred thousand of them.
TEST_F(HostileFiles, AFileOfMoreLinesThanTheLayoutTakesIsRefusedAndTheDocumentKept)
{
    std::string paragraphs = "{\\rtf1 ";
    for (int paragraph = 0; paragraph < 700'000; ++paragraph)
        paragraphs += "p\\par ";
    const std::string rtf = writeDataFile("DataSpace/lines.rtf", paragraphs + "}");
    const std::string plain = writeDataFile("DataSpace/plain lines.rtf", std::string(700'000, '\n'));
    const std::pair<Pane, std::string> views[] = {{Pane::Report, "Load Report from DataSpace..."},
                                                  {Pane::Guide, "Load Guide from DataSpace..."},
                                                  {Pane::Trace, "Load Trace from DataSpace..."}};
    for (const auto& [pane, menuItem] : views) {
        for (const std::string& path : {rtf, plain}) {
            clearTrace();
            if (pane != Pane::Trace)
                editor(pane).setPlainText("kept");
            loadInto(pane, menuItem, path);
            EXPECT_THAT(traceErrors(), HasSubstr("\"" + path + "\" is too long to be shown")) << menuItem;
            EXPECT_LT(editor(pane).document()->blockCount(), 10);
            if (pane != Pane::Trace) {
                EXPECT_EQ(text(pane), "kept");
            }
        }
    }

    // Output for the Report that it can't take goes to the Trace, which keeps its latest lines. The output comes as it
    // is printed, so the Report takes what of it fits.
    shell().showPane(Pane::Report);
    editor(Pane::Report).setPlainText("kept");
    python("print('\\n' * 400000 + 'last')", RunOutput::Report);
    EXPECT_THAT(text(Pane::Report), AllOf(EndsWith("kept"), Not(HasSubstr("last"))));
    EXPECT_THAT(trace(), HasSubstr("last"));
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
    const ScopedValue impatient(pythonLink().limits, ExchangeLimits{moment, moment, moment});
    loadInto(Pane::Sheet, "Load Dataset...", pipe);
    dropFiles({folder});
    EXPECT_THAT(traceErrors(), AllOf(HasSubstr("Cannot read the workbook \"" + pipe + "\""),
                                     HasSubstr("Cannot read the workbook \"" + folder + "\": it is a folder")));
    EXPECT_EQ(python("print(6*7)"), "42");
}

// Each bracket still open held a record of 32 bytes with a list of its own, and 10 MB of "(" took 537 MB.
TEST_F(HostileFiles, TenMegabytesOfOpenBracketsAnalysedForDependencyInLittleMemory)
{
    const long before = peakKilobytes();
    const std::string file = writeDataFile("brackets.py", "x = 1\ny = x\nz = " + std::string(10'000'000, '('));
    shell().showDiagramView(DiagramView::Depend);
    expectFileDialog(file);
    pickMenu({"FILE", "Analyze Dependency of Python file..."});
    EXPECT_THAT(traceErrors(), HasSubstr("Line 3 of " + file + " opens a bracket that is never closed"));
    if (peaksAreTheProgramsOwn) {
        EXPECT_LT(peakKilobytes() - before, 120'000);
    }
}

// An element file or a page of more elements than a document holds was built whole before it was refused: 10 MB of
// "<a>" took 400 MB as an element file and 180 MB as a page, which kept every token; past the limit the elements are
// only counted. A peak is measured only where it passes the one before, so the smaller load goes first.
TEST_F(HostileFiles, TenMegabytesOfTagsAreCountedNotBuiltPastWhatADocumentHolds)
{
    std::string tags = "<vqzt rl=\"0\" id=\"\">";
    for (int tag = 0; tag < 3'000'000; ++tag)
        tags += "<a>";
    for (const std::string name : {"tags.html", "tags.xml"}) {
        const long before = peakKilobytes();
        clearTrace();
        const std::string path = writeDataFile(name, tags);
        if (name.ends_with(".html"))
            loadFile(FileKind::HtmlPage, LoadFrom::CurrentFolder, path);
        else
            drop({path});
        EXPECT_THAT(traceErrors(), HasSubstr("elements, and a document holds at most 32738")) << name;
        EXPECT_THAT(traceErrors(), HasSubstr(name.ends_with(".html") ? "it has 3000002" : "it has 3000001")) << name;
        if (peaksAreTheProgramsOwn) {
            EXPECT_LT(peakKilobytes() - before, 150'000) << name;
        }
    }
}

} // namespace
} // namespace tavrik::test
