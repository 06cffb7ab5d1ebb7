#include "panels/panel_table.h"

#include "elements/attr_line.h"
#include "elements/element.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "elements/tree.h"
#include "panels/node_line.h"
#include "shell/edit_buffer.h"
#include "shell/interaction.h"
#include "shell/panel_view_state.h"
#include "shell/shell.h"

#include <utility>

namespace tavrik {
namespace {

int endOfPanelRows()
{
    return panelCount == 0 ? firstPanelRow : panelTable[panelCount - 1].endElem;
}

void shiftLink(int& row, int distance)
{
    if (row != 0)
        row += distance;
}

/// Moves the rows of the panels after `index`, with everything that points at them. The rows left behind are blank.
void shiftLaterPanels(int index, int distance)
{
    std::vector<Element> moved;
    const int first = panelTable[index].endElem;
    for (int row = first; row < endOfPanelRows(); ++row)
        moved.push_back(std::exchange(elem(row), {}));
    int row = first + distance;
    for (Element& element : moved) {
        shiftLink(element.localParent, distance);
        elem(row++) = std::move(element);
    }
    for (int later = index + 1; later < panelCount; ++later) {
        Panel& panel = panelTable[later];
        for (int* link : {&panel.firstElem, &panel.endElem, &panel.inlineGroup, &panel.inlineFrame})
            shiftLink(*link, distance);
    }
}

/// The root entry above a node, 0 when the node hangs in no document.
NodeId rootEntryOf(NodeId node)
{
    while (isNode(node) && kindOf(node) != NodeKind::RootEntry)
        node = parentOf(node);
    return isNode(node) ? node : noNode;
}

std::size_t digestOf(NodeId definition)
{
    std::string lines;
    for (const auto [node, level] : subtree(definition))
        lines.append(std::to_string(level)).append(lineOf(node)).push_back('\n');
    return std::hash<std::string>{}(lines);
}

} // namespace

std::optional<int> findPanel(std::string_view name)
{
    for (int index = 0; index < panelCount; ++index)
        if (panelTable[index].name == name)
            return index;
    return std::nullopt;
}

bool requireOpenPanel()
{
    if (panelCount == 0)
        printOut("!No panel is open.\n");
    return panelCount > 0;
}

bool appendPanel(std::string_view name, NodeId defNode, int menuEntry)
{
    if (panelCount == maxOpenPanels) {
        printOutf("!No more than %d panels can be open. Please close one first.\n", maxOpenPanels);
        return false;
    }
    const int first = endOfPanelRows();
    curPanel = panelCount++;
    currentPanel() = {
        .defNode = defNode, .firstElem = first, .endElem = first, .menuEntry = menuEntry, .name = std::string(name)};
    return true;
}

bool resizePanel(int index, int rowCount)
{
    Panel& panel = panelTable.at(index);
    const int growth = rowCount - (panel.endElem - panel.firstElem);
    if (endOfPanelRows() + growth > elemTableSize) {
        const int room = elemTableSize - endOfPanelRows() + panel.endElem - panel.firstElem;
        printOutf("!The panel is too large to open: it has %d rows, and there is room for %d.\n", rowCount, room);
        return false;
    }
    releasePanelRows();
    for (int row = panel.firstElem; row < panel.endElem; ++row) {
        freeElemTexts(row);
        elem(row) = {};
    }
    shiftLaterPanels(index, growth);
    panel.endElem += growth;
    panel.closeInlineGroup();
    return true;
}

void removePanel(int index)
{
    if (index < 0 || index >= panelCount)
        return;
    resizePanel(index, 0);
    std::shift_left(panelTable.begin() + index, panelTable.begin() + panelCount, 1);
    panelTable[--panelCount] = {};
    if (curPanel > index || (curPanel == panelCount && curPanel > 0))
        --curPanel;
}

void noteDefinition(Panel& panel, NodeId definition)
{
    panel.defNode = definition;
    panel.rootEntry = rootEntryOf(definition);
    panel.builtType = typeOf(definition);
    panel.builtAs = digestOf(definition);
}

DefinitionState definitionState(const Panel& panel)
{
    if (panel.defNode == noNode)
        return DefinitionState::Unchanged;
    const bool inPlace = isNode(panel.defNode) && isNode(panel.rootEntry) &&
                         kindOf(panel.rootEntry) == NodeKind::RootEntry && isInSubtree(panel.defNode, panel.rootEntry);
    if (!inPlace || typeOf(panel.defNode) != panel.builtType)
        return DefinitionState::Gone;
    return digestOf(panel.defNode) == panel.builtAs ? DefinitionState::Unchanged : DefinitionState::Changed;
}

void releasePanelRows()
{
    if (shell().interaction().edit.row >= firstPanelRow)
        shell().endEdit(EditEnd::Commit);
    PanelViewState& view = shell().panelState();
    view.selection.element = 0;
    view.selection.hovered = noRow;
    view.question.row = 0;
}

} // namespace tavrik
