#include "documents/document.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "shell/shell.h"
#include "support/app_test.h"

#include <QTextTable>

namespace tavrik::test {
namespace {

using testing::HasSubstr;

class ForeignRtf : public AppTest {
protected:
    void SetUp() override { start(); }

    /// Loads a file through a view's own menu and shows it, as a user does.
    void loadInto(Pane pane, const std::string& path)
    {
        shell().showPane(pane);
        expectFileDialog(path);
        pickMenu({"FILE", pane == Pane::Report ? "Load Report from DataSpace..." : "Load Guide from DataSpace..."});
        window().grab();
    }

    static std::string committedFile(std::string_view name)
    {
        return readFile(sourcePath("tests/app/files/rtf/" + std::string(name))).value();
    }

    static QTextTable* firstTable(Pane pane)
    {
        for (QTextFrame* frame : editor(pane).document()->rootFrame()->childFrames()) {
            if (auto* table = qobject_cast<QTextTable*>(frame))
                return table;
        }
        return nullptr;
    }
};

// A spreadsheet's plain export: once the layout budget was spent to the pixel, a cell's text was split into an empty
// run and its rest, again and again, until memory ran out and every unsaved document went with it.
TEST_F(ForeignRtf, ABigTableLoadsAndOneTooBigForADocumentIsRefused)
{
    const std::string rows = writeDataFile("DataSpace/rows.rtf", committedFile("table of 13000 rows.rtf"));
    std::string tooMany = "{\\rtf1\\ansi ";
    for (int row = 0; row < 20'000; ++row)
        tooMany +=
            "\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl a" + std::to_string(row) + "\\cell b\\cell c\\cell\\row\n";
    const std::string tooBig = writeDataFile("DataSpace/too many rows.rtf", tooMany + "}");
    for (const Pane pane : {Pane::Report, Pane::Guide}) {
        clearTrace();
        loadInto(pane, rows);
        const QTextTable* table = firstTable(pane);
        ASSERT_TRUE(table);
        EXPECT_EQ(table->rows(), 13'000);
        EXPECT_EQ(table->columns(), 3);
        EXPECT_EQ(table->cellAt(12'999, 1).firstCursorPosition().block().text(), "b90993 x");
        EXPECT_EQ(traceErrors(), "");

        loadInto(pane, tooBig);
        EXPECT_THAT(traceErrors(), HasSubstr("holds a table of 20000 rows and 3 columns, more than a document takes"));
        ASSERT_TRUE(firstTable(pane));
        EXPECT_EQ(firstTable(pane)->rows(), 13'000);
    }
    EXPECT_EQ(python("print(6*7)"), "42");
}

} // namespace
} // namespace tavrik::test
