#include "data/view/sheet_painter.h"

#include "data/cell_number.h"
#include "data/data_slots.h"
#include "data/page_extents.h"
#include "data/sheet_rows.h"
#include "data/view/sheet_geometry.h"
#include "diagrams/palette.h"
#include "elements/attr_line.h"
#include "elements/element_rows.h"
#include "elements/fixed_rows.h"
#include "elements/scan.h"
#include "platform/text.h"
#include "shell/canvas_geometry.h"
#include "shell/edit_buffer.h"
#include "shell/flag_words.h"
#include "shell/interaction.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "ui/paint_set.h"

#include <algorithm>

namespace tavrik {
namespace {

constexpr Color colorBand = 0xE7E7E7;
constexpr Color colorHover = 0xE2DDD6;
constexpr Color colorSelected = 0xB8EBFC;
constexpr Color colorOverflow = 0xB8B9E6;
constexpr Pen penGrid{0xBEBEBE};
constexpr Pen penGold{0x00D7FF};

struct MarkLook {
    Color color;
    std::string_view suffix;
};
constexpr MarkLook markLooks[] = {{}, {colorSelected, "/x"}, {0xBCE4D7, "/y"}, {0xD3E0E7, "/z"}};

constexpr int textLeft = 4; ///< From the edges of a cell to its text.
constexpr int textTop = 2;
constexpr std::size_t longestShownText = 400; ///< In characters; more fits on no screen.

/// A text on one line, with every character where it was.
std::string oneLine(std::string_view text)
{
    std::string line(text);
    std::replace_if(
        line.begin(), line.end(), [](unsigned char c) { return c < ' '; }, ' ');
    return line;
}

/// One paint of the current sheet. Screen row 0 is the header band; the frozen band and the names row follow it.
class SheetPainter {
public:
    SheetPainter(Painter& painter, QSize canvas, SheetLayout layout)
        : painter_(painter), pointer_(sheetPointer()), width_(canvas.width()), height_(canvas.height()),
          columnX_(std::move(layout.columnX))
    {
    }

    void paint()
    {
        painter_.setFont(FontSlot::Small);
        paintGround();
        paintGutter();
        paintHeader();
        paintGrid();
        paintDocumentCells();
        paintRows();
        painter_.setPen(penMark);
        painter_.line(columnX_[1], sheetTop, columnX_[1], height_);
        paintEditor();
        paintNameBox();
    }

private:
    int namesScreenRow() const { return sheet_.frozenRows + 1; }
    int rowTop(int screenRow) const { return sheetTop + screenRow * pitch_; }
    int shownColumns() const { return static_cast<int>(columnX_.size()) - 1; }
    bool isHovered(int screenRow) const
    {
        return pointer_.hoverRow == screenRow + sheet_.firstRow - sheet_.frozenRows - 2;
    }

    /// The inside of a cell, between its grid lines.
    Rect cellRect(int left, int right, int screenRow) const
    {
        return {left + 1, rowTop(screenRow) + 1, right, rowTop(screenRow + 1)};
    }
    Rect cellRect(int position, int screenRow) const
    {
        return cellRect(columnX_[position], columnX_[position + 1], screenRow);
    }
    Rect gutterRect(int screenRow) const { return cellRect(0, columnX_[0], screenRow); }

    /// Nothing for a field that is scrolled out of view on either side.
    std::optional<int> positionOf(int field) const
    {
        const int position = field == 0 ? 0 : field - sheet_.firstColumn;
        return (field == 0 || position > 0) && position < shownColumns() ? std::optional(position) : std::nullopt;
    }

    /// How many whole columns, from a position on, a text needs.
    int spanFor(int position, std::string_view text) const
    {
        const int right = columnX_[position] + textLeft + painter_.textWidth(text);
        int span = 1;
        while (position + span < shownColumns() && columnX_[position + span] <= right)
            ++span;
        return span;
    }

    void centredText(const Rect& cell, std::string_view text)
    {
        painter_.text(cell.left + (cell.width() - painter_.textWidth(text)) / 2, cell.top + 1, text);
    }

    void framedBox(int position, int span, int screenRow, Color color)
    {
        painter_.setPen(penGrid);
        painter_.setBrush({color});
        painter_.rectangle(cellRect(columnX_[position], columnX_[position + span], screenRow).grown(1, 1));
    }

    void paintGround()
    {
        painter_.fill({0, 0, width_, height_}, paintFlags().has(ViewFlag::CanvasActive) ? colorWhite : brushBack.color);
        painter_.fill({0, sheetTop, columnX_[0], height_}, colorBand);
        painter_.fill({0, sheetTop, width_, rowTop(1)}, colorBand);
        painter_.fill(cellRect(columnX_[0], width_, namesScreenRow()), colorHover);
    }

    void paintGutter()
    {
        for (int row = 0; row <= rowsThatFit(height_); ++row) {
            const bool isFrozen = row > 0 && row < namesScreenRow();
            if (isHovered(row) && (row > namesScreenRow() || (row < namesScreenRow() && pointer_.hoverColumn == 0)))
                painter_.fill(gutterRect(row), colorHover);
            const int number = isFrozen                  ? row - dataSlots().docDataset().firstRow - 1
                               : row == namesScreenRow() ? 0
                                                         : row - namesScreenRow() + sheet_.firstRow;
            painter_.setTextColor(isFrozen ? colorMark : colorLabel);
            centredText(gutterRect(row), row == 0 ? "Clear" : std::to_string(number));
        }
        painter_.setTextColor(colorBlack);
    }

    void paintHeader()
    {
        for (int position = 0; position < shownColumns(); ++position) {
            const int field = fieldAtPosition(position);
            const ColumnMark mark = field == 0 ? ColumnMark::None : sheet_.columnMark[field];
            const MarkLook& look = markLooks[static_cast<int>(mark)];
            if (field > 0 && pointer_.hoverColumn == field + 1)
                painter_.fill(cellRect(position, 0), colorHover);
            else if (mark != ColumnMark::None)
                painter_.fill(cellRect(position, 0), look.color);
            centredText(cellRect(position, 0), columnLabel(field).append(look.suffix));
        }
    }

    void paintGrid()
    {
        painter_.setPen(penGrid);
        for (int row = 0; row <= rowsThatFit(height_); ++row)
            painter_.line(0, rowTop(row), width_, rowTop(row));
        for (const int x : columnX_)
            painter_.line(x, sheetTop, x, height_);
    }

    void paintDocumentCells()
    {
        CanvasGeometry& geometry = shell().canvasGeometry();
        if (sheet_.frozenRows == 0 || !geometry.strip.group)
            return;
        for (const NodeId cell : documentCells()) {
            const RlValues rl = rlOf(cell);
            const bool isEdited = shell().interaction().edit.row == fixedRow::documentCell &&
                                  elem(shell().interaction().edit.row).image == rl.image;
            const int row = (rl.image >> itemBits) + dataSlots().docDataset().firstRow;
            const auto position = positionOf((rl.image & itemMask) - 1);
            if (!position || row < 1 || row > sheet_.frozenRows || (subtypeOf(rl.type) && !isEdited))
                continue;

            const std::string text = oneLine(titleOf(cell));
            const NumberFormat format = numberFormatInfo(text);
            const int span = format.numeric ? 1 : std::min(spanFor(*position, text), 2);
            framedBox(*position, span, row, isEdited ? colorOverflow : colorHover);
            painter_.text(columnX_[*position] + textLeft, rowTop(row) + textTop, format.shown,
                          cellRect(columnX_[*position], columnX_[*position + span], row));
        }
    }

    /// The datasets of a slot follow one another, and only the very first row stays in place.
    void paintRows()
    {
        const int lastIndex = sheet_.firstRow + rowsThatFit(height_) - namesScreenRow();
        int start = 0;
        for (const NodeId tree : siblingsFrom(sheet_.root)) {
            const auto rows = sheetRows(tree);
            const int end = start + static_cast<int>(rows.size());
            if (start == 0 && !rows.empty())
                paintRow(rows.front(), 0, namesScreenRow());
            for (int index = std::max(start, sheet_.firstRow + 1); index < end && index <= lastIndex; ++index)
                paintRow(rows[index - start], index, index - sheet_.firstRow + namesScreenRow());
            if (start > sheet_.firstRow && start <= lastIndex) {
                const int y = rowTop(start - sheet_.firstRow + namesScreenRow());
                painter_.setPen(penGold);
                painter_.line(columnX_[0], y, width_, y);
            }
            start = end;
        }
    }

    void paintRow(NodeId row, int index, int screenRow)
    {
        if (isRowSelected(row)) {
            painter_.fill(gutterRect(screenRow), isHovered(screenRow) ? colorHover : colorSelected);
            centredText(gutterRect(screenRow), std::to_string(index));
        }
        if (shell().interaction().edit.row == fixedRow::cellEditor &&
            elem(shell().interaction().edit.row).nodeAddress == row)
            editorScreenRow_ = screenRow;

        const auto fields = reader_.fields(row);
        const bool isFilled = isRowSelected(row) || !flags_.has(SheetFlag::RowsSelected);
        for (int position = 0; position < shownColumns(); ++position) {
            const int field = fieldAtPosition(position);
            if (field >= std::ssize(fields))
                break;
            const std::string text = oneLine(firstCharacters(cellText(fields[field], storage_), longestShownText));
            if (isProgramRow(row))
                paintProgramCell(position, screenRow, text);
            else
                paintCell(position, screenRow, text, isFilled);
            if (index == 0 && pointer_.hoverColumn == field + 1 && isHovered(screenRow) && !text.empty())
                hoveredName_ = {columnX_[position], text};
        }
    }

    std::optional<Color> fillOf(int field) const
    {
        if (field == 0)
            return colorHover;
        if (sheet_.columnMark[field] != ColumnMark::None)
            return markLooks[static_cast<int>(sheet_.columnMark[field])].color;
        return flags_.has(SheetFlag::FillWholeRows) ? std::optional(colorSelected) : std::nullopt;
    }

    void paintCell(int position, int screenRow, std::string_view text, bool isFilled)
    {
        const int field = fieldAtPosition(position);
        Rect cell = cellRect(position, screenRow);
        if (const auto color = fillOf(field); color && isFilled)
            painter_.fill(cell, *color);

        const NumberFormat format = numberFormatInfo(text);
        int shift = 0;
        if (format.alignsOnPoint() && sheet_.pointOffset[field] > 0)
            shift = std::max(0, pointOffsetOf(field) - widthUpToPoint(format));
        cell.right -= 1;
        painter_.text(columnX_[position] + textLeft + shift, rowTop(screenRow) + textTop, format.shown, cell);
    }

    int pointOffsetOf(int field) const { return sheet_.pointOffset[field] * painter_.textWidth("0"); }

    /// A whole number counts as if a point followed it.
    int widthUpToPoint(const NumberFormat& format) const
    {
        const std::string_view whole = format.shown.substr(0, format.shown.find('.'));
        return painter_.textWidth(whole) + painter_.textWidth(".");
    }

    void paintProgramCell(int position, int screenRow, std::string_view text)
    {
        if (text.empty())
            return;
        const bool isOpen = settings().sys2Flags.has(Sys2::CellInFormula) &&
                            (elem(fixedRow::cellEditor).image & itemMask) == fieldAtPosition(position) + 1;
        framedBox(position, spanFor(position, text), screenRow, isOpen ? colorInfo : colorOverflow);
        painter_.text(columnX_[position] + textLeft, rowTop(screenRow) + textTop, text);
    }

    void paintEditor()
    {
        EditBuffer& editBuffer = shell().interaction().edit;
        Element& editor = elem(fixedRow::cellEditor);
        const auto position = positionOf((editor.image & itemMask) - 1);
        if (!editorScreenRow_ || !position || !editBuffer.caret)
            return;
        const std::string text = oneLine(editBuffer.text);
        pointer_.cellSpan = spanFor(*position, text);
        framedBox(*position, pointer_.cellSpan, *editorScreenRow_, colorInfo);
        const int left = columnX_[*position];
        const int y = rowTop(*editorScreenRow_) + textTop;
        setPaintedRect(editor, {left, y, columnX_[*position + pointer_.cellSpan], y + pitch_});
        painter_.text(left + textLeft, y, text);

        const auto xOf = [&](int boundary) {
            return left + textLeft + painter_.textWidth(std::string_view(text).substr(0, boundary - 1));
        };
        const int bottom = y + painter_.metrics().charHeight;
        painter_.setPen(penMark);
        painter_.line(xOf(editBuffer.caret), y - textTop, xOf(editBuffer.caret), bottom + textTop);
        if (editBuffer.hasSelection()) {
            painter_.setPen(penBlack);
            painter_.line(xOf(editBuffer.anchor), bottom, xOf(editBuffer.caret), bottom);
        }
    }

    /// The whole name of the column whose names cell is under the pointer.
    void paintNameBox()
    {
        constexpr int padding = 8;
        if (!hoveredName_)
            return;
        const auto& [left, name] = *hoveredName_;
        const int top = rowTop(sheet_.frozenRows);
        painter_.setFont(FontSlot::SmallItalic);
        painter_.setPen(penGrid);
        painter_.setBrush(brushInfo);
        painter_.rectangle({left, top, left + 2 * padding + painter_.textWidth(name), top + pitch_ + 1});
        painter_.setTextColor(colorLabel);
        painter_.text(left + padding, top + textTop, name);
    }

    Painter& painter_;
    SheetPointer& pointer_;
    const int width_;
    const int height_;
    const std::vector<int> columnX_;
    const DataSlot& sheet_ = curSheetSlot();
    const Flags<SheetFlag> flags_ = dataSlots()[curSheet()].sheetFlags;
    const int pitch_ = sheetRowPitch();
    RowReader reader_;
    std::string storage_;
    std::optional<int> editorScreenRow_;
    std::optional<std::pair<int, std::string>> hoveredName_;
};

void paintCanvasMarks(Painter& painter, bool noCursor)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    Interaction& interaction = shell().interaction();
    painter.setBrush(brushHollow);
    if (!noCursor && paintFlags().has(ViewFlag::Overlays) && interaction.edit.row <= firstDocumentRow &&
        !settings().sys1Flags.has(Sys1::NoViewportMarker)) {
        const Point diamond[] = {{geometry.thumbX - geometry.thumbHalfW, geometry.thumbY},
                                 {geometry.thumbX, geometry.thumbY - geometry.thumbHalfH},
                                 {geometry.thumbX + geometry.thumbHalfW, geometry.thumbY},
                                 {geometry.thumbX, geometry.thumbY + geometry.thumbHalfH}};
        painter.setPen(penMark);
        painter.polygon(diamond);
    }
    if (interaction.state == UiState::SheetRange &&
        (interaction.band.from.x != interaction.band.to.x || interaction.band.from.y != interaction.band.to.y)) {
        painter.setPen(penBand);
        painter.rectangle({std::min(interaction.band.from.x, interaction.band.to.x),
                           std::min(interaction.band.from.y, interaction.band.to.y),
                           std::max(interaction.band.from.x, interaction.band.to.x),
                           std::max(interaction.band.from.y, interaction.band.to.y)});
    }
}

} // namespace

void paintSheet(Painter& painter, QSize canvas, bool noCursor)
{
    SheetPainter(painter, canvas, layoutSheet(canvas)).paint();
    paintCanvasMarks(painter, noCursor);
}

} // namespace tavrik
