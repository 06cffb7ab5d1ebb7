/*
 * Shows a modal dialog that lists the rules picked for simulation and leads to the guide for
 * installing Python. The constructor builds all the widgets and fills the rule list once, from the
 * rule index as it stands at that moment. The dialog ends through Help, which opens the guide in
 * its pane, or through Cancel, and hands no result back to its caller.
 */
#include "data/view/python_pickers.h"
#include "diagrams/interaction.h"

#include "elements/element_rows.h"
#include "elements/element_type.h"
#include "elements/messages.h"
#include "panels/rule_index.h"
#include "shell/commands.h"
#include "shell/folders.h"
#include "shell/qt_text.h"
#include "shell/shell.h"
#include "ui/icons.h"
#include "ui/views.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavrik {
namespace {

constexpr std::string_view installGuide = "InstallPython.gd.rtf";

/// The rules to simulate: the one whose menu opened the dialog, and those that are selected. The kind of a rule stays
/// as it is: a grammar taken for a net here would be written back as one by the next edit of its head.
std::vector<std::string> simulationRules()
{
    std::vector<std::string> selected;
    for (int entry = 1; entry < ruleIndexCount(); ++entry) {
        const int row = ruleIndex[entry].elem;
        const Element& head = elem(row);
        // Only a rule's entry row counts, so other rows that the index points to are passed over.
        if (!head.routeFlags.has(RouteFlag::Entry) || !head.is(ElemType::Rule))
            continue;
        // Either condition is enough. A rule that is both selected and the menu's own is still
        // listed once, because each index entry is tested once.
        if (!head.flags.has(ElemFlag::Selected) && row != shell().interaction().menuCommandElement)
            continue;
        selected.push_back(elemTitle(row));
    }
    return selected;
}

// The widgets are created without a parent. Qt gives them to the dialog when their layout joins
// the dialog's layout, and the dialog then deletes them.
class SimulationControlDialog : public QDialog {
public:
    explicit SimulationControlDialog(QWidget* parent) : QDialog(parent)
    {
        setObjectName("SimulationControlDialog");
        setWindowTitle("     Simulation Control");
        auto* const layout = new QVBoxLayout(this);
        auto* const assignments = new QLabel("Assignments");
        assignments->setAlignment(Qt::AlignCenter);
        layout->addWidget(assignments);
        auto* const assignmentList = new QListWidget;
        assignmentList->setSelectionMode(QAbstractItemView::MultiSelection);
        layout->addWidget(assignmentList);

        auto* const system = new QPlainTextEdit(
            toQString(fmt::format("Operating system type: {}.\n", sizeof(void*) == 8 ? "64_bit" : "32_bit")));
        system->setReadOnly(true);
        system->setMaximumHeight(48);
        layout->addWidget(system);

        auto* const rules = new QListWidget;
        // An item built with the list as its parent adds itself to that list and belongs to it, so
        // the pointer need not be kept.
        for (const std::string& rule : simulationRules())
            new QListWidgetItem(namedIcon("method"), toQString(rule), rules);
        // An empty list does not stop the dialog: the message is printed and the window still
        // opens.
        if (rules->count() == 0)
            printOut("!Need to select at least one rule.\n");
        connect(rules, &QListWidget::itemDoubleClicked, this, [rules] {
            if (rules->selectedItems().empty())
                printOut("!Please make a selection.");
        });
        layout->addWidget(rules);

        auto* const kinds = new QHBoxLayout;
        // Nothing reads the kind yet.
        for (const char* kind : {"Places", "Trans", "Gates"}) {
            auto* const choice = new QRadioButton(kind);
            choice->setEnabled(false);
            choice->setToolTip("Not available in this release.");
            kinds->addWidget(choice);
        }
        layout->addLayout(kinds);

        auto* const buttons = new QHBoxLayout;
        auto* const help = new QPushButton("Help");
        connect(help, &QPushButton::clicked, this, [this] { showInstallGuide(); });
        auto* const cancel = new QPushButton("Cancel");
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        for (QPushButton* button : {help, cancel})
            buttons->addWidget(button);
        layout->addLayout(buttons);
    }

private:
    void showInstallGuide()
    {
        // The pane is brought up before the command that loads the guide into it.
        shell().showPane(Pane::Guide);
        shell().commandTo(Pane::Guide, Cmd::OpenRtf, szInstallDir + "/Guides/" + std::string(installGuide));
        // Closing the dialog matters here, since a modal window would keep the user from reaching
        // the guide.
        accept();
    }
};

} // namespace

void showSimulationControl()
{
    // The dialog lives on the stack, and exec() returns only once it is closed, so the lambdas
    // that hold its widgets cannot outlast them.
    SimulationControlDialog dialog(views().frame);
    dialog.exec();
}

} // namespace tavrik
