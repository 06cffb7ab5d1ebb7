#include "data/view/sheet_menus.h"

#include "data/data_slots.h"
#include "data/view/sheet_canvas.h"
#include "data/view/sheet_clicks.h"
#include "data/view/sheet_geometry.h"
#include "diagrams/element_edit.h"
#include "documents/view/option_menus.h"
#include "elements/element_rows.h"
#include "shell/commands.h"
#include "shell/edit_buffer.h"
#include "shell/flag_words.h"
#include "shell/interaction.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "ui/menus.h"
#include "ui/views.h"

namespace tavrik {
namespace {

SheetCanvas& canvas()
{
    return *views().sheet;
}

void addPairedList(QMenu& menu, std::string name)
{
    menuFromList(menu, frameMenus ? name : name + "OE");
}

void addDatasetItems(QMenu& menu)
{
    menu.addSeparator();
    addCommand(menu, canvas(), Cmd::NewDataset, "Create New Dataset...");
    addCommand(menu, canvas(), Cmd::Close, "Close Dataset/Spreadsheet");
}

void addEditItems(QMenu& menu)
{
    EditBuffer& editBuffer = shell().interaction().edit;
    addClipboardItems(menu, canvas(), " ");
    for (const Cmd id : {Cmd::CutButton, Cmd::CopyButton})
        findCommand(menu, id)->setEnabled(editBuffer.hasSelection());
}

bool isMarked(int column)
{
    return column >= 1 && column <= maxSheetColumns && curSheetSlot().columnMark[column - 1] != ColumnMark::None;
}

void addHeaderItems(QMenu& menu, int column)
{
    if (column == 0)
        addPairedList(menu, "dfentry");
    else if (column > 1 || !isMarked(column))
        menuFromList(menu, "colentry");
}

void addItemsFor(QMenu& menu, const SheetHit& hit)
{
    if (hit.band == SheetBand::Header) {
        addHeaderItems(menu, hit.cell.column);
        return;
    }
    const bool marked = isMarked(hit.cell.column);
    shell().setFileMenu(hit.band == SheetBand::Frozen && !marked ? "Spreadsheet" : "DataFrame");
    if (marked) {
        addPairedList(menu, "allcells");
        menu.addSeparator();
        addCommand(menu, canvas(), Cmd::Close, "Close SPreadsheet");
    } else if (hit.band == SheetBand::Frozen) {
        addPairedList(menu, hit.inGutter() ? "eachSSrow" : "eachSScell");
    } else if (hit.inGutter()) {
        addPairedList(menu, "rowentry");
    } else if (hit.band == SheetBand::Names) {
        addPairedList(menu, "allcells");
        addDatasetItems(menu);
    } else {
        menuFromList(menu, "eachcell");
        addDatasetItems(menu);
    }
}

} // namespace

void showSheetMenu()
{
    Interaction& interaction = shell().interaction();
    const QPoint at(interaction.mouse.x, interaction.mouse.y);
    const SheetHit hit = hitSheet(at.x(), at.y());
    QMenu menu(&canvas());
    if (hit.onRow() && editedCell() == hit.cell) {
        addEditItems(menu);
    } else if (interaction.edit.row != 0) {
        const bool propertiesOpen = settings().sys2Flags.has({Sys2::ElementInFormula, Sys2::CellInFormula});
        endElementEdit(propertiesOpen ? EditEnd::Cancel : EditEnd::Commit);
        settings().sys2Flags.clear({Sys2::ElementInFormula, Sys2::CellInFormula});
    } else {
        addItemsFor(menu, hit);
        hoverInSheet();
    }
    canvas().redraw();

    // The chosen command looks for the cell that was clicked.
    runPopup(menu, [&interaction, at] {
        interaction.mouse.x = at.x();
        interaction.mouse.y = at.y();
        hitTestCell(HitColumns::All);
    });
    canvas().pointer().hoverColumn = canvas().pointer().hoverRow = noHoverCell;
    canvas().redraw();
}

} // namespace tavrik
