/*
 * Builds the modeless dialogs for managing a document's passages and spreadsheets. The passage
 * dialog holds a snapshot of the document's markers, and its actions work on the marker in the
 * selected row. Whatever expands, collapses or adds passages there ends by listing the markers
 * anew, so rows and snapshot keep matching. Both dialogs are placed by the frame's picker, if
 * there is one, before they are shown.
 */
#include "documents/view/marker_dialogs.h"

#include "documents/passages.h"
#include "documents/view/button_actions.h"
#include "elements/messages.h"
#include "elements/scan.h"
#include "shell/qt_text.h"
#include "ui/dialogs.h"
#include "ui/icons.h"
#include "ui/views.h"
#include "ui_passage_dialog.h"
#include "ui_spreadsheet_management_dialog.h"

#include <QMainWindow>

namespace tavrik {

namespace {

constexpr std::string_view textualName = "Textual";
// The order is that of the rows in the dialog's list of kinds, since a double-click turns its row
// number back into a kind.
constexpr std::string_view passageKinds[] = {textualName, autoRunName, processName, actuateName};

QListWidgetItem* addEntry(QListWidget& list, const QString& text)
{
    // The list given as parent takes the item in as its last row and owns it, so callers can
    // ignore the result.
    return new QListWidgetItem(namedIcon("passage"), text, &list);
}

class PassageDialog : public QDialog {
public:
    explicit PassageDialog(MarkerDoc which) : QDialog(views().frame), which_(which)
    {
        ui_.setupUi(this);
        for (const std::string_view kind : passageKinds)
            addEntry(*ui_.kinds, u"Encapsulate %1 Passage"_qs.arg(toQString(kind)));
        fillMarkerList();

        connect(ui_.kinds, &QListWidget::itemDoubleClicked, this,
                [this](QListWidgetItem* item) { encapsulate(passageKinds[ui_.kinds->row(item)]); });
        // Double-clicking a marker selects its place in the document.
        connect(ui_.markers, &QTreeWidget::itemDoubleClicked, this, [this] {
            if (const MarkerEntry* entry = chosenEntry())
                markerDocument(which_).select(entry->place);
        });
        connect(ui_.expand, &QPushButton::clicked, this, [this] { expandChosen(); });
        connect(ui_.collapse, &QPushButton::clicked, this, [this] { collapseChosen(); });
        connect(ui_.expandAll, &QPushButton::clicked, this, [this] { expandAll(); });
        connect(ui_.collapseAll, &QPushButton::clicked, this, [this] { collapseAll(); });
        // The dialog is modeless, so the document can change while it is open; this button lists
        // the markers again.
        connect(ui_.enter, &QPushButton::clicked, this, [this] { fillMarkerList(); });
        connect(ui_.close, &QPushButton::clicked, this, &QDialog::reject);
    }

private:
    void fillMarkerList()
    {
        entries_ = listMarkers(which_);
        ui_.markers->clear();
        // Rows are added in the order of entries_, so row 2 is entries_[2], which chosenEntry()
        // relies on. Sorting the tree would break this. The tabs in a line separate its columns.
        for (const MarkerEntry& entry : entries_)
            new QTreeWidgetItem(ui_.markers, toQString(entry.line()).split(u'\t'));
    }

    // The pointer leads into entries_ and is invalid after the next fillMarkerList(). It is null,
    // after a message, when no row is selected.
    const MarkerEntry* chosenEntry() const
    {
        if (ui_.markers->selectedItems().isEmpty()) {
            printOut("!Please make a selection.");
            return nullptr;
        }
        return &entries_.at(ui_.markers->indexOfTopLevelItem(ui_.markers->selectedItems().front()));
    }

    void encapsulate(std::string_view kind)
    {
        // A textual passage is given a new stamp, the other kinds their own name.
        encapsulatePassage(which_, kind == textualName ? newStamp(StampKind::Ticks) : std::string(kind));
        fillMarkerList();
    }

    void expandChosen()
    {
        // An entry without a kind is an expanded passage; it differs from Collapsed as well and
        // gets the message.
        if (const MarkerEntry* entry = chosenEntry(); entry && entry->kind != ButtonKind::Collapsed) {
            printOut("!Only a collapsed passage can be expanded.\n");
        } else if (entry && entry->place.hasSelection()) {
            // The button is looked up again in the document, as the list may be older than the
            // last edit. If none is there any more, nothing is expanded.
            if (const auto button = buttonAt(markerDocument(which_), entry->place.selectionStart()))
                expandMarker(*button);
        }
        fillMarkerList();
    }

    void collapseChosen()
    {
        // Any kind at all means that the entry is not an expanded passage.
        if (const MarkerEntry* entry = chosenEntry(); entry && entry->kind)
            printOut("!Only an expanded passage can be collapsed.\n");
        else if (entry)
            collapsePassageAt(which_, entry->place.selectionStart());
        fillMarkerList();
    }

    void expandAll()
    {
        expandAllMarkers(which_);
        fillMarkerList();
    }

    void collapseAll()
    {
        collapsePassage(which_);
        fillMarkerList();
        // As after loading a guide, the AutoRun passage runs once everything is collapsed.
        // Collapsing a single passage does not run it.
        runAutoRun(which_);
    }

    Ui::PassageDialog ui_{};
    MarkerDoc which_;
    std::vector<MarkerEntry> entries_;
};

class SpreadsheetManagementDialog : public QDialog {
public:
    // The document matters only to Collapse All, whose handler keeps its own copy of the choice.
    explicit SpreadsheetManagementDialog(MarkerDoc which) : QDialog(views().frame)
    {
        ui_.setupUi(this);
        ui_.lines->addItems({"These features are not available", " in this release. Stay tuned."});
        // The entry after this one has no item flags, so it appears greyed and cannot be selected.
        addEntry(*ui_.layers, "Data Set");
        (new QListWidgetItem("Spreadsheet", ui_.layers))->setFlags(Qt::NoItemFlags);

        // A missing selection is reported first, and only then that the feature is not available.
        connect(ui_.columnWidth, &QPushButton::clicked, this, [this] {
            if (ui_.lines->selectedItems().isEmpty())
                printOut("!Must select at least one entry.\n");
            else
                sayNotAvailable(*ui_.columnWidth);
        });
        connect(ui_.setLayer, &QPushButton::clicked, this, [this] { sayNotAvailable(*ui_.setLayer); });
        connect(ui_.collapseAll, &QPushButton::clicked, this, [which] { collapsePassage(which); });
        connect(ui_.close, &QPushButton::clicked, this, &QDialog::reject);
    }

private:
    static void sayNotAvailable(const QPushButton& button)
    {
        printOutf("?\"%s\" is not available in this release.\n", button.text().toStdString());
    }

    Ui::SpreadsheetManagementDialog ui_{};
};

// The picker comes before showing, so that the dialog appears where it was placed. The slot is a
// QPointer and turns null when its dialog is deleted.
void showPlaced(QPointer<QDialog>& slot, QDialog* dialog)
{
    if (views().placePicker)
        views().placePicker(*dialog);
    showModeless(slot, dialog);
}

} // namespace

void showPassageManagement(MarkerDoc which)
{
    showPlaced(dialogs().tool, new PassageDialog(which));
}

void showSpreadsheetManagement(MarkerDoc which)
{
    showPlaced(dialogs().columns, new SpreadsheetManagementDialog(which));
}

} // namespace tavrik
