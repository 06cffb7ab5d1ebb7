// The four context buttons, whose meaning follows the toolbar's mode and the active view, and the two mode buttons.

#include "automata/interpreter.h"
#include "data/view/column_management.h"
#include "diagrams/element_edit.h"
#include "diagrams/view/manager_dialog.h"
#include "documents/view/marker_dialogs.h"
#include "documents/view/run_selection.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "frame/active_view.h"
#include "frame/dispatch.h"
#include "frame/frame.h"
#include "frame/pane_area.h"
#include "frame/toolbar.h"
#include "frame/toolbar_context.h"
#include "panels/venue_expansion.h"
#include "panels/view/panel_canvas.h"
#include "panels/view/panel_commands.h"
#include "panels/view/panel_view.h"
#include "pylink/client.h"
#include "pylink/view/python_components_dialog.h"
#include "shell/flag_words.h"
#include "shell/interaction.h"
#include "shell/not_built.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "ui/dialogs.h"
#include "ui/views.h"

namespace tavrik {

namespace {

using Action = void (*)();

/// The buttons from left to right; one without an action does nothing.
struct Actions {
    Action methods = nullptr;
    Action protocol = nullptr;
    Action perform = nullptr;
    Action execute = nullptr;
};

// The arguments of Cmd::Run and Cmd::ShowHistory.
constexpr int runFromToolbar = static_cast<int>(RunMode::ToTrace);
constexpr int runToReportFromToolbar = static_cast<int>(RunMode::ToReport);
constexpr int historyInFormula = 16;

void setMode(ToolbarMode mode)
{
    mainFrame().toolbar().setContextMode(mode);
    setToolbarContext(activeViewCanRun());
}

// Outside the formula view the command goes to the pane of activeEditor, whichever view is shown.
Pane runningEditor()
{
    return shownView() == ViewKind::Formula ? Pane::Formula : editorPane(mainFrame().state().activeEditor);
}

void runToTrace()
{
    shell().commandTo(runningEditor(), Cmd::Run, {runFromToolbar, RunOutput::Trace});
}

// Unlike a run to the trace, this changes two settings before the command is sent, and does not
// put them back afterwards. Perform in the guide view toggles the same ResultsToReport switch.
void runToReport()
{
    settings().sys3Flags.set(Sys3::ResultsToReport);
    settings().sys3Flags.clear(Sys3::EmbedAsButton);
    shell().commandTo(runningEditor(), Cmd::Run, {runToReportFromToolbar, RunOutput::Report});
}

// The switch is a template argument because an Action takes none; each use makes a plain function
// that fits the button table.
template <Sys3 Switch>
void toggle()
{
    settings().sys3Flags.toggle(Switch);
    setToolbarContext(true);
}

template <int WidthSteps, int HeightSteps>
void resizePanes()
{
    mainFrame().panes().layoutPanes(WidthSteps, HeightSteps);
}

void cancelElementUpdate()
{
    endElementEdit(EditEnd::Cancel);
    activatePane(canvasView().has(CanvasFlag::SheetMode) ? Pane::Sheet : Pane::Diagram);
}

// The edit is committed before the layout is renewed, so that the layout can take in the new text.
// Unlike a cancel, this also puts the keyboard focus on the canvas.
void commitElementUpdate()
{
    endElementEdit(EditEnd::CommitFormula);
    relayoutVenue();
    const Pane canvas = canvasView().has(CanvasFlag::SheetMode) ? Pane::Sheet : Pane::Diagram;
    activatePane(canvas);
    paneWidget(canvas).setFocus();
}

// Returns to View mode once the dialog is up, so that the buttons act for the active view again.
void showPythonComponents()
{
    showModeless(dialogs().tool, new PythonComponentsDialog(&mainFrame()));
    setMode(ToolbarMode::View);
}

// Serves two cases: during a cell edit it commits the formula and redraws the sheet, and otherwise
// it leaves the work to the report pane, which gets a command.
void applyFormula()
{
    PropertyEdit& properties = shell().interaction().properties;
    if (!properties.cellEditMode) {
        shell().commandTo(Pane::Report, Cmd::ApplyFormulaToButton);
        return;
    }
    endElementEdit(EditEnd::CommitFormula);
    shell().redraw(Pane::Sheet);
}

void showColumnManagement()
{
    // The qualifier picks the function of namespace tavrik over this one of the same name in the
    // unnamed namespace.
    tavrik::showColumnManagement(views().frame);
}

// Row 0 means that no element is being edited. During an edit the press is dropped without a
// message, since press() still finds an action.
template <Action Run>
void unlessEditing()
{
    if (shell().interaction().edit.row == 0)
        Run();
}

void openProcessorPanel()
{
    openPanelByName(".Processor");
}

void buildOrSimulate()
{
    if (!isPanelDiagram()) {
        openProcessorPanel();
        return;
    }
    runAutomaton(shell().interaction().menuElement);
}

void flipSeriesDisplay()
{
    int& top = views().panel->canvas().state().series.top;
    top = top >= 0 ? -1 - top : 1 - top;
    setToolbarContext(true);
    shell().redraw(Pane::Panel);
}

// A button that a view leaves out stays null, and press() then says that it has no use there. The
// lists without field names fill all four buttons from left to right, so they depend on the field
// order of Actions.
Actions viewActions()
{
    switch (shownView()) {
    case ViewKind::Pad:
        return {runToTrace, [] { shell().operations().runCommand("PAD: Executing Button"); },
                [] { shell().operations().runCommand("PAD: Executing Operator"); }, runToReport};
    case ViewKind::SqlPad:
        return {.methods = runToTrace, .execute = runToReport};
    case ViewKind::Formula:
        return {runToTrace, applyFormula, [] { shell().commandTo(Pane::Formula, Cmd::ShowHistory, historyInFormula); },
                runToReport};
    case ViewKind::Report:
        return {[] { showPassageManagement(); }, [] { shell().operations().runCommand("DOC: Executing Button"); },
                [] { shell().operations().runCommand("DOC: Executing Operator"); }, runToReport};
    case ViewKind::Guide:
        return {.protocol = toggle<Sys3::TextToVoice>, .perform = toggle<Sys3::ResultsToReport>};
    case ViewKind::Dataset:
    case ViewKind::RecentDataset:
        return {.methods = showColumnManagement,
                .perform = [] { showSpreadsheetManagement(); },
                .execute = [] { openPanelByName(".Munge"); }};
    case ViewKind::Diagram:
        return {unlessEditing<openDgmManager>, unlessEditing<toggleShrinkElements>, unlessEditing<toggleWrapRouting>,
                buildOrSimulate};
    case ViewKind::Mimic:
        return {.methods = unlessEditing<openDgmManager>, .perform = toggle<Sys3::CopyToMimic>, .execute = [] {
                    printOut(";Select relevent operation from dropdown.\n");
                }};
    case ViewKind::Depend:
        return {.execute = openProcessorPanel};
    case ViewKind::Panel:
        return {.protocol = flipSeriesDisplay, .perform = toggle<Sys3::CopyToMimic>};
    default:
        return {};
    }
}

// The first match wins: an element in the formula window outranks the toolbar's mode, and Control
// and Resize outrank the view. So in Resize mode with an element in the formula window, Methods
// runs the formula and changes no pane width.
Actions currentActions()
{
    if (settings().sys2Flags.has(Sys2::ElementInFormula)) {
        return {.methods =
                    [] {
                        shell().commandTo(Pane::Formula, Cmd::Run, {runFromToolbar, RunOutput::Trace});
                    },
                .protocol = commitElementUpdate,
                .perform = cancelElementUpdate};
    }
    const ToolbarMode mode = mainFrame().toolbar().contextMode();
    if (mode == ToolbarMode::Control)
        return {.methods = showPythonComponents, .execute = [] { printOut("!Not available in this release.\n"); }};
    if (mode == ToolbarMode::Resize)
        return {resizePanes<-1, 0>, resizePanes<1, 0>, resizePanes<0, 1>, resizePanes<0, -1>};
    return viewActions();
}

// The action is looked up at the moment of the press, so one handler per button follows each
// change of mode, view or edit. In Control mode Protocol has no action and gets the Control
// message; with an element in the formula window Execute has none either, and the view message is
// used even in Control mode.
template <Action Actions::*Button>
void press()
{
    if (const Action action = currentActions().*Button)
        action();
    else if (mainFrame().toolbar().contextMode() == ToolbarMode::Control &&
             !settings().sys2Flags.has(Sys2::ElementInFormula))
        printOut("?This button has no use in Control and Communications mode.\n");
    else
        printOutf("?This button has no use in the %s view.\n", activeViewName());
}

// In Resize mode each press moves to the next vista, and the remainder takes the last one back to
// 0. During an edit that the flags mark, a press in another mode only cancels it and does not go
// on to setMode. Otherwise the press enters Resize mode without moving the vista.
void pressVista()
{
    if (mainFrame().toolbar().contextMode() == ToolbarMode::Resize) {
        mainFrame().state().activeVista = (mainFrame().state().activeVista + 1) % padCount;
        mainFrame().panes().layoutPanes();
    } else if (settings().sys2Flags.has({Sys2::ElementInFormula, Sys2::CellInFormula})) {
        endElementEdit(EditEnd::Cancel);
        shell().redraw(Pane::Sheet);
        return;
    }
    setMode(ToolbarMode::Resize);
}

constexpr CommandHandler handlers[] = {
    {Cmd::Methods, press<&Actions::methods>},
    {Cmd::Protocol, press<&Actions::protocol>},
    {Cmd::Perform, press<&Actions::perform>},
    {Cmd::Execute, press<&Actions::execute>},
    {Cmd::Vista, pressVista},
    {Cmd::ResizeMode, [] { setMode(ToolbarMode::Resize); }},
    {Cmd::ControlMode,
     [] {
         // From Resize this goes to Control; only a press in Control leads back to View.
         setMode(mainFrame().toolbar().contextMode() == ToolbarMode::Control ? ToolbarMode::View
                                                                             : ToolbarMode::Control);
     }},
};

} // namespace

std::span<const CommandHandler> contextCommands()
{
    return handlers;
}

} // namespace tavrik
