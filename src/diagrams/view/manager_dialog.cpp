/*
 * Builds a modeless dialog with two help pages, a page of switches and a directory page. The
 * switches are check boxes tied straight to bits in the shared settings, so there is no apply step
 * and closing the dialog undoes nothing. The widgets exist only after setupUi, which therefore
 * runs before the pages are filled and the signals connected.
 */
#include "diagrams/view/manager_dialog.h"

#include "diagrams/layout.h"
#include "elements/messages.h"
#include "panels/view/help_pages.h"
#include "shell/flag_words.h"
#include "shell/fonts.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "ui/dialogs.h"
#include "ui/views.h"
#include "ui_manager_dialog.h"

namespace tavrik {
namespace {

class ManagerDialog : public QDialog {
public:
    explicit ManagerDialog(QWidget* parent) : QDialog(parent)
    {
        ui_.setupUi(this);
        ui_.pages->tabBar()->setFont(slotFont(FontSlot::SmallItalic));
        setUpHelpPages();
        setUpMapsPage();
        connect(ui_.close, &QPushButton::clicked, this, &QDialog::close);
        // The directory page has nothing behind it yet; any of its buttons closes the manager.
        for (QPushButton* button : {ui_.execute, ui_.addDirectory, ui_.removeDirectory, ui_.setFilter}) {
            // The button is captured by value, because the loop variable is gone by the time of a
            // click; its text names the action in the message.
            connect(button, &QPushButton::clicked, this, [this, button] {
                printOutf("?\"%s\" of the directory page is not available in this release.\n",
                          button->text().toStdString());
                close();
            });
        }
    }

private:
    void setUpHelpPages()
    {
        setUpPyHelpPage(ui_.pyHelpPage);
        setUpHtmlHelpPage(ui_.htmlPanelPage);
    }

    void setUpMapsPage()
    {
        bind(ui_.buildTrace, settings().sys2Flags, Sys2::Trace);
        bind(ui_.buildTraceDetail, settings().sys1Flags, Sys1::TraceDetail);
        bind(ui_.compilerTrace, settings().sys2Flags, Sys2::CompilerDetail);
        bind(ui_.pushPops, settings().sys2Flags, Sys2::PushPop);
        bind(ui_.runOnDll, settings().sys1Flags, Sys1::RunOnDll);
        bind(ui_.simulateInternet, settings().sys1Flags, Sys1::SimulateInternet);
        bind(ui_.ignoreWhitespace, settings().sys1Flags, Sys1::IgnoreWhitespace);
        bind(ui_.connectToBrowser, settings().sys2Flags, Sys2::ConnectToBrowser);
        bind(ui_.listBrowserTraps, settings().sys2Flags, Sys2::ListBrowserTraps);

        // This switch takes the icons out of the boxes, which changes their widths.
        connect(ui_.runOnDll, &QCheckBox::toggled, [] {
            // Qt calls slots in the order of connection, and bind has connected this box first, so
            // the flag already has its new value here. The layout must precede the redraw, or the
            // boxes would be painted with their old widths.
            layoutElems();
            shell().redraw(Pane::Diagram);
        });
    }

    /// A box changes its own bit, and does so at once.
    template <typename Bit>
    void bind(QCheckBox* box, Flags<Bit>& flags, Bit bit)
    {
        // Set before the connection is made, so showing the current value does not write it back.
        // The handler keeps a reference to the flag word, which must outlive the dialog.
        box->setChecked(flags.has(bit));
        connect(box, &QCheckBox::toggled, [&flags, bit](bool on) { flags.set(bit, on); });
    }

    Ui::ManagerDialog ui_;
};

} // namespace

void openDgmManager()
{
    showModeless(dialogs().dgmManager, new ManagerDialog(views().frame));
}

} // namespace tavrik
