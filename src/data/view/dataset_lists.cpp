/*
 * Provides the picker dialogs that store the current sheet as a Python value, load or print a
 * DataFrame, embed an open sheet, and ask which sheet a button fills. Each dialog fills a list of
 * names, takes the user's choice from the list or a text box, and then calls a sheet function or
 * runs a short Python script. Names pass through `sheetIdentifier()` before they go into a script,
 * so the script refers to a variable and not to the sheet's title. Most are opened without waiting
 * and act by themselves; `askDatasetName()` runs its dialog modally and returns the choice.
 */
#include "data/view/picker_dialog.h"
#include "data/view/python_pickers.h"

#include "data/data_slots.h"
#include "data/page_extents.h"
#include "data/sheet_to_python.h"
#include "data/view/sheet_canvas.h"
#include "documents/sheet_tables.h"
#include "elements/messages.h"
#include "platform/text.h"
#include "pylink/client.h"
#include "shell/qt_text.h"
#include "shell/shell.h"
#include "ui/picker.h"
#include "ui/views.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace tavrik {
namespace {

// Follows a proposed name in the list. `freeName()` compares only the start of a line, so a line
// with this note still counts as using its name.
constexpr std::string_view unassignedNote = " (Unassigned name)";

struct KindLook {
    std::string_view defaultStem; ///< of the proposed new names: df0, df1...
    PyTableKind table;
};

// Indexed by the numeric value of `NameListKind`, so the entries have to follow the order of its
// enumerators. Datasets has no entry, and `openNameList()` sends that kind to another dialog.
constexpr std::array<KindLook, 5> kindLooks = {{
    {"df", PyTableKind::DataFrame},
    {"ser", PyTableKind::Series},
    {"arr", PyTableKind::Array},
    {"mat", PyTableKind::Matrix},
    {"lst", PyTableKind::List},
}};

/// The names that a list of this kind offers. A list of lists may replace any value.
std::vector<std::string> namesOfKind(NameListKind kind)
{
    // Filters a fresh listing of the workspace by one tag, keeping the order of the listing.
    const auto only = [](VarTag wanted) {
        std::vector<std::string> names;
        for (const WorkspaceName& name : listWorkspace()) {
            if (name.tag == wanted)
                names.push_back(name.name);
        }
        return names;
    };
    switch (kind) {
    case NameListKind::DataFrame:
        return only(VarTag::DataFrame);
    case NameListKind::Series:
        return only(VarTag::Series);
    case NameListKind::Array:
        return only(VarTag::Array);
    case NameListKind::Matrix:
        return only(VarTag::Matrix);
    // Open sheets are not workspace names; `EmbedDatasetDialog` lists them from the data slots.
    case NameListKind::Datasets:
        return {};
    case NameListKind::List:
        break;
    }
    // A sheet is stored under a name; a DataFrame's column is no place for a list of rows.
    std::vector<std::string> names;
    for (const WorkspaceName& name : listWorkspace())
        names.push_back(name.name);
    return names;
}

/// The first of stem0, stem1... that no line begins with.
std::string freeName(std::string_view stem, const std::vector<std::string>& lines)
{
    // Matching is by prefix and ignores case, so a longer name blocks a shorter one. With lines
    // df0 and df10, df0 is taken, df1 is taken too because df10 begins with it, and df2 is
    // returned.
    for (std::size_t number = 0;; ++number) {
        const std::string name = fmt::format("{}{}", stem, number);
        const bool taken = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.size() >= name.size() && equalsNoCase(std::string_view(line).substr(0, name.size()), name);
        });
        // The second test bounds the search: with n lines the candidate numbered n + 1 is returned
        // at the latest, without regard to whether it is taken.
        if (!taken || number > lines.size())
            return name;
    }
}

// Leaves out empty slots and the two sheets with reserved names.
bool isListedSheet(const DataSlot& slot)
{
    return slot.root && slot.name != seriesSheetName && slot.name != tableSheetName;
}

/// A name of the workspace, or one that the user typed for a new value.
std::string variableName(const std::string& name)
{
    // The user is told when the name had to change, because later scripts must use the changed
    // form.
    const std::string variable = sheetIdentifier(name);
    if (variable != name)
        printOutf("?'%s' is stored as '%s'.\n", name, variable);
    return variable;
}

/// Stores the current sheet under a name of the workspace, and may load it back and print it.
class DatasetListDialog : public PickerDialog {
public:
    DatasetListDialog(NameListKind kind, QWidget* parent)
        : PickerDialog("DatasetListDialog", parent), kind_(kind), edit_(new QLineEdit)
    {
        list_->setSelectionMode(QAbstractItemView::SingleSelection);
        auto* const note = new QLabel(" Enter new name here");
        note->setAlignment(Qt::AlignCenter);
        layout_->addWidget(note);
        layout_->addWidget(edit_);
        auto* const buttons = new QHBoxLayout;
        // The number is a set of bits: 0 only saves, and "+Both" combines the load and print bits
        // into 3.
        const std::pair<const char*, int> actions[] = {
            {"Save", 0}, {"+Load", loadBit}, {"+Print", printBit}, {"+Both", loadBit | printBit}};
        for (const auto& [text, action] : actions) {
            auto* const button = new QPushButton(text);
            button->setAutoDefault(false);
            // The init-capture copies the value into the lambda, which outlives this loop; the
            // loop's own binding is gone by the time the button is clicked.
            connect(button, &QPushButton::clicked, this, [this, action = action] { store(action); });
            buttons->addWidget(button);
        }
        layout_->addLayout(buttons);
        connect(edit_, &QLineEdit::returnPressed, this, [this] { store(0); });
        connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* line) {
            // The text box may still hold a name, filled in by `fill()` or typed, and `store()`
            // passes that text to `chosenName()`. Clearing it leaves the double-clicked line as
            // the choice.
            edit_->clear();
            list_->setCurrentItem(line);
            store(0);
        });
        fill();
        resize(320, 240);
        placeAtCursor();
    }

    NameListKind kind() const { return kind_; }

private:
    static constexpr int loadBit = 1;
    static constexpr int printBit = 2;

    const KindLook& look() const { return kindLooks.at(static_cast<std::size_t>(kind_)); }

    void fill()
    {
        const std::vector<std::string> names = namesOfKind(kind_);
        // The proposed new name takes row 0, so the existing name at index i stands in row i + 1.
        addLine(freeName(look().defaultStem, names) + std::string(unassignedNote), "py_current");
        for (const std::string& name : names)
            addLine(name, "py_table");
        // The sheet's own variable comes first when it is there.
        const std::string own = sheetIdentifier(curSheetName());
        const auto found = std::find(names.begin(), names.end(), own);
        // When the sheet already has a variable of its own name, that line is selected and its
        // name is put in the text box, so Save replaces the variable by default. At index 2 of the
        // names it is row 3.
        if (found != names.end()) {
            list_->setCurrentRow(static_cast<int>(found - names.begin()) + 1);
            edit_->setText(toQString(own));
        } else {
            list_->setCurrentRow(0);
        }
    }

    void store(int action)
    {
        const auto chosen = chosenName(edit_->text().toStdString());
        // Without a choice the dialog stays open for another try.
        if (!chosen)
            return;
        const auto name = variableName(*chosen);
        const DataSlot& sheet = curSheetSlot();
        // A Series needs one marked column besides the sheet, so it takes its own path; the other
        // kinds are built from the whole tree.
        if (kind_ != NameListKind::Series)
            buildPyTable(sheet.root, look().table, name);
        else
            storeSeries(sheet, name);
        // The scripts run after the value is stored, since they read it back by name. Loading
        // comes before printing when both bits are set.
        if (action & loadBit)
            runScript(fmt::format("tr.gen.load({})\n", name));
        if (action & printBit)
            runScript(fmt::format("print ({})\n", name));
        closePicker();
    }

    /// A sheet's index and its first X column; on the SERIES sheet, the index and values pair of the first X column.
    static void storeSeries(const DataSlot& sheet, const std::string& name)
    {
        // Takes the lowest field marked X; further X marks have no effect here.
        const auto x = std::find(sheet.columnMark.begin(), sheet.columnMark.end(), ColumnMark::X);
        if (x == sheet.columnMark.end()) {
            printOut("!Mark a column X to make it a Series.\n");
            return;
        }
        const auto field = static_cast<std::size_t>(x - sheet.columnMark.begin());
        // Here columns stand in pairs, an even field for the index and the odd one after it for
        // the values. Clearing or setting the lowest bit finds both from either half: fields 4 and
        // 5 each give the pair 4 and 5. On other sheets field 0 is the index.
        if (sheet.name == seriesSheetName)
            genSeries(name, field & ~std::size_t{1}, field | 1);
        else
            genSeries(name, 0, field);
    }

    NameListKind kind_;
    QLineEdit* edit_;
};

/// Embeds one of the open sheets into the Report.
class EmbedDatasetDialog : public PickerDialog {
public:
    explicit EmbedDatasetDialog(QWidget* parent) : PickerDialog("EmbedDatasetDialog", parent)
    {
        list_->setSortingEnabled(true);
        for (const DataSlot& slot : dataSlots()) {
            if (isListedSheet(slot))
                addLine(slot.name, "file_data");
        }
        list_->sortItems();
        auto* const embed = new QPushButton("Embed");
        embed->setDefault(true);
        connect(embed, &QPushButton::clicked, this, [this] { this->embed(); });
        connect(list_, &QListWidget::itemDoubleClicked, this, [this] { this->embed(); });
        layout_->addWidget(embed);
        resize(260, 220);
        placeAt(views().sheet, {55, 40});
    }

private:
    void embed()
    {
        // In Qt an item can be current without being selected, so both are tested before its text
        // counts as a choice.
        const auto name = list_->currentItem() && list_->currentItem()->isSelected() ? currentText() : std::nullopt;
        if (!name) {
            printOut("!Must make a selection first or simply double click the entry.\n");
            return;
        }
        // A line holds only the sheet's name, so the slot is searched for again by name. Its
        // distance from `begin()` is the slot number passed on; if no slot matches, nothing is
        // embedded.
        const auto slot = std::find_if(dataSlots().begin() + 1, dataSlots().end(),
                                       [&](const DataSlot& sheet) { return sheet.root && sheet.name == *name; });
        if (slot != dataSlots().end())
            sheetToMarkerAlt(*name, DataSlotId(static_cast<int>(slot - dataSlots().begin())));
        closePicker();
    }
};

/// Chooses a DataFrame to load as a sheet or print, or the sheet that a Dataset button fills.
class StoreDialog : public PickerDialog {
public:
    enum class Use { Load, PrintToReport, PrintToTrace, ButtonSheet };

    // One dialog serves four uses, and `use_` decides its note, its button text, its lines and
    // what `choose()` does.
    StoreDialog(Use use, std::string_view buttonId, QWidget* parent)
        : PickerDialog("StoreDialog", parent), use_(use), edit_(new QLineEdit)
    {
        list_->setSelectionMode(QAbstractItemView::SingleSelection);
        auto* const note = new QLabel(noteText());
        note->setAlignment(Qt::AlignCenter);
        layout_->addWidget(note);
        layout_->addWidget(edit_);
        // A new name can be typed only when a button's sheet is chosen. In the other uses the box
        // stays hidden and empty, so the choice comes from the list.
        edit_->setVisible(use_ == Use::ButtonSheet);
        auto* const buttons = new QDialogButtonBox;
        buttons->addButton(buttonText(), QDialogButtonBox::AcceptRole);
        buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
        connect(buttons, &QDialogButtonBox::accepted, this, [this] { choose(); });
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout_->addWidget(buttons);
        connect(edit_, &QLineEdit::returnPressed, this, [this] { choose(); });
        connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
            edit_->clear();
            choose();
        });
        fill(buttonId);
        resize(300, 240);
        placeAt(views().sheet, {55, 40});
    }

    // Set only for `Use::ButtonSheet`, and read by `askDatasetName()` once `exec()` has returned.
    std::string chosen;

private:
    QString noteText() const
    {
        switch (use_) {
        case Use::Load:
            return "Load Spreadsheet from DataFrame";
        case Use::PrintToReport:
            return "Print DataFrame to Report";
        case Use::PrintToTrace:
            return "Print DataFrame to Trace";
        case Use::ButtonSheet:
            return "Load Document Dataset";
        }
        return {};
    }

    QString buttonText() const { return use_ == Use::Load ? "Load" : use_ == Use::ButtonSheet ? "Save" : "Print"; }

    void fill(std::string_view buttonId)
    {
        std::vector<std::string> lines = namesOfKind(NameListKind::DataFrame);
        // Every insertion goes to the front, so the lines end up reversed: the current sheet if it
        // qualifies, a free name, the button's id, then the DataFrames.
        if (use_ == Use::ButtonSheet) {
            lines.insert(lines.begin(), std::string(buttonId) + " (Button ID)");
            // The button's id is already in the list at this point and counts as taken: an id of
            // df0 makes the proposal df1.
            lines.insert(lines.begin(), freeName("df", lines) + std::string(unassignedNote));
            // The current sheet is added only when it has a name, that name does not begin with
            // the series sheet's, and no line equals it exactly, so a sheet already stored as a
            // DataFrame is not listed twice.
            const std::string sheet = curSheetName();
            if (!sheet.empty() && !sheet.starts_with(seriesSheetName) &&
                std::find(lines.begin(), lines.end(), sheet) == lines.end())
                lines.insert(lines.begin(), sheet + std::string(unassignedNote));
        }
        for (const std::string& line : lines)
            addLine(line, "py_table");
        list_->setCurrentRow(0);
    }

    void choose()
    {
        const auto picked = chosenName(edit_->text().toStdString());
        if (!picked)
            return;
        const std::string& text = *picked;
        switch (use_) {
        // Ends with `accept()` and not `closePicker()`, so that the waiting `exec()` returns
        // Accepted.
        case Use::ButtonSheet:
            chosen = text;
            accept();
            return;
        case Use::Load:
            runScript(fmt::format("tr.gen.load({})\n", sheetIdentifier(text)));
            // The page extents are set again after the load and before the redraw, because the
            // script may have replaced the sheet they describe.
            setPageExtents(shell().canvasGeometry());
            shell().redraw(Pane::Sheet);
            shell().redraw(Pane::Panel);
            break;
        case Use::PrintToReport:
        case Use::PrintToTrace:
            // Both print uses run the same script; only the output they name differs.
            runScript(fmt::format("print ({})\n", sheetIdentifier(text)),
                      {.output = use_ == Use::PrintToReport ? RunOutput::Report : RunOutput::Trace});
            break;
        }
        closePicker();
    }

    Use use_;
    QLineEdit* edit_;
};

} // namespace

void openNameList(NameListKind kind)
{
    // An open list of the same kind stays as it is; a list of another kind gives way to the one asked for.
    QDialog* const open = dialogs().picker;
    // `dynamic_cast` gives null both when no picker is open and when the open one is of another
    // class, so one test covers both cases.
    const auto* const list = dynamic_cast<const DatasetListDialog*>(open);
    if ((list && list->kind() == kind) || (kind == NameListKind::Datasets && dynamic_cast<EmbedDatasetDialog*>(open)))
        return;
    if (kind == NameListKind::Datasets)
        (new EmbedDatasetDialog(views().frame))->open();
    else
        (new DatasetListDialog(kind, views().frame))->open();
}

void openStoreDialog(StoreAction action)
{
    // Without a named current sheet no dialog opens.
    if (curSheetName().empty())
        return;
    // Indexed by the value of `StoreAction`, so the entries must keep the order of its
    // enumerators. `ButtonSheet` is absent because only `askDatasetName()` uses it.
    constexpr StoreDialog::Use uses[] = {StoreDialog::Use::Load, StoreDialog::Use::PrintToReport,
                                         StoreDialog::Use::PrintToTrace};
    (new StoreDialog(uses[static_cast<int>(action)], {}, views().frame))->open();
}

// Blocks until the user decides. A picker that is already open is closed first, then this dialog
// is entered as the current one. It lives on the stack, so `chosen` can still be read after it
// closes. Cancelling, or an empty choice, returns nullopt.
std::optional<std::string> askDatasetName(std::string_view buttonId)
{
    closePicker();
    StoreDialog dialog(StoreDialog::Use::ButtonSheet, buttonId.empty() ? "no_id" : buttonId, views().frame);
    dialogs().picker = &dialog;
    if (dialog.exec() != QDialog::Accepted || dialog.chosen.empty())
        return std::nullopt;
    return dialog.chosen;
}

} // namespace tavrik
