/*
 * Looks up the label of a toolbar button in a table and calls the function found there with the
 * panel's view state. The functions run the selected element, embed its code as a button, or build
 * a package from the script in the property panel. Part of what they want reaches the run through
 * shared state: the Sys2 and Sys3 flag words, the automaton chain and the series list. These are
 * set before the run starts, and a flag left set stays in force until something clears it.
 */
#include "panels/view/operator_toolbar.h"

#include "data/page_extents.h"
#include "data/sio_package.h"
#include "diagrams/element_edit.h"
#include "documents/document.h"
#include "documents/marker.h"
#include "documents/view/run_selection.h"
#include "elements/element.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "elements/xml_text.h"
#include "panels/mimic_chain.h"
#include "panels/panel_values.h"
#include "panels/view/panel_commands.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "pylink/client.h"
#include "shell/canvas_geometry.h"
#include "shell/flag_words.h"
#include "shell/interaction.h"
#include "shell/operations.h"
#include "shell/panel_view_state.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/state.h"

#include <QStandardPaths>

namespace tavrik {
namespace {

/// False when the run failed.
bool runWithOutputIn(RunOutput output, std::string* xFrame = nullptr)
{
    // embedCode() leaves these two flags the other way round, so both are written here before the
    // run.
    settings().sys3Flags.clear(Sys3::EmbedAsButton);
    settings().sys3Flags.set(Sys3::ResultsToReport);
    shell().panelState().chain.automaton = WaitState::None;
    return shell().operations().execElement({}, {}, {.output = output, .xFrame = xFrame});
}

void runToReport(PanelViewState&)
{
    runWithOutputIn(RunOutput::Report);
}

void runAndReloadSheet(PanelViewState& panel)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    std::string xFrame;
    const bool ran = runWithOutputIn(RunOutput::Trace, &xFrame);
    // An empty xFrame would turn the script below into "tr.gen.load()", so the sheet is left as it
    // was.
    if (elem(panel.selection.element).behaviourFlags.has(Behaviour::SelectionMissing) || xFrame.empty() || !ran)
        return;
    runScript(fmt::sprintf("tr.gen.load(%s)", xFrame), {.output = RunOutput::Trace});
    setPageExtents(geometry);
    shell().redraw(Pane::Sheet);
}

void runAndList(PanelViewState& panel)
{
    // Comes before the run because it also marks the list as listing, which the run has to find
    // set.
    showSeriesList(panel.series);
    shell().operations().execElement(ExecFlag::ListResult, {}, {.output = RunOutput::Trace});
}

void runAndKeep(PanelViewState&)
{
    shell().operations().execElement(ExecFlag::KeepResult, {}, {.output = RunOutput::Trace});
}

// Turns a run of \r, \n and \v into one \n, so "a\r\n\r\nb" becomes "a\nb". A line that holds only
// blanks is kept, since the blanks stand between two breaks.
std::string withoutEmptyLines(std::string_view code)
{
    std::string lines;
    for (const char c : code) {
        if (c != '\r' && c != '\v' && c != '\n')
            lines += c;
        else if (!lines.ends_with('\n'))
            lines += '\n';
    }
    return lines;
}

void embedCode(PanelViewState& panel)
{
    if (!shell().frameState().startupDone)
        return;
    settings().sys3Flags.set(Sys3::EmbedAsButton);
    settings().sys3Flags.clear(Sys3::ResultsToReport);
    const std::string code = withoutEmptyLines(plainText(getElemCode(panel.selection.element)));
    // Code made of blanks and breaks alone counts as none. The trimmed text serves this test only;
    // the button gets the code with its indentation.
    if (trim(code).empty())
        printOut("!No code available for insertion.\n");
    else
        copyElementXml(ButtonKind::Operator, code,
                       elemTitle(panel.selection.element)); // two such buttons tell their Operators apart
}

/// Applies the property panel, then lists the members of the package that its element's script describes.
void collectPackageMembers()
{
    PropertyEdit& properties = shell().interaction().properties;
    constexpr std::string_view module = "tr.";
    // Applied first, so that the script read below reflects what the property panel holds now.
    shell().operations().execInsertLines();
    const std::string script = plainText(getElemCode(properties.propElement));
    // The call must stand at the very start of the line, so an indented one is passed over. The
    // module prefix is cut off: "tr.inset(a)" is handed on as "inset(a)".
    for (const std::string_view line : splitLines(script))
        if (line.starts_with("tr.inset(") && !contains(line, "buildSIO"))
            shell().operations().execVqzt(line.substr(module.size()), {});
}

void buildPackage(PanelViewState&)
{
    collectPackageMembers();
    saveSioFile({});
}

void tryPackage(PanelViewState&)
{
    constexpr std::uint64_t largestKept = 256;
    const std::string folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation).toStdString();
    // A true result of makeFolders() means failure, whereas saveSioFile() below fails with false.
    if (folder.empty() || makeFolders(folder)) {
        printOut("!Faailed to create test SIO file.\n");
        return;
    }
    collectPackageMembers();
    const std::string path = joinPath(folder, "testFileSIO.sio");
    if (!saveSioFile(path))
        return;
    shell().execSioFile(&guideDocument(), path);
    // Waits until execSioFile(), which is given this path, has returned. A size of 257 is removed,
    // 256 stays.
    if (fileSize(path) > largestKept)
        removeFile(path);
}

struct ToolbarAction {
    std::string_view label;
    void (*run)(PanelViewState&);
};

// A label must equal the button's text from getElemId() to the letter. The order of the entries
// doesn't matter.
constexpr ToolbarAction actions[] = {
    {"exec", runToReport},        {"execbut", embedCode},     {"execlist", runAndList}, {"execsave", runAndKeep},
    {"munge", runAndReloadSheet}, {"buildsio", buildPackage}, {"execsio", tryPackage},
};

} // namespace

void pressToolbarButton(int button, PanelViewState& panel)
{
    settings().sys2Flags.clear(Sys2::EchoProgram);
    // An unknown label yields std::end(actions) and nothing runs. The table is tested first, so
    // recallPropertyTarget() is called only for a known button, and a false result from it stops
    // the action.
    const auto action = std::ranges::find(actions, getElemId(button), &ToolbarAction::label);
    if (action != std::end(actions) && recallPropertyTarget())
        action->run(panel);
}

void showSeriesList(SeriesList& list)
{
    list.top = 0;
    list.listing = true;
    shell().setToolbarContext(true);
    shell().redraw(Pane::Panel);
}

} // namespace tavrik
