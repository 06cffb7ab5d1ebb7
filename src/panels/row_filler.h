#pragma once

#include "elements/attr_line.h"
#include "panels/venue_expansion.h"

#include <unordered_map>

namespace tavrik {

/// Gives a row the rl values and the texts of an attribute line. The subtype is split from the type.
void fillRowFromLine(int row, const RlValues& values, std::string_view line);

/// Gives a row the twelve values of a pnl attribute.
void setPanelGeometry(Element& element, const PnlValues& values);
PnlValues panelGeometry(const Element& element);

/// Appends rows to the current display level, node by node, and enters them in the tables of the expansion: label
/// slots, the rule index and the list of panel frames.
class RowFiller {
public:
    explicit RowFiller(ExpandMode mode);

    /// False when the library slots run out.
    bool append(NodeId node, int level, const RlValues& values, std::string_view line);

    /// Replaces the level's entries of `openPanelList` by the frames that were appended.
    void listFrames() const;

private:
    void applyTypeRules(int row, const RlValues& values);
    bool enterLabel(int row);
    void enterRuleHead(int row);
    void enterFrame(int row);
    void copyToSheet(int row);

    ExpandMode mode_;
    int ruleHead_ = 0;
    int sheetRow_ = 0; ///< The sheet row that the next data row fills; 0 outside a data table.
    std::unordered_map<int, int> slotOfLabel_;
    std::vector<int> frames_;
};

} // namespace tavrik
