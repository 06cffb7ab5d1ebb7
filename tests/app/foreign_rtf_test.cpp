#include "paint_watch.h"

#include "documents/document.h"
#include "documents/table_pieces.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/scope.h"
#include "platform/text.h"
#include "shell/shell.h"
#include "support/app_test.h"
#include "support/peak_memory.h"

#include "documents/embedded.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextTable>

#include <fstream>

#include <sys/resource.h>
#include <unistd.h>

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

    static std::string withoutNotes(const std::string& text)
    {
        static const QRegularExpression note(uR"( \[[^\]]*\])"_qs);
        return QString::fromStdString(text).remove(note).toStdString();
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

    /// The rows of the table that opens the document, with those of the pieces that continue it.
    static int rowsOfFirstTable(Pane pane)
    {
        int rows = 0;
        for (const QTextTable* piece = firstTable(pane); piece; piece = nextPiece(*piece))
            rows += piece->rows();
        return rows;
    }

    static std::string cellText(const QTextTableCell& cell)
    {
        return cell.firstCursorPosition().block().text().toStdString();
    }

    /// True while a document that opens with a table has laid out its first cell but not yet its last.
    static bool halfLaidOut(const QTextDocument& document)
    {
        return document.findBlockByNumber(1).layout()->lineCount() > 0 &&
               document.lastBlock().previous().layout()->lineCount() == 0;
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
        ASSERT_TRUE(firstTable(pane));
        EXPECT_EQ(rowsOfFirstTable(pane), 13'000);
        EXPECT_EQ(firstTable(pane)->columns(), 3);
        const QTextTable* last = firstTable(pane);
        while (nextPiece(*last))
            last = nextPiece(*last);
        EXPECT_EQ(cellText(last->cellAt(last->rows() - 1, 1)), "b90993 x");
        EXPECT_EQ(traceErrors(), "");

        loadInto(pane, tooBig);
        EXPECT_THAT(traceErrors(), HasSubstr("holds a table of 20000 rows and 3 columns, more than a document takes"));
        ASSERT_TRUE(firstTable(pane));
        EXPECT_EQ(rowsOfFirstTable(pane), 13'000);
    }
    EXPECT_EQ(python("print(6*7)"), "42");
}

// Qt lays a table out as a whole: a spreadsheet's export of 13,000 rows held the window for a second after its rows
// had gone in, and again after each key typed into it. Its pieces are laid out one after another while the window
// paints, and the caret, the text and the saved file go from piece to piece as from row to row.
TEST_F(ForeignRtf, ALongTableIsLaidOutWhileTheWindowPaintsAndSavesAsItCame)
{
    const std::string path = writeDataFile("DataSpace/rows.rtf", committedFile("table of 13000 rows.rtf"));
    for (const Pane pane : {Pane::Report, Pane::Guide}) {
        const QTextDocument& document = *editor(pane).document();
        int paintsWhileLayingOut = 0;
        std::vector<std::string> notices;
        {
            const PaintWatch watch(window(), [&](const QWidget&, std::size_t) {
                if (document.lastBlock().previous().text() == u"c168987"_qs && halfLaidOut(document))
                    ++paintsWhileLayingOut;
            });
            loadInto(pane, path);
            notices = watch.notices;
        }
        EXPECT_FALSE(notices.empty());
        EXPECT_GT(paintsWhileLayingOut, 0) << "the window paints between the pieces of the table";
        EXPECT_EQ(rowsOfFirstTable(pane), 13'000);

        // Down from the last row of a piece goes to the row below it, in the same column at the same place, and Up
        // comes back.
        const QTextTable* first = firstTable(pane);
        ASSERT_TRUE(first && nextPiece(*first));
        const QTextTable* second = nextPiece(*first);
        QTextCursor caret = first->cellAt(first->rows() - 1, 0).firstCursorPosition();
        caret.movePosition(QTextCursor::NextCharacter);
        editor(pane).setTextCursor(caret);
        QTest::keyClick(&editor(pane), Qt::Key_Down);
        type(editor(pane), "Q");
        EXPECT_EQ(cellText(second->cellAt(0, 0)), fmt::format("aQ{}", first->rows()));
        QTest::keyClick(&editor(pane), Qt::Key_Up);
        type(editor(pane), "Q");
        std::string above = fmt::format("a{}", first->rows() - 1);
        EXPECT_EQ(cellText(first->cellAt(first->rows() - 1, 0)), above.insert(2, "Q"));
        for (int typed = 0; typed < 2; ++typed)
            QTest::keyClick(&editor(pane), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(cellText(second->cellAt(0, 0)), fmt::format("a{}", first->rows()));
        EXPECT_EQ(editor(pane).textCursor().position(), second->cellAt(0, 0).firstPosition() + 1)
            << "Undo takes the caret to what it undid";

        // What is saved has the file's rows, and reads back into the same document, which saves the same bytes.
        const std::string shown = text(pane);
        const std::string savedPath = dataRoot() + "/DataSpace/saved.rtf";
        Document saved;
        saveInto(pane, savedPath, saved);
        const std::string written = readFile(savedPath).value();
        EXPECT_EQ(QString::fromStdString(written).count(u"\\row"_qs), 13'000);
        EXPECT_FALSE(QString::fromStdString(written).contains(u"\\row\n\\par\n"_qs));
        loadInto(pane, savedPath);
        EXPECT_TRUE(text(pane) == shown);
        saveInto(pane, savedPath, saved);
        EXPECT_TRUE(readFile(savedPath).value() == written);

        // Deleted whole and brought back by Undo, it is laid out again while the window paints.
        editor(pane).selectAll();
        QTest::keyClick(&editor(pane), Qt::Key_Delete);
        EXPECT_EQ(firstTable(pane), nullptr);
        paintsWhileLayingOut = 0;
        {
            const PaintWatch watch(
                window(), [&](const QWidget&, std::size_t) { paintsWhileLayingOut += int(halfLaidOut(document)); });
            QTest::keyClick(&editor(pane), Qt::Key_Z, Qt::ControlModifier);
        }
        EXPECT_GT(paintsWhileLayingOut, 0);
        EXPECT_TRUE(text(pane) == shown);

        // Copied whole and pasted into an empty document, it is the same table, laid out while the window paints.
        editor(pane).selectAll();
        QTest::keyClick(&editor(pane), Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(&editor(pane), Qt::Key_Delete);
        paintsWhileLayingOut = 0;
        {
            const PaintWatch watch(
                window(), [&](const QWidget&, std::size_t) { paintsWhileLayingOut += int(halfLaidOut(document)); });
            QTest::keyClick(&editor(pane), Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_GT(paintsWhileLayingOut, 0);
        EXPECT_EQ(rowsOfFirstTable(pane), 13'000);
        EXPECT_NE(text(pane).find(shown.substr(1)), std::string::npos);
        EXPECT_EQ(traceErrors(), "");
    }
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
        {"bullets", {}},
        {"char_formats", {}},
        {"cjk", {}},
        {"cyrillic", {}},
        {"font_sizes", {}},
        {"footnotes", {}},
        {"greek_turkish", {}},
        {"header_footer", {}},
        {"merged_cells", {}},
        {"mixed_report", {"squares.png"}},
        {"numbered", {}},
        {"shape_pictures", {"squares.png", "stripes.png"}},
        {"table_first", {}},
        {"tabs_links", {}},
        {"styles_tabs_sections", {}},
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
        // The view holds a character for each picture and note, which its plain text leaves out, and shows the text
        // of each note after its mark, which LibreOffice's text leaves out.
        EXPECT_EQ(words(withoutNotes(replaceAll(text(Pane::Report), "\xef\xbf\xbc", ""))), words(expected)) << name;
        EXPECT_EQ(words(withoutNotes(saved.text())), words(expected)) << name;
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

// Files as WordPad and Word write them: what the view shows and what a save through the menu keeps of each.
TEST_F(ForeignRtf, WhatOtherProgramsWriteIsShownAsTheyMeantItAndSavedBack)
{
    struct Case {
        std::string_view rtf;
        std::string_view shown;
        std::vector<std::string_view> saved;
    };
    const Case cases[] = {
        {R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fnil\fcharset204 Calibri;}}\f0 \'cf\'f0\'e8\'e2\'e5\'f2\par})",
         "Привет",
         {"\\u1055?"}},
        {R"({\rtf1\ansi\ansicpg932{\fonttbl{\f0\fcharset128 MS Mincho;}}\f0 \'93\'fa\'96\'7b\'8c\'ea})", "日本語", {}},
        {R"({\rtf1\ansi E = mc{\super 2}, H{\sub 2}O, {\uldb double}})",
         "E = mc2, H2O, double",
         {"\\super 2}", "\\sub 2}", "\\uldb double}", "\\fs24"}},
        {R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}}{\colortbl;\red255\green255\blue0;}{\highlight1 marked}})",
         "marked",
         {"\\chcbpat1"}},
        {R"({\rtf1\ansi\trowd\cellx1000\cellx2000\cellx3000\intbl A\cell B\cell C\cell\row)"
         R"(\trowd\clbrdrb\brdrs\brdrw10\cellx2000\clvmgf\cellx3000\intbl wide\cell tall\cell\row)"
         R"(\trowd\cellx1000\cellx2000\clvmrg\cellx3000\intbl D\cell E\cell\cell\row})",
         // The document keeps a paragraph before and after a table, which the file doesn't get.
         "\nA\nB\nC\nwide\ntall\nD\nE\n",
         {"\\clbrdrb\\brdrs\\brdrw10\\cellx", "\\clvmgf\\cellx", "\\clvmrg\\cellx"}},
        {R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}})"
         R"({\*\listtable{\list{\listlevel\levelnfc23{\leveltext\'01\'b7;}\f1}\listid5}})"
         R"({\*\listoverridetable{\listoverride\listid5\ls1}})"
         R"({\listtext\tab}\pard\ls1 first\par{\listtext\pard\plain\f1 \'b7\tab}\pard\ls1 second\par\pard\ls1 third})",
         "•\tfirst\n•\tsecond\n•\tthird",
         {"\\listtable", "\\ls1\\ilvl0"}},
        {R"({\rtf1\ansi{\header\pard Page header\par}Body{\super\chftn}{\footnote\pard\plain{\super\chftn} Note.}})",
         "Body1 [Note.]",
         {"{\\header\\pard Page header\\par}", "\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} Note.}"}},
        // A link to a place in the document, and links with tips, as Word writes them.
        {R"({\rtf1\ansi {\field{\*\fldinst HYPERLINK \\l "part2" \\o "Go \\"there\\""}{\fldrslt inside}} and )"
         R"({\field{\*\fldinst {HYPERLINK "https://example.org/" \\o "A tip"}}{\fldrslt out}}})",
         "inside and out",
         {R"(HYPERLINK "#part2" \\o "Go \\"there\\""})", R"(HYPERLINK "https://example.org/" \\o "A tip"})"}},
        // Capitals, small capitals and spacing between letters, as LibreOffice writes them.
        {R"({\rtf1\ansi {\caps upper} {\scaps small} {\expndtw60\expnd12 wide}})",
         "upper small wide",
         {"\\caps upper}", "\\scaps small}", "\\expndtw60 wide}"}},
        // Breaks of the page, column and section as Word writes them, after a paragraph end or in a line; the
        // paragraph after a page break starts a page, as does a section unless it runs on, as LibreOffice's do.
        {R"({\rtf1\ansi one\page two\par\page three\column four\sect\sectd five\sect\sectd\sbknone six})",
         "one\ntwo\nthree\nfour\nfive\nsix",
         {"\\pagebb {\\f0\\cf1\\fs24 two}", "\\pagebb {\\f0\\cf1\\fs24 three}", "\\pard {\\f0\\cf1\\fs24 four}",
          "\\pagebb {\\f0\\cf1\\fs24 five}", "\\pard {\\f0\\cf1\\fs24 six}"}},
        // Tab stops of each kind, which set the text after a tab apart as they say.
        {R"({\rtf1\ansi\pard\tx1701\tqr\tldot\tx3402\tqc\tx5103\tb6000 Left\tab right\tab centred\par})",
         "Left\tright\tcentred",
         {R"(\tx1701\tqr\tldot\tx3402\tqc\tx5103\tb6000 )"}},
        // WordPad's old-style numbering, which a save writes as lists of the list table.
        {R"({\rtf1\ansi\ansicpg1252\deff0\nouicompat{\fonttbl{\f0\fnil\fcharset0 Calibri;}{\f1\fnil\fcharset2 Symbol;}})"
         R"(\viewkind4\uc1\pard{\pntext\f1\'B7\tab}{\*\pn\pnlvlblt\pnf1\pnindent0{\pntxtb\'B7}}\fi-360\li720 one\par)"
         R"({\pntext\f1\'B7\tab}two\par\pard{\pntext\f0 1.\tab}{\*\pn\pnlvlbody\pnf0\pnindent0\pnstart1\pndec{\pntxta.}})"
         R"(\fi-360\li720 three\par{\pntext\f0 2.\tab}four\par})",
         "•\tone\n•\ttwo\n1.\tthree\n2.\tfour",
         {"\\ls30001\\ilvl0 {\\listtext", "\\ls30002\\ilvl0 {\\listtext", "\\levelnfc23", R"({\leveltext\'02\'00.;})"}},
        // A drawing whose text LibreOffice gives as one of its properties.
        {R"({\rtf1\ansi Shape{\shp{\*\shpinst{\sp{\sn shapeType}{\sv 1}}{\sp{\sn gtextUNICODE}{\sv In a box}}}}after})",
         "Shape In a box after",
         {}},
        // A paragraph that reads from right to left.
        {R"({\rtf1\ansi\pard\rtlpar\qr \u1513?\u1500?\u1493?\u1501?\par\pard\ltrpar left})",
         "\u05e9\u05dc\u05d5\u05dd\nleft",
         {"\\qr\\rtlpar"}},
        // Text that Word gives in its code page and again in Unicode.
        {R"({\rtf1\ansi\ansicpg1252{\upr{\'c9t\'e9 in the code page}{\*\ud{\u201?t\u233? in Unicode}}} text})",
         "Été in Unicode text",
         {}},
        // A character beyond the first plane given whole or as a pair, and escapes whose hex digits are broken.
        {R"({\rtf1\ansi\uc1 a \u128512? b \u-10179?\u-8704? c \'zz d \'4 e})",
         "a \U0001F600 b \U0001F600 c zz d 4 e",
         {}},
    };
    for (const Pane pane : {Pane::Report, Pane::Guide}) {
        for (const Case& fixture : cases) {
            clearTrace();
            loadInto(pane, writeDataFile("DataSpace/other.rtf", fixture.rtf));
            EXPECT_EQ(replaceAll(text(pane), "\xef\xbf\xbc", ""), fixture.shown) << fixture.rtf;
            Document saved;
            const std::string path = joinPath(dataRoot(), "DataSpace/other saved.rtf");
            saveInto(pane, path, saved);
            EXPECT_EQ(saved.text(), fixture.shown) << fixture.rtf;
            for (const std::string_view part : fixture.saved)
                EXPECT_THAT(readFile(path).value(), HasSubstr(part)) << fixture.rtf;
            EXPECT_EQ(traceErrors(), "");
        }
    }
    // What the document cannot hold is named in one red line.
    clearTrace();
    const std::string comments =
        writeDataFile("DataSpace/comments.rtf", R"({\rtf1 a{\*\annotation b}c{\*\annotation d}{\*\do\dobxpage})"
                                                R"({\*\bkmkstart mark}{\*\bkmkend mark}{\*\bkmkstart _GoBack}})");
    loadInto(Pane::Report, comments);
    EXPECT_EQ(traceErrors(), "\"" + comments +
                                 "\": this document cannot hold 1 bookmark, 2 comments and 1 drawing object, which a "
                                 "save leaves out.\n");
    EXPECT_EQ(text(Pane::Report), "ac");

    // The tab stops are the view's.
    loadInto(Pane::Report, writeDataFile("DataSpace/other.rtf", cases[10].rtf));
    const QList<QTextOption::Tab> tabs = editor(Pane::Report).document()->firstBlock().blockFormat().tabPositions();
    ASSERT_EQ(tabs.size(), 3);
    EXPECT_EQ(tabs[0].type, QTextOption::LeftTab);
    EXPECT_EQ(tabs[1].type, QTextOption::RightTab);
    EXPECT_EQ(tabs[2].type, QTextOption::CenterTab);
    EXPECT_DOUBLE_EQ(tabs[1].position, 2 * tabs[0].position);

    // The raised text is shown raised.
    loadInto(Pane::Report, writeDataFile("DataSpace/other.rtf", cases[2].rtf));
    QTextCursor two(editor(Pane::Report).document());
    two.setPosition(7);
    EXPECT_EQ(two.charFormat().verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(two.charFormat().fontPointSize(), 12);
}

// What LibreOffice writes and the document shows in another form than it had: the text comes through in its order,
// and one red line says how it is shown.
TEST_F(ForeignRtf, WhatIsShownInAnotherFormIsNamedInRed)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"nested_tables", "1 nested table (shown as lines of text)"},
        {"tracked_changes", "2 tracked changes (shown as plain text)"},
    };
    for (const Pane pane : {Pane::Report, Pane::Guide}) {
        for (const auto& [name, named] : cases) {
            clearTrace();
            const std::string path =
                writeDataFile("DataSpace/" + std::string(name) + ".rtf", committedFile(std::string(name) + ".rtf"));
            loadInto(pane, path);
            const std::vector<std::string> expected = words(committedFile(std::string(name) + ".txt").substr(3));
            // The view holds a character for the file's information, which a save writes back.
            EXPECT_EQ(words(replaceAll(text(pane), "\xef\xbf\xbc", "")), expected) << name;
            EXPECT_EQ(traceErrors(), "\"" + path + "\": this document cannot hold " + std::string(named) +
                                         ", which a save leaves out.\n");
            Document saved;
            saveInto(pane, joinPath(dataRoot(), "DataSpace/saved.rtf"), saved);
            EXPECT_EQ(words(saved.text()), expected) << name;
        }
    }
    // The cells of the inner table stay apart, each row a line of the outer cell.
    loadInto(Pane::Report, writeDataFile("DataSpace/nested.rtf", committedFile("nested_tables.rtf")));
    EXPECT_THAT(text(Pane::Report), HasSubstr("outer one\ninner a\tinner b\ninner c\tinner d\nafter inner\n"));
}

// A load that finds no memory for what it reads says so in red and leaves the document as it was, where the program
// ended with std::bad_alloc and every unsaved document went with it.
TEST_F(ForeignRtf, ALoadThatFindsNoMemoryIsRefusedAndTheDocumentKept)
{
    if (!peaksAreTheProgramsOwn)
        GTEST_SKIP() << "the address sanitizer keeps its own memory";
    std::string runs = "{\\rtf1\\ansi ";
    for (int run = 0; run < 2'000'000; ++run)
        runs += run % 2 == 0 ? "{\\b a}" : "{\\i b}";
    const std::string path = writeDataFile("DataSpace/runs.rtf", runs + "}");
    editor(Pane::Report).setPlainText("kept");
    clearTrace();

    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &before), 0);
    const auto [limit, inUse] = [] {
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t used = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE));
        return std::pair(used + (rlim_t(192) << 20), used);
    }();
    (void)inUse;
    shell().showPane(Pane::Report);
    expectFileDialog(path);
    {
        rlimit tight = before;
        tight.rlim_cur = limit;
        ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
        const ScopeExit restore([&] { setrlimit(RLIMIT_AS, &before); });
        pickMenu({"FILE", "Load Report from DataSpace..."});
    }
    EXPECT_THAT(traceErrors(), HasSubstr("could not be read: there was not enough memory for it"));
    EXPECT_EQ(text(Pane::Report), "kept");
    EXPECT_EQ(python("print(6*7)"), "42");
}

// A file of many paragraphs or line breaks held the window for seconds without a word or a paint, and then for as
// long again while Qt laid out what had gone in.
TEST_F(ForeignRtf, ALongLoadShowsHowFarItHasComeAndTheWindowPaints)
{
    const std::tuple<std::string_view, int, std::string_view> files[] = {{"\\par", 120'000, "paragraphs"},
                                                                         {"\\line", 200'000, "lines"}};
    for (const auto& [end, count, kind] : files) {
        std::string rtf = "{\\rtf1\\ansi ";
        for (int line = 0; line < count; ++line)
            rtf += "line number " + std::to_string(line) + std::string(end) + "\n";
        const std::string last = fmt::format("the end of the {}", kind);
        const std::string path = writeDataFile("DataSpace/long.rtf", rtf + last + "}");
        shell().showPane(Pane::Report);
        // Paints that come once the whole text is in but before its end is laid out.
        int paintsWhileLayingOut = 0;
        std::vector<std::string> notices;
        int otherPaints = 0;
        {
            const PaintWatch watch(window(), [&](const QWidget&, std::size_t) {
                const QTextBlock block = reportDocument().lastBlock();
                if (block.text().toStdString() == last && block.layout()->lineCount() == 0)
                    ++paintsWhileLayingOut;
            });
            expectFileDialog(path);
            pickMenu({"FILE", "Load Report from DataSpace..."});
            notices = watch.notices;
            otherPaints = watch.otherPaints;
        }
        EXPECT_GE(notices.size(), 2U) << end;
        EXPECT_THAT(notices, testing::Each(testing::StartsWith("Loading long.rtf... "))) << end;
        EXPECT_GT(otherPaints, 0) << end;
        EXPECT_GT(paintsWhileLayingOut, 0) << end;
        EXPECT_THAT(text(Pane::Report), testing::EndsWith(last));
        EXPECT_EQ(traceErrors(), "");
    }
}

} // namespace
} // namespace tavrik::test
