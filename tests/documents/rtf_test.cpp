/*
 * Checks reading and writing of RTF, along with pictures, embedded objects and printing. The usual
 * path is to load RTF, compare text and formats, save with documentToRtf(), load the result into a
 * second document and expect the same again. What a document cannot show has to come back word for
 * word in the saved RTF. Further tests feed in broken files, huge sizes and long tables, where the
 * outcome must stay within what Qt's layout can handle and what memory allows. Pictures live in a
 * store common to all documents, so tests on it compare counts with a starting value.
 */
#include "documents/buttons.h"
#include "documents/embedded.h"
#include "documents/flat_text.h"
#include "documents/output.h"
#include "documents/pictures.h"
#include "documents/printing.h"
#include "documents/rich_content.h"
#include "documents/rtf_reader.h"
#include "documents/rtf_text.h"
#include "documents/rtf_writer.h"
#include "documents/table_pieces.h"
#include "platform/files.h"
#include "support/environment.h"
#include "support/headless_shell.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QTextTable>
#include <gmock/gmock.h>

namespace tavrik {
namespace {

using testing::HasSubstr;

// The payload of a button as it stands inside a saved mark; read back, it contains the program
// print(42).
constexpr std::string_view printsFortyTwo = "HY8HpxCB0HBjCI9HJwG5pCh0DI0CIpD4v";

std::string flat(const Document& document)
{
    // Here paragraphs end in \r and line breaks show as \v, while Document::text() ends its
    // paragraphs with \n.
    return flatText(document.wholeRange());
}

QTextCharFormat formatAt(const Document& document, int position)
{
    // Qt gives a cursor the format of the character before its position, so the range has to end
    // behind the character that is asked about.
    return document.range(position, position + 1).charFormat();
}

TEST(RtfReader, ReadsText)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {R"({\rtf1 a\par b\line c})", "a\rb\vc"},
        {R"({\rtf1\ansi{\colortbl;\red1\green2\blue3;}\cf1\line )", "\v"},
        {R"({\rtf1 \\\{\}\tab x})", "\\{}\tx"},
        {R"({\rtf1 \'e7\u8364?\uc2\u955\'3f\'3f!\uc0\u-10179\u-8704})", "ç€λ!😀"},
        {"{\\rtf1 raw ç\r\nends}", "raw çends"},
        {R"({\rtf1{\fonttbl{\f0{\*\panose 02}Arial;}}{\info{\title T}}{\*\x {y\bin2 }}}}\nosuch7 z})", "z"},
        {R"(}}a{\b b\)", "ab"},
    };
    for (const auto& [rtf, text] : cases) {
        Document document;
        document.insertRtf(rtf);
        EXPECT_EQ(flat(document), text) << rtf;
    }
}

// Each byte is read in the code page of its font or of the file, a pair of them for the code pages of Asia.
TEST(RtfReader, ReadsBytesInTheirCodePage)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fnil\fcharset204 Calibri;}}\f0 \'cf\'f0\'e8\'e2\'e5\'f2\par})",
         "Привет"},
        {R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8})", "При"},
        {R"({\rtf1\ansi{\fonttbl{\f0\fcharset0 A;}{\f1\fcharset238 B;}{\f2\fcharset161 C;}})"
         R"(\f0 \'e9\f1 \'ea\f2 \'e1\f0 \'e9})",
         "éęαé"},
        {R"({\rtf1\ansi\ansicpg932{\fonttbl{\f0\fcharset128 MS Mincho;}}\f0 \'93\'fa\'96\'7b})", "日本"},
        {R"({\rtf1\ansi{\fonttbl{\f0\fcharset134 SimSun;}{\f1\fcharset136 MingLiU;}}\f0 \'c4\'e3\f1 \'a7\'41})",
         "你你"},
        {R"({\rtf1\ansi{\fonttbl{\f0\fcharset162 T;}{\f1\fcharset177 H;}{\f2\fcharset222 S;}}\f0 \'fd\f1 \'e0\f2 \'a1})",
         "ıאก"},
        {R"({\rtf1\ansi\ansicpg1251\uc2 \u1055\'cf\'cf\'f0})", "Пр"},
    };
    for (const auto& [rtf, text] : cases) {
        Document document;
        document.load(rtf);
        EXPECT_EQ(document.text(), text) << rtf;
        Document saved;
        // The saved file must give the same text again, whatever code page the bytes came from.
        saved.load(documentToRtf(document));
        EXPECT_EQ(saved.text(), text) << rtf;
    }
}

TEST(RtfReader, RaisedUnderlinedAndBackgroundTextSurvivesSaving)
{
    Document document;
    document.load(R"({\rtf1{\colortbl;\red255\green255\blue0;\red0\green255\blue0;})"
                  R"(E = mc{\super 2} H{\sub 2}O {\highlight1 hi} {\chcbpat2 bg} {\cb1 cb} {\uldb dbl} {\ulwave w}})");
    Document saved;
    saved.load(documentToRtf(document));
    for (const Document* shown : {&document, &saved}) {
        const std::string text = shown->text();
        // The offset found in the string serves as a document position because this text is plain
        // ASCII. Parts such as "2 " and "2O" take in the next character to tell the two digits
        // apart.
        const auto at = [&](std::string_view part) { return formatAt(*shown, int(text.find(part))); };
        EXPECT_EQ(text, "E = mc2 H2O hi bg cb dbl w");
        EXPECT_EQ(at("2 ").verticalAlignment(), QTextCharFormat::AlignSuperScript);
        EXPECT_EQ(at("mc").verticalAlignment(), QTextCharFormat::AlignNormal);
        EXPECT_EQ(at("2O").verticalAlignment(), QTextCharFormat::AlignSubScript);
        EXPECT_EQ(at("hi").background().color(), QColor(255, 255, 0));
        EXPECT_EQ(at("bg").background().color(), QColor(0, 255, 0));
        EXPECT_EQ(at("cb").background().color(), QColor(255, 255, 0));
        // The blank before "bg" stands outside the group, so the colour must not spill onto it.
        EXPECT_EQ(at(" bg").background().style(), Qt::NoBrush);
        EXPECT_TRUE(at("dbl").fontUnderline());
        EXPECT_EQ(at("w").underlineStyle(), QTextCharFormat::WaveUnderline);
    }
    // Qt has no double underline, so the display only shows a line, while the saved file must
    // still say which kind it was.
    EXPECT_THAT(documentToRtf(saved), testing::AllOf(HasSubstr("\\uldb"), HasSubstr("\\super"), HasSubstr("\\sub")));
}

// RTF's text is 12 points where neither the text nor its style gives a size.
TEST(RtfReader, TextTakesItsSizeFromTheStyleSheetOrRtfsDefault)
{
    Document document;
    document.load(R"({\rtf1{\stylesheet{\s0\fs28 Normal;}{\s16\sbasedon0 Text Body;}{\s17\fs20 Small;}})"
                  R"(plain\par\pard\plain\s16 body\par\pard\plain\s17 small\par\pard\plain\s17\fs30 own})");
    const std::string text = document.text();
    const auto size = [&](std::string_view part) { return formatAt(document, int(text.find(part))).fontPointSize(); };
    // Sizes in RTF are half points: \fs28 is 14. "body" inherits that through \sbasedon0, "small"
    // takes 10 from its own style, and "own" overrides its style with 15. "plain" names no style
    // and so gets 12, not the 14 of style 0.
    EXPECT_EQ(size("plain"), 12);
    EXPECT_EQ(size("body"), 14);
    EXPECT_EQ(size("small"), 10);
    EXPECT_EQ(size("own"), 15);
    EXPECT_THAT(documentToRtf(document), testing::AllOf(HasSubstr("\\fs24 plain"), HasSubstr("\\fs28 body")));
}

// The columns of a table are the edges of all its rows: a cell spans the columns that its edges cover, and the rows
// that its merge marks cover.
TEST(RtfReader, MergedCellsSpanTheirColumnsAndRows)
{
    // The first row sets the edges 1000, 2000 and 3000. In the second, the cell that ends at 2000
    // covers two columns and the next one starts a vertical merge. The third row merges its first
    // two cells by marks and continues the vertical merge in its last.
    constexpr std::string_view rtf =
        R"({\rtf1{\colortbl;\red1\green2\blue3;\red255\green0\blue0;})"
        R"(\trowd\clbrdrt\brdrs\brdrw10\brdrcf2\cellx1000\cellx2000\cellx3000\intbl A\cell B\cell C\cell\row)"
        R"(\trowd\cellx2000\clvmgf\cellx3000\intbl wide\cell tall\cell\row)"
        R"(\trowd\clmgf\cellx1000\clmrg\cellx2000\clvmrg\cellx3000\intbl left\cell\cell\cell\row\pard after})";
    Document document;
    document.load(rtf);
    Document saved;
    saved.load(documentToRtf(document));
    for (const Document* shown : {&document, &saved}) {
        // value(0) gives null where there is no frame, and the cast gives null for a frame that is
        // no table, so the assertion below catches both.
        const auto* table = qobject_cast<QTextTable*>(shown->rootFrame()->childFrames().value(0));
        ASSERT_TRUE(table);
        ASSERT_EQ(table->rows(), 3);
        ASSERT_EQ(table->columns(), 3);
        const auto textAt = [&](int row, int column) {
            const QTextTableCell cell = table->cellAt(row, column);
            return shown->range(cell.firstPosition(), cell.lastPosition()).selectedText().toStdString();
        };
        EXPECT_EQ(textAt(0, 2), "C");
        EXPECT_EQ(textAt(1, 1), "wide");
        EXPECT_EQ(table->cellAt(1, 0).columnSpan(), 2);
        EXPECT_EQ(textAt(1, 2), "tall");
        // Qt answers for any place inside a merged cell with the cell itself, whose row is the one
        // it starts in.
        EXPECT_EQ(table->cellAt(2, 2).row(), 1) << "the cell below joins the one above";
        EXPECT_EQ(table->cellAt(2, 0).columnSpan(), 2);
        EXPECT_EQ(textAt(2, 1), "left");
        EXPECT_EQ(shown->firstBlock().length(), 1) << "one empty paragraph before the table, none added";
        EXPECT_EQ(table->cellAt(0, 0).format().stringProperty(cellWordsProperty),
                  "\\clbrdrt\\brdrs\\brdrw10\\brdrcf#ff0000")
            << "a border keeps its colour, whichever its number in the colour table";
    }
    // A second save that gives the same bytes shows that nothing is added or lost by saving again
    // and again.
    EXPECT_EQ(documentToRtf(saved), documentToRtf(document));
    EXPECT_THAT(documentToRtf(saved),
                testing::AllOf(testing::ContainsRegex(R"(\\clbrdrt\\brdrs\\brdrw10\\brdrcf[0-9]+\\cellx)"),
                               HasSubstr("\\clvmgf\\cellx"), HasSubstr("\\clvmrg\\cellx")));
}

// Notes show their marks, numbered as the file asks; notes, headers and footers are written back as they came.
TEST(RtfReader, NotesHeadersAndFootersAreKeptForTheSave)
{
    constexpr std::string_view header = R"({\header\pard head\par})";
    constexpr std::string_view note = R"({\*\footnote \chftn\pard\plain Pure.})";
    constexpr std::string_view endnote = R"({\*\footnote\ftnalt \chftn\pard end})";
    Document document;
    // The braces are doubled for fmt::format, which turns each pair into one; the single pairs
    // take the header and the notes.
    document.load(
        fmt::format(R"({{\rtf1\aftnnruc {}zero{{\super \chftn{}}}. here{{\super \chftn{}}} two{{\super \chftn{}}}}})",
                    header, note, endnote, note));
    Document saved;
    saved.load(documentToRtf(document));
    for (const Document* shown : {&document, &saved}) {
        // Footnotes and endnotes are counted apart: the endnote between the two footnotes becomes
        // I, as \aftnnruc asks for Roman capitals, and the second footnote is still 2.
        EXPECT_EQ(shown->text(), "zero1 [Pure.]. hereI [end] two2 [Pure.]");
        // The header takes up a position that text() does not show, so the mark after "zero" is at
        // 5 and not at 4.
        EXPECT_EQ(formatAt(*shown, 5).verticalAlignment(), QTextCharFormat::AlignSuperScript) << "behind the header";
        EXPECT_THAT(documentToRtf(*shown),
                    testing::AllOf(HasSubstr(header), HasSubstr("\\chftn}" + std::string(note)), HasSubstr(endnote)))
            << documentToRtf(*shown);
    }
}

// An item whose writer left its label blank or out takes the label of its list and level; the glyphs of symbol fonts
// are read as what they show.
TEST(RtfReader, ListItemsTakeTheLabelsOfTheirLists)
{
    Document document;
    // List 7 has bullets with lettered items below them, and list 8 numbers that start at 3. The
    // second level of list 8 puts the number of its parent first, which gives 4.i. for the item
    // under 4.
    document.load(
        R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}{\f2\fcharset2 Wingdings;}})"
        R"({\*\listtable{\list\listtemplateid1{\listlevel\levelnfc23\levelstartat1{\leveltext\'01\'b7;}{\levelnumbers;}\f1})"
        R"({\listlevel\levelnfc4\levelstartat1{\leveltext\'02\'01);}{\levelnumbers\'01;}}\listid7})"
        R"({\list{\listlevel\levelnfc0\levelstartat3{\leveltext\'02\'00.;}}{\listlevel\levelnfc2{\leveltext\'04\'00.\'01.;}})"
        R"(\listid8}}{\*\listoverridetable{\listoverride\listid7\listoverridecount0\ls1}{\listoverride\listid8\ls2}})"
        R"(\pard\ls1 one\par\pard\ls1\ilvl1 sub\par{\listtext\tab}\pard\ls1\ilvl1 sub2\par)"
        R"({\listtext\pard\plain\f2 \'a7\tab}\pard\ls1 given\par\pard\ls2 three\par\pard\ls2 four\par)"
        R"(\pard\ls2\ilvl1 deep\par\pard plain {\f1 \'61\'b3}})");
    // The item "sub2" came with a label of nothing but a tab and so takes b) from its list,
    // whereas "given" brought its own glyph and keeps it instead of the list's bullet.
    constexpr std::string_view shown = "•\tone\na)\tsub\nb)\tsub2\n▪\tgiven\n3.\tthree\n4.\tfour\n4.i.\tdeep\nplain α≥";
    EXPECT_EQ(document.text(), shown);

    // Written back as lists, each item with its label and its level.
    const std::string rtf = documentToRtf(document);
    EXPECT_THAT(rtf,
                testing::AllOf(HasSubstr("\\listtable"), HasSubstr("\\listoverridetable"), HasSubstr("\\ls2\\ilvl1"),
                               testing::ContainsRegex(R"(\{\\listtext[^}]* 4\.i\.\\tab \})")));
    Document saved;
    saved.load(rtf);
    EXPECT_EQ(saved.text(), shown);
    EXPECT_EQ(documentToRtf(saved), rtf);
}

// What a document can neither show nor keep is named, with how many there were of each kind.
TEST(RtfReader, WhatCannotBeKeptIsNamedWithItsCount)
{
    // Only the comment itself counts, not the id beside it. A shape that holds a picture and a
    // link are both kept, so the last case has nothing to name.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {R"({\rtf1 a{\*\atnid x}{\*\annotation b}c{\*\annotation d}})", "2 comments"},
        {R"({\rtf1 {\field{\*\fldinst PAGE}{\fldrslt 3}} {\*\do\dobxpage}})",
         "1 drawing object and 1 field (kept as text)"},
        {R"({\rtf1 {\shp{\*\shpinst{\sp{\sn shapeType}{\sv 1}}}{\shprslt }} x})", "1 drawing shape"},
        {R"({\rtf1 {\shp{\*\shpinst{\sp{\sn pib}{\sv {\pict\pngblip 00}}}}} {\field{\*\fldinst HYPERLINK "a"}{\fldrslt a}}})",
         ""},
    };
    for (const auto& [rtf, named] : cases) {
        LeftOut leftOut;
        readRtfDocument(rtf, {}, &leftOut);
        EXPECT_EQ(describeLeftOut(leftOut), named) << rtf;
    }
    Document document;
    document.load(R"({\rtf1{\info{\title Kept}}body})");
    EXPECT_EQ(document.text(), "body");
    // The title is not part of the text, but it must still be in the file after a save.
    EXPECT_THAT(documentToRtf(document), HasSubstr(R"({\info{\title Kept}})"));
}

TEST(RtfWriter, FormatsTablesLinksAndPicturesSurviveSaving)
{
    Document document;
    // The first paragraph carries the formats to be checked, and \pard ends them for the second.
    // The table has a cell with two paragraphs and an empty one, both easily lost in a save.
    document.insertRtf(R"({\rtf1{\fonttbl{\f0 Verdana;}}{\colortbl;\red9\green8\blue7;}\qc\li300\sl360\slmult1)"
                       R"({\cf1\b\i\ul\strike\fs30 A}\par\pard )" +
                       escapeRtf("{ç}\\\n") + rtfHyperlink("http://a.b/c") +
                       R"(\par\trowd\cellx1500\cellx4500\pard\intbl 1\cell\qr 2\cell\row)"
                       R"(\trowd\cellx1500\cellx4500\pard\intbl 3\par 4\cell\cell\row\pard end})");
    QImage red(3, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    document.insertImage(red);

    Document loaded;
    loaded.load(documentToRtf(document));
    // Each paragraph and cell ends in \r, so the empty last cell leaves two in a row before "end".
    // The blank at the very end stands for the picture.
    EXPECT_EQ(flat(loaded), "A\r{ç}\\\vhttp://a.b/c\r1\r2\r3\r4\r\rend ");
    EXPECT_EQ(documentToRtf(loaded), documentToRtf(document));

    const QFont font = formatAt(loaded, 0).font();
    EXPECT_TRUE(font.bold() && font.italic() && font.underline() && font.strikeOut());
    EXPECT_EQ(font.pointSize(), 15);
    EXPECT_EQ(font.family(), "Verdana");
    EXPECT_EQ(formatAt(loaded, 0).foreground().color(), QColor(9, 8, 7));
    EXPECT_EQ(loaded.begin().blockFormat().alignment(), Qt::AlignHCenter);
    // A line spacing of 360 with \slmult1 is measured against 240 for a single line, which makes
    // 150 percent.
    EXPECT_EQ(loaded.begin().blockFormat().lineHeight(), 150);
    EXPECT_EQ(loaded.begin().next().blockFormat().leftMargin(), 0);
    EXPECT_EQ(formatAt(loaded, 8).anchorHref(), "http://a.b/c");

    const auto* table = qobject_cast<QTextTable*>(loaded.rootFrame()->childFrames().value(0));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rows(), 2);
    // The second column runs from 1500 to 4500 twips. These 3000 twips are 200 pixels, at 15 twips
    // to a pixel.
    EXPECT_EQ(table->format().columnWidthConstraints().at(1).rawValue(), 200);
    EXPECT_EQ(table->cellAt(0, 1).firstCursorPosition().blockFormat().alignment(), Qt::AlignRight);
    // characterCount() includes the end of the last paragraph, so the last real character, the
    // picture, is two back from it.
    EXPECT_EQ(embeddedAt(loaded, loaded.characterCount() - 2)->picture.pixelColor(2, 1), QColor(Qt::red));
}

// A long table is held in pieces, which show, save and read as the one table they are: same columns, no gap and no
// doubled border between them, no line of text between their rows, and a cell that spans rows stays whole.
TEST(RtfReader, ALongTableIsOneTableInPieces)
{
    constexpr int rows = 700;
    constexpr int spanning = 299; // spans the row where the first piece would end
    std::string rtf = "{\\rtf1\\ansi before\\par\n";
    // Row 299 opens a vertical merge in its last column and row 300 continues it with an empty
    // cell. The other rows are alike, which allows them to be compared with each other later.
    for (int row = 0; row < rows; ++row)
        rtf += row == spanning
                   ? "\\trowd\\cellx1000\\cellx2000\\clvmgf\\cellx3000\\intbl x\\cell y\\cell z\\cell\\row\n"
               : row == spanning + 1
                   ? "\\trowd\\cellx1000\\cellx2000\\clvmrg\\cellx3000\\intbl x\\cell y\\cell\\cell\\row\n"
                   : "\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl x\\cell y\\cell z\\cell\\row\n";
    Document document;
    document.load(rtf + "\\pard after}");

    std::vector<const QTextTable*> pieces;
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        pieces.push_back(qobject_cast<QTextTable*>(frame));
    ASSERT_EQ(pieces.size(), 3U);
    int held = 0;
    int spans = 0;
    for (const QTextTable* piece : pieces) {
        ASSERT_TRUE(piece);
        EXPECT_EQ(piece->columns(), 3);
        // Pieces with widths of their own would show as a step in the column lines.
        EXPECT_EQ(piece->format().columnWidthConstraints(), pieces[0]->format().columnWidthConstraints());
        // held is the number of rows in the pieces before this one, so the difference is the row
        // within this piece. Where that lies outside the piece, Qt returns a cell that is not
        // valid.
        if (const QTextTableCell merged = piece->cellAt(spanning - held, 2);
            merged.isValid() && merged.rowSpan() == 2) {
            EXPECT_EQ(merged.row(), spanning - held) << "the spanning cell is whole in one piece";
            ++spans;
        }
        held += piece->rows();
    }
    EXPECT_EQ(held, rows);
    EXPECT_EQ(spans, 1);

    std::string flatRows;
    std::string lines;
    for (int row = 0; row < rows; ++row) {
        // The row that continues the merge has no third cell of its own and adds only two texts.
        flatRows += row == spanning + 1 ? "x\ry\r" : "x\ry\rz\r";
        lines += row == spanning + 1 ? "x\ny\n" : "x\ny\nz\n";
    }
    // Compared as a plain truth value, since EXPECT_EQ would print both of these long texts on a
    // failure.
    EXPECT_TRUE(flat(document) == "before\r" + flatRows + "after");
    EXPECT_TRUE(document.text() == "before\n" + lines + "after");

    const std::string saved = documentToRtf(document);
    EXPECT_EQ(QString::fromStdString(saved).count(u"\\row"_qs), rows);
    // A \par straight after a \row would be a line of text between two pieces.
    EXPECT_FALSE(QString::fromStdString(saved).contains(QRegularExpression(uR"(\\row\s*\\par\b)"_qs)))
        << "one table, not three";
    Document reloaded;
    reloaded.load(saved);
    EXPECT_TRUE(documentToRtf(reloaded) == saved);

    // Each row but the first and the last looks the same, and rows follow each other at the same distance.
    document.setTextWidth(300);
    const QAbstractTextDocumentLayout& layout = *document.documentLayout();
    std::vector<int> tops;
    for (const QTextTable* piece : pieces) {
        // The row's top is read from the first block of its first cell. This needs the text width
        // set above, since positions depend on how wide the document is laid out.
        for (int row = 0; row < piece->rows(); ++row)
            tops.push_back(qRound(layout.blockBoundingRect(piece->cellAt(row, 0).firstCursorPosition().block()).top()));
    }
    QImage shown(300, int(layout.documentSize().height()), QImage::Format_RGB32);
    shown.fill(Qt::white);
    {
        QPainter painter(&shown);
        document.drawContents(&painter);
    }
    // Row 1 is the model because the first row differs by its top border.
    const int pitch = tops[2] - tops[1];
    const QImage plainRow = shown.copy(0, tops[1], 300, pitch);
    // The last row is left out, and so are the two that the merged cell spans, since they are
    // drawn differently. The rows compared run across the seams between pieces, where a gap or a
    // doubled border would show.
    for (int row = 1; row + 2 < rows; ++row) {
        if (row == spanning || row == spanning + 1)
            continue;
        ASSERT_EQ(tops[row + 1] - tops[row], pitch) << row;
        ASSERT_EQ(shown.copy(0, tops[row], 300, pitch), plainRow) << row;
    }

    // Taken out from the text above into the second piece, what is left of the table stands on its own, and no
    // paragraph is left without height to hide what is typed into it.
    QTextCursor cut = document.range(0, pieces[1]->cellAt(0, 0).firstPosition());
    cut.removeSelectedText();
    // What the removal has queued must run before the remaining frames are looked at.
    QCoreApplication::processEvents();
    const auto* rest = qobject_cast<QTextTable*>(document.rootFrame()->childFrames().value(0));
    ASSERT_TRUE(rest);
    // The second piece goes as a whole although the selection only reaches its first cell, so the
    // third is the one left.
    EXPECT_EQ(rest, pieces.back());
    // It now begins a table instead of carrying one on, so the property that marks a continuation
    // has to be gone.
    EXPECT_FALSE(rest->format().hasProperty(tableContinuesProperty));
    EXPECT_EQ(rest->format().topMargin(), 0);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        EXPECT_TRUE(isJoint(block) || block.blockFormat().lineHeightType() == QTextBlockFormat::SingleHeight);
    // A single undo must restore all pieces and the marks that join them, down to the same bytes
    // in the file.
    document.undo();
    EXPECT_TRUE(documentToRtf(document) == saved);
}

TEST(RtfWriter, WhatCannotBeShownIsSavedBack)
{
    constexpr std::string_view metafile = R"({\pict\wmetafile8\picw9 0102})";
    constexpr std::string_view object = R"({\object\objemb{\*\objdata 0102}{\result x}})";
    Document document;
    // The hidden text contains the beginning of a button's mark but no end. It must become no
    // button and still be kept together with the text around it.
    document.load(fmt::format(R"({{\rtf1 {}{}{{\v secret $[!mark,4,k,]AAA}}shown}})", metafile, object));
    EXPECT_EQ(document.text(), "shown");
    EXPECT_TRUE(docButtons(document).empty());
    EXPECT_THAT(documentToRtf(document),
                testing::AllOf(HasSubstr(metafile), HasSubstr(object), HasSubstr("{\\v secret $[!mark,4,k,]AAA}")));
}

TEST(RtfWriter, AnyTextComesBackAsTextAlone)
{
    // The length is given because the text would otherwise stop at its zero byte. In the last
    // entry "\x1f" is split from "a", which would else be read as a further hex digit.
    const std::string texts[] = {
        std::string("zero\0byte", 9),
        "line ends\r\v\f\t\x01\x1b\x7f",
        "braces {}\\}{ \\par x",
        "$[!mark,4,k1,]" + std::string(printsFortyTwo) + "$[!last]$[!stop]",
        "\x1f"
        "a\x1e \xc2\x91q\xc2\x92 \xe2\x80\x98 \xef\xbf\xbd\xf0\x9f\x98\x80 \\'e9 \\u233?",
    };
    for (const std::string& text : texts) {
        Document document;
        document.insertPlain(text);
        Document loaded;
        loaded.load(documentToRtf(document));
        // The two documents are compared with each other and not with the raw text, as inserting
        // may already change some control characters.
        EXPECT_EQ(flat(loaded), flat(document));
        EXPECT_TRUE(docButtons(loaded).empty()) << "typed marker text stays text";
    }
    Document trailing;
    // The length of 11 takes in the nine characters of the file and two zero bytes behind them.
    trailing.load(std::string("{\\rtf1 a}\0\0", 11));
    EXPECT_EQ(trailing.text(), "a") << "zero bytes after the last brace are no text";
}

TEST(RtfReader, FoldsMarkersHoweverTheyWereSaved)
{
    // A mark may be spread over several hidden groups, be cut by a line end in the file, or have
    // other formats and an old picture between its parts.
    const std::string_view spellings[] = {
        R"({\v$[!mark,4,k1,]%s$[!last]} {\v$[!stop]})",
        R"(\v $[!mark,4,k1,]%s$[!last]$[!stop]\v0 )",
        "{\\v$[!ma\r\nrk,4,k1,]}{\\v\\b %s$[!last]}{\\pict\\wmetafile8 00}{\\v$[!stop]}",
    };
    for (const std::string_view spelling : spellings) {
        // The printf style is used here because the braces of RTF would be taken as fields by
        // fmt::format.
        const std::string button = fmt::sprintf(spelling, printsFortyTwo);
        Document document;
        document.load("{\\rtf1 a" + button + button + "b}");
        const auto buttons = docButtons(document);
        ASSERT_EQ(buttons.size(), 2U) << spelling;
        // The letter a, two buttons of one position each, b, and the end of the paragraph make 5.
        EXPECT_EQ(document.characterCount(), 5);
        EXPECT_THAT(buttons[1].marker->payload(), HasSubstr("print(42)"));
        EXPECT_THAT(documentToRtf(document),
                    HasSubstr(fmt::format(R"({{\v$[!mark,4,k1,]{}$[!last]}}{{\pict\pngblip)", printsFortyTwo)));
    }
}

/// Qt's layout never ends once a line passes this far from the top.
constexpr double layoutLimit = 1 << 23;

double laidOutHeight(Document& document)
{
    // Setting the width makes Qt lay the text out for it; without one, long lines would not wrap
    // and the height would say little.
    document.setTextWidth(200);
    return document.documentLayout()->documentSize().height();
}

std::string repeated(std::string_view piece, int times)
{
    std::string text;
    for (int time = 0; time < times; ++time)
        text += piece;
    return text;
}

// Gives the hex form in which RTF holds a PNG. A blank image with one bit per pixel compresses so
// well that even a huge size makes a short string.
std::string pngHex(QSize size)
{
    QImage image(size, QImage::Format_Mono);
    image.fill(0);
    QBuffer png;
    image.save(&png, "PNG");
    return png.data().toHex().toStdString();
}

TEST(RtfReader, HostileSizesAreClampedToAPageAndTheDocumentStaysWithinTheLayout)
{
    const std::string bigPicture =
        fmt::format(R"({{\pict\pngblip\picwgoal99999999\pichgoal30\picscaley999999 {}}})", pngHex({2, 2}));
    // Each case names how many paragraphs must be left. Holding each value to a page is not
    // enough: 3000 paragraphs with 2112 pixels above and below come to 12672000, beyond the limit
    // of 8388608, so the sum has to be kept down as well.
    const std::pair<std::string, int> cases[] = {
        {R"({\rtf1\ansi \fs999999999 big\sl999999\slmult1 sp \par x})", 2},
        {R"({\rtf1 \fs9999\sb999999999\sa-7\li-999999999\ri999999999\fi999999999\sl-2147483648 x})", 1},
        {"{\\rtf1 " + repeated("\\fs3000\\sb31680\\sa31680\\sl31680\\slmult1 big\\par ", 3000) + "}", 3000},
        {"{\\rtf1 " + repeated(bigPicture, 3000) + "}", 1},
        {"{\\rtf1 " + repeated("\\fs3000\\sl31680\\slmult1 M", 3000) + "}", 1},
        {"{\\rtf1 \\trowd\\cellx1\\intbl\\sl31680\\slmult1 " + repeated("i", 4000) + "\\cell\\row}", 3},
        // The spacing that ends a paragraph applies to all of its lines, here in a cell of no given width.
        {"{\\rtf1\\fs3168 " + repeated("w ", 60) + "\\sl31680\\slmult1\\cell}", 3},
    };
    for (const auto& [rtf, paragraphs] : cases) {
        Document document;
        document.load(rtf);
        // Half of the limit is asked for, so that there is room to spare, and the message shows
        // only the start of the long input.
        EXPECT_LT(laidOutHeight(document), layoutLimit / 2) << rtf.substr(0, 80);
        EXPECT_EQ(document.blockCount(), paragraphs);
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            const QTextBlockFormat format = block.blockFormat();
            // The largest distance is 31680 twips, or 22 inches: 2112 pixels at 96 to the inch and
            // 1584 points for a font. Taken as a multiple of 240 it is 132 lines, the 13200
            // percent allowed below.
            EXPECT_LE(format.topMargin() + format.bottomMargin(), 2 * 2112);
            EXPECT_GE(format.bottomMargin(), 0);
            EXPECT_LE(std::abs(format.leftMargin()) + std::abs(format.rightMargin()) + std::abs(format.textIndent()),
                      3 * 2112);
            EXPECT_LE(format.lineHeight(), 13200);
            EXPECT_LE(block.charFormat().fontPointSize(), 1584);
        }
    }

    // Pasted into a paragraph, text takes on its spacing.
    Document spaced;
    spaced.load(R"({\rtf1\sl31680\slmult1 x\par})");
    spaced.insertRtf("{\\rtf1\\fs3168 " + repeated("w ", 60) + "}");
    EXPECT_LT(laidOutHeight(spaced), layoutLimit / 2);
    // A paragraph that holds text keeps its spacing, which would otherwise stretch all of its lines.
    Document filled;
    filled.load("{\\rtf1\\fs3168 " + repeated("w ", 40) + "}");
    // Here the paste goes into a paragraph that is already full, and brings a paragraph end with a
    // huge spacing of its own.
    filled.insertRtf(R"({\rtf1\sl31680\slmult1 g\par\trowd})");
    EXPECT_LT(laidOutHeight(filled), layoutLimit / 2);

    Document pictures;
    pictures.load("{\\rtf1 " + bigPicture + "}");
    // The width is first held to 2112. The height of 30 twips is 2 pixels, which the scale makes
    // about 20000, and bringing that down to 2112 takes the width along: 2112 * 2112 / 20000 is
    // 223.
    EXPECT_EQ(embeddedAt(pictures, 0)->size.toSize(), QSize(223, 2112));
    // A picture inserted directly is held to the same height as one read from RTF.
    pictures.insertImage(QImage(2, 400000, QImage::Format_Mono));
    EXPECT_EQ(embeddedAt(pictures, 1)->size.height(), 2112);
}

TEST(RtfReader, PicturesAndTablesCannotAskForUnboundedMemory)
{
    // A picture that decodes to a gigabyte is kept as it was written, and shown as a placeholder.
    const std::string huge = fmt::format(R"({{\pict\pngblip {}}})", pngHex({20000, 20000}));
    Document document;
    document.load("{\\rtf1 a" + huge + "b}");
    // Position 1 is right behind the a. The RTF stored there is what the save writes back
    // unchanged.
    EXPECT_EQ(embeddedAt(document, 1)->foreignRtf, huge);
    EXPECT_THAT(documentToRtf(document), HasSubstr(huge));

    // One wide row and many narrow ones make two tables, and rows keep to the widest a writer makes.
    Document tables;
    tables.load("{\\rtf1 \\trowd" + repeated("\\cellx99999999", 100) + repeated("w\\cell ", 100) + "\\row" +
                repeated("\\trowd\\cellx500 n\\cell\\row", 1000) + "\\pard z}");
    std::size_t cells = 0;
    for (QTextFrame* frame : tables.rootFrame()->childFrames()) {
        const auto* table = qobject_cast<QTextTable*>(frame);
        ASSERT_TRUE(table);
        EXPECT_LE(table->columns(), 63);
        cells += std::size_t(table->rows()) * table->columns();
        for (const QTextLength& width : table->format().columnWidthConstraints())
            EXPECT_LE(width.rawValue(), 2112);
    }
    // The narrow rows must not be widened to match the first: 1001 rows of 63 columns would be
    // 63063 cells, while two tables need little more than a thousand.
    EXPECT_LT(cells, 3000U);
    // The wide row has more cells than the 63 columns allowed, but the text of the surplus cells
    // must not be lost.
    EXPECT_EQ(std::ranges::count(tables.text(), 'w'), 100);
    EXPECT_EQ(std::ranges::count(tables.text(), 'n'), 1000);
    EXPECT_LT(laidOutHeight(tables), layoutLimit / 2);
}

std::string paletteBitmap()
{
    QImage image(5, 2, QImage::Format_Indexed8);
    image.setColorTable(QList<QRgb>(256, qRgb(0, 0, 0)));
    // The blue entry sits at the number of the quote character, so the pixel set below puts a
    // single quote among the bytes of the file, which the literal has to cope with.
    image.setColor('\'', qRgb(0, 0, 255));
    image.fill(0);
    image.setPixel(4, 0, '\'');
    QBuffer bmp;
    image.save(&bmp, "BMP");
    return bmp.data().toStdString();
}

TEST(Pictures, BitmapsLoadFromBytesAndFromALiteral)
{
    std::string literal = "b\"";
    // A single quote needs no escape between double quotes, so it stands as itself, and each other
    // byte is written as a two-digit hex escape.
    for (const unsigned char byte : paletteBitmap())
        literal += byte == '\'' ? "'" : fmt::format("\\x{:02x}", byte);
    Document document;
    ASSERT_TRUE(loadDibFromBytes(document, paletteBitmap()));
    // The line end behind the closing quote belongs to the input, as printed output ends in one.
    ASSERT_TRUE(loadDibFromHex(document, literal + "\"\n"));
    EXPECT_EQ(embeddedAt(document, 0)->picture.pixelColor(4, 0), QColor(Qt::blue));
    EXPECT_EQ(embeddedAt(document, 0)->picture, embeddedAt(document, 1)->picture);
}

TEST(Pictures, FiguresAreForgottenOnceNoDocumentCanShowThem)
{
    Document& trace = traceDocument();
    trace.load({});
    // Counted after the trace is emptied, so that pictures held elsewhere do not disturb the
    // comparisons.
    const std::size_t held = embeddedCount();
    for (int shown = 0; shown < 500; ++shown)
        showRunBitmap(OutputDoc::Trace, paletteBitmap());
    EXPECT_EQ(embeddedCount(), held + 500);

    // Deleted with undo at hand, the figures may come back.
    trace.wholeRange().removeSelectedText();
    // The undo history can still bring the figures back, so a release at this point must spare
    // them.
    releaseUnreachable();
    trace.undo();
    ASSERT_NE(embeddedAt(trace, 0), nullptr);
    EXPECT_EQ(embeddedAt(trace, 0)->picture.pixelColor(4, 0), QColor(Qt::blue));
    // Behind the last figure come a paragraph end and the end of the document, which puts it three
    // back from the count.
    ASSERT_NE(embeddedAt(trace, trace.characterCount() - 3), nullptr);

    // Cleared for good, or gone with its document, nothing can show them.
    trace.load({});
    // Loading also drops the undo history, so nothing can reach the figures any more.
    EXPECT_EQ(embeddedCount(), held);
    {
        Document document;
        document.insertImage(QImage(2, 2, QImage::Format_RGB32));
        // Making the document pristine must not release a picture that it still shows.
        document.markPristine();
        EXPECT_EQ(embeddedCount(), held + 1);
        EXPECT_NE(embeddedAt(document, 0), nullptr);
    }
    EXPECT_EQ(embeddedCount(), held);
}

TEST(Pictures, BadBitmapsAndFailedSavesAreReported)
{
    const test::HeadlessShell shell;
    Document document;
    const std::string whole = paletteBitmap();
    // The cuts leave nothing at all, part of the headers, part of the palette, and a file with a
    // single byte missing.
    for (const std::size_t length : {0UL, 20UL, 60UL, whole.size() - 1})
        EXPECT_FALSE(loadDibFromBytes(document, whole.substr(0, length))) << length;

    const std::string path = test::homeFolder() + "/deep.bmp";
    QImage deep(2, 2, QImage::Format_RGB32);
    deep.fill(Qt::white);
    ASSERT_TRUE(saveBitmapFile(deep, path));
    EXPECT_FALSE(loadDibFromBytes(document, *readFile(path)));
    // The trace shows the header in hex: 4d42 is "BM", 36 is 54, where the pixels start behind
    // both headers, and 46 is 70, the whole size. Each of the two rows takes 6 bytes of colour,
    // padded to 8, and 54 + 16 is 70.
    EXPECT_THAT(shell.trace, HasSubstr("BITMAPFILEHEADER: 4d42  46  36\n"));
    // None of the refused bitmaps may leave anything behind in the document.
    EXPECT_TRUE(document.isEmpty());
    // The path runs through a file as if it were a folder, so nothing can be created there.
    EXPECT_FALSE(saveBitmapFile(deep, path + "/inside.bmp"));
}

TEST(Printing, PrintsEveryPageOrOnlyTheSelection)
{
    test::HeadlessShell shell;
    Document document;
    for (int line = 0; line < 150; ++line)
        document.insertPlain("line\n");
    insertMarker(document, "x", "", "", ButtonKind::Execute);
    const auto print = [&] {
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        QPdfWriter writer(&pdf);
        printPages(document, writer);
        return pdf.data();
    };
    const QByteArray whole = print();
    // The line end in the pattern keeps "/Type /Pages", the entry for the page tree, out of the
    // count.
    EXPECT_GE(whole.count("/Type /Page\n"), 3);
    // A button is printed as a picture, and its width in the file shows that it was not left out.
    EXPECT_TRUE(whole.contains("/Width 60"));
    // Ten characters are two lines of five, which fit on one page, so more pages would mean that
    // the selection was ignored.
    document.select(0, 10);
    EXPECT_EQ(print().count("/Type /Page\n"), 1);
}

} // namespace
} // namespace tavrik
