/*
 * Shows the current sheet's columns in a modeless dialog where they can be given X, Y or Z roles,
 * moved, and have their display widths set. The list is rebuilt from the sheet's names row after
 * each change and on a Refresh command, and each line carries its field index for the actions to
 * use. Roles are written twice, to the sheet's own marks and to a symbol list keyed by sheet and
 * column name. Rebuilding destroys the list items, so an action reads the selection before it
 * calls `fill()`.
 */
#include "data/view/column_management.h"

#include "data/cell_number.h"
#include "data/data_slots.h"
#include "data/sheet_edit.h"
#include "data/sheet_rows.h"
#include "data/sheet_to_python.h"
#include "data/view/sheet_canvas.h"
#include "elements/attr_line.h"
#include "elements/data_row.h"
#include "elements/messages.h"
#include "elements/symbols.h"
#include "shell/commands.h"
#include "shell/flag_words.h"
#include "shell/qt_text.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "ui/dialogs.h"
#include "ui/icons.h"
#include "ui/views.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrik {
namespace {

/// Where each column's role is also kept, under "sheet.column", for the columns of a DataFrame of that name.
constexpr SymList columnRoles = SymList::Spare4;

// The maximum width is stored as a number of steps above the base: 0 means 8, 3 means 8 + 3 * 4 =
// 20, and the largest one offered, 15, means 68.
constexpr int widthBase = 8;
constexpr int widthStep = 4;
// Upper limit on the entries of one box; with step 1 from 0 it ends the choices at 29.
constexpr int settingCount = 30;

// The mark is used directly as an index, so the letters have to stay in the order of the
// `ColumnMark` values, None first.
std::string_view roleLetter(ColumnMark mark)
{
    constexpr std::string_view letters[] = {"", "X", "Y", "Z"};
    return letters[static_cast<int>(mark)];
}

/// A column name as the sheet shows it, as pandas reads it: decoded, and without the quotes of the CSV field.
std::string shownName(std::string_view stored)
{
    // A single leading space is dropped before decoding, so that a quoted field after a comma and
    // space starts with its quote. A name that decodes to nothing is shown as np.NaN.
    const std::string name = fieldValue(stored.starts_with(' ') ? stored.substr(1) : stored);
    return name.empty() ? "np.NaN" : name;
}

class ColumnManagementDialog : public QDialog, public CommandTarget {
public:
    explicit ColumnManagementDialog(QWidget* parent) : QDialog(parent, Qt::Tool), columns_(new QListWidget)
    {
        setObjectName("ColumnManagementDialog");
        setWindowTitle("Column Management");
        columns_->setSelectionMode(QAbstractItemView::ExtendedSelection);
        connect(columns_, &QListWidget::itemDoubleClicked, this, [this] { mark(ColumnMark::X); });

        auto* const layout = new QVBoxLayout(this);
        layout->addWidget(columns_);
        auto* const buttons = new QGridLayout;
        // Up is +1 and means towards a lower field index, since `shift()` subtracts the direction.
        addButton(*buttons, 0, 0, "Shift Up", "up", [this] { shift(1); });
        addButton(*buttons, 0, 1, "Shift Dn", "down", [this] { shift(-1); });
        addButton(*buttons, 1, 0, "Set to X", "x", [this] { mark(ColumnMark::X); });
        addButton(*buttons, 1, 1, "Set to Y", "y", [this] { mark(ColumnMark::Y); });
        addButton(*buttons, 2, 0, "Set to Z", "z", [this] { mark(ColumnMark::Z); });
        addButton(*buttons, 2, 1, "Clear All", "_no", [this] { clearAll(); });
        layout->addLayout(buttons);
        auto* const withNames = new QCheckBox("Include Column Names"); // which nothing reads yet
        withNames->setEnabled(false);
        withNames->setToolTip("Not available in this release.");
        layout->addWidget(withNames);

        auto* const form = new QFormLayout;
        digits_ = addSetting(*form, "Significant Digits Displayed", 0, 1, columnDigits);
        minimum_ = addSetting(*form, "Minimum Column Width", 0, 1, settings().sys4Flags.get(Sys4Word::minimumDigits));
        // The stored step count is turned back into a width here because the box is searched by
        // width, not by step.
        maximum_ = addSetting(*form, "Maximum Column Width", widthBase, widthStep,
                              widthBase + widthStep * settings().sys4Flags.get(Sys4Word::columnWidth));
        layout->addLayout(form);
        auto* const adjust = new QPushButton("Adjust");
        connect(adjust, &QPushButton::clicked, this, [this] { applySettings(); });
        auto* const close = new QPushButton("Close");
        connect(close, &QPushButton::clicked, this, &QDialog::close);
        auto* const bottom = new QHBoxLayout;
        bottom->addWidget(adjust);
        bottom->addWidget(close);
        layout->addLayout(bottom);
        fill();
    }

    // Returns true only for the command it handled; false tells the sender that this dialog did
    // not take it.
    bool command(Cmd id, const CommandArgument& = {}) override
    {
        if (id != Cmd::Refresh)
            return false;
        fill();
        return true;
    }

private:
    void addButton(QGridLayout& grid, int row, int column, const char* text, std::string_view icon,
                   const std::function<void()>& action)
    {
        auto* const button = new QPushButton(namedIcon(icon), text);
        // Qt makes push buttons in a dialog auto-default, so without this the Enter key could
        // press one of them.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, action);
        grid.addWidget(button, row, column);
    }

    QComboBox* addSetting(QFormLayout& form, const char* label, int first, int step, int current)
    {
        auto* const box = new QComboBox;
        // Whichever limit is reached first ends the list. From 0 in steps of 1 the count stops it
        // after 30 entries; from 8 in steps of 4 the value stops it at 68, after 16 entries.
        for (int index = 0; index < settingCount && first + index * step <= widthBase + widthStep * 15; ++index)
            box->addItem(QString::number(first + index * step), first + index * step);
        // `findData` returns -1 for a value that is not offered, and the first entry is then
        // selected.
        box->setCurrentIndex(std::max(0, box->findData(current)));
        form.addRow(label, box);
        return box;
    }

    void fill()
    {
        columns_->clear();
        const DataSlot& sheet = curSheetSlot();
        const NodeId header = datasetHeader(sheet.root);
        if (!header)
            return;
        const auto rows = sheetRows(sheet.root);
        // The first row holds the column names as one CSV line in its "id" attribute; a sheet
        // without rows yields no names.
        const std::string names = rows.empty() ? std::string() : rawAttrOf(rows.front(), "id");
        const auto fields = splitRow(names);
        // The second bound keeps the index into `columnMark` inside the range of supported
        // columns.
        for (std::size_t field = 0; field < fields.size() && field < maxSheetColumns; ++field) {
            auto* const line = new QListWidgetItem(
                toQString(fmt::format("{}\t{}", roleLetter(sheet.columnMark[field]), shownName(fields[field]))));
            line->setData(Qt::UserRole, static_cast<int>(field));
            columns_->addItem(line);
        }
    }

    // Walks the lines from top to bottom, so the fields come out in ascending order whatever order
    // they were clicked in. `shift()` relies on this when it takes the front as the first field
    // and the back as the last.
    std::vector<int> selectedFields() const
    {
        std::vector<int> fields;
        for (int index = 0; index < columns_->count(); ++index) {
            if (columns_->item(index)->isSelected())
                fields.push_back(columns_->item(index)->data(Qt::UserRole).toInt());
        }
        return fields;
    }

    // Column Age of sheet sales gives "sales.Age"; a field past the last name gives "sales."
    // alone. The sheet must have its names row, because `front()` is called without a test.
    static std::string roleKey(int field)
    {
        const std::string names = rawAttrOf(sheetRows(curSheetSlot().root).front(), "id");
        const auto fields = splitRow(names);
        return fmt::format("{}.{}", curSheetName(), field < std::ssize(fields) ? shownName(fields[field]) : "");
    }

    static bool anySelected(const std::vector<int>& fields)
    {
        if (fields.empty())
            printOut("!Must select at least one column.\n");
        return !fields.empty();
    }

    void mark(ColumnMark role)
    {
        const std::vector<int> fields = selectedFields();
        if (!anySelected(fields))
            return;
        for (const int field : fields) {
            // The symbol is written only for a column that `markSheetField()` accepted, so the two
            // records of the role agree.
            if (markSheetField(field, role))
                putSymbol(roleKey(field), std::to_string(static_cast<int>(role)), columnRoles);
        }
        fill();
        shell().redraw(Pane::Sheet);
    }

    void clearAll()
    {
        if (!datasetHeader(curSheetSlot().root))
            return;
        // The stored roles are set to 0 column by column from the list, so this has to run while
        // the list still shows the sheet's columns.
        for (int field = 0; field < columns_->count(); ++field)
            putSymbol(roleKey(field), "0", columnRoles);
        curSheetSlot().columnMark.fill(ColumnMark::None);
        clearSheetRowSelection();
        surveySheetRowSelection();
        fill();
        shell().redraw(Pane::Sheet);
    }

    // Fields 3 and 4 moved up give first 3, count 2, and end as fields 2 and 3; moved down they
    // end as 4 and 5.
    void shift(int direction)
    {
        const std::vector<int> fields = selectedFields();
        if (!anySelected(fields))
            return;
        const int first = fields.front();
        const int count = static_cast<int>(fields.size());
        // Field 0 is the index column, so field 1 is already as far up as a column can go.
        if (direction > 0 && first <= 1) {
            printOut("!Can not shift into index column.\n");
            return;
        }
        // The fields are distinct and ascending, so they are contiguous exactly when last minus
        // first is count - 1. Fields 3 and 5 give 2, which is not below the count of 2, and are
        // refused.
        if (fields.back() - first >= count) {
            printOut("!Can only shift contiguous columns.\n");
            return;
        }
        // Covers moving the index column down, which the test above lets through; it ends without
        // a message.
        if (first == 0 || !moveSheetColumns(first, count, direction))
            return;
        refreshSheetFrame();
        shell().redraw(Pane::Sheet);
        // The list must be rebuilt before the lines are selected, as `fill()` replaces the items.
        // Selecting the columns at their new place lets the same button be pressed again to move
        // them further.
        fill();
        for (int field = first - direction; field < first - direction + count; ++field)
            columns_->item(field)->setSelected(true);
    }

    void applySettings()
    {
        // The working variable and the stored setting are both updated, since the constructor
        // takes its current value from `columnDigits`.
        columnDigits = digits_->currentData().toInt();
        settings().sys4Flags.set(Sys4Word::columnDigits, columnDigits);
        settings().sys4Flags.set(Sys4Word::minimumDigits, minimum_->currentData().toInt());
        // Reverses the conversion made in the constructor: a chosen width of 20 is stored as (20 -
        // 8) / 4 = 3.
        settings().sys4Flags.set(Sys4Word::columnWidth, (maximum_->currentData().toInt() - widthBase) / widthStep);
        // The columns are measured only after the three settings are in place.
        sizeSheetColumns(curSheet());
        shell().redraw(Pane::Sheet);
        shell().redraw(Pane::Panel);
    }

    QListWidget* columns_;
    QComboBox* digits_ = nullptr;
    QComboBox* minimum_ = nullptr;
    QComboBox* maximum_ = nullptr;
};

} // namespace

void showColumnManagement(QWidget* parent)
{
    showModeless(dialogs().columns, new ColumnManagementDialog(parent));
}

} // namespace tavrik
