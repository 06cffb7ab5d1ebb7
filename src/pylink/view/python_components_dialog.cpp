/*
 * Shows the interpreters and, below the chosen settings, either the global names or the packages
 * of the current one. Buttons, check boxes and double clicks all end in the same few methods,
 * which mostly finish by listing the globals anew. Each listing first refreshes the interpreter
 * lines, then clears and refills the one object list. The filters live in the shared settings, not
 * in the dialog.
 */
#include "pylink/view/python_components_dialog.h"

#include "elements/messages.h"
#include "pylink/client.h"
#include "pylink/interpreters.h"
#include "pylink/priming.h"
#include "pylink/python_objects.h"
#include "shell/commands.h"
#include "shell/flag_words.h"
#include "shell/qt_text.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "shell/view_kind.h"
#include "ui/icons.h"
#include "ui_python_components_dialog.h"

#include <QAction>
#include <QHeaderView>

namespace tavrik {
namespace {

// The order must match the texts that ObjectRow hands to its base class.
enum Column { EntityColumn, TypeColumn, ValueColumn };
constexpr int entityWidth = 190;
constexpr int typeWidth = 210;
constexpr int noColumn = -1;

/// A row that sorts without regard to case.
class ObjectRow : public QTreeWidgetItem {
public:
    // The row adds itself to the list, which then owns it and deletes it on `clear()`; callers
    // need not keep the pointer.
    ObjectRow(QTreeWidget* list, const PythonObject& object, std::string_view icon)
        : QTreeWidgetItem({toQString(object.name), toQString(object.type), toQString(object.value)})
    {
        setIcon(EntityColumn, namedIcon(icon));
        list->addTopLevelItem(this);
    }

    bool operator<(const QTreeWidgetItem& other) const override
    {
        // Reached through the row's tree, so rows can be compared only while they are in one.
        // Ignoring case puts "alpha" before "Zeta".
        const int column = treeWidget()->sortColumn();
        return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
    }
};

void printObject(const QTreeWidgetItem* row)
{
    // The row of a package has no type, and names nothing that could be printed.
    if (row->text(TypeColumn).isEmpty())
        return;
    // The first column holds an expression, so the row "df" runs print(df).
    runScript("print(" + row->text(EntityColumn).toStdString() + ")", {.output = RunOutput::Trace});
}

void printNotAvailable()
{
    printOut("!Not available in this release.\n");
}

} // namespace

PythonComponentsDialog::PythonComponentsDialog(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::PythonComponentsDialog>())
{
    ui_->setupUi(this);
    ui_->objects->setColumnWidth(EntityColumn, entityWidth);
    ui_->objects->setColumnWidth(TypeColumn, typeWidth);
    // Must precede `setSortingEnabled`, which sorts at once by the header's current column. With
    // no column the rows keep the order in which they arrive until the user clicks a header.
    ui_->objects->header()->setSortIndicator(noColumn, Qt::AscendingOrder);
    ui_->objects->setSortingEnabled(true);
    // One line for each record, in the same order: a line's row number serves as the interpreter
    // index everywhere below.
    for (const InterpreterRec& record : interpreters())
        ui_->interpreters->addItem(toQString(record.version + "\t" + record.path));
    // `item` gives null when there is no such line, as with an empty list of interpreters.
    if (QListWidgetItem* line = ui_->interpreters->item(embeddedInterpreter))
        line->setText(line->text() + "  (embedded)");
    connectCommands();
    listPyGlobals();
}

// Defined here, where the generated Ui class is complete, because `ui_` deletes it.
PythonComponentsDialog::~PythonComponentsDialog() = default;

void PythonComponentsDialog::connectCommands()
{
    const auto connectOption = [this](QCheckBox* box, Sys3 option) {
        // Set before the signal is connected, or a box that starts out checked would already
        // trigger a listing.
        box->setChecked(settings().sys3Flags.has(option));
        connect(box, &QCheckBox::toggled, this, [this, option](bool on) {
            settings().sys3Flags.set(option, on);
            listPyGlobals();
        });
    };
    connectOption(ui_->ownNames, Sys3::ListOwnNames);
    connectOption(ui_->dataOnly, Sys3::ListDataOnly);
    // `clicked` comes from the user only, so unchecking the box in the handler doesn't call it
    // again, as `toggled` would.
    connect(ui_->autoPrime, &QCheckBox::clicked, this, [this] {
        ui_->autoPrime->setChecked(false);
        printNotAvailable();
    });

    connect(ui_->modules, &QPushButton::clicked, this, [this] { listPyModules(); });
    connect(ui_->prime, &QPushButton::clicked, this, [this] {
        // The scripts may bind new names, so the list is fetched again.
        runPrimeScripts();
        listPyGlobals();
    });
    connect(ui_->develop, &QPushButton::clicked, this, [this] { develop(); });
    connect(ui_->configure, &QPushButton::clicked, this, printNotAvailable);
    connect(ui_->restart, &QPushButton::clicked, this, [this] { restart(); });
    connect(ui_->closeButton, &QPushButton::clicked, this, &QDialog::accept);

    connect(ui_->interpreters, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* line) { chooseInterpreter(ui_->interpreters->row(line)); });
    connect(ui_->objects, &QTreeWidget::itemDoubleClicked, this, printObject);
    ui_->objects->addAction(addAction("Refresh list", this, [this] { listPyGlobals(); }));
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void PythonComponentsDialog::showInterpreters()
{
    const int current = currentInterpreter();
    for (int index = 0; index < ui_->interpreters->count(); ++index) {
        QListWidgetItem& line = *ui_->interpreters->item(index);
        line.setIcon(namedIcon(index == current ? "py_current" : "py_other"));
        // A bridge whose process has ended is marked before it is chosen.
        const QString ended = "  (ended: Restart starts it again)";
        // The suffix is also the record of what the line shows. It is added or removed only when
        // the state has changed, so repeated calls don't pile it up.
        const bool isEnded = hasEnded(index);
        if (isEnded != line.text().endsWith(ended))
            line.setText(isEnded ? line.text() + ended : line.text().chopped(ended.size()));
        // A default brush gives the line its normal colour back after a restart.
        line.setForeground(isEnded ? QBrush(Qt::gray) : QBrush());
        if (index == current)
            setWindowTitle(toQString(interpreters()[index].path + "   Python Components"));
    }
}

// An interpreter that was never started can't be chosen; the double click then has no effect.
void PythonComponentsDialog::chooseInterpreter(int index)
{
    if (!wasStarted(index))
        return;
    // The choice is stored for the active Pad alone, so other Pads keep their interpreters.
    settings().padInterp.at(shell().frameState().activeEditor) = index;
    // The Pad's tab names the interpreter it now runs on.
    shell().commandTo(editorPane(shell().frameState().activeEditor), Cmd::ShowHistory,
                      shell().frameState().activeEditor);
    listPyGlobals();
}

// Restarts a bridge with its console shown; the embedded interpreter only gets a message.
void PythonComponentsDialog::develop()
{
    if (currentInterpreter() == embeddedInterpreter)
        printOut("!Not available for Jex3.\n");
    else if (restartInterpreter(currentInterpreter(), BridgeConsole::Shown))
        listPyGlobals();
}

void PythonComponentsDialog::restart()
{
    // Read once, so that the message and the restart concern the same interpreter.
    const int index = currentInterpreter();
    printOutf("?Restart Python: %s.\n", interpreterName(index));
    if (restartInterpreter(index))
        listPyGlobals();
}

void PythonComponentsDialog::listPyGlobals()
{
    showInterpreters(); // the user may have gone to another Pad meanwhile
    ui_->objects->clear();
    for (const PythonObject& object : fetchPythonObjects()) {
        // With own names off, "tr_df" is skipped before its type is even looked at.
        if (object.name.starts_with("tr_") && !settings().sys3Flags.has(Sys3::ListOwnNames))
            continue;
        // Types without a look are left out under either setting. With data only on, a DataFrame
        // stays and a module goes.
        const auto look = lookOfPythonType(object.type);
        if (look && (look->isData || !settings().sys3Flags.has(Sys3::ListDataOnly)))
            new ObjectRow(ui_->objects, object, look->icon);
    }
}

void PythonComponentsDialog::listPyModules()
{
    showInterpreters();
    ui_->objects->clear();
    // Only the name is filled in. The empty type is how `printObject` recognises a package; a
    // failed query leaves the list empty.
    for (const std::string& name : installedDistributions(currentInterpreter()).value_or(std::vector<std::string>()))
        new ObjectRow(ui_->objects, {name}, "py_module");
}

} // namespace tavrik
