/*
 * Answers a right click on the panel canvas and carries out the commands of the panel view.
 * rightClickPanel finds what lies at the point and opens a menu, a picker or a folder transfer, or
 * closes something. A click on a row selects it first, because the commands carry no row and work
 * on the selected element. The menus name commands by id only, and runPanelCommand looks the id up
 * in the table of handlers.
 */
#include "panels/view/panel_menus.h"

#include "data/view/file_dialogs.h"
#include "data/view/python_pickers.h"
#include "diagrams/edit_buffer.h"
#include "diagrams/element_edit.h"
#include "diagrams/geometry.h"
#include "diagrams/interaction.h"
#include "documents/marker.h"
#include "documents/view/formula_window.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "elements/xml_text.h"
#include "panels/mimic_chain.h"
#include "panels/panel_hits.h"
#include "panels/panel_table.h"
#include "panels/panel_values.h"
#include "panels/subtypes.h"
#include "panels/view/close_commands.h"
#include "panels/view/field_editing.h"
#include "panels/view/panel_clicks.h"
#include "panels/view/panel_commands.h"
#include "panels/view/panel_view.h"
#include "panels/view/series_list.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "shell/clipboard.h"
#include "shell/commands.h"
#include "shell/flag_words.h"
#include "shell/folders.h"
#include "shell/not_built.h"
#include "shell/operations.h"
#include "shell/shell.h"
#include "ui/menus.h"
#include "ui/picker.h"
#include "ui/views.h"

#include <QMenu>

namespace tavrik {
namespace {

// Menus

struct PopupItem {
    Cmd id{};
    std::string_view text{}; ///< Empty for a separator.
    bool enabled = true;
    std::string_view icon{};
};

// An entry without text, written as {}, becomes a separator.
void offer(std::initializer_list<PopupItem> items)
{
    QMenu menu(views().panel);
    for (const PopupItem& item : items) {
        if (item.text.empty())
            menu.addSeparator();
        else
            addCommand(menu, *views().panel, item.id, item.text, item.icon)->setEnabled(item.enabled);
    }
    runPopup(menu);
}

/// The current folder may be written in angle brackets.
std::string transferFolder()
{
    // "<C:/data>x" gives "C:/data". Without a closing bracket find returns npos and substr keeps
    // the whole path.
    const std::string folder = replaceAll(szPath, "<", "");
    return normalPath(folder.substr(0, folder.find('>')));
}

void rightClickField(const Element& field)
{
    EditBuffer& editBuffer = shell().interaction().edit;
    const bool holdsScript = field.flags.has(ElemFlag::InsertsLines);
    // The order of the cases matters: a choice field opens its picker even during an edit. Next,
    // an open edit gets the clipboard menu when the field inserts lines and the variable picker
    // when it does not. Without an edit only a field that inserts lines offers something, the
    // transfer from a folder.
    if (field.subtype == fieldSubtype::choice) {
        showItemPicker(ItemPickerMode::Choice);
    } else if (editBuffer.row != 0 && holdsScript) {
        offer({{Cmd::Cut, "Cut", editBuffer.hasSelection(), "menu_cut"},
               {Cmd::Copy, "Copy", editBuffer.hasSelection(), "menu_copy"},
               {Cmd::Paste, "Paste", true, "menu_paste"}});
    } else if (editBuffer.row != 0) {
        showVariablePicker(VarPickerMode::Panel);
    } else if (holdsScript) {
        buildTransfer(views().panel, transferFolder());
    }
}

void rightClickRow(PanelSelection& selection, const PanelHit& hit)
{
    selection.element = hit.row;
    closePicker();
    // The icon zone is tested before the row's type, so the copy commands are offered on the title
    // icon of text fields and Operators too.
    if (hit.zone == HitZone::TitleIcon) {
        offer({{Cmd::CopyElementTitle, "Copy Element Title to Clipboard"},
               {Cmd::CopyElementCode, "Copy Element Code to Clipboard"}});
    } else if (elem(hit.row).is(ElemType::TextField)) {
        rightClickField(elem(hit.row));
    } else if (elem(hit.row).is(ElemType::Operator)) {
        offer({{Cmd::VerboseExecution, "Verbose Execution"},
               {},
               {Cmd::NewResultRegister, "Do not reuse current register (tr...)"}});
    }
}

// The square lies in the frame's top right corner. Only its left and lower edges are tested, and
// frame 0 stands for no frame.
bool inCloseSquare(int frame, Point point)
{
    return frame != 0 && point.x > elem(frame).right - iconZoneWidth && point.y < elem(frame).top + iconZoneWidth;
}

// Commands

void runVerbosely(PanelViewState& panel)
{
    const int selected = panel.selection.element;
    // A locked element stops the command before recallPropertyTarget is called; a failed recall
    // stops it as well.
    if (elem(selected).flags.has(ElemFlag::Locked) || !recallPropertyTarget())
        return;
    if (elem(selected).flags.has(ElemFlag::InsertsLines)) {
        shell().operations().execInsertLines();
        shell().operations().startNewResult();
    } else {
        shell().operations().execElement({}, {}, {.output = RunOutput::Trace, .echo = true});
    }
}

void clearField(PanelViewState& panel)
{
    const int selected = panel.selection.element;
    if (!elem(selected).is(ElemType::TextField))
        return;
    // An edit open in this very field ends before the value is emptied, so the field does not
    // change underneath it. An edit in another field goes on.
    if (selected == shell().interaction().edit.row)
        endElementEdit();
    setFieldValue(selected, {});
}

void embedElement(PanelViewState& panel)
{
    // The title is read while the element is still selected in its group; leaving the inline group
    // comes last.
    autoWaitState = WaitState::None;
    copyElementXml(ButtonKind::Operator, {}, elemTitle(panel.selection.element));
    leaveInlineGroup(panel.selection);
}

void editInFormula(PanelViewState& panel)
{
    PropertyEdit& properties = shell().interaction().properties;
    endElementEdit();
    // The field edit has ended by now, even when the formula window refuses to give up its text.
    // In that case neither the pane nor the flag changes.
    if (!views().formula->mayReplace())
        return;
    sys2Flags.set(Sys2::ElementInFormula);
    views().formula->setSource(plainText(getElemPreset(panel.selection.element)));
    shell().showPane(Pane::Formula);
    properties.formulaElement = formulaHoldsProperty;
}

// Handlers are plain function pointers, so a lambda in the table cannot capture anything and gets
// its state through the parameter.
struct PanelCommand {
    Cmd id;
    void (*run)(PanelViewState&);
};

// ToggleSeries stores the complement of the list's top, so a second toggle brings back the same
// position: 3 becomes -4 and then 3 again.
constexpr PanelCommand commands[] = {
    {Cmd::VerboseExecution, runVerbosely},
    {Cmd::NewResultRegister,
     [](PanelViewState&) {
         shell().operations().startNewResult();
         printOut("?The next result goes into a register of its own, a trN not used yet.\n");
     }},
    {Cmd::CopyElementTitle, [](PanelViewState& panel) { setClipboardText(elemTitle(panel.selection.element)); }},
    {Cmd::CopyElementCode,
     [](PanelViewState& panel) { setClipboardText(plainText(getElemCode(panel.selection.element))); }},
    {Cmd::Cut, [](PanelViewState&) { changeField(&EditBuffer::cut); }},
    {Cmd::Copy, [](PanelViewState&) { changeField(&EditBuffer::copy); }},
    {Cmd::Paste, [](PanelViewState&) { changeField(&EditBuffer::paste); }},
    {Cmd::Close, [](PanelViewState&) { closeCurrent(); }},
    {Cmd::PageSeriesDown, [](PanelViewState& panel) { pageSeriesList(panel.series, 1); }},
    {Cmd::PageSeriesUp, [](PanelViewState& panel) { pageSeriesList(panel.series, -1); }},
    {Cmd::ToggleSeries, [](PanelViewState& panel) { panel.series.top = ~panel.series.top; }},
    {Cmd::ClearField, clearField},
    {Cmd::EmbedElement, embedElement},
    {Cmd::EditInFormula, editInFormula},
};

} // namespace

void rightClickPanel(Point point, PanelViewState& panel)
{
    Interaction& interaction = shell().interaction();
    interaction.hitZone = HitZone::Text;
    // The series list is tested first, so a click on it never reaches the rows. Its two disabled
    // entries have no handler in the table.
    if (seriesListHolds(point, panel.series)) {
        return offer({{Cmd::PageSeriesDown, "Page Series Down"},
                      {Cmd::PageSeriesUp, "Page Series Up"},
                      {Cmd::LockSeries, "Lock Series to Spreadsheet", false},
                      {Cmd::TransferSeries, "Transfer Series to Spreadsheet", false}});
    }
    const PanelHit hit = panelHitAt(point);
    // The close square goes before the row, so a row reaching into that corner does not take the
    // click. On empty ground an open picker is dealt with first, then an open edit; "Close Panel"
    // is offered only when endElementEdit had nothing to report.
    if (inCloseSquare(hit.frame, point))
        currentPanel().closeInlineGroup();
    else if (hit.row != 0)
        rightClickRow(panel.selection, hit);
    else if (dialogs().picker)
        clickEmptySpace(panel.selection);
    else if (!endElementEdit())
        offer({{Cmd::Close, "Close Panel"}});
}

bool runPanelCommand(Cmd id, PanelViewState& panel)
{
    const auto command = std::ranges::find(commands, id, &PanelCommand::id);
    if (command != std::end(commands))
        command->run(panel);
    // True means that the id belongs to the panel, not that something changed: ClearField on a row
    // that is no text field also gives true.
    return command != std::end(commands);
}

} // namespace tavrik
