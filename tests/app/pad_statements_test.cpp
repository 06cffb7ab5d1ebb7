// A Pad cuts its text into statements as Python reads a source file, and saves what it read.

#include "documents/view/pad_window.h"
#include "documents/view/run_selection.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "shell/flag_words.h"
#include "shell/shell.h"
#include "support/app_test.h"
#include "ui/views.h"

namespace tavrik::test {
namespace {

class PadStatements : public AppTest {
protected:
    void SetUp() override
    {
        start();
        sys3Flags.set(Sys3::NoCommandAssist);
        shell().showPane(Pane::Pad1);
        clearTrace();
    }

    static PadWindow& pad() { return *views().pads[1]; }
};

// A vertical tab, a form feed or a Unicode separator in a string split the statement when a Pad ran it, where python3
// running the same file reads one statement; and an edited Pad saved them as line ends.
TEST_F(PadStatements, TheCharactersThatPythonReadsAsBlanksOrLettersStayInTheirStatement)
{
    // as python3 prints it for this file: 10 [11, 12, 8232, 8233, 133] 5
    const std::string source = "a = 'v\vf\fl\u2028p\u2029n\u0085'\nb = 2 \f+ 3\n"
                               "print(len(a), [ord(c) for c in a[1::2]], b)\n";
    const std::string path = writeDataFile("DataSpace/separators.py", source);
    drop({path});
    EXPECT_EQ(pad().text(), source);
    pad().command(Cmd::Run, static_cast<int>(RunMode::ToTrace));
    EXPECT_EQ(trim(trace()), "10 [11, 12, 8232, 8233, 133] 5");
    EXPECT_EQ(traceErrors(), "");

    // Typed and saved, the text keeps them.
    editor(Pane::Pad1).moveCursor(QTextCursor::End);
    type(view(Pane::Pad1), "# end");
    const std::string copy = joinPath(dataRoot(), "DataSpace/copy.py");
    expectFileDialog(copy);
    pad().command(Cmd::SaveText);
    EXPECT_EQ(readFile(copy), source + "# end");
}

} // namespace
} // namespace tavrik::test
