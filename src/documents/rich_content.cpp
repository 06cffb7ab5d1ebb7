#include "documents/rich_content.h"

#include "documents/layout_budget.h"
#include "documents/long_lines.h"
#include "documents/marker_folding.h"
#include "documents/table_pieces.h"

#include <QTextTable>

#include <algorithm>

namespace tavrik {

namespace {

constexpr QColor tableGridColor{220, 220, 220};
/// How many pieces are inserted between two reports of progress.
constexpr std::size_t piecesBetweenReports = 2048;

/// Counts what is inserted and reports each stretch of it.
class Counter {
public:
    Counter(const LoadProgress& progress, std::size_t total)
        : progress_(progress), total_(std::max<std::size_t>(total, 1))
    {
    }

    void count(std::size_t pieces = 1)
    {
        done_ += pieces;
        if (progress_ && done_ / piecesBetweenReports != (done_ - pieces) / piecesBetweenReports)
            progress_(double(done_) / double(total_));
    }

private:
    const LoadProgress& progress_;
    std::size_t total_;
    std::size_t done_ = 0;
};

void closeParagraph(QTextCursor& cursor, const QTextBlockFormat& paragraph)
{
    if (paragraph.propertyCount() > 0)
        cursor.mergeBlockFormat(paragraph);
}

/// Runs whose objects may be moved from, `Run&`, or must be copied, `const Run&`.
template <typename Runs>
void insertRuns(QTextCursor& cursor, Runs& runs, Counter* counter)
{
    QTextBlockFormat hardBreak = cursor.blockFormat();
    hardBreak.clearProperty(softBreakProperty);
    QTextBlockFormat softBreak = hardBreak;
    softBreak.setProperty(softBreakProperty, true);

    for (auto& run : runs) {
        if (counter)
            counter->count();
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

void insertFlow(QTextCursor& cursor, const Flow& flow, Counter* counter = nullptr)
{
    // Folding copies every run, and most flows hide no text.
    if (std::ranges::any_of(flow, [](const Run& run) { return run.type == Run::Type::Hidden; })) {
        Flow folded = foldMarkers(flow);
        insertRuns(cursor, folded, counter);
    } else {
        insertRuns(cursor, flow, counter);
    }
}

/// Where a cell of a table stands. The columns are the edges of all rows together, so that a cell whose edges span
/// those of several cells of another row spans their columns.
struct CellPlace {
    int row = 0;
    int column = 0;
    int rows = 1;
    int columns = 1;
    const Flow* flow = nullptr;
    const std::string* words = nullptr;
};

struct TableGrid {
    int columns = 0;
    std::vector<int> edges; ///< the right edge of each column that has one, in twips
    std::vector<CellPlace> places;
};

/// Rows without edges, or with edges that don't grow, are laid out cell by cell under the edges of the widest row.
TableGrid cellByCell(Table& rows)
{
    TableGrid grid;
    const TableRow& widest = *std::ranges::max_element(rows, {}, [](const TableRow& row) { return row.cells.size(); });
    grid.columns = int(widest.cells.size());
    for (const CellLayout& layout : widest.layouts)
        grid.edges.push_back(layout.rightEdge);
    for (TableRow& row : rows)
        row.layouts.resize(std::max(row.layouts.size(), row.cells.size()));
    for (int row = 0; row < std::ssize(rows); ++row) {
        for (int column = 0; column < std::ssize(rows[row].cells); ++column)
            grid.places.push_back({row, column, 1, 1, &rows[row].cells[column], &rows[row].layouts[column].words});
    }
    return grid;
}

/// The most columns that the edges of all rows may make.
constexpr std::size_t mostGridColumns = 63;
constexpr std::size_t noPlace = SIZE_MAX;

bool holdsText(const Flow& flow)
{
    return std::ranges::any_of(flow, [](const Run& run) { return run.type != Run::Type::End || !run.text.isEmpty(); });
}

TableGrid gridOf(Table& rows)
{
    std::vector<int> edges;
    for (TableRow& row : rows) {
        int left = -1;
        for (const CellLayout& layout : row.layouts) {
            if (layout.rightEdge <= left)
                return cellByCell(rows);
            left = layout.rightEdge;
            edges.push_back(left);
        }
        if (row.layouts.size() < row.cells.size())
            return cellByCell(rows);
    }
    std::ranges::sort(edges);
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    if (edges.size() > mostGridColumns)
        return cellByCell(rows);

    TableGrid grid{int(edges.size()), edges, {}};
    const auto columnOf = [&](int edge) { return int(std::ranges::lower_bound(edges, edge) - edges.begin()); };
    std::vector<std::size_t> above(edges.size(), noPlace); // the place of each column in the row before
    for (int row = 0; row < std::ssize(rows); ++row) {
        std::vector<std::size_t> here(edges.size(), noPlace);
        int start = 0;
        for (std::size_t cell = 0; cell < rows[row].cells.size(); ++cell) {
            const CellLayout& layout = rows[row].layouts[cell];
            const int end = columnOf(layout.rightEdge);
            std::size_t joined = noPlace;
            if (layout.joinsLeft && start > 0)
                joined = here[start - 1];
            else if (layout.joinsAbove && above[start] != noPlace &&
                     grid.places[above[start]].column + grid.places[above[start]].columns - 1 == end)
                joined = above[start];
            const Flow& flow = rows[row].cells[cell];
            if (joined != noPlace) {
                CellPlace& first = grid.places[joined];
                if (layout.joinsLeft)
                    first.columns = end - first.column + 1;
                else
                    first.rows = row - first.row + 1;
                // What a joining cell holds goes into the cell it joins.
                if (holdsText(flow))
                    grid.places.push_back({row, start, 1, 1, &flow, nullptr});
            } else {
                joined = grid.places.size();
                grid.places.push_back({row, start, 1, end - start + 1, &flow, &layout.words});
            }
            std::fill(here.begin() + start, here.begin() + end + 1, joined);
            start = end + 1;
        }
        above = std::move(here);
    }
    return grid;
}

QTextTableFormat tableFormat(const TableGrid& grid, int cellGap)
{
    QList<QTextLength> widths;
    int left = 0;
    for (const int right : grid.edges) {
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
    format.setCellPadding(cellGap / 2.0 / twipsPerPixel);
    return format;
}

/// The first row of each piece of the table, and its end. A cut falls only between rows that no cell spans.
std::vector<int> pieceStarts(const TableGrid& grid, int rows)
{
    const int rowsPerPiece = std::max(1, cellsPerPiece / std::max(grid.columns, 1));
    std::vector<int> starts{0};
    int reached = 0; // the end of the cells so far that span the most rows
    for (const CellPlace& place : grid.places) {
        if (place.row >= reached && place.row >= starts.back() + rowsPerPiece)
            starts.push_back(place.row);
        reached = std::max(reached, place.row + place.rows);
    }
    starts.push_back(rows);
    return starts;
}

void insertTable(QTextCursor& cursor, Table& rows, Counter& counter)
{
    const TableGrid grid = gridOf(rows);
    const int cellGap = std::ranges::max(rows, {}, &TableRow::cellGap).cellGap;
    const QTextTableFormat format = tableFormat(grid, cellGap);
    const std::vector<int> starts = pieceStarts(grid, int(rows.size()));
    auto place = grid.places.begin();
    QTextTable* above = nullptr;
    for (std::size_t piece = 0; piece + 1 < starts.size(); ++piece) {
        const int first = starts[piece];
        const int end = starts[piece + 1];
        QTextTable* table = cursor.insertTable(end - first, grid.columns, above ? continuingFormat(format) : format);
        if (above)
            markJoint(*above);
        const auto pieceEnd =
            std::find_if(place, grid.places.end(), [end](const CellPlace& at) { return at.row >= end; });
        for (auto at = place; at != pieceEnd; ++at) {
            QTextTableCell cell = table->cellAt(at->row - first, at->column);
            if (at->words && !at->words->empty()) {
                QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
                cellFormat.setProperty(cellWordsProperty, QString::fromStdString(*at->words));
                cell.setFormat(cellFormat);
            }
            QTextCursor inside = cell.firstCursorPosition();
            insertFlow(inside, *at->flow, &counter);
        }
        for (auto at = place; at != pieceEnd; ++at) {
            if (at->rows > 1 || at->columns > 1)
                table->mergeCells(at->row - first, at->column, at->rows, at->columns);
        }
        place = pieceEnd;
        cursor.setPosition(table->lastPosition() + 1);
        above = table;
    }
}

} // namespace

void insertContent(QTextCursor& cursor, RichContent content, const LoadProgress& progress)
{
    std::size_t runs = 0;
    for (const auto& section : content) {
        if (const auto* flow = std::get_if<Flow>(&section)) {
            runs += flow->size();
            continue;
        }
        for (const TableRow& row : std::get<Table>(section)) {
            for (const Flow& cell : row.cells)
                runs += cell.size();
        }
    }
    Counter counter(progress, runs);
    // Outside an edit block every cell of a table would lay the whole table out again.
    cursor.beginEditBlock();
    removeSelection(cursor);
    keepWithinLayout(content, cursor.blockFormat(), cursor.block().length() > 1);
    for (auto& section : content) {
        if (const auto* flow = std::get_if<Flow>(&section))
            insertFlow(cursor, *flow, &counter);
        else
            insertTable(cursor, std::get<Table>(section), counter);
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

void insertSourceLines(QTextCursor& cursor, QStringView text, const QTextCharFormat& format)
{
    cursor.beginEditBlock();
    removeSelection(cursor);
    cursor.setCharFormat(format);
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\n' && text[i] != u'\r')
            continue;
        insertSourceText(cursor, text.sliced(start, i - start), format);
        insertBreak(cursor, Break::Paragraph);
        if (text.sliced(i).startsWith(u"\r\n"))
            ++i;
        start = i + 1;
    }
    insertSourceText(cursor, text.sliced(start), format);
    cursor.endEditBlock();
}

void insertLines(QTextCursor& cursor, QStringView text, const QTextCharFormat& format, Break lineEnd,
                 const LoadProgress& progress)
{
    Counter counter(progress, std::size_t(text.size()));
    qsizetype counted = 0;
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
        counter.count(std::size_t(i - std::exchange(counted, i)));
        if (text.sliced(i).startsWith(u"\r\n"))
            ++i;
        start = i + 1;
    }
    insertWrappable(cursor, text.sliced(start), format);
    cursor.endEditBlock();
}

} // namespace tavrik
