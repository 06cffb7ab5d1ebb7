#include "documents/view/guide_window.h"

#include "documents/passages.h"
#include "documents/view/button_actions.h"
#include "documents/view/run_selection.h"
#include "platform/scope.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/state.h"

#include <QMenu>

namespace tavrik {

GuideWindow::GuideWindow(QWidget* parent) : ButtonWindow(MarkerDoc::Guide, parent, {.file = &settings().guideRtfPath})
{
}

bool GuideWindow::command(Cmd id, const CommandArgument& argument)
{
    if (id == Cmd::ExecuteSio)
        executeSio(argument.text);
    else if (id == Cmd::Run)
        runSelection(doc(), RunMode::ToTrace);
    else
        return ButtonWindow::command(id, argument);
    return true;
}

bool GuideWindow::openRtfFile(std::string path)
{
    if (!ButtonWindow::openRtfFile(std::move(path)))
        return false;
    {
        // No passage is collapsed while the Trace is the active view.
        const ScopedValue loading(shell().frameState().viewKind, ViewKind::Guide);
        collapsePassage(MarkerDoc::Guide);
    }
    doc().moveToStart();
    doc().markPristine();
    autoRunPending_ = true;
    if (shell().frameState().startupDone)
        runPendingAutoRun();
    return true;
}

void GuideWindow::runPendingAutoRun()
{
    if (std::exchange(autoRunPending_, false))
        runAutoRun(MarkerDoc::Guide);
}

/// A guide in the package comes in through openRtfFile, which runs its AutoRun passage.
bool GuideWindow::executeSio(const std::string& path)
{
    shell().setFileMenu(viewName(), true);
    shell().frameState().markerDoc = MarkerDoc::Guide;
    // A package that is cancelled or can't be read leaves the view as it was.
    if (!shell().execSioFile(&doc(), path))
        return false;
    doc().moveToStart();
    shell().showPane(Pane::Guide);
    return true;
}

bool GuideWindow::isActiveView() const
{
    return shownView() == ViewKind::Guide;
}

void GuideWindow::fillContextMenu(QMenu& menu)
{
    addClipboardItems(menu);
    addItem(menu, Cmd::SelectAll, "Select All");
    addItem(menu, Cmd::Vocalize, "Vocalize Selected Text", hasSelection());
    menu.addSeparator();
    addFormatItems(menu);
    addItem(menu, Cmd::Print, "Print...");
    addItem(menu, Cmd::OpenRtf, "Load RTF File...");
}

void GuideWindow::clicked()
{
    if (curButton)
        pressButton(*curButton);
}

} // namespace tavrik
