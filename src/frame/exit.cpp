#include "frame/exit.h"

#include "data/data_slots.h"
#include "data/view/save_as.h"
#include "diagrams/element_edit.h"
#include "diagrams/maps_index.h"
#include "documents/view/document_panes.h"
#include "elements/attr_line.h"
#include "elements/documents.h"
#include "elements/readers.h"
#include "elements/writers.h"
#include "frame/frame.h"
#include "frame/pane_area.h"
#include "frame/settings_files.h"
#include "frame/tabs.h"
#include "frame/toolbar.h"
#include "frame/view_switching.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/scope.h"
#include "shell/folders.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "ui/prompts.h"

#include <fmt/format.h>

#include <algorithm>

namespace tavrik {

namespace {

/// The summands of closeState.
enum OpenView { Recorded = 1, Pad = 2, Panel = 4, NoLeft = 8, Sheet = 16, Doc = 32, Diag = 64, NoRight = 128 };

/// Holds a diagram's file while it is compared with the diagram.
constexpr DocSlotId comparisonSlot{docSlotCapacity - 1};
constexpr std::string_view comparisonName = "<as saved>";

constexpr std::string_view programTitle = "Tavrik";

bool isDiagramModified(DocSlotId slot)
{
    if (slot == mapsDocSlot)
        return isMapsIndexChanged();
    const DocSlot& document = documents().slot(slot);
    if (document.readerKind != ReaderKind::ElementFile || !fileExists(document.path))
        return !document.journal.isAtSaved();

    const NodeId saved = documents().init(comparisonSlot, comparisonName, document.path);
    const ScopeExit release([] { documents().remove(comparisonName); });
    return !readElemFile(documents().slot(comparisonSlot), document.path) ||
           contentOf(saved) != contentOf(documents().root(slot));
}

} // namespace

bool offerToSaveDiagram(DocSlotId slot)
{
    if (!isDiagramModified(slot))
        return true;
    if (slot == policyDocSlot)
        showDiagramView(DiagramView::Policy);
    else if (slot == actorDocSlot)
        showDiagramView(DiagramView::Mimic);
    else if (slot == mapsDocSlot)
        showDiagramView(DiagramView::Maps);
    else
        showDocument(slot);

    const DocSlot& document = documents().slot(slot);
    const Answer answer =
        askYesNoCancel(documentTabCaption(document), "The data in the control is modified. Want to save it ?");
    if (answer != Answer::Yes)
        return answer == Answer::No;
    if (slot == mapsDocSlot)
        return saveIndexAs();
    return document.readerKind == ReaderKind::ElementFile ? saveXml(document.path, documents().slot(slot))
                                                          : saveDiagramAs();
}

namespace {

bool confirmUnsavedWork()
{
    // What the Formula window holds is kept nowhere else.
    for (const Pane pane : {Pane::Pad0, Pane::Pad1, Pane::Pad2, Pane::Pad3, Pane::Formula, Pane::Report, Pane::Guide})
        if (!offerToSave(pane))
            return false;
    for (DocSlotId slot = documents().firstTab; slot < documents().userEnd; ++slot)
        if (slotShownBy(slot) == slot && !offerToSaveDiagram(slot))
            return false;
    // A sheet comes back from its file at the next start, without the cells edited since.
    for (DataSlotId slot = firstDataSlot; slot.index() < dataSlotCount; ++slot)
        if (dataSlots()[slot].root && isSheetEdited(slot) && !offerToSaveSheet(slot))
            return false;
    if (isOverlayEdited() && !offerToSaveOverlay())
        return false;
    return offerToSaveDiagram(policyDocSlot) && (!documents().root(actorDocSlot) || offerToSaveDiagram(actorDocSlot)) &&
           (!documents().root(mapsDocSlot) || offerToSaveDiagram(mapsDocSlot));
}

/// Saves the settings. When a file can't be written, the user may try again, quit without it, or stay. The copy in
/// Temp only stands in for a damaged settings file, so when the copy alone fails nothing is lost.
bool saveSettingsForExit()
{
    const std::string copy = joinPath(folders().szDataRoot, settingsCopyName);
    for (;;) {
        const std::vector<SaveFailure> failures = saveSettings();
        if (std::ranges::all_of(failures, [&copy](const SaveFailure& failure) { return failure.path == copy; }))
            return true;
        std::string files;
        for (const auto& [path, reason] : failures)
            files += fmt::format("\n{}: {}", path, reason);
        const Answer answer = askRetry(programTitle,
                                       "The settings could not all be saved:\n" + files +
                                           "\n\nWhat these files would hold is lost if you quit now.",
                                       "Quit Without Saving");
        if (answer != Answer::Yes)
            return answer == Answer::No;
    }
}

} // namespace

void rememberOpenView()
{
    const auto pressed = [](Cmd id) { return mainFrame().toolbar().isPressed(id); };
    const OpenView left = pressed(Cmd::ShowEditors) ? Pad : pressed(Cmd::ShowPanels) ? Panel : NoLeft;
    const OpenView right = pressed(Cmd::ShowSheets)      ? Sheet
                           : pressed(Cmd::ShowDocuments) ? Doc
                           : pressed(Cmd::ShowDiagram)   ? Diag
                                                         : NoRight;
    settings().closeState = Recorded + left + right;
}

bool prepareExit()
{
    endElementEdit();
    rememberOpenView(); // before the questions bring other views up
    return confirmUnsavedWork() && saveSettingsForExit();
}

} // namespace tavrik
