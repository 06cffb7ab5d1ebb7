#include "operations/named_commands.h"

#include "data/line_ring.h"
#include "data/view/load_file.h"
#include "data/view/python_pickers.h"
#include "documents/buttons.h"
#include "documents/rtf_text.h"
#include "documents/sheet_tables.h"
#include "documents/view/run_selection.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "panels/view/panel_commands.h"
#include "pylink/client.h"
#include "shell/commands.h"
#include "shell/flag_words.h"
#include "shell/not_built.h"
#include "shell/panel_view_state.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/state.h"

namespace tavrik {

namespace {

template <LoadFrom from = LoadFrom::CurrentFolder>
void load()
{
    loadFile(FileKind::ActiveView, from);
}

/// Has the active editor put its text into the Report.
template <ButtonKind kind>
void embedEditorText()
{
    settings().sys3Flags.set(Sys3::EmbedAsButton);
    settings().sys3Flags.set(Sys3::ResultsToReport, kind == ButtonKind::Execute);
    shell().commandTo(editorPane(shell().frameState().activeEditor), Cmd::Run,
                      {static_cast<int>(RunMode::ToReport), RunOutput::Report});
}

template <ButtonKind kind>
void embedEmptyButton()
{
    const std::string payload = fmt::sprintf(R"(<vqzt rl="%x" id="" dt="" />)", static_cast<int>(ElemType::Operator));
    insertMarker(reportDocument(), payload, {}, {}, kind);
}

void embedFolder()
{
    if (shell().panelState().selection.element && elem(shell().panelState().selection.element).is(ElemType::Popup))
        copyElementXml(ButtonKind::Folder, {}, elemTitle(shell().panelState().selection.element));
    else
        printOut("!Must select a folder from a Panel.\n");
}

void embedHyperlink()
{
    if (const std::string address = reportDocument().selectedText(); !address.empty())
        reportDocument().insertRtf(rtfHyperlink(address));
    else
        printOut("?Nothing is selected: select the address in the Report that is to become a link.\n");
}

constexpr NamedCommand commands[] = {
    {"Load from RTF file", load},
    {"Load from RTF File", load},
    {"Load from XML File", load},
    {"Load from Python File", load},
    {"Load Diagram from XML File", load},
    {"Load Diagram from EBNF File", load},
    {"Load Dataset", load},
    {"Load Spreadsheet", load<LoadFrom::DataSpace>},
    {"Load System Venue Diagram", load<LoadFrom::SystemVenues>},

    {"Embed Execute", embedEditorText<ButtonKind::Execute>},
    {"PAD: Executing Button", embedEditorText<ButtonKind::Execute>},
    {"DOC: Executing Button", embedEditorText<ButtonKind::Execute>},
    {"Embed Operator", embedEditorText<ButtonKind::Operator>},
    {"PAD: Executing Operator", embedEditorText<ButtonKind::Operator>},
    {"DOC: Executing Operator", embedEditorText<ButtonKind::Operator>},
    {"Embed Access Button", embedEmptyButton<ButtonKind::Access>},
    {"Embed NEXT Button", embedEmptyButton<ButtonKind::Next>},
    {"Embed OK Button", embedEmptyButton<ButtonKind::Ok>},
    {"Embed Empty Execute Button", embedEmptyButton<ButtonKind::Execute>},
    {"Embed Folder", embedFolder},
    {"Embed Venue", [] { embedVenue("Venue"); }},
    {"Embed Dataset", [] { openNameList(NameListKind::Datasets); }},
    {"Embed HYPERLINK", embedHyperlink},
    {"Clear Trace", [] { lineRing.clear(); }},

    {"Embed Yes/No Buttons", nullptr},
    {"Execute Selected", nullptr},
};

} // namespace

std::span<const NamedCommand> namedDocumentCommands()
{
    return commands;
}

} // namespace tavrik
