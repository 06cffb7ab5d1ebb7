/*
 * Takes Python source to a run or into the Report as a button. `runSelection()` picks the text,
 * and `runSource()` derives the runnable script and splits by mode: Statement and ToTrace run at
 * once to the Trace, while the rest goes to `sendToReport()`, where bits of `sys3Flags` decide.
 */
#include "documents/view/run_selection.h"

#include "documents/button_payloads.h"
#include "documents/buttons.h"
#include "documents/source_text.h"
#include "elements/messages.h"
#include "panels/element_export.h"
#include "panels/mimic_chain.h"
#include "platform/text.h"
#include "pylink/client.h"
#include "shell/flag_words.h"
#include "shell/panel_view_state.h"
#include "shell/settings.h"
#include "shell/shell.h"

#include <algorithm>

namespace tavrik {

namespace {

void copyToMimicIfAsked(const std::string& source, RunOutput output)
{
    if (settings().sys3Flags.has(Sys3::CopyToMimic))
        copyElementsToRule(shell().panelState().selection.element, source, output);
}

/// A button holds the program as the user selected it, line ends made plain; a run takes its statements.
void sendToReport(std::string_view source, const std::string& script)
{
    // Pairs go before lone returns; the other way round, "a\r\nb" would gain an empty line.
    std::string program = replaceAll(source, "\r\n", "\n");
    std::ranges::replace(program, '\r', '\n');
    // Both bits are tested first, since either single test would match too. With neither bit set,
    // nothing is run or embedded.
    if (settings().sys3Flags.hasAll({Sys3::EmbedAsButton, Sys3::ResultsToReport})) {
        insertMarker(reportDocument(), programPayload(program), {}, {}, ButtonKind::Execute);
    } else if (settings().sys3Flags.has(Sys3::EmbedAsButton)) {
        copyElementXml(ButtonKind::Operator, program, "Code");
    } else if (settings().sys3Flags.has(Sys3::ResultsToReport)) {
        copyToMimicIfAsked(script, RunOutput::Report);
        runScript(script, {.output = RunOutput::Report});
    }
}

} // namespace

void runSource(std::string_view source, RunMode mode, std::string_view sourceName)
{
    const std::string script = runnableSource(source);
    if (script.empty())
        return;
    if (mode != RunMode::Statement && mode != RunMode::ToTrace) {
        sendToReport(source, script);
        return;
    }
    runScript(script, {.output = RunOutput::Trace, .sourceName = sourceName});
    if (mode == RunMode::ToTrace)
        copyToMimicIfAsked(script, RunOutput::Trace);
}

void runSelection(const Document& document, RunMode mode, std::string_view sourceName)
{
    const std::string source = document.selection().hasSelection() ? document.selectedText() : document.text();
    // `runSource()` drops an empty script silently, so the user is told here. It gets the source
    // rather than the script, because a button keeps the text as selected.
    if (runnableSource(source).empty()) {
        printOut("?There is nothing to run: the text holds no statement.\n");
        return;
    }
    runSource(source, mode, sourceName);
}

void copyElementXml(ButtonKind kind, std::string_view code, std::string_view caption)
{
    const std::string payload = elementPayload(shell().panelState().selection.element, code);
    // While the chain waits, or without a payload, the Report stays untouched.
    if (shell().panelState().chain.automaton == WaitState::Waiting || payload.empty())
        return;
    insertMarker(reportDocument(), payload, caption, {}, kind == ButtonKind::Unassigned0 ? ButtonKind::Operator : kind);
    reportDocument().insertLineBreak();
}

} // namespace tavrik
