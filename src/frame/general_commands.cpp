// Switching views, dialogs and system panels, options, web pages and leaving the program.

#include "data/data_slots.h"
#include "data/view/file_dialogs.h"
#include "diagrams/dataset_tree.h"
#include "elements/messages.h"
#include "frame/dispatch.h"
#include "frame/exit.h"
#include "frame/frame.h"
#include "frame/object_browser.h"
#include "frame/settings_files.h"
#include "frame/toolbar.h"
#include "frame/view_switching.h"
#include "panels/panel_table.h"
#include "panels/venue_expansion.h"
#include "panels/view/panel_commands.h"
#include "platform/paths.h"
#include "shell/flag_words.h"
#include "shell/folders.h"
#include "shell/fonts.h"
#include "shell/qt_text.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "ui/tab_strip.h"
#include "ui/views.h"

#include <QDesktopServices>
#include <QFontDialog>
#include <QMessageBox>
#include <QSettings>
#include <QUrl>

namespace tavrik {

namespace {

// The chosen font size is held within these limits: 20 points become 12, and 6 become 8.
constexpr int smallestFontPoints = 8;
constexpr int largestFontPoints = 12;

void restoreFrameRect()
{
    if (settings().savedFrameRect.empty())
        return;
    // A maximized window goes back to its normal state first, so that the saved rectangle applies
    // to that state.
    mainFrame().showNormal();
    mainFrame().setGeometry(settings().savedFrameRect.left, settings().savedFrameRect.top,
                            settings().savedFrameRect.width(), settings().savedFrameRect.height());
}

void chooseFont()
{
    bool chosen = false;
    QFont font = slotFont(FontSlot::Mono);
    // QFontInfo tells the point size of the font really in use, even where the slot's font has its
    // size set in pixels and would itself report -1.
    font.setPointSize(QFontInfo(font).pointSize());
    font = QFontDialog::getFont(&chosen, fontInUse(font), &mainFrame());
    if (!chosen)
        return;
    font.setPointSize(std::clamp(font.pointSize(), smallestFontPoints, largestFontPoints));
    setSlotFont(FontSlot::Mono, font);
    // The layout is redone before the redraws, so that they find it made for the new font.
    relayoutVenue();
    shell().redraw(Pane::Sheet);
    shell().redraw(Pane::Panel);
}

void saveConfiguration()
{
    // The open view is remembered before the settings are written, so that the saved file can
    // include it. The call below is to the free saveSettings, which, unlike the frame's method,
    // isn't held back by setSavesOnExit(false).
    rememberOpenView();
    if (saveSettings().empty())
        printOutf("?The configuration is saved in %s.\n", joinPath(folders().szDataRoot, settingsFileName));
}

/// Opens one of the addresses that the installation keeps in TOS/addresses.ini.
void openAddress(const char* key)
{
    const std::string file = joinPath(folders().szInstallDir, "TOS/addresses.ini");
    // A missing file and a missing key both give an empty address. An entry may also name a file
    // in the installation folder by relative path, since fromUserInput is given that folder to
    // look in.
    const QString address = QSettings(toQString(file), QSettings::IniFormat).value(key).toString();
    if (address.isEmpty())
        printOutf("?This installation has no address for that page; set \"%s\" in %s.\n", key, file);
    else if (!QDesktopServices::openUrl(QUrl::fromUserInput(address, toQString(folders().szInstallDir))))
        printOutf("!Cannot open \"%s\".\n", address.toStdString());
}

void askEnableAgent()
{
    QMessageBox::information(&mainFrame(), "Tavrik", "Are you sure you want to?", QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::No);
}

/// With no panel open, the panel view would be empty: the window stays as it was.
void showPanels()
{
    // The count is checked before the switch, because showPane would already have changed the
    // view.
    if (panelCount > 0) {
        showPane(Pane::Panel);
        return;
    }
    printOut("?No panel is open: the VENUE menu opens one.\n");
    if (views().padTabs->isVisible())
        mainFrame().toolbar().press(Cmd::ShowEditors);
}

// With the flag cleared, closeEvent skips prepareExit, so nothing can refuse the close and nothing
// is asked or saved. Cmd::Exit leaves the flag as it stands, and so goes through prepareExit when
// it is set.
void quit()
{
    mainFrame().setSavesOnExit(false);
    mainFrame().close();
}

// The handlers capture nothing and fetch the frame, the settings or the sheet when they run, so
// the table can be constant and exist before the frame does.
constexpr CommandHandler handlers[] = {
    {Cmd::ShowEditors, [] { showPane(editorPane(mainFrame().state().activeEditor)); }},
    {Cmd::ShowPanels, showPanels},
    {Cmd::ShowSheets,
     [] {
         // The object browser is closed before the other view comes up; ShowDocuments keeps the
         // same order.
         closeObjectBrowser();
         showPane(Pane::Sheet);
     }},
    {Cmd::ShowDiagram, [] { showPane(Pane::Diagram); }},
    {Cmd::ShowDocuments,
     [] {
         closeObjectBrowser();
         showLastSideDocument();
     }},
    {Cmd::ShowResources, showLastDiagramView},
    {Cmd::ShowPolicy, [] { showDiagramView(DiagramView::Policy); }},
    {Cmd::RememberFrameRect, [] { settings().savedFrameRect = settings().frameRect; }},
    {Cmd::RestoreFrameRect, restoreFrameRect},

    {Cmd::RecentFiles, [] { showRecentFiles(&mainFrame()); }},
    {Cmd::CreateSioBuild, [] { showSioBuilder(&mainFrame()); }},
    {Cmd::About, [] { openPanelByName(".About"); }},
    {Cmd::AboutPanel, [] { openPanelByName(".About"); }},
    {Cmd::PropertySettings, [] { openPanelByName(".Properties"); }},
    {Cmd::MungePanel, [] { openPanelByName(".Munge"); }},
    {Cmd::RerunSioBuild, [] { openPanelByName(".SchemaSIO"); }},
    {Cmd::ChooseFont, chooseFont},
    {Cmd::ViewRawDataset, [] { dumpElements(curSheetSlot().root); }},
    {Cmd::FormulaAction, [] { shell().commandTo(Pane::Formula, Cmd::FormulaAction); }},

    {Cmd::SaveConfiguration, saveConfiguration},
    {Cmd::ToggleEncryptCode, [] { settings().sys3Flags.toggle(Sys3::EncryptCode); }},
    {Cmd::ShowElementParameters, [] { settings().sys1Flags.toggle(Sys1::ShowElementParameters); }},

    {Cmd::ManualVolume1, [] { openAddress("manual1"); }},
    {Cmd::ManualVolume2, [] { openAddress("manual2"); }},
    {Cmd::Website, [] { openAddress("website"); }},

    {Cmd::GateComponents, [] { printOut(";Gate Configuration\n"); }},
    {Cmd::DisplayGates, [] { printOut(";Gates Encryption\n"); }},
    {Cmd::EnableAgent, askEnableAgent},

    {Cmd::Exit, [] { mainFrame().close(); }},
    {Cmd::Quit, quit},
};

} // namespace

// The span points into a table with static storage, so it stays valid for the whole run.
std::span<const CommandHandler> generalCommands()
{
    return handlers;
}

} // namespace tavrik
