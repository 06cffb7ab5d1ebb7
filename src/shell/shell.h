#pragma once

#include "shell/operations.h"
#include "shell/run_output.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "shell/view_kind.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavrik {

enum class Cmd : int;   // shell/commands.h
struct Calculator;      // automata/calc_state.h
struct CanvasGeometry;  // diagrams/geometry.h
struct DataSlots;       // data/data_slots.h
class Document;         // documents/document.h
struct Documents;       // elements/documents.h
enum class EditEnd;     // shell/edit_buffer.h
struct Interaction;     // diagrams/interaction.h
struct PanelViewState;  // shell/panel_view_state.h
struct PythonLink;      // pylink/python_link.h
struct Settings;        // shell/settings.h
struct RuleInterpreter; // automata/interpreter.h

/// What may travel with a command.
struct CommandArgument {
    CommandArgument() = default;
    CommandArgument(int value) : number(value) {}                  // NOLINT(google-explicit-constructor)
    CommandArgument(std::string value) : text(std::move(value)) {} // NOLINT(google-explicit-constructor)
    CommandArgument(int value, RunOutput runOutput) : number(value), output(runOutput) {}

    int number = 0;
    std::string text;
    RunOutput output = RunOutput::Trace; ///< where a run that the command starts writes
};

/// The frame, or a view that receives commands. A command is a direct call that is finished when it returns.
class CommandTarget {
public:
    virtual ~CommandTarget() = default;

    /// False when the command means nothing to this target.
    virtual bool command(Cmd id, const CommandArgument& argument = {}) = 0;
};

/// What a file dialog shows.
struct FileRequest {
    std::string title;
    std::string filter;        ///< "CSV Files (*.csv);;All Files (*)"
    std::string start;         ///< a folder, or a proposed file
    std::string defaultSuffix; ///< added, after a dot, to a name typed without one
};

/// Where a picker of the workspace's names puts the name chosen.
enum class NameTarget { Pad, PanelField };

/// What the user asks for while the window waits for Python.
enum class BusyAnswer { None, Stop, Restart };

/// What the busy bar says while the window waits for Python. Without a text it is not shown yet, but Escape stops.
struct BusyNotice {
    std::string text;
    bool offersRestart = false; ///< the statement did not stop, and only a restart ends it
};

/// The door through which the lower floors reach the frame. `command` sends a command to the frame itself.
class Shell : public CommandTarget {
public:
    /// Sends a command to one view.
    virtual bool commandTo(Pane pane, Cmd id, const CommandArgument& argument = {}) = 0;

    virtual Operations& operations() = 0;

    /// What the user is in the middle of doing with the mouse, which the diagram canvas owns and lends to the sheet
    /// canvas and the panel view. The routines below the views that act on a pick or a pending drop reach it here.
    virtual Interaction& interaction() = 0;
    /// What the diagram canvas knows of the diagram it shows: its layout, its last paint and its extents.
    virtual CanvasGeometry& canvasGeometry() = 0;
    /// The panel view's selection, series list and question, which the panel's runs and words read and set.
    virtual PanelViewState& panelState() = 0;
    /// What the frame knows of its views: the active editor, the view of the FILE menu, the start-up.
    virtual FrameState& frameState() = 0;
    /// The values that the settings files hold, with the folders of the run.
    virtual Settings& settings() = 0;
    /// The program's calculator, whose shown name, registers and random numbers go on from one formula to the next.
    virtual Calculator& calculator() = 0;
    /// The program's rule interpreter, whose run that waits at a panel outlives the call that started it.
    virtual RuleInterpreter& ruleInterpreter() = 0;
    /// The documents open in the workbench, with the one that the diagram canvas shows.
    virtual Documents& documents() = 0;
    /// The sheets open in the workbench, with the one that the sheet routines work on.
    virtual DataSlots& dataSlots() = 0;
    /// The link to the Python interpreters: their channels, the request pipe, the lines that `tr` queued and the runs
    /// in progress.
    virtual PythonLink& pythonLink() = 0;

    /// Draws the panel view or a canvas at once.
    virtual void redraw(Pane pane) = 0;

    /// Measures, routes and places the elements of the current display level.
    virtual void layoutDiagram() = 0;

    /// Ends the in-place edit of an element's label or a sheet's cell that is open, as the canvas that holds it does.
    /// False when asked to commit while nothing is being edited.
    virtual bool endEdit(EditEnd mode) = 0;

    /// Shows a notice over the bottom pane while work goes on; an empty text removes it.
    virtual void showNotice(std::string_view text) = 0;

    /// Called again and again while the GUI thread waits for Python: shows the busy bar, repaints the window and takes
    /// the clicks on its Stop control; other input waits. An empty notice removes the bar.
    virtual BusyAnswer serveWhileBusy(const BusyNotice&) { return BusyAnswer::None; }

    /// Called before each statement goes to an interpreter, so that what has changed outside Python since reaches it
    /// first: the sheets bring their DataFrames up to date. It is not called again while it runs.
    virtual void beforeStatement() {}

    /// Shows what a Python statement printed, in Trace or in Report. A text that `continues` what came before is
    /// not set apart from it. Returns the pane that took it: the Trace, where the Report could not.
    virtual Pane showRunOutput(Pane pane, std::string_view text, bool continues = false) = 0;

    /// Questions. Closing the dialog counts as Cancel.
    virtual bool confirm(std::string_view question) = 0;
    virtual std::optional<std::string> askText(std::string_view prompt, std::string_view proposal = {}) = 0;
    virtual std::optional<std::string> askOpenFile(const FileRequest& request) = 0;
    virtual std::optional<std::string> askSaveFile(const FileRequest& request) = 0;
    /// Asks for the sheet that receives a Dataset button's data; `buttonId` is offered among the names.
    virtual std::optional<std::string> askDatasetName(std::string_view buttonId) = 0;

    // The frame's own routines that the views call.

    /// Rebuilds the FILE menu, the caption and shownView() for a view name; false when nothing had to change.
    virtual bool setFileMenu(std::string_view viewName, bool force = false) = 0;
    virtual void setToolbarContext(bool hasSelection) = 0;
    virtual void setUndoRedoEnabled(bool canUndo, bool canRedo) = 0;

    /// Brings a view to the front with its tab, its toolbar button and its FILE menu.
    virtual void showPane(Pane pane) = 0;
    virtual void showDiagramView(DiagramView view) = 0;
    /// Opens the panel of a definition as a tab of the panel view; false, after a message, when it is refused.
    virtual bool openPanel(NodeId definition) = 0;
    /// Opens the named panel as the property panel of a row.
    virtual void openPropertyPanel(std::string_view name, int row) = 0;
    /// Shows a panel built from the element lines of a button's payload, with an Embedded popup row when asked.
    virtual void showInterimPanel(std::string_view payload, bool embeddedRow) = 0;
    virtual void saveSettings() = 0;

    /// Opens what the text of a link element names: a web page, a program, a rule, a folder or a store path.
    virtual void openWebLink(int row) = 0;
    /// Fetches an http or https page into a file. False, with a message, when that fails; the file is then as it was.
    virtual bool httpGetFile(std::string_view address, const std::string& path) = 0;
    /// Gives a link row the icon of its web site when that is known, and otherwise has it fetched for later.
    virtual void siteKey(int row) = 0;
    /// Lists the members of the Python object of a dotted name.
    virtual void showObjectBrowser(std::string_view path) = 0;
    /// The pickers that the frame owns, opened from the active editor.
    virtual void showPlaceholderList() = 0;
    virtual void showGateConfiguration() = 0;
    /// Lists the workspace's names, to insert one into the active Pad or into the panel field being edited.
    virtual void showVariablePicker(NameTarget target) = 0;
    /// Lists the items of the selected choice field's program, to choose its value.
    virtual void showChoicePicker() = 0;
    /// Offers the files of a folder for the transfer script of the selected panel field.
    virtual void buildTransfer(const std::string& folder) = 0;
    /// Lists the methods of `word`, the name before the caret of the active Pad.
    virtual void showMethodPicker(std::string_view word) = 0;
    /// Loads a package (an empty path asks for one), moves `document`'s caret to its end, and opens the package's
    /// Report or Guide. False when it is cancelled or can't be read.
    virtual bool execSioFile(Document* document, const std::string& path) = 0;
};

/// The installed shell. There is one for as long as the frame, or a test's stand-in, lives.
Shell& shell();
void setShell(Shell* shell);

/// The documents open in the workbench.
inline Documents& documents()
{
    return shell().documents();
}

/// The kind of the view on show, as the frame knows it.
inline ViewKind shownView()
{
    return shell().frameState().viewKind;
}

/// What the diagram canvas shows, as the frame knows it.
inline Flags<CanvasFlag> canvasView()
{
    return shell().frameState().canvasFlags;
}

/// How the views paint now, and which of them is active.
inline Flags<ViewFlag> paintFlags()
{
    return shell().frameState().viewFlags;
}

} // namespace tavrik
