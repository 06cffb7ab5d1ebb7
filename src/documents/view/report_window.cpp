/*
 * Routes commands, clicks and painting of the Report to its buttons, its passages and the element
 * being edited. `curButton` splits most of the work: with a button under hand, the menu, a click
 * and the edit commands concern that button, otherwise the text around it. A click also depends on
 * the edit flags in `settings()`, which can turn a press into a load or a cancel. Commands without
 * a case here fall through to ButtonWindow.
 */
#include "documents/view/report_window.h"

#include "diagrams/element_edit.h"
#include "documents/passages.h"
#include "documents/view/button_actions.h"
#include "documents/view/option_menus.h"
#include "elements/fixed_rows.h"
#include "elements/messages.h"
#include "shell/flag_words.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "ui/icons.h"

#include <QMenu>
#include <QPainter>

namespace tavrik {

namespace {

/// False when no element was being edited.
bool cancelElementEdit()
{
    if (!settings().sys2Flags.has({Sys2::ElementInFormula, Sys2::CellInFormula}))
        return false;
    endElementEdit(EditEnd::Cancel);
    return true;
}

/// The selection is the passage itself, or its name.
void collapseSelectedPassage(const Document& report)
{
    // An opening tag is found by its place in the text, a bare name by lookup: with "§[Setup"
    // selected the selection's start decides, with "Setup" the name does.
    const std::string selected = report.selectedText();
    if (selected.starts_with("§["))
        collapsePassageAt(MarkerDoc::Report, report.selection().selectionStart());
    else if (hasPassage(MarkerDoc::Report, selected))
        collapsePassage(MarkerDoc::Report, selected);
    else
        printOutf("!The report has no passage \"%s\": select a passage's name, or its opening tag.\n", selected);
}

} // namespace

ReportWindow::ReportWindow(QWidget* parent)
    : ButtonWindow(MarkerDoc::Report, parent, {.file = &settings().szReportFile})
{
    // The pointer icon moves with the caret.
    connect(this, &QTextEdit::cursorPositionChanged, viewport(), qOverload<>(&QWidget::update));
}

bool ReportWindow::command(Cmd id, const CommandArgument& argument)
{
    switch (id) {
    case Cmd::CollapsePassage:
        collapseSelectedPassage(doc());
        break;
    case Cmd::ExpandPassage:
        // Without a current button nothing happens, yet the command still counts as handled and
        // does not reach ButtonWindow.
        if (curButton)
            expandMarker(*curButton);
        break;
    case Cmd::EditButton:
        // The flag goes up first, so that the toolbar change and the load both run with it set.
        settings().sys2Flags.set(Sys2::PropertyEdit);
        shell().setToolbarContext(false);
        loadButtonElement();
        break;
    case Cmd::ApplyFormulaToButton:
        applyElementProperty(fixedRow::button);
        execSetButton();
        break;
    default:
        return ButtonWindow::command(id, argument);
    }
    return true;
}

bool ReportWindow::isActiveView() const
{
    return shownView() == ViewKind::Report;
}

void ReportWindow::fillContextMenu(QMenu& menu)
{
    // An open edit is given up before either menu is built; the result doesn't matter here, unlike
    // in `clicked()`.
    cancelElementEdit();
    if (curButton) {
        addItem(menu, Cmd::EditButton, "Edit", shell().frameState().startupDone);
        menu.addSeparator();
        addClipboardItems(menu);
        addItem(menu, Cmd::ExpandPassage, "Expand Passage", shell().frameState().startupDone);
        return;
    }
    addClipboardItems(menu);
    addItem(menu, Cmd::CollapsePassage, "Collapse Passage", shell().frameState().startupDone && hasSelection());
    addItem(menu, Cmd::SelectAll, "Select All");
    addItem(menu, Cmd::Vocalize, "Vocalize Selected Text", hasSelection());
    menu.addSeparator();
    menuFromList(menu, shell().frameState().startupDone ? "rtfmenu" : "rtfmenuQZ");
    menu.addSeparator();
    addFormatItems(menu);
}

void ReportWindow::clicked()
{
    // Off a button, a click only cancels an edit, and the file menu is set only if there was one
    // to cancel.
    if (!curButton) {
        if (cancelElementEdit())
            shell().setFileMenu(viewName());
    } else if (settings().sys2Flags.has(Sys2::ElementInFormula)) {
        loadButtonElement();
    } else {
        pressButton(*curButton);
    }
}

/// While the user works elsewhere, an icon shows where results and buttons will land.
void ReportWindow::paintEvent(QPaintEvent* event)
{
    // The text is painted first, so that the icon lies on top of it.
    ButtonWindow::paintEvent(event);
    if (shell().frameState().markerDoc != MarkerDoc::Report || isActiveView())
        return;
    // The empty range at `start` puts the icon where the selection begins, even when the caret
    // stands at its end.
    const int start = textCursor().selectionStart();
    QPainter(viewport()).drawImage(cursorRect(doc().range(start, start)).topLeft(), namedImage("pointer"));
}

} // namespace tavrik
