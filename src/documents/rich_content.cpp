#include "documents/rich_content.h"

#include "documents/layout_budget.h"
#include "documents/long_lines.h"
#include "documents/marker_folding.h"

#include <QTextTable>

#include <algorithm>

namespace tavrik {

namespace {

constexpr QColor tableGridColor{220, 220, 220};

void closeParagraph(QTextCursor& cursor, const QTextBlockFormat& paragraph)
{
    if (paragraph.propertyCount() > 0)
        cursor.mergeBlockFormat(paragraph);
}

void insertFlow(QTextCursor& cursor, const Flow& flow)
{
    QTextBlockFormat hardBreak = cursor.blockFormat();
    hardBreak.clearProperty(softBreakProperty);
    QTextBlockFormat softBreak = hardBreak;
    softBreak.setProperty(softBreakProperty, true);

    for (Run& run : foldMarkers(flow)) {
        switch (run.type) {
        case Run::Type::Text:
            insertWrappable(cursor, run.text, run.format);
            break;
        case Run::Type::Hidden:
        case Run::Type::Object:
            insertEmbedded(cursor, embed(std::move(run.object)));
            break;
        case Run::Type::LineBreak:
        case Run::Type::ParagraphBreak:
            closeParagraph(cursor, run.paragraph);
            cursor.insertBlock(run.type == Run::Type::LineBreak ? softBreak : hardBreak, run.format);
            break;
        case Run::Type::End:
            closeParagraph(cursor, run.paragraph);
            break;
        }
    }
}

QTextTableFormat tableFormat(const TableRow& widest)
{
    QList<QTextLength> widths;
    int left = 0;
    for (const int right : widest.rightEdges) {
        widths.append(QTextLength(QTextLength::FixedLength, std::max(0.0, (double(right) - left) / twipsPerPixel)));
        left = right;
    }
    QTextTableFormat format;
    format.setColumnWidthConstraints(widths);
    // Collapsed borders would be finer, but Qt lays such a table out three times slower.
    format.setBorder(1);
    format.setBorderBrush(tableGridColor);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setCellSpacing(0);
    // Qt pads a cell on all four sides, RTF at the left and right only; half the gap is a fair mean.
    format.setCellPadding(widest.cellGap / 2.0 / twipsPerPixel);
    return format;
}

void insertTable(QTextCursor& cursor, const Table& rows)
{
    const TableRow& widest = *std::ranges::max_element(rows, {}, [](const TableRow& row) { return row.cells.size(); });
    QTextTable* table = cursor.insertTable(int(rows.size()), int(widest.cells.size()), tableFormat(widest));
    for (int row = 0; row < table->rows(); ++row) {
        for (int column = 0; column < std::ssize(rows[row].cells); ++column) {
            QTextCursor cell = table->cellAt(row, column).firstCursorPosition();
            insertFlow(cell, rows[row].cells[column]);
        }
    }
    cursor.setPosition(table->lastPosition() + 1);
}

} // namespace

void insertContent(QTextCursor& cursor, RichContent content)
{
    // Outside an edit block every cell of a table would lay the whole table out again.
    cursor.beginEditBlock();
    removeSelection(cursor);
    keepWithinLayout(content, cursor.blockFormat(), cursor.block().length() > 1);
    for (const auto& section : content) {
        if (const auto* flow = std::get_if<Flow>(&section))
            insertFlow(cursor, *flow);
        else
            insertTable(cursor, std::get<Table>(section));
    }
    cursor.endEditBlock();
}

void insertBreak(QTextCursor& cursor, Break kind)
{
    QTextBlockFormat format = cursor.blockFormat();
    if (kind == Break::Line)
        format.setProperty(softBreakProperty, true);
    else
        format.clearProperty(softBreakProperty);
    cursor.insertBlock(format, textFormatOf(cursor.charFormat()));
}

void insertLines(QTextCursor& cursor, QStringView text, const QTextCharFormat& format, Break lineEnd)
{
    cursor.beginEditBlock();
    removeSelection(cursor);
    cursor.setCharFormat(format);
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r' && c != u'\v')
            continue;
        insertWrappable(cursor, text.sliced(start, i - start), format);
        insertBreak(cursor, c == u'\v' ? Break::Line : lineEnd);
        if (text.sliced(i).startsWith(u"\r\n"))
            ++i;
        start = i + 1;
    }
    insertWrappable(cursor, text.sliced(start), format);
    cursor.endEditBlock();
}

} // namespace tavrik
