#pragma once

#include "automata/calc_state.h"
#include "automata/interpreter.h"
#include "data/data_slots.h"
#include "elements/documents.h"
#include "elements/messages.h"
#include "pylink/python_link.h"
#include "shell/canvas_geometry.h"
#include "shell/interaction.h"
#include "shell/panel_view_state.h"
#include "shell/settings.h"
#include "shell/shell.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace tavrik::test {

/// A shell without a window, for tests below the views. While it lives it is the installed shell and the message
/// sink. It records what is asked of the frame and answers questions from `answers`.
class HeadlessShell : public Shell, public Operations {
public:
    HeadlessShell();
    ~HeadlessShell() override;

    std::string trace;  ///< every message, and what Python printed
    std::string errors; ///< the red ones
    std::string report; ///< what Python printed into Report
    std::vector<Cmd> commands;
    std::vector<std::string> operationLines; ///< operation lines, words and named commands, in order
    std::deque<std::string> answers;         ///< one for each question; with none left, the user cancels
    bool refusesPanels = false;              ///< as the frame does for a panel that does not fit
    /// What the canvas would hold of the mouse: a pick, a pending drop.
    Interaction interactionState;
    CanvasGeometry geometryState;
    FrameState state; ///< what the frame would know of its views
    Settings values;  ///< what the settings files would hold
    Calculator calculatorState;
    RuleInterpreter ruleInterpreterState;
    Documents documentsState;
    DataSlots sheets;
    PythonLink link;
    /// The user's answer while Python is busy.
    std::function<BusyAnswer(const BusyNotice&)> whileBusy;

    bool command(Cmd id, const CommandArgument& argument = {}) override;
    bool commandTo(Pane, Cmd id, const CommandArgument& argument) override { return command(id, argument); }
    Operations& operations() override { return *this; }
    Interaction& interaction() override { return interactionState; }
    CanvasGeometry& canvasGeometry() override { return geometryState; }
    PanelViewState& panelState() override { return panelState_; }
    PythonLink& pythonLink() override { return link; }
    FrameState& frameState() override { return state; }
    Settings& settings() override { return values; }
    Calculator& calculator() override { return calculatorState; }
    RuleInterpreter& ruleInterpreter() override { return ruleInterpreterState; }
    Documents& documents() override { return documentsState; }
    DataSlots& dataSlots() override { return sheets; }
    void redraw(Pane) override {}
    void layoutDiagram() override {}
    /// Without a canvas no edit is open.
    bool endEdit(EditEnd) override { return false; }
    void showNotice(std::string_view) override {}
    BusyAnswer serveWhileBusy(const BusyNotice& notice) override
    {
        return whileBusy ? whileBusy(notice) : BusyAnswer::None;
    }
    Pane showRunOutput(Pane pane, std::string_view text, bool = false) override
    {
        (pane == Pane::Report ? report : trace) += text;
        return pane;
    }
    bool confirm(std::string_view) override { return nextAnswer().has_value(); }
    std::optional<std::string> askText(std::string_view, std::string_view) override { return nextAnswer(); }
    std::optional<std::string> askOpenFile(const FileRequest&) override { return nextAnswer(); }
    std::optional<std::string> askSaveFile(const FileRequest&) override { return nextAnswer(); }
    std::optional<std::string> askDatasetName(std::string_view) override { return nextAnswer(); }
    bool setFileMenu(std::string_view, bool) override { return false; }
    void setToolbarContext(bool) override {}
    void setUndoRedoEnabled(bool, bool) override {}
    void showPane(Pane) override {}
    void showDiagramView(DiagramView) override {}
    bool openPanel(NodeId) override
    {
        record("open panel");
        return !refusesPanels;
    }
    void openPropertyPanel(std::string_view name, int) override { record(name); }
    void showInterimPanel(std::string_view, bool) override { record("interim panel"); }
    void saveSettings() override {}
    void openWebLink(int) override { record("open web link"); }
    bool httpGetFile(std::string_view address, const std::string&) override
    {
        record(address);
        return false;
    }
    void siteKey(int) override {}
    void showObjectBrowser(std::string_view path) override { record(path); }
    void showPlaceholderList() override { record("placeholder list"); }
    void showGateConfiguration() override { record("gate configuration"); }
    void showVariablePicker(NameTarget) override { record("variable picker"); }
    void showChoicePicker() override { record("choice picker"); }
    void buildTransfer(const std::string& folder) override { record(folder); }
    void showMethodPicker(std::string_view) override { record("method picker"); }
    /// Records the package, which is not loaded.
    bool execSioFile(Document*, const std::string& path) override
    {
        record(path);
        return false;
    }

    bool execVqzt(std::string_view line, const RunTarget&) override { return record(line); }
    const RunTarget& runTarget() const override { return run_; }
    std::string answerRun(std::string_view line) override { return record(line) ? "ran" : ""; }
    bool answerAsk(std::string_view word, DialogAnswer) override { return word == "tryes"; }
    bool execInset(std::string_view word, std::string_view, int) override { return record(word); }
    void runCommand(std::string_view name, std::string_view) override { record(name); }
    bool execElement(Flags<ExecFlag>, std::string_view text, const ProgramOptions&) override { return record(text); }
    void execInsertLines() override { record("inset lines"); }
    std::vector<std::string> genWords() override { return {}; }
    void startNewResult() override {}
    void selectByName(std::string_view name, SelectMode) override { record(name); }
    std::optional<std::string> elementLabel(NodeId) override { return std::nullopt; }
    bool fireTimers(int) override { return false; }

private:
    bool record(std::string_view line);
    std::optional<std::string> nextAnswer();

    MessageSink previousSink_;
    PanelViewState panelState_;
    RunTarget run_; ///< the workbench's operations are never running a line here
};

} // namespace tavrik::test
