#pragma once

#include "elements/element.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

// Display levels: the rows of the element table that show the current document, the palette and the open panels.

constexpr int displayLevelCount = 8;
constexpr auto emptyLevels = [] {
    std::array<int, displayLevelCount> rows{};
    rows.fill(firstDocumentRow);
    return rows;
}();

inline int curLevel = 0;
/// The first row of each display level, and one past its last row.
inline std::array<int, displayLevelCount> levelFirst = emptyLevels;
inline std::array<int, displayLevelCount> levelEnd = emptyLevels;

// Built-in functions

constexpr int firstBuiltinSlot = 32;
/// The built-ins from this slot on name character classes; a call does not run them.
constexpr int builtinClassFirst = 86;
/// The name of each slot of the table of built-in functions, filled by the table's owner at start-up.
inline std::vector<std::string> builtinNames;
/// The slot of a built-in function, 0 when there is none of that name.
int findBuiltin(std::string_view name);

/// Starts the store anew: no nodes, slot rows or undo ids, and every element row cleared. The documents that named
/// the old nodes go with their owner.
void resetStore();

/// Frees a row's texts and resets its values; flags, routing flags, node and position stay.
void clearElem(int row);
/// Copies the values and the id, cp and im texts of a row into a cleared row.
void copyElem(int source, int destination);

// The texts of a row are held escaped: the getters return them so, and the setters expect them so. Use plainText and
// escapeText (elements/xml_text.h). The node is not rewritten until putElem.

std::string getElemId(int row);
std::string getElemCode(int row);
std::string getElemPreset(int row);
std::string getElemRef(int row);
std::string getElemTime(int row);
void setElemId(int row, std::string_view escaped);
void setElemCode(int row, std::string_view escaped);
void setElemPreset(int row, std::string_view escaped);
void setElemRef(int row, std::string_view escaped);
void setElemTime(int row, std::string_view escaped);
/// The id as plain text.
std::string elemTitle(int row);

/// Fills a row from a node; false when the node has no line. The subtype stays inside `type`. Of a list row only one
/// item is loaded: the low 12 bits of `item` count from 1, and 0 is the last.
bool loadElem(NodeId node, int row, int item = 0);

/// Writes a document or panel row back into its node. What the row has no word for, or left as it was, stays as it
/// stands in the line. Work rows are not written; to change a node without a row, see elements/attr_line.h.
void putElem(int row);

/// As the id of a list row, this deletes the item.
constexpr std::string_view deleteItemMark = "&^";

/// Writes any row back into `node` (none: its own). For a list row, the row's id holds the new values of the items
/// from `item` on, and the cp of a program row the new program of that item.
void putElemItem(int row, NodeId node, int item);

/// The row after the rule that starts at `row`. Keeps nextLabel above the labels it passes.
int ruleEnd(int row);
/// The row of the current display level that shows a node, 0 when none.
int rowOfNode(NodeId node);

} // namespace tavrik
