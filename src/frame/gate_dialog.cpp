/*
 * Lets the user pick a gate of the policy document and move members in and out of the list that
 * its node holds. The chooser is filled from a walk through the document, and the names on offer
 * come from the gate named _all. Choosing a gate loads its element into one working row, gateRow,
 * from which the member lists are filled. Add and Remove edit the list as comma-separated text and
 * write it back at once, so Save and Cancel have no part in storing members.
 */
#include "frame/gate_dialog.h"

#include "elements/documents.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "elements/tree.h"
#include "elements/xml_text.h"
#include "frame/frame.h"
#include "frame/pane_area.h"
#include "platform/text.h"
#include "shell/qt_text.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "ui/dialogs.h"
#include "ui/placement.h"
#include "ui/views.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace tavrik {

namespace {

// Each loadElem into this row replaces what it held, so code that reads the row must first have
// loaded the node it wants.
constexpr int gateRow = 16;
constexpr int gatesHeadType = 0x112;
constexpr int nodesBeforeGates = 2;
constexpr std::string_view everyone = "_all";

struct Gate {
    std::string name;
    NodeId node;
};

/// The gates of the policy document, which follow its gates head and two further nodes; none without one.
std::vector<Gate> policyGates()
{
    std::vector<Gate> gates;
    const NodeId root = documents().slot(policyDocSlot).rootEntry;
    if (root == noNode)
        return gates;
    // The state of the walk: -1 while looking for the gates head, then the number of nodes still
    // to pass, then 0 while collecting. For head, a, b, c, d it becomes 2, 1 and 0 at head, a and
    // b, so c and d are gates. Depth plays no part.
    int skip = -1;
    for (const auto [node, level] : descendants(root)) {
        if (skip < 0) {
            if (loadElem(node, gateRow) && static_cast<int>(elem(gateRow).type) == gatesHeadType)
                skip = nodesBeforeGates;
        } else if (skip > 0) {
            --skip;
        } else if (loadElem(node, gateRow)) {
            gates.push_back({elemTitle(gateRow), node});
        }
    }
    return gates;
}

class GateDialog : public QDialog {
public:
    GateDialog() : QDialog(&mainFrame(), Qt::Tool)
    {
        setWindowTitle("Gate Configuration");
        setObjectName("gateConfiguration");
        gates_ = new QComboBox(this);
        unassigned_ = new QListWidget(this);
        assigned_ = new QListWidget(this);
        for (QListWidget* list : {unassigned_, assigned_})
            list->setSelectionMode(QAbstractItemView::MultiSelection);
        auto* add = new QPushButton("Add", this);
        auto* remove = new QPushButton("Remove", this);
        auto* layout = new QGridLayout(this);
        layout->addWidget(new QLabel("Select Gate", this), 0, 0);
        layout->addWidget(gates_, 0, 1, 1, 2);
        layout->addWidget(new QLabel("Select Members", this), 1, 0);
        layout->addWidget(new QLabel("Assigned Clearance", this), 1, 2);
        layout->addWidget(unassigned_, 2, 0, 3, 1);
        layout->addWidget(add, 2, 1);
        layout->addWidget(remove, 3, 1);
        layout->addWidget(assigned_, 2, 2, 3, 1);

        // The gates' options, which nothing stores yet: only Invisible is read, by Save, and the rest are shown
        // disabled, so that nobody sets them in vain.
        auto* options = new QGridLayout;
        const char* names[] = {"Invisible", "Encrypt", "Broadcast", "Password", "Accept Uploads", "Allow Comments"};
        for (int index = 0; index < 6; ++index) {
            auto* box = new QCheckBox(names[index], this);
            options->addWidget(box, index / 3, index % 3);
            if (index == 0)
                invisible_ = box;
            else
                notAvailable(*box);
        }
        layout->addLayout(options, 5, 0, 1, 3);
        auto* maxCharacters = new QComboBox(this);
        maxCharacters->addItems({"140", "200", "300", "420", "700", "1000", "2000", "4000"});
        auto* server = new QComboBox(this);
        server->addItems({"Tavrik", "Assigned"});
        layout->addWidget(new QLabel("Max Characters", this), 6, 0);
        layout->addWidget(maxCharacters, 6, 1);
        layout->addWidget(new QLabel("Transfer Server", this), 7, 0);
        layout->addWidget(server, 7, 1);
        layout->addWidget(new QLabel("Uniform Resource Locator (URL)", this), 8, 0);
        auto* url = new QLineEdit(this);
        layout->addWidget(url, 8, 1, 1, 2);
        for (QWidget* unstored : std::initializer_list<QWidget*>{maxCharacters, server, url})
            notAvailable(*unstored);
        auto* buttons = new QDialogButtonBox(this);
        buttons->addButton("Save", QDialogButtonBox::AcceptRole);
        // As the default button, Cancel is what Enter presses unless another button has the focus.
        buttons->addButton(QDialogButtonBox::Cancel)->setDefault(true);
        layout->addWidget(buttons, 9, 0, 1, 3);

        connect(gates_, &QComboBox::currentIndexChanged, this, [this] { chooseGate(); });
        connect(add, &QPushButton::clicked, this, [this] { change(true); });
        connect(remove, &QPushButton::clicked, this, [this] { change(false); });
        connect(buttons, &QDialogButtonBox::accepted, this, [this] {
            printOutf("IDC_CHECK1: %x\n", invisible_->isChecked() ? 1 : 0);
            accept();
        });
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        fillGates();
    }

private:
    static void notAvailable(QWidget& control)
    {
        control.setEnabled(false);
        control.setToolTip("Not available in this release.");
    }

    void fillGates()
    {
        // The first addItem makes its item current and would call chooseGate before _all, which
        // may come later, has filled everyone_. With signals held back, chooseGate runs once, at
        // the end.
        gates_->blockSignals(true);
        for (const Gate& gate : policyGates()) {
            if (gate.name == everyone) {
                // The walk in policyGates is over and may have left another node in the row, so
                // this one is loaded again.
                loadElem(gate.node, gateRow);
                everyone_ = memberNames(plainText(getElemPreset(gateRow)));
            } else {
                // The node travels as a plain number in the item's data, and chooseGate turns it
                // back into a NodeId.
                gates_->addItem(toQString(gate.name), QVariant::fromValue(static_cast<qulonglong>(gate.node.word())));
            }
        }
        gates_->blockSignals(false);
        if (gates_->count() == 0)
            printOut("!The policy document holds no gates.\n");
        chooseGate();
    }

    // No choice and a node that fails to load both end as noNode, which leaves both lists
    // disabled. Otherwise the row loaded here is the one that fillMembers reads.
    void chooseGate()
    {
        gate_ = gates_->currentIndex() < 0 ? noNode
                                           : NodeId::fromWord(static_cast<Word>(gates_->currentData().toULongLong()));
        if (gate_ != noNode && !loadElem(gate_, gateRow))
            gate_ = noNode;
        fillMembers();
    }

    // Expects gateRow to hold the chosen gate. Only names from _all are shown: with a, b, c there
    // and a, x in the gate, a is assigned, b and c are unassigned, and x is in neither list but
    // stays in the gate's text.
    void fillMembers()
    {
        unassigned_->clear();
        assigned_->clear();
        const auto members =
            gate_ == noNode ? std::vector<std::string>() : memberNames(plainText(getElemPreset(gateRow)));
        for (const std::string& name : everyone_) {
            const bool in = std::find(members.begin(), members.end(), name) != members.end();
            (in ? assigned_ : unassigned_)->addItem(toQString(name));
        }
        for (QListWidget* list : {unassigned_, assigned_})
            list->setEnabled(gate_ != noNode);
    }

    /// The member list is written into the gate's node at once.
    void change(bool adding)
    {
        // The dialog is modeless, so other code may have used the row since the gate was chosen;
        // it is loaded afresh before the edit.
        if (gate_ == noNode || !loadElem(gate_, gateRow))
            return;
        std::vector<std::string> names;
        const QListWidget* from = adding ? unassigned_ : assigned_;
        for (int row = 0; row < from->count(); ++row)
            if (from->item(row)->isSelected())
                names.push_back(from->item(row)->text().toStdString());
        const std::string list = plainText(getElemPreset(gateRow));
        // The preset holds escaped text, so the list is edited in plain form and escaped again.
        // fillMembers then reads the new list from the same row.
        setElemPreset(gateRow, escapeText(adding ? withMembers(list, names) : withoutMembers(list, names)));
        putElemItem(gateRow, gate_, 0);
        fillMembers();
        shell().redraw(Pane::Panel);
    }

    QComboBox* gates_;
    QListWidget* unassigned_;
    QListWidget* assigned_;
    QCheckBox* invisible_ = nullptr;
    std::vector<std::string> everyone_;
    NodeId gate_ = noNode;
};

/// Beside the Report, a little further in where the sheet or the panel would cover it.
void placeGateDialog(QDialog& dialog)
{
    const QPoint corner = paneWidget(Pane::Report).mapToGlobal(QPoint(0, 0));
    // With the Report's corner at 400, 100 and the panel shown, the dialog is aimed at 410, 126.
    const QPoint offset = shownView() == ViewKind::Panel                                      ? QPoint(10, 26)
                          : shownView() == ViewKind::Dataset                                  ? QPoint(55, 40)
                          : shownView() == ViewKind::Trace || shownView() == ViewKind::Report ? QPoint(15, 15)
                                                                                              : QPoint(15, 40);
    moveOnScreen(dialog, corner + offset);
}

} // namespace

// The names are copied, so the result may outlive the list. The text "a, ,b" gives a and b.
std::vector<std::string> memberNames(std::string_view list)
{
    std::vector<std::string> names;
    for (const std::string_view name : split(list, ','))
        if (const std::string_view clean = trim(name); !clean.empty())
            names.emplace_back(clean);
    return names;
}

// Names already in the list aren't looked for; the dialog adds from the unassigned list, which
// leaves those out. A comma goes in only after existing text: b added to an empty list gives "b",
// and b and c added to "a" give "a,b,c".
std::string withMembers(std::string_view list, const std::vector<std::string>& added)
{
    std::string result(list);
    for (const std::string& name : added)
        result += (result.empty() ? "" : ",") + name;
    return result;
}

// Entries are trimmed for the comparison only and keep their blanks: taking a from "a, b,c" leaves
// " b,c".
std::string withoutMembers(std::string_view list, const std::vector<std::string>& removed)
{
    std::string result;
    for (const std::string_view name : split(list, ','))
        if (std::find(removed.begin(), removed.end(), trim(name)) == removed.end())
            result += (result.empty() ? "" : ",") + std::string(name);
    return result;
}

void openGateConfiguration()
{
    // The main frame is the parent, so a dialog still there when the frame goes is deleted with
    // it. The size is settled before the place is worked out.
    auto* dialog = new GateDialog;
    dialog->adjustSize();
    placeGateDialog(*dialog);
    showModeless(dialogs().tool, dialog);
}

} // namespace tavrik
