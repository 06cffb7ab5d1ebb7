#include "documents/view/button_actions.h"

#include "documents/button_payloads.h"
#include "documents/passages.h"
#include "documents/source_text.h"
#include "documents/view/description_dialog.h"
#include "elements/element_rows.h"
#include "elements/file_output.h"
#include "elements/fixed_rows.h"
#include "elements/messages.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "pylink/client.h"
#include "shell/flag_words.h"
#include "shell/folders.h"
#include "shell/interaction.h"
#include "shell/operations.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "ui/picker.h"

#include <deque>

namespace tavrik {

namespace {

/// How a button came to be performed.
enum class Trigger { Click, Run, SilentRun };

void saveVenue(const std::string& payload, Trigger trigger)
{
    // The id comes from the document, so only its last part may name a file.
    const std::string title = fileNameOf(payloadText(payload, "id"));
    const bool systemVenue = trigger == Trigger::Click && title.starts_with('~');
    const std::string proposal =
        joinPath(joinPath(systemVenue ? folders().szInstallDir : folders().szDataRoot, "Venues"), title);

    if (trigger == Trigger::SilentRun) {
        if (!isPlainFileName(title))
            printOutf("!Unable to save Venue file: [%s]\n", proposal);
        else
            writeSz(payload, proposal);
        return;
    }
    const auto path = shell().askSaveFile({"Save Venue", "Venue (*.vn.xml)", proposal, "vn.xml"});
    if (!path || !writeSz(payload, *path))
        return;
    printOutf("\n..Save Venue file: [%s]  %d bytes\n", *path, payload.size());
    if (trigger == Trigger::Click)
        printOut("?Tavrik will need to restart to incorporate new Venue.\n");
}

void loadDataset(const std::string& payload, Trigger trigger)
{
    std::string name = payloadText(payload, "id");
    if (name.empty())
        name = "no_id";
    if (trigger != Trigger::SilentRun) {
        const auto chosen = shell().askDatasetName(name);
        if (!chosen)
            return;
        name = *chosen;
    }
    if (loadDatasetPayload(name, payload))
        shell().redraw(Pane::Sheet);
}

/// The program of an Execute button writes to the Trace, also when a run into the Report presses it.
void execute(const std::string& payload, Trigger trigger)
{
    const std::string program = runnableSource(payloadText(payload, "cp"));
    if (program.empty())
        return;
    if (trigger == Trigger::Click)
        shell().operations().execElement({}, program, {.output = RunOutput::Trace});
    else
        runScript(program, {.output = RunOutput::Trace});
}

void performButton(const ButtonMarker& marker, Trigger trigger)
{
    switch (marker.kind) {
    case ButtonKind::Venue:
        saveVenue(marker.payload(), trigger);
        break;
    case ButtonKind::Operator:
    case ButtonKind::Folder:
        shell().showInterimPanel(marker.payload(), marker.kind == ButtonKind::Operator);
        break;
    case ButtonKind::Dataset:
        loadDataset(marker.payload(), trigger);
        break;
    case ButtonKind::Execute:
        execute(marker.payload(), trigger);
        break;
    default:
        break;
    }
}

bool isDialogButton(ButtonKind kind)
{
    return kind == ButtonKind::Next || kind == ButtonKind::Access || kind == ButtonKind::Ok;
}

/// The run owns its buttons, so a program that starts another run cannot pull them from under it.
bool runButtons(std::deque<ButtonMarker> buttons, Trigger trigger)
{
    while (!buttons.empty()) {
        const ButtonMarker marker = std::move(buttons.front());
        buttons.pop_front();
        if (isDialogButton(marker.kind)) {
            showDescription(marker.payload(),
                            marker.kind == ButtonKind::Next ? Narration::Spoken : Narration::OnOpening,
                            std::move(buttons));
            return true;
        }
        performButton(marker, trigger);
    }
    closeDescription();
    return false;
}

} // namespace

void pressButton(const DocButton& button)
{
    const ButtonMarker& marker = *button.marker;
    switch (marker.kind) {
    case ButtonKind::Collapsed: {
        const MarkerDoc which = &button.document() == &guideDocument() ? MarkerDoc::Guide : MarkerDoc::Report;
        collapsePassage(which);
        runAutoRun(which);
        runMarkedText(marker.payload(), marker.caption);
        break;
    }
    case ButtonKind::Access:
    case ButtonKind::Ok:
        runScript(runnableSource(payloadText(marker.payload(), "cp")));
        break;
    case ButtonKind::Next:
        // A button pressed by hand stands alone: answering it must not go on with a run that was waiting.
        showDescription(marker.payload(), Narration::OnOpening, {});
        break;
    default:
        performButton(marker, Trigger::Click);
    }
}

bool runMarkedText(std::string_view text, std::string_view name)
{
    std::deque<ButtonMarker> buttons;
    for (auto& piece : splitMarkedText(text)) {
        if (auto* marker = std::get_if<ButtonMarker>(&piece))
            buttons.push_back(std::move(*marker));
    }
    const bool silent = startsWithNoCase(name, actuateName) || startsWithNoCase(name, autoRunName);
    return runButtons(std::move(buttons), silent ? Trigger::SilentRun : Trigger::Run);
}

bool resumeMarkedText(std::deque<ButtonMarker> waiting)
{
    return runButtons(std::move(waiting), Trigger::SilentRun);
}

void runAutoRun(MarkerDoc which)
{
    for (const DocButton& button : docButtons(markerDocument(which))) {
        if (button.marker->kind == ButtonKind::Collapsed && startsWithNoCase(button.marker->caption, autoRunName)) {
            runMarkedText(button.marker->payload(), autoRunName);
            return;
        }
    }
}

void loadButtonElement()
{
    if (!curButton)
        return;
    loadButtonRow(curButton->marker->payload());
    settings().sys2Flags.set(Sys2::ElementInFormula);
    shell().setToolbarContext(true);
    shell().interaction().curElement = ElementRow{fixedRow::button};
    shell().openPropertyPanel(".Passage", fixedRow::button);
}

} // namespace tavrik
