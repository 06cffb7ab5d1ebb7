/*
 * Shows a data sheet and applies the selections written after its name: bracketed lists select
 * rows, other words name columns to mark. takeNumber and takeColumnName cut what they read off the
 * caller's view, so the text is walked once from left to right. Rows and marks go to the current
 * sheet, so the slot must be opened before either is set, and the repaint comes last.
 */
#include "operations/sheet_selection.h"

#include "data/data_slots.h"
#include "data/page_extents.h"
#include "data/python_to_sheet.h"
#include "data/sheet_rows.h"
#include "diagrams/element_edit.h"
#include "elements/char_class.h"
#include "elements/messages.h"
#include "operations/operation_line.h"
#include "platform/text.h"
#include "shell/canvas_geometry.h"
#include "shell/commands.h"
#include "shell/shell.h"
#include "ui/dialogs.h"

namespace tavrik {

namespace {

// Since 9 & markBits is 1, this number clears the sheet and then gives the named columns mark 1.
constexpr int clearEverything = 9;
constexpr int markBits = 0x3;

int takeNumber(std::string_view& text)
{
    const std::string_view digits = leadingRun(text, CharClass::Digit);
    text.remove_prefix(digits.size());
    return leadingInt(digits);
}

/// "c" clears, "2" selects a row, and "5:7" the rows 5 and 6.
void selectListedRows(std::string_view list)
{
    while (!list.empty()) {
        // Whatever is not a digit is passed over, the opening bracket included. A c clears at its
        // place in the list, so [2 c 5] leaves only row 5.
        if (!hasClass(list.front(), CharClass::Digit)) {
            if (list.front() == 'c')
                clearSheetRowSelection();
            list.remove_prefix(1);
            continue;
        }
        const std::int64_t first = takeNumber(list);
        const bool isRange = list.starts_with(':');
        list.remove_prefix(isRange ? 1 : 0);
        selectRowRange(first, isRange ? takeNumber(list) : first + 1);
    }
}

/// A column name runs to a blank or a comma; one between quotes, such as 'Unnamed: 2', to its closing quote.
std::string_view takeColumnName(std::string_view& text)
{
    if (text.empty() || (text.front() != '\'' && text.front() != '"'))
        return takeWord(text);
    const std::size_t close = text.find(text.front(), 1);
    const std::string_view name = text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
    // An unclosed quote makes the rest of the text the name; the minimum then keeps the cut within
    // the text, as 'ab has 3 characters but name.size() + 2 is 4.
    text.remove_prefix(std::min(text.size(), name.size() + 2));
    return name;
}

} // namespace

void selectInSheet(const WordCall& call)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    endElementEdit();
    std::string_view rest = trimLeft(trimLeft(call.value), "@");
    // A sheet named after a file with blanks is reached by its variable, as "my data" by my_data.
    const std::string name = sheetNameFor(takeWord(rest));
    // An empty name keeps the current sheet.
    if (!name.empty() && !openDataSlot(name))
        return;
    shell().showPane(Pane::Sheet);
    shell().setFileMenu("DataFrame", true);
    setPageExtents(geometry);
    if (call.number == clearEverything)
        clearSheetSelections();

    while (!(rest = trimLeft(rest)).empty()) {
        if (rest.starts_with('[')) {
            const std::string_view list = rest.substr(0, rest.find(']'));
            selectListedRows(list);
            rest.remove_prefix(std::min(rest.size(), list.size() + 1));
        } else if (const std::string_view column = takeColumnName(rest); !column.empty()) {
            if (const int field = findSheetColumn(column); field >= 0)
                curSheetSlot().columnMark.at(field) = static_cast<ColumnMark>(call.number & markBits);
            else
                printOutf("!The sheet \"%s\" has no column \"%s\".\n", curSheetName(), column);
        }
    }
    showSheetSelections();
}

// Indexes outside the sheet are dropped silently: with 10 rows, 8 to 20 selects rows 8 and 9.
void selectRowRange(std::int64_t first, std::int64_t end)
{
    end = std::min(end, std::ssize(sheetRows(curSheetSlot().root)));
    for (std::int64_t index = std::max<std::int64_t>(first, 0); index < end; ++index)
        selectSheetRow(static_cast<int>(index));
}

// Resets the slot's sheetFlags too, and leaves the repaint to showSheetSelections.
void clearSheetSelections()
{
    curSheetSlot().columnMark.fill(ColumnMark::None);
    clearSheetRowSelection();
    dataSlots()[curSheet()].sheetFlags = {};
}

void showSheetSelections()
{
    shell().redraw(Pane::Sheet);
    if (auto* listener = dynamic_cast<CommandTarget*>(dialogs().columns.data()))
        listener->command(Cmd::Refresh);
}

} // namespace tavrik
