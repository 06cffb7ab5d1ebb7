/*
 * Runs a modal dialog that lists the selected net rules and shows the word size of the platform.
 * Opening it already changes the elements: the constructor calls markNetRules, which turns entry
 * rules into nets, and then fills the list with the titles it returns. The dialog hands no result
 * back to its caller.
 */
#include "diagrams/view/simulation_control.h"

#include "elements/element_rows.h"
#include "elements/messages.h"
#include "panels/rule_index.h"
#include "shell/commands.h"
#include "shell/folders.h"
#include "shell/qt_text.h"
#include "shell/shell.h"
#include "ui/icons.h"
#include "ui/views.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSysInfo>

namespace tavrik {
namespace {

/// Every rule head that starts a net becomes one, whether or not it is selected; the selected ones are listed.
std::vector<std::string> markNetRules()
{
    std::vector<std::string> selected;
    // Starts at 1, so entry 0 of the index is passed over.
    for (int entry = 1; entry < ruleIndexCount(); ++entry) {
        const int head = ruleIndex.at(entry).elem;
        Element& rule = elem(head);
        if (!rule.is(ElemType::Rule) || !rule.routeFlags.has(RouteFlag::Entry))
            continue;
        // The new subtype outlasts the dialog, even after Cancel. The wiring overlay reads it as
        // well, and offers its left button on hovered elements of such a rule.
        rule.subtype = ruleSubtype::petriNet;
        if (rule.flags.has(ElemFlag::Selected))
            selected.push_back(elemTitle(head));
    }
    return selected;
}

// The member widgets are created without a parent. Adding them to the grid, which is installed on
// the dialog, makes them its children, so they are deleted with it.
class SimulationControlDialog : public QDialog {
public:
    explicit SimulationControlDialog(QWidget* parent) : QDialog(parent)
    {
        setWindowTitle("     Simulation Control");
        buildControls();

        const std::vector<std::string> rules = markNetRules();
        // The list takes ownership of each item, so nothing here has to delete them.
        for (const std::string& rule : rules)
            selectedRules_->addItem(new QListWidgetItem(namedIcon("arrow_right"), toQString(rule)));
        // An empty list gives a message but does not keep the dialog from opening.
        if (rules.empty())
            printOut("!Need to select at least one rule.\n");
        system_->setPlainText(toQString(fmt::format("Operating system type: {}_bit.\n", QSysInfo::WordSize)));
    }

private:
    void buildControls()
    {
        auto* grid = new QGridLayout(this);
        grid->addWidget(centred("Assignments"), 0, 0, 1, 2);
        // Each click switches one entry on or off and leaves the others alone.
        assignments_->setSelectionMode(QAbstractItemView::MultiSelection);
        grid->addWidget(assignments_, 1, 0);
        // This stops typing only; the constructor can still set the text afterwards.
        system_->setReadOnly(true);
        grid->addWidget(system_, 1, 1);
        grid->addWidget(centred("Prime"), 2, 0);
        grid->addWidget(centred("Trace"), 2, 1);
        grid->addWidget(selectedRules_, 3, 0);

        // The radio buttons get the dialog as parent once this layout joins the grid. As they then
        // share one parent, Qt lets only one of them be checked at a time.
        auto* kinds = new QVBoxLayout;
        for (const char* kind : {"Places", "Trans", "Gates", ""})
            kinds->addWidget(new QRadioButton(kind));
        kinds->addStretch();
        grid->addLayout(kinds, 3, 1);

        auto* buttons = new QHBoxLayout;
        auto* help = new QPushButton("Help");
        auto* unused = new QPushButton;
        auto* check = new QPushButton;
        auto* load = new QPushButton("Load");
        auto* cancel = new QPushButton("Cancel");
        for (QPushButton* button : {help, unused, check, load, cancel})
            buttons->addWidget(button);
        grid->addLayout(buttons, 4, 0, 1, 2);

        // With the dialog as receiver or context, these connections end when it is destroyed, so
        // the lambdas cannot run on a dead object.
        connect(help, &QPushButton::clicked, this, &SimulationControlDialog::showInstallGuide);
        connect(check, &QPushButton::clicked, this, [this] {
            if (assignments_->selectedItems().isEmpty())
                printOut("!Must select at least one entry.\n");
        });
        connect(selectedRules_, &QListWidget::itemDoubleClicked, this, [this] {
            if (selectedRules_->selectedItems().isEmpty())
                printOut("!Please make a selection.\n");
        });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    }

    static QLabel* centred(const char* text)
    {
        auto* label = new QLabel(text);
        label->setAlignment(Qt::AlignCenter);
        return label;
    }

    // The guide pane is brought up before it is told to load the text. The dialog then closes
    // itself, because as a modal window it would block the guide.
    void showInstallGuide()
    {
        shell().showPane(Pane::Guide);
        shell().commandTo(Pane::Guide, Cmd::OpenRtf, szInstallDir + "/Guides/InstallPython.gd.rtf");
        accept();
    }

    QListWidget* assignments_ = new QListWidget;
    QPlainTextEdit* system_ = new QPlainTextEdit;
    QListWidget* selectedRules_ = new QListWidget;
};

} // namespace

void runSimulationControl()
{
    // The dialog lives on the stack and exec blocks until it is closed, so it is destroyed on
    // return, before its parent frame could delete it.
    SimulationControlDialog dialog(views().frame);
    dialog.exec();
}

} // namespace tavrik
