/*
 * Decides what the four context buttons, the Vista icon and the file buttons show, and hands it to
 * the toolbar. A situation is described by a Context value, either a constant or one built from
 * settings and shell state, and show() writes it to the buttons. setToolbarContext picks the
 * Context in a fixed precedence: an element open in the Formula window, then a special toolbar
 * mode, then the active view. Besides the buttons it can clear the ElementInFormula flag, reset
 * the toolbar mode and set the marker document, so calling it is more than a repaint.
 */
#include "frame/toolbar_context.h"

#include "diagrams/element_edit.h"
#include "documents/document.h"
#include "elements/element_rows.h"
#include "elements/fixed_rows.h"
#include "frame/active_view.h"
#include "frame/frame.h"
#include "frame/toolbar.h"
#include "panels/view/panel_canvas.h"
#include "panels/view/panel_view.h"
#include "shell/flag_words.h"
#include "shell/interaction.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "ui/views.h"

namespace tavrik {

namespace {

// The defaults are on, so a context names just the buttons that it turns off.
struct FileButtons {
    bool load = true;
    bool save = true;
    bool close = true;
    bool print = true;
};

/// The buttons from left to right. Without `files`, those stay as they are.
struct Context {
    // A look that a context leaves out is ButtonLook{}, which is disabled as well as blank.
    ButtonLook methods{};
    ButtonLook protocol{};
    ButtonLook perform{};
    ButtonLook execute{};
    // Leaving `files` out of a context enables all four file buttons. Keeping their present state
    // takes an explicit nullopt.
    std::optional<FileButtons> files = FileButtons{};
};

// Enabled but without tip and icon, in contrast to ButtonLook{}, which is disabled too.
constexpr ButtonLook blank{.enabled = true};
constexpr ButtonLook updateElement{true, "Update Element Content", "tool_update"};

// As `files` is left out, this also turns the four file buttons back on.
constexpr Context blankContext{blank, blank, blank, blank};

// The mode ignores the view, so nullopt leaves the file buttons as the last context set them.
constexpr Context controlContext{{true, "Python Components", "tool_python"},
                                 {true, "Reserved", "tool_connect"},
                                 {true, "Reserved", "tool_send"},
                                 {true, "Reserved", "tool_processor"},
                                 std::nullopt};

constexpr Context resizeContext{{true, "Increase Spreadsheet Window", "tool_left"},
                                {true, "Decrease Spreadsheet Window", "tool_right"},
                                {true, "Increase Trace Window", "tool_up"},
                                {true, "Decrease Trace Window", "tool_down"},
                                std::nullopt};

constexpr Context datasetContext{{true, "Column Management...", "tool_columns"},
                                 {false, "Aux. operations", "tool_auxiliary"},
                                 {false, "Spreadsheet Management...", "tool_sheets"},
                                 {true, "Calculate / Munge Panel", "tool_munge"},
                                 FileButtons{.print = false}};

constexpr ButtonLook runToTrace(bool enabled)
{
    return {enabled, "Execute, Send Result to Trace", "tool_run"};
}

constexpr ButtonLook runToReport(bool enabled)
{
    return {enabled, "Execute, Send Result to Report", "tool_run_report"};
}

// One flag drives both the tip and the pressed state, so the two can't disagree. The flag is read
// at the call, so after it changes the button is right again only when setToolbarContext has run.
ButtonLook mimicRecorder()
{
    const bool on = settings().sys3Flags.has(Sys3::CopyToMimic);
    return {true, on ? "Record in Mimic" : "Do Not Record in Mimic", "tool_record", on};
}

Context padContext(bool canRun)
{
    return {runToTrace(canRun),
            {canRun, "Send Button/Executing-Code to Report", "tool_execute_button"},
            {canRun, "Send Button/Code to Report", "tool_operate_button"},
            runToReport(canRun)};
}

// Execute isn't named here and is therefore disabled, as is Protocol unless there is an element to
// update.
Context formulaContext()
{
    PropertyEdit& properties = shell().interaction().properties;
    // Either condition is enough for Protocol to offer the update: the formula belongs to the
    // fixed button row, or a cell is being edited.
    const bool holdsElement = properties.formulaElement == fixedRow::button || properties.cellEditMode;
    return {.methods = runToTrace(true),
            .protocol = holdsElement ? updateElement : ButtonLook{},
            .perform = {shell().interaction().edit.row == 0, "Display Execution History", "tool_history"},
            .files = FileButtons{false, false, false, false}};
}

Context reportContext()
{
    // The pressed ShowEditors button tells whether the editors are in the left column. Inserting
    // and running depend on that here, not on a selection, which is why this function takes no
    // hasSelection.
    const bool editorShown = mainFrame().toolbar().isPressed(Cmd::ShowEditors);
    return {{true, "Passage Management", "tool_passages"},
            {editorShown, "Insert Executing Button/Code", "tool_execute_button"},
            {editorShown, "Insert Operate Button/Code", "tool_operate_button"},
            runToReport(editorShown)};
}

Context guideContext()
{
    // The flag chooses the tip and the pressed state together. The other three buttons are
    // disabled, while the file buttons are all on.
    const bool toReport = settings().sys3Flags.has(Sys3::ResultsToReport);
    const auto* tip = toReport ? "Direct Document Results to Report" : "Direct Document Results to Trace";
    return {.perform = {true, tip, "tool_direct", toReport}};
}

Context diagramContext()
{
    return {{true, "Diagram Assistant...", "tool_assistant"},
            {true, "Display: Shrink Elements", "tool_shrink"},
            {true, "Display: Wrap Routing", "tool_wrap"},
            isPanelDiagram() ? ButtonLook{true, "Simulate Panel", "tool_simulate"}
                             : ButtonLook{true, "Build Panel", "tool_build"}};
}

Context panelContext()
{
    // A negative top means that the series display is hidden, so the button then offers to show it
    // and is drawn pressed.
    return {.protocol = views().panel->canvas().state().series.top < 0
                            ? ButtonLook{true, "Show Series Display", "tool_series_show", true}
                            : ButtonLook{true, "Hide Series Display", "tool_series_hide"},
            .perform = mimicRecorder(),
            .files = FileButtons{.load = false, .save = false, .print = false}};
}

Context viewContext(bool hasSelection)
{
    // The result is a complete description of the buttons, so nothing of the previous view's
    // context buttons survives a change of view.
    switch (shownView()) {
    case ViewKind::Pad:
        return padContext(hasSelection);
    case ViewKind::SqlPad:
        // Protocol and Perform are left out and so disabled. The two that run need a selection.
        return {.methods = runToTrace(hasSelection), .execute = runToReport(hasSelection)};
    case ViewKind::Formula:
        return formulaContext();
    case ViewKind::Trace:
        // Disabled context buttons with all file buttons on, unlike the default case below, whose
        // blank buttons stay enabled.
        return {};
    case ViewKind::Report:
        return reportContext();
    case ViewKind::Guide:
        return guideContext();
    case ViewKind::Dataset:
    case ViewKind::RecentDataset:
        return datasetContext;
    case ViewKind::Diagram:
        // A nonzero edit row takes the diagram tools away until the row is 0 again.
        return shell().interaction().edit.row != 0 ? blankContext : diagramContext();
    case ViewKind::Depend:
        return {
            blank, blank, blank, {true, "Processors", "tool_processor"}, FileButtons{.save = false, .close = false}};
    case ViewKind::Mimic:
        return {.perform = mimicRecorder(), .files = FileButtons{.close = false}};
    case ViewKind::Maps:
        return {blank, blank, blank, blank, FileButtons{.close = false}};
    case ViewKind::Panel:
        return panelContext();
    default:
        return blankContext;
    }
}

/// The buttons while an element is open in the Formula window; nothing in a view that ends the update.
std::optional<Context> elementUpdateContext(bool canRun)
{
    // An empty result doesn't mean blank buttons: it tells setToolbarContext to end the update.
    // The views listed here let the update go on.
    switch (shownView()) {
    case ViewKind::Diagram:
    case ViewKind::Mimic:
    case ViewKind::Policy:
        // The nullopt is the `files` member of an engaged Context, so the update continues and the
        // file buttons stay as they are.
        return Context{blank, blank, blank, blank, std::nullopt};
    case ViewKind::Formula:
        return Context{
            runToTrace(canRun), updateElement, {true, "Cancel Element Update", "tool_cancel"}, blank, std::nullopt};
    default:
        return std::nullopt;
    }
}

void show(const Context& context, std::string_view vistaIcon)
{
    Toolbar& toolbar = mainFrame().toolbar();
    // The Vista icon isn't part of Context, so it is set even when the file buttons are left
    // alone.
    toolbar.setButtonIcon(Cmd::Vista, vistaIcon);
    toolbar.setButtonLook(Cmd::Methods, context.methods);
    toolbar.setButtonLook(Cmd::Protocol, context.protocol);
    toolbar.setButtonLook(Cmd::Perform, context.perform);
    toolbar.setButtonLook(Cmd::Execute, context.execute);
    if (!context.files)
        return;
    toolbar.setButtonEnabled(Cmd::LoadFile, context.files->load);
    toolbar.setButtonEnabled(Cmd::Save, context.files->save);
    toolbar.setButtonEnabled(Cmd::Close, context.files->close);
    toolbar.setButtonEnabled(Cmd::Print, context.files->print);
}

} // namespace

void setToolbarContext(bool hasSelection)
{
    // An update in the Formula window comes before the toolbar mode and the view, so it is tested
    // first.
    if (settings().sys2Flags.has(Sys2::ElementInFormula)) {
        if (const auto context = elementUpdateContext(hasSelection)) {
            show(*context, "tool_editing");
            return;
        }
        // The view shown has ended the update. Were the flag kept, a later return to the Formula
        // window would bring the update buttons back. The mode goes back to View as well, so the
        // code below describes the view and not a special mode.
        settings().sys2Flags.clear(Sys2::ElementInFormula);
        mainFrame().toolbar().setContextMode(ToolbarMode::View);
    }

    // With activeVista 2 this is "tool_vista2". It needs a named string because show() takes a
    // string_view of it.
    const std::string vistaIcon = "tool_vista" + std::to_string(mainFrame().state().activeVista);
    // View is excluded by the condition, so the choice below is between Control and Resize.
    // Another enumerator would get the Resize buttons until it has a case of its own.
    if (const ToolbarMode mode = mainFrame().toolbar().contextMode(); mode != ToolbarMode::View) {
        show(mode == ToolbarMode::Control ? controlContext : resizeContext, vistaIcon);
        return;
    }
    // Reached in View mode without an update under way, so the marker document changes in no other
    // situation. Views other than Report and Guide leave it as it was.
    show(viewContext(hasSelection), vistaIcon);
    if (shownView() == ViewKind::Report)
        shell().frameState().markerDoc = MarkerDoc::Report;
    else if (shownView() == ViewKind::Guide)
        shell().frameState().markerDoc = MarkerDoc::Guide;
}

} // namespace tavrik
