/*
 * Lets the user give the current sheet's columns the roles X, Y and Z in a tool window that stays
 * open beside the frame. Each role is kept twice, in the slot's columnMark array and as a symbol
 * in SymList::ColumnMarks, and both button paths write the two together. The list is a copy of
 * that state, so a change made here, or the Refresh command, rebuilds it from the current sheet's
 * slot.
 */
#include "frame/column_management.h"

#include "data/data_slots.h"
#include "data/sheet_rows.h"
#include "elements/symbols.h"
#include "frame/frame.h"
#include "shell/commands.h"
#include "shell/qt_text.h"
#include "shell/shell.h"
#include "ui/dialogs.h"

#include <QDialog>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

#include <fmt/format.h>

namespace tavrik {

namespace {

// Indexed by the number of a ColumnMark, so the order must follow that enum.
constexpr std::string_view roleLetters[] = {"", "X", "Y", "Z"};

class ColumnManagementDialog : public QDialog, public CommandTarget {
public:
    ColumnManagementDialog() : QDialog(&mainFrame(), Qt::Tool)
    {
        setWindowTitle("Column Management");
        setObjectName("columnManagement");
        columns_ = new QListWidget(this);
        columns_->setSelectionMode(QAbstractItemView::ExtendedSelection);
        auto* layout = new QGridLayout(this);
        layout->addWidget(columns_, 0, 0, 6, 1);
        int row = 0;
        for (const ColumnMark mark : {ColumnMark::X, ColumnMark::Y, ColumnMark::Z}) {
            auto* button = new QPushButton(toQString(fmt::format("Set to {}", roleLetters[int(mark)])), this);
            connect(button, &QPushButton::clicked, this, [this, mark] { markSelected(mark); });
            layout->addWidget(button, row++, 1);
        }
        auto* clear = new QPushButton("Clear All", this);
        connect(clear, &QPushButton::clicked, this, [this] { clearMarks(); });
        layout->addWidget(clear, row++, 1);
        auto* close = new QPushButton("Close", this);
        connect(close, &QPushButton::clicked, this, &QDialog::close);
        layout->addWidget(close, 5, 1);
        connect(columns_, &QListWidget::itemDoubleClicked, this, [this] { markSelected(ColumnMark::X); });
        fill();
    }

    bool command(Cmd id, const CommandArgument& = {}) override
    {
        if (id != Cmd::Refresh)
            return false;
        fill();
        return true;
    }

private:
    /// One line per field after the index column: its role letter, a tab and its name.
    void fill()
    {
        columns_->clear();
        const DataSlot& sheet = curSheetSlot();
        if (sheet.root == 0)
            return;
        const std::vector<std::string> names = sheetColumnNames(curSheetSlot().root);
        // Stops at the shorter of the two lists, so five names give fields 1 to 4 at most and
        // neither is read past its end.
        for (std::size_t field = 1; field < names.size() && field < sheet.columnMark.size(); ++field) {
            const auto mark = static_cast<std::size_t>(sheet.columnMark[field]);
            auto* item = new QListWidgetItem(toQString(fmt::format("{}\t{}", roleLetters[mark], names[field])));
            item->setData(Qt::UserRole, static_cast<int>(field));
            columns_->addItem(item);
        }
    }

    void markSelected(ColumnMark mark)
    {
        DataSlot& sheet = curSheetSlot();
        const std::vector<std::string> names = sheetColumnNames(curSheetSlot().root);
        for (const QListWidgetItem* item : columns_->selectedItems()) {
            const auto field = static_cast<std::size_t>(item->data(Qt::UserRole).toInt());
            // The sheet may have changed since the list was filled, so a field it no longer has is
            // passed over.
            if (field >= names.size() || field >= sheet.columnMark.size())
                continue;
            sheet.columnMark[field] = mark;
            // Setting the column Price of a sheet named Sales to Z writes the symbol Sales.Price
            // with the number of that mark, 3 by roleLetters.
            putSymbol(fmt::format("{}.{}", curSheetName(), names[field]), fmt::format("{}", int(mark)),
                      SymList::ColumnMarks);
        }
        // Comes after the loop because clearing the list deletes the items that the loop walks. It
        // also drops the selection.
        fill();
        shell().redraw(Pane::Sheet);
    }

    // Works on every column, selected or not, and drops the sheet's row selection too.
    void clearMarks()
    {
        const std::vector<std::string> names = sheetColumnNames(curSheetSlot().root);
        for (std::size_t field = 1; field < names.size(); ++field)
            putSymbol(fmt::format("{}.{}", curSheetName(), names[field]), "0", SymList::ColumnMarks);
        curSheetSlot().columnMark.fill(ColumnMark::None);
        clearSheetRowSelection();
        fill();
        shell().redraw(Pane::Sheet);
    }

    QListWidget* columns_;
};

} // namespace

void openColumnManagement()
{
    auto* dialog = new ColumnManagementDialog;
    dialog->resize(dialog->sizeHint().expandedTo({340, 340}));
    showModeless(dialogs().columns, dialog);
}

} // namespace tavrik
