/*
 * Builds transfer scripts from files, either in a modeless window that takes drops or by adding
 * one chosen file to the selected element's preset. Both ways extend the existing text through
 * addTransferLine and leave it alone when that returns nothing. The window keeps no list of files:
 * its script box is the only store, read afresh for each drop, build and save. Text is escaped
 * before it goes into an element.
 */
#include "data/view/file_dialogs.h"
#include "diagrams/transfer_script.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "elements/xml_text.h"
#include "panels/view/dialog_placement.h"
#include "platform/text.h"
#include "shell/panel_view_state.h"
#include "shell/qt_text.h"
#include "shell/shell.h"
#include "ui/dialogs.h"
#include "ui_sio_builder_dialog.h"

#include <QDropEvent>
#include <QMimeData>

namespace tavrik {
namespace {

/// The work row whose program the builder runs.
constexpr int builderRow = 16;

/// Makes a transfer script of the files that are dropped on it, and runs or keeps it.
class SioBuilderDialog : public QDialog {
public:
    explicit SioBuilderDialog(QWidget* parent) : QDialog(parent)
    {
        ui_.setupUi(this);
        // The edit boxes would take a dropped file for text.
        setAcceptDrops(true);
        // A child that accepts drops gets the event before its parent. With this off, a drop over
        // the box reaches the dialog's own handlers.
        ui_.script->setAcceptDrops(false);
        ui_.schemaName->setAcceptDrops(false);
        connect(ui_.build, &QPushButton::clicked, this, [this] { build(); });
        connect(ui_.save, &QPushButton::clicked, this, [this] { save(); });
        connect(ui_.cancel, &QPushButton::clicked, this, &QDialog::reject);
        placeNearView(*this);
    }

protected:
    // Qt delivers a drop only if the drag was accepted first. Any URL passes here, and dropEvent
    // then skips those that are not local files.
    void dragEnterEvent(QDragEnterEvent* event) override { event->setAccepted(event->mimeData()->hasUrls()); }

    void dropEvent(QDropEvent* event) override
    {
        for (const QUrl& url : event->mimeData()->urls()) {
            if (url.isLocalFile())
                addFile(url.toLocalFile().toStdString());
        }
        event->accept();
    }

private:
    std::string script() const { return ui_.script->toPlainText().toStdString(); }

    void addFile(const std::string& path)
    {
        // In the Maps view a drop only prints the path, and the script stays as it is.
        if (shownView() == ViewKind::Maps)
            printOutf("szFilename: \"%s\"\n", path);
        else if (const auto longer = addTransferLine(script(), path, TransferOrigin::Dropped))
            ui_.script->setPlainText(toQString(*longer));
    }

    bool holdsFiles() const
    {
        // Judged by the script's text, not by a count of drops, so clearing the box makes it empty
        // again.
        if (contains(script(), transferCall))
            return true;
        printOut("!No file to pack yet: drop the files on this window.\n");
        return false;
    }

    void build() const
    {
        if (!holdsFiles())
            return;
        // Replaces whatever program the work row held.
        setElemCode(builderRow, escapeText(script()));
        elem(builderRow).behaviourFlags = {};
        // execInsertLines is given no row, so the selection has to point at the work row before
        // the call. It stays there afterwards.
        shell().panelState().selection.element = builderRow;
        // Expanding the script would take the "$1" of an automaton image's name for a placeholder.
        shell().operations().execInsertLines();
    }

    void save() const
    {
        const std::string name = ui_.schemaName->text().toStdString();
        // The script is checked first, so nothing is stored without files. The name is cleared
        // only after a successful save; otherwise it stays for another try.
        if (holdsFiles() && storeSioSchema(name, script())) {
            printOutf(";Build schema \"%s\" saved in the Policy Venue.\n", name);
            ui_.schemaName->clear();
        }
    }

    Ui::SioBuilderDialog ui_;
};

} // namespace

void showSioBuilder(QWidget* parent)
{
    // A QPointer becomes null when its dialog is deleted, so this static never points at a dead
    // window.
    static QPointer<QDialog> builder;
    showModeless(builder, new SioBuilderDialog(parent));
}

void buildTransfer(QWidget*, const std::string& folder)
{
    // The row is read before the file question, so the answer goes to the element that was
    // selected when the command began.
    const int row = shell().panelState().selection.element;
    const auto path = shell().askOpenFile({"Select File for Transfer.", "All Files (*)", folder, {}});
    if (!path)
        return;
    if (const auto script = addTransferLine(plainText(getElemPreset(row)), *path, TransferOrigin::Chosen)) {
        // The preset and the id receive the same text, so a change to one must be made to the
        // other.
        setElemPreset(row, escapeText(*script));
        setElemId(row, escapeText(*script));
        shell().redraw(Pane::Panel);
    }
}

} // namespace tavrik
