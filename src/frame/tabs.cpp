/*
 * Keeps the tab strips in step with the data and document slots, and turns the choice of a tab
 * into a change of view. The sync functions collect captions from the slots and leave it to
 * showTabs to adjust the strip. In the other direction connectStrip ends any open edit and then
 * calls the function chosen for that strip. A tab does not know its slot: sheets are found again
 * by caption and documents by position, so the order in which the slots are listed must stay the
 * one that the choosers expect.
 */
#include "frame/tabs.h"

#include "data/data_slots.h"
#include "data/page_extents.h"
#include "diagrams/element_edit.h"
#include "elements/documents.h"
#include "frame/active_view.h"
#include "frame/view_switching.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "shell/canvas_geometry.h"
#include "shell/commands.h"
#include "shell/interaction.h"
#include "shell/shell.h"
#include "ui/dialogs.h"
#include "ui/picker.h"
#include "ui/tab_strip.h"
#include "ui/views.h"

#include <QGuiApplication>
#include <QTabBar>

namespace tavrik {

namespace {

/// Changes only what differs, so that a strip keeps its scroll position.
void showTabs(TabStrip& strip, const std::vector<std::string>& captions, TabKind first, int current)
{
    const int count = static_cast<int>(captions.size());
    // Surplus tabs are taken from the end and the rest are renamed. Going from A, B, C to A, C
    // removes the third tab and then changes the caption B to C.
    while (strip.count() > count)
        strip.removeTab(strip.count() - 1);
    for (int position = 0; position < count; ++position) {
        const std::string& caption = captions.at(position);
        if (position == strip.count())
            strip.addTab(caption, tabKindAt(first, position));
        else if (strip.caption(position) != caption)
            strip.setCaption(position, caption);
    }
    // A value of -1 means that no tab stands for what is shown, and the strip keeps its selection.
    if (current >= 0)
        strip.select(current);
}

void chooseSheet(int position)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    // Looked up by caption, because syncSheetTabs skips some slots and a tab's position is
    // therefore not a slot number.
    openDataSlot(views().sheetTabs->caption(position));
    setPageExtents(geometry);
    setFileMenu("DataFrame", true);
    // The cast gives null when there is no such dialog or when it takes no commands, and the
    // refresh is then left out.
    if (auto* columns = dynamic_cast<CommandTarget*>(dialogs().columns.data()))
        columns->command(Cmd::Refresh);
}

void chooseDocument(int position)
{
    PropertyEdit& properties = shell().interaction().properties;
    // A formula being edited belongs to an element of the document still in front, so it is
    // applied before the switch. The 0 marks it as done and prevents a second application.
    if (properties.formulaElement != 0) {
        applyElementProperty();
        properties.formulaElement = 0;
    }
    showDocument(slotShownBy(documents().firstTab + position));
}

void chooseSideDocument(int position)
{
    // Must have the order of the tabs in the docTabs strip, since the position is used directly as
    // an index.
    constexpr std::array panes{Pane::Report, Pane::Guide, Pane::Trace};
    showPane(panes.at(position));
}

void endEditing()
{
    closePicker();
    endElementEdit();
}

void connectStrip(TabStrip& strip, void (*choose)(int position))
{
    strip.onTabChosen = [choose](int position, TabKind) {
        endEditing();
        choose(position);
    };
    // A click on the tab in front, and a right click, change no tab.
    QObject::connect(&strip.bar(), &QTabBar::tabBarClicked, &strip, [&strip](int position) {
        // The signal carries only the position, so the button is read from the application. The
        // position is -1 for a click beside the tabs, which must not reach the chooser.
        if (!QGuiApplication::mouseButtons().testFlag(Qt::LeftButton))
            endEditing();
        else if (position >= 0 && position == strip.current())
            strip.onTabChosen(position, strip.kind(position));
    });
}

} // namespace

void connectTabs()
{
    connectStrip(*views().padTabs, [](int position) { showPane(editorPane(position)); });
    connectStrip(*views().sheetTabs, chooseSheet);
    connectStrip(*views().docTabs, chooseSideDocument);
    connectStrip(*views().venueTabs, chooseDocument);
    // The position is cast straight to the view, so the tabs of this strip must follow the values
    // of DiagramView.
    connectStrip(*views().viewTabs, [](int position) { showDiagramView(static_cast<DiagramView>(position)); });
}

void syncSheetTabs()
{
    std::vector<std::string> captions;
    int current = -1;
    for (DataSlotId slot = firstDataSlot; slot.index() < dataSlotCount; ++slot) {
        if (!dataSlots().at(slot).root || slot == dataSlots().rtfTable)
            continue;
        if (slot == dataSlots().current)
            current = static_cast<int>(captions.size());
        // The position is taken from the number of captions before this one is added: if the first
        // slot is skipped and the second is current, the current tab is 0.
        captions.push_back(dataSlots().at(slot).name);
    }
    showTabs(*views().sheetTabs, captions, TabKind::Dataset, current);
}

void syncDocumentTabs()
{
    std::vector<std::string> captions;
    int current = -1;
    for (DocSlotId slot = documents().firstTab; slot < documents().userEnd; ++slot) {
        // Compared through slotShownBy, so that a tab standing in for the policy is marked while
        // the policy's own slot is shown.
        if (slotShownBy(slot) == documents().shown)
            current = slot - documents().firstTab;
        captions.push_back(documentTabCaption(documents().slot(slot)));
    }
    showTabs(*views().venueTabs, captions, TabKind::Document, current);
}

// Element files lose their ".vn." ending and have hyphens turned into underscores:
// "my-plan.vn.xml" becomes "my_plan". Other documents are cut at the first dot, so "my.old.rtf"
// becomes "my".
std::string documentTabCaption(const DocSlot& document)
{
    const std::string name = fileNameOf(document.path);
    if (document.readerKind != ReaderKind::ElementFile)
        return name.substr(0, name.find('.'));
    const std::string caption = replaceAll(name, "-", "_");
    if (const std::size_t venueMark = toLower(caption).find(".vn."); venueMark != std::string::npos)
        return caption.substr(0, venueMark);
    return endsWithNoCase(caption, ".xml") ? stemOf(caption) : caption;
}

DocSlotId slotShownBy(DocSlotId tabSlot)
{
    const DocSlot& document = documents().slot(tabSlot);
    // A slot stands in for the policy only when it has no root entry of its own and names the same
    // file. A slot with its own elements shows itself.
    return !document.rootEntry && document.path == documents().slot(policyDocSlot).path ? policyDocSlot : tabSlot;
}

} // namespace tavrik
