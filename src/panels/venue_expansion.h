#pragma once

#include "elements/types.h"

#include <string>
#include <vector>

namespace tavrik {

/// The display levels that hold the palette and the current document.
constexpr int paletteLevel = 1;
constexpr int documentLevel = 3;

/// Which display level an expansion builds, and by which rules.
enum class ExpandMode {
    Document, ///< Level 3, from the current document.
    Repeat,   ///< Level 3 again, by the rules of the last expansion.
    PetriNet, ///< Level 3, with only places, transitions, jumps and rules.
    Settings, ///< Level 0: setting records are applied and take no row.
    Palette,  ///< Level 1: the element templates and toolbars.
    Resident, ///< Level 2: its rule heads stay findable while level 3 is rebuilt.
};

/// Turns the current document's tree into the rows of one display level. False when the document has no root.
bool expandVenue(ExpandMode mode = ExpandMode::Document);

/// Rebuilds level 3 from `row` on with only the subtree of that row's node.
bool expandSubtree(int row);

/// Expands the current document, then lays it out and repaints the diagram.
bool refreshVenue(ExpandMode mode = ExpandMode::Document);

/// Lays the current level out and repaints the diagram without expanding it.
void relayoutVenue();

/// The node from which a row was expanded.
NodeId nodeOfRow(int row);

/// The palette's templates for new arcs and jumps.
inline int waitTemplateRow = 0;
inline int jumpTemplateRow = 0;

/// One panel frame of the diagram; there is an entry for each distinct frame id.
struct OpenPanelEntry {
    int x = 0;
    int y = 0;
    int next = 0; ///< Index link of the chain of open frames, whose head is in entry 0.
    int frameElem = 0;
    int state = 0;
    std::string id{};
};
/// Entry 0 has no frame.
inline std::vector<OpenPanelEntry> openPanelList(1);

} // namespace tavrik
