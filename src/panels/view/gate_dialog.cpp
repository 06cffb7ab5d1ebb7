/*
 * Lets the user pick a gate and move member names into or out of its "im" attribute. The gates and
 * names are read once, when the dialog is built, and kept in list_. Add and Remove take the
 * selected names, rewrite the attribute on the gate's node, fill both lists again from it and
 * redraw the panel. The combo box holds the gates in the order of list_, so its index finds the
 * gate.
 */
#include "panels/view/gate_dialog.h"

#include "elements/attr_line.h"
#include "elements/messages.h"
#include "panels/gates.h"
#include "panels/view/panel_view.h"
#include "shell/qt_text.h"
#include "shell/shell.h"
#include "ui/dialogs.h"
#include "ui/views.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace tavrik {
namespace {

/// Shows one gate at a time, its members split into those assigned and the others. Add and Remove write the gate
/// back at once; Save and Cancel only close.
class GateConfigurationDialog : public QDialog {
public:
    explicit GateConfigurationDialog(QWidget* parent) : QDialog(parent)
    {
        setWindowTitle("Gate Configuration");
        // The member widgets exist already, as their initialisers run before this body. Adding
        // them to the layout makes the dialog their parent, and Qt deletes them with it.
        auto* grid = new QGridLayout(this);
        grid->addWidget(new QLabel("Select Gate"), 0, 0);
        grid->addWidget(gates_, 0, 1, 1, 2);
        grid->addWidget(new QLabel("Select Members"), 1, 0);
        grid->addWidget(new QLabel("Assigned Clearance"), 1, 2);
        grid->addWidget(available_, 2, 0, 3, 1);
        grid->addWidget(assigned_, 2, 2, 3, 1);
        auto* add = new QPushButton("Add");
        auto* remove = new QPushButton("Remove");
        grid->addWidget(add, 2, 1);
        grid->addWidget(remove, 3, 1);
        // The two lists take up rows 2 to 4.
        int row = 5;
        for (const char* option : {"Invisible", "Encrypt", "Broadcast", "Password", "Accept Uploads", "Allow Comments"})
            options_.push_back(new QCheckBox(option));
        for (size_t i = 0; i < options_.size(); ++i)
            grid->addWidget(options_[i], row + static_cast<int>(i) / 3, static_cast<int>(i) % 3);
        row += 2;
        auto* characters = new QComboBox;
        characters->addItems({"140", "200", "300", "420", "700", "1000", "2000", "4000"});
        auto* server = new QComboBox;
        server->addItems({"Tavrik", "Assigned"});
        grid->addWidget(new QLabel("Max Characters"), row, 0);
        grid->addWidget(characters, row, 1);
        // The label's call moves the row on and the field beside it uses the new value, so each
        // such pair must stay in this order.
        grid->addWidget(new QLabel("Transfer Server"), ++row, 0);
        grid->addWidget(server, row, 1);
        grid->addWidget(new QLabel("Uniform Resource Locator (URL)"), ++row, 0);
        grid->addWidget(new QLineEdit, row, 1, 1, 2);
        auto* save = new QPushButton("Save");
        auto* cancel = new QPushButton("Cancel");
        // Return presses Cancel unless another button has the focus.
        cancel->setDefault(true);
        grid->addWidget(save, ++row, 1);
        grid->addWidget(cancel, row, 2);
        for (QListWidget* list : {available_, assigned_})
            list->setSelectionMode(QAbstractItemView::MultiSelection);

        connect(gates_, &QComboBox::currentIndexChanged, this, [this] { fillMembers(); });
        // Both buttons share one routine and differ in the edit function and in the list whose
        // selection they read.
        connect(add, &QPushButton::clicked, this, [this] { change(&addGateMembers, available_); });
        connect(remove, &QPushButton::clicked, this, [this] { change(&removeGateMembers, assigned_); });
        connect(save, &QPushButton::clicked, this, [this] {
            printOutf("IDC_CHECK1: %x\n", options_.front()->isChecked() ? 1 : 0);
            close();
        });
        connect(cancel, &QPushButton::clicked, this, &QDialog::close);
        fillGates();
    }

private:
    void fillGates()
    {
        // When the gates can't be read the dialog still opens, with empty lists.
        list_ = readGates().value_or(GateList{});
        // A combo box selects its first item by itself when that is added. Without the blocker
        // fillMembers would run then, and again below.
        const QSignalBlocker quiet(gates_);
        for (const Gate& gate : list_.gates)
            gates_->addItem(toQString(gate.name));
        gates_->setCurrentIndex(list_.gates.empty() ? -1 : 0);
        fillMembers();
    }

    const Gate* currentGate() const
    {
        const int index = gates_->currentIndex();
        // The index is -1 when there are no gates. The pointer leads into list_ and holds only
        // until that is filled again.
        return index >= 0 && index < static_cast<int>(list_.gates.size()) ? &list_.gates[index] : nullptr;
    }

    void fillMembers()
    {
        available_->clear();
        assigned_->clear();
        const Gate* gate = currentGate();
        // Read from the node each time, not kept, so the lists show what change has just written.
        const std::string members = gate ? attrOf(gate->node, "im") : "";
        for (const std::string& name : list_.members)
            (gate && isAssigned(members, name) ? assigned_ : available_)->addItem(toQString(name));
        if (available_->count() > 0)
            available_->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    }

    void change(std::string (*edit)(std::string, const std::vector<std::string>&), QListWidget* from)
    {
        const Gate* gate = currentGate();
        if (!gate)
            return;
        // The names are copied out first, because fillMembers clears the list that they come from.
        std::vector<std::string> names;
        for (int row = 0; row < from->count(); ++row)
            if (from->item(row)->isSelected())
                names.push_back(from->item(row)->text().toStdString());
        // The edit function gets the old value and the names and returns the whole new value.
        // fillMembers must follow this line, since it reads the attribute back.
        setAttr(gate->node, "im", edit(attrOf(gate->node, "im"), names));
        fillMembers();
        shell().redraw(Pane::Panel);
    }

    QComboBox* gates_ = new QComboBox;
    QListWidget* available_ = new QListWidget;
    QListWidget* assigned_ = new QListWidget;
    std::vector<QCheckBox*> options_;
    GateList list_;
};

} // namespace

void showGateConfiguration()
{
    // A new dialog is built on each call, so the gates are read afresh.
    showModeless(dialogs().tool, new GateConfigurationDialog(views().panel));
}

} // namespace tavrik
