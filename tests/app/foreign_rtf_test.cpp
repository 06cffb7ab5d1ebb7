#include "documents/document.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "shell/shell.h"
#include "support/app_test.h"

#include "documents/embedded.h"

#include <QRegularExpression>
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

    /// Saves the view's document through its menu and reads the file back into a document of its own.
    void saveInto(Pane pane, const std::string& path, Document& saved)
    {
        shell().showPane(pane);
        expectFileDialog(path);
        pickMenu({"FILE", pane == Pane::Report ? "Save Report As RTF file..." : "Save Guide As..."});
        saved.load(readFile(path).value());
    }

    static std::vector<std::string> words(const std::string& text)
    {
        std::vector<std::string> words;
        for (const QString& word :
             QString::fromStdString(text).split(QRegularExpression(uR"(\s+)"_qs), Qt::SkipEmptyParts))
            words.push_back(word.toStdString());
        return words;
    }

    static std::vector<QImage> pictures(const QTextDocument& document)
    {
        std::vector<QImage> pictures;
        for (int position = 0; position < document.characterCount(); ++position) {
            if (document.characterAt(position) != QChar::ObjectReplacementCharacter)
                continue;
            if (const Embedded* record = embeddedAt(document, position); record && record->isVisible())
                pictures.push_back(record->picture.convertToFormat(QImage::Format_RGB32));
        }
        return pictures;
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

// Files that LibreOffice wrote from the .fodt files beside them, and its own text of each: every word, table cell and
// list label comes through a load and a save, and each picture with its pixels.
TEST_F(ForeignRtf, FilesThatLibreOfficeWroteComeBackWithTheirWordsCellsAndPictures)
{
    struct Case {
        std::string_view name;
        std::vector<std::string_view> pictures;
    };
    const Case cases[] = {
        {"bullets", {}},       {"char_formats", {}},
        {"cjk", {}},           {"cyrillic", {}},
        {"font_sizes", {}},    {"footnotes", {}},
        {"greek_turkish", {}}, {"header_footer", {}},
        {"merged_cells", {}},  {"mixed_report", {"squares.png"}},
        {"numbered", {}},      {"shape_pictures", {"squares.png", "stripes.png"}},
        {"table_first", {}},   {"tabs_links", {}},
    };
    for (const Case& fixture : cases) {
        const std::string name(fixture.name);
        clearTrace();
        loadInto(Pane::Report, writeDataFile("DataSpace/" + name + ".rtf", committedFile(name + ".rtf")));
        Document saved;
        saveInto(Pane::Report, joinPath(dataRoot(), "DataSpace/" + name + " saved.rtf"), saved);
        std::string expected = committedFile(name + ".txt");
        if (expected.starts_with("\xef\xbb\xbf"))
            expected.erase(0, 3);
        // LibreOffice's own reader shows the dashes of a list as bullets, where the file and the .fodt it came from
        // give each item a dash.
        if (name == "bullets")
            expected = replaceAll(expected, "\xe2\x80\xa2 one dash\n    \xe2\x80\xa2 two",
                                  "\xe2\x80\x93 one dash\n    \xe2\x80\x93 two");
        // The view holds a character for each picture and note, which its plain text leaves out.
        EXPECT_EQ(words(replaceAll(text(Pane::Report), "\xef\xbf\xbc", "")), words(expected)) << name;
        EXPECT_EQ(words(saved.text()), words(expected)) << name;
        EXPECT_EQ(traceErrors(), "") << name;

        const std::vector<QImage> shown = pictures(*editor(Pane::Report).document());
        const std::vector<QImage> kept = pictures(saved);
        ASSERT_EQ(shown.size(), fixture.pictures.size()) << name;
        ASSERT_EQ(kept.size(), fixture.pictures.size()) << name;
        for (std::size_t index = 0; index < shown.size(); ++index) {
            const std::string png = committedFile(std::string(fixture.pictures[index]));
            const QImage original = QImage::fromData(QByteArray(png.data(), qsizetype(png.size())), "PNG")
                                        .convertToFormat(QImage::Format_RGB32);
            EXPECT_EQ(shown[index], original) << name << " picture " << index;
            EXPECT_EQ(kept[index], original) << name << " picture " << index;
        }
    }
}

} // namespace
} // namespace tavrik::test
