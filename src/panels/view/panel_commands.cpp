#include "panels/view/panel_commands.h"

#include "diagrams/element_edit.h"
#include "documents/buttons.h"
#include "documents/document.h"
#include "elements/attr_line.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "panels/element_export.h"
#include "panels/mimic_chain.h"
#include "panels/panel_builder.h"
#include "panels/panel_rows.h"
#include "panels/panel_table.h"
#include "panels/panel_values.h"
#include "panels/venue_entries.h"
#include "panels/view/panel_view.h"
#include "platform/text.h"
#include "shell/interaction.h"
#include "shell/operations.h"
#include "shell/panel_view_state.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "ui/picker.h"
#include "ui/views.h"

#include <QApplication>
#include <QResizeEvent>
#include <map>

namespace tavrik {
namespace {

constexpr std::string_view interimName = "Interim";

bool isSystemPanel(NodeId definition)
{
    return attrOf(definition, "cp").starts_with('.');
}

std::string panelName(NodeId definition)
{
    if (shell().panelState().chain.next != noNode)
        return "Mimic";
    if (!isSystemPanel(definition))
        return plainText(shell().operations().elementLabel(definition).value_or("Panel"));
    const std::string id = titleOf(definition);
    return id.substr(0, id.find_first_of(whiteSpace));
}

/// Builds the open panel of that name anew, or a new one. A failure leaves the open panels as they were.
template <typename Build>
bool buildTab(const std::string& name, NodeId definition, int menuEntry, Build build)
{
    closePicker();
    const int previous = curPanel;
    const std::optional<int> open = findPanel(name);
    if (open)
        curPanel = *open;
    else if (!appendPanel(name, definition, menuEntry))
        return false;
    if (build())
        return true;
    if (!open)
        removePanel(curPanel);
    curPanel = previous;
    return false;
}

/// Widens the left column when a frame of the panel would not fit.
void makeRoomForFrames()
{
    constexpr int margin = 60;
    constexpr int largestShare = 100;
    QWidget& panes = *views().panel->parentWidget();
    const int needed = widestPanelFrame();
    if (needed <= views().panel->width() || panes.width() <= 0)
        return;
    const int share = (std::min(needed, panes.width()) + margin) * wholeShare / panes.width();
    settings().vistaWidthShare.at(shell().frameState().activeVista) = std::min(share, largestShare);
    QResizeEvent layOutAgain(panes.size(), panes.size());
    QApplication::sendEvent(&panes, &layOutAgain);
}

void showPanelView()
{
    makeRoomForFrames();
    views().panel->redraw();
    shell().showPane(Pane::Panel);
}

// What the user set in a panel: the values of its fields and boxes, by where they stand in it.

/// A row by its program and those of the rows above it; a row without one, such as a group, by its title.
std::string rowKey(int row)
{
    std::string key = getElemCode(row);
    for (int up = elem(row).localParent; up != 0; up = elem(up).localParent)
        key.insert(0, (elem(up).cpText != 0 ? getElemCode(up) : getElemId(up)) + '\n');
    return key;
}

std::string rowValue(int row)
{
    const Element& element = elem(row);
    if (isBox(element))
        return element.is(ElemType::CheckedBox) ? "1" : "0";
    return isField(element) ? getElemPreset(row) + '\n' + getElemId(row) : std::string();
}

void noteBuiltValues(Panel& panel)
{
    panel.builtValues.clear();
    for (int row = panel.firstElem; row < panel.endElem; ++row)
        panel.builtValues.push_back(rowValue(row));
}

/// The values that were set since the panel was built, by row key.
std::map<std::string, std::string> setValues(const Panel& panel)
{
    std::map<std::string, std::string> values;
    for (int row = panel.firstElem; row < panel.endElem; ++row) {
        const auto index = static_cast<std::size_t>(row - panel.firstElem);
        if (const std::string value = rowValue(row);
            index < panel.builtValues.size() && value != panel.builtValues[index])
            values.emplace(rowKey(row), value);
    }
    return values;
}

void restoreValues(const Panel& panel, const std::map<std::string, std::string>& values)
{
    for (int row = panel.firstElem; row < panel.endElem && !values.empty(); ++row) {
        const auto value = values.find(rowKey(row));
        if (value == values.end() || rowValue(row).empty())
            continue;
        if (isBox(elem(row))) {
            setBoxChecked(row, value->second == "1");
        } else {
            const std::size_t split = value->second.find('\n');
            setElemPreset(row, value->second.substr(0, split));
            setElemId(row, value->second.substr(split + 1));
        }
    }
}

bool showDefinition(const std::string& name, NodeId definition, int menuEntry, void (*fillValues)())
{
    if (!buildTab(name, definition, menuEntry, [definition] { return buildPanel(definition); }))
        return false;
    // The tab follows the definition that its rows now come from.
    noteDefinition(currentPanel(), definition);
    if (menuEntry > 0)
        currentPanel().menuEntry = menuEntry;
    fillValues();
    noteBuiltValues(currentPanel());
    showPanelView();
    return true;
}

NodeId requireNamedPanel(std::string_view name)
{
    const NodeId definition = namedPanelNode(name);
    if (definition == noNode)
        printOutf("!No system venue has the panel \"%s\".\n", name);
    return definition;
}

/// The venue menu entry that opens a definition now; `previous` when no menu item does.
int entryOfDefinition(NodeId definition, int previous)
{
    const auto& entries = venueEntries.entries;
    const auto found = std::ranges::find(entries, definition, &VenueEntry::menuItem);
    return found == entries.end() ? previous : static_cast<int>(found - entries.begin());
}

/// The panel that the menu item of a panel's entry opens now. A venue that was loaded anew holds it in a new tree.
NodeId menuDefinition(const Panel& panel)
{
    const NodeId now = panel.menuEntry > 0 ? venueEntries.entries.at(panel.menuEntry).menuItem : noNode;
    return now != noNode && typeOf(now) == panel.builtType ? now : noNode;
}

/// Where the panel's menu item opens another definition, the tab follows the menu item.
DefinitionState followMenuItem(Panel& panel)
{
    const NodeId now = menuDefinition(panel);
    if (now == noNode || now == panel.defNode)
        return definitionState(panel);
    const std::size_t builtAs = panel.builtAs;
    noteDefinition(panel, now);
    return panel.builtAs == builtAs ? DefinitionState::Unchanged : DefinitionState::Changed;
}

/// Builds the current panel again from its edited definition. What the user had set in it stays where its place is
/// still found.
bool rebuildCurrentPanel()
{
    Panel& panel = currentPanel();
    const NodeId definition = panel.defNode;
    const std::map<std::string, std::string> values = setValues(panel);
    if (!buildPanel(definition))
        return false;
    noteDefinition(panel, definition);
    if (shell().panelState().chain.next == noNode)
        panel.name = panelName(definition);
    if (panel.targetRow == 0)
        syncPanelStates();
    else if (recallPropertyTarget())
        refreshPropertyPanel();
    noteBuiltValues(panel);
    restoreValues(panel, values);
    return true;
}

} // namespace

void followPanelDefinitions()
{
    int shown = curPanel;
    bool followed = false;
    for (int index = panelCount - 1; index >= 0; --index) {
        Panel& panel = panelTable[index];
        const DefinitionState state = followMenuItem(panel);
        if (state != DefinitionState::Gone &&
            panel.defNode != noNode) // a definition moved to another menu has a new path
            panel.menuEntry = entryOfDefinition(panel.defNode, panel.menuEntry);
        if (state == DefinitionState::Unchanged)
            continue;
        followed = true;
        curPanel = index;
        if (state == DefinitionState::Changed && rebuildCurrentPanel()) {
            curPanel = shown;
            continue;
        }
        printOutf(state == DefinitionState::Gone ? "?The panel \"%s\" is closed: its venue no longer holds it.\n"
                                                 : "?The panel \"%s\" is closed.\n",
                  panel.name);
        curPanel = shown;
        removePanel(index);
        shown = curPanel;
    }
    if (followed)
        shell().redraw(Pane::Panel);
}

bool showMenu(NodeId definition, int menuEntry)
{
    if (definition == noNode)
        return false;
    const std::string name = panelName(definition);
    if (findPanel(name) && shell().panelState().chain.next == noNode && !isSystemPanel(definition))
        printOut("!Panel with that name is already open.\n");
    return showDefinition(name, definition, menuEntry, syncPanelStates);
}

void showPropertyPanel(NodeId definition)
{
    if (definition != noNode)
        showDefinition(panelName(definition), definition, 0, refreshPropertyPanel);
}

void openPanelByName(std::string_view name)
{
    showMenu(requireNamedPanel(name));
}

void openPropertyPanel(std::string_view name, int row)
{
    PropertyEdit& properties = shell().interaction().properties;
    properties.propElement = row;
    showPropertyPanel(requireNamedPanel(name));
}

void showInterimPanel(std::string_view text, bool embeddedRow)
{
    endElementEdit();
    std::vector<DefinitionLine> lines{{0, AttrLine(ElemType::Panel, {}).str()}};
    if (embeddedRow)
        lines.push_back({1, AttrLine(ElemType::Popup, "Embedded").str()});
    std::ranges::move(payloadElements(text, static_cast<int>(lines.size())), std::back_inserter(lines));

    if (const auto open = findPanel(interimName))
        removePanel(*open);
    if (buildTab(std::string(interimName), noNode, 0, [&lines] { return buildPanelFromLines(lines); }))
        showPanelView();
    else
        views().panel->redraw();
}

void stepChain()
{
    const NodeId step = advanceChain(shell().panelState().chain);
    shell().redraw(Pane::Diagram);
    if (step != noNode)
        showDefinition("Mimic", step, 0, syncPanelStates);
}

} // namespace tavrik
