#pragma once

#include "elements/element_type.h"
#include "elements/types.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

/// One open tab of the panel window. The rows of the open panels form one contiguous run, in tab order.
struct Panel {
    NodeId defNode = noNode;
    int firstElem = 0x8000;
    int endElem = 0x8000;
    int menuEntry = 0;           ///< The venue entry that opened the panel, 0 for none.
    int inlineGroup = 0;         ///< The group opened inline by a click, 0 for none.
    int inlineFrame = 0;         ///< The first frame under that group.
    bool columnFieldDue = false; ///< The next layout gives the first column field of that frame the sheet's X column.
    std::string name;            ///< Tab text and identity.
    int targetRow = 0;           ///< The element that a property panel was filled from, and its node.
    NodeId targetNode = noNode;
    std::string targetValues;  ///< What the panel was filled with, to tell an edit of the element made elsewhere.
    NodeId rootEntry = noNode; ///< The root entry of the document that holds `defNode`.
    ElemType builtType{};      ///< What `defNode` was, and a digest of its subtree, as the rows were built from it.
    std::size_t builtAs = 0;
    std::vector<std::string> builtValues; ///< What each row showed then, to tell what was set since.

    bool holds(int row) const { return row >= firstElem && row < endElem; }
    void closeInlineGroup() { inlineGroup = inlineFrame = 0; }
};

constexpr int maxOpenPanels = 112;
/// The record, never a tab, that bounds a program run without a panel.
constexpr int sparePanel = 127;

inline std::array<Panel, sparePanel + 1> panelTable;
inline int panelCount = 0;
inline int curPanel = 0;

inline Panel& currentPanel()
{
    return panelTable.at(curPanel);
}

/// The record of the open panel with that name.
std::optional<int> findPanel(std::string_view name);

/// Whether some panel is open; says in red that none is when none is.
bool requireOpenPanel();

/// Appends an empty record and makes it current; false, with a message, when the table is full.
bool appendPanel(std::string_view name, NodeId defNode, int menuEntry);

/// Gives a panel `rowCount` cleared rows and moves the later panels; false, with a message, when they don't fit.
bool resizePanel(int index, int rowCount);

/// Removes a record and its rows and makes a neighbour current. The caller refreshes the tabs.
void removePanel(int index);

/// Notes that a panel's rows have just been built from `definition`, as it reads now.
void noteDefinition(Panel& panel, NodeId definition);

enum class DefinitionState {
    Unchanged,
    Changed, ///< edited since the rows were built
    Gone,    ///< no longer in its document, or not the same kind of element any more
};

/// How the definition that a panel's rows were built from stands now. Rows built from text have none to follow.
DefinitionState definitionState(const Panel& panel);

/// Ends the edit and drops the selection, before the rows that they name move or go out of sight.
void releasePanelRows();

} // namespace tavrik
