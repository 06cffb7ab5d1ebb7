// Compiles a rule of an element file into an automaton image under a data root, as "Compile Rule Set" does.
//   make_image <element file> <rule> <data root>

#include "automata/builtins.h"
#include "automata/calc_state.h"
#include "automata/compiler.h"
#include "automata/interpreter.h"
#include "data/data_slots.h"
#include "elements/documents.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "elements/readers.h"
#include "panels/rule_index.h"
#include "panels/venue_expansion.h"
#include "pylink/python_link.h"
#include "shell/canvas_geometry.h"
#include "shell/folders.h"
#include "shell/interaction.h"
#include "shell/operations.h"
#include "shell/panel_view_state.h"
#include "shell/settings.h"
#include "shell/shell.h"

#include <cstdio>
#include <string>

using namespace tavrik;

namespace {

/// A shell without a window that answers no question and runs nothing.
class QuietShell : public Shell, public Operations {
public:
    // Commands report that they were not handled, so a caller sees a refusal and not a silent
    // success.
    bool command(Cmd, const CommandArgument&) override { return false; }
    bool commandTo(Pane, Cmd, const CommandArgument&) override { return false; }
    // This object serves as its own Operations, so whoever asks the shell for them gets the
    // refusing overrides further down.
    Operations& operations() override { return *this; }
    // The accessors hand out references to the private members, which keep their state between
    // calls and last as long as the shell in main().
    Interaction& interaction() override { return interaction_; }
    CanvasGeometry& canvasGeometry() override { return geometry_; }
    PanelViewState& panelState() override { return panelState_; }
    FrameState& frameState() override { return state_; }
    Settings& settings() override { return settings_; }
    Calculator& calculator() override { return calculator_; }
    RuleInterpreter& ruleInterpreter() override { return ruleInterpreter_; }
    Documents& documents() override { return documents_; }
    DataSlots& dataSlots() override { return dataSlots_; }
    PythonLink& pythonLink() override { return link_; }
    void redraw(Pane) override {}
    void layoutDiagram() override {}
    bool endEdit(EditEnd) override { return false; }
    void showNotice(std::string_view) override {}
    // The text is dropped, yet the caller gets back the pane it named, as if the output had been
    // shown there.
    Pane showRunOutput(Pane pane, std::string_view, bool) override { return pane; }
    bool confirm(std::string_view) override { return false; }
    // An empty optional reads as a user who cancelled, so no caller waits for input or receives a
    // made-up name.
    std::optional<std::string> askText(std::string_view, std::string_view) override { return std::nullopt; }
    std::optional<std::string> askOpenFile(const FileRequest&) override { return std::nullopt; }
    std::optional<std::string> askSaveFile(const FileRequest&) override { return std::nullopt; }
    std::optional<std::string> askDatasetName(std::string_view) override { return std::nullopt; }
    bool setFileMenu(std::string_view, bool) override { return false; }
    void setToolbarContext(bool) override {}
    void setUndoRedoEnabled(bool, bool) override {}
    void showPane(Pane) override {}
    void showDiagramView(DiagramView) override {}
    bool openPanel(NodeId) override { return false; }
    void openPropertyPanel(std::string_view, int) override {}
    void showInterimPanel(std::string_view, bool) override {}
    void saveSettings() override {}
    void openWebLink(int) override {}
    bool httpGetFile(std::string_view, const std::string&) override { return false; }
    void siteKey(int) override {}
    void showObjectBrowser(std::string_view) override {}
    void showPlaceholderList() override {}
    void showGateConfiguration() override {}
    void showVariablePicker(NameTarget) override {}
    void showChoicePicker() override {}
    void buildTransfer(const std::string&) override {}
    void showMethodPicker(std::string_view) override {}
    bool execSioFile(Document*, const std::string&) override { return false; }

    bool execVqzt(std::string_view, const RunTarget&) override { return false; }
    // Returns a reference, so a member has to stand behind it even though no line is ever run.
    const RunTarget& runTarget() const override { return run_; }
    std::string answerRun(std::string_view) override { return {}; }
    bool answerAsk(std::string_view, DialogAnswer) override { return false; }
    bool execInset(std::string_view, std::string_view, int) override { return false; }
    std::vector<std::string> genWords() override { return {}; }
    void runCommand(std::string_view, std::string_view) override {}
    bool execElement(Flags<ExecFlag>, std::string_view, const ProgramOptions&) override { return false; }
    void execInsertLines() override {}
    void startNewResult() override {}
    void selectByName(std::string_view, SelectMode) override {}
    std::optional<std::string> elementLabel(NodeId) override { return std::nullopt; }
    bool fireTimers(int) override { return false; }

private:
    // These start in their default state. main() fills in the document table and leaves the rest
    // to the calls it makes.
    Interaction interaction_;
    CanvasGeometry geometry_;
    PanelViewState panelState_;
    FrameState state_;
    Settings settings_;
    Calculator calculator_;
    RuleInterpreter ruleInterpreter_;
    Documents documents_;
    DataSlots dataSlots_;
    RunTarget run_; ///< nothing runs here
    PythonLink link_;
};

} // namespace

int main(int argc, char** argv)
{
    // The count includes the program's name. Exit status 2 means wrong usage, 1 that reading or
    // compiling failed, and 0 that the rule was compiled.
    if (argc != 4) {
        std::fputs("usage: make_image <element file> <rule> <data root>\n", stderr);
        return 2;
    }
    // Installed ahead of the calls below, several of which take no shell or document and so rely
    // on what is set up here.
    QuietShell quiet;
    setShell(&quiet);
    std::string errors;
    setMessageSink([&errors](MsgClass msgClass, std::string_view text) {
        // Messages of every class are kept, not just errors, and are printed only when a step
        // fails; a successful run prints none of them.
        errors += text;
        (void)msgClass;
    });
    // Has to be set before the compile, since the image is written below this folder.
    folders().szDataRoot = argv[3];
    initBuiltins();
    Documents& open = quiet.documents();
    // A table with a single document: slot 1 is both the first tab and the one shown, and userEnd
    // is the slot after it. init() takes its slot from open.shown, so these assignments come
    // first.
    open.firstTab = open.shown = DocSlotId(1);
    open.userEnd = DocSlotId(2);
    open.init(open.shown, "grammar", argv[1]);
    // The expansion works on the elements just read, so it is skipped when reading fails. Either
    // failure gives the same line with the file's path, and the collected messages after it tell
    // more.
    if (!readElemFile(open.current(), argv[1]) || !expandVenue()) {
        std::fprintf(stderr, "make_image: cannot read %s\n%s", argv[1], errors.c_str());
        return 1;
    }
    const int rule = findRuleHead(argv[2]);
    // A head of 0 means that the name was not found, and the test keeps it from reaching
    // compileRule(). An unknown rule and a failed compile share one line of output, followed by
    // the collected messages.
    if (rule == 0 || !compileRule(rule)) {
        std::fprintf(stderr, "make_image: no image of rule %s\n%s", argv[2], errors.c_str());
        return 1;
    }
    return 0;
}
