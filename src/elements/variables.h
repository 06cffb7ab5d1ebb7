#pragma once

#include "elements/types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

// Named values. A name counts only up to its first character that is no letter, digit, "." or "_", and "." equals
// "_": "Linear Fit" and "Linear Model" are one name.

/// Whether a name is short enough for a variable: 20 characters at most.
bool fitsVariableName(std::string_view name);

/// The value of a variable; none when it was never set or, after a message, when the name is over 20 characters.
std::optional<std::string> getVariable(std::string_view name);
bool setVariable(std::string_view name, std::string_view value);
/// Forgets all variables.
void clearVariables();

enum class RegTable {
    Registers = 2,        ///< the calculator's named values
    PetriTransitions = 2, ///< the Petri-net export borrows that table
    PetriPlaces = 3,
    PetriAliases = 4,
};

struct TableEntry {
    std::string name;
    std::string value;
    int type = 0;
};

std::optional<TableEntry> getTableEntry(RegTable table, std::string_view name);
void setTableEntry(RegTable table, std::string_view name, std::string_view value, int type);
void dropTable(RegTable table);
/// All entries, ordered by name: capitals, small letters, digits, "_".
std::vector<TableEntry> tableEntries(RegTable table);

/// A register of this type holds the decimal number of the node of a matrix tree.
constexpr int matrixRegisterType = 9;

std::optional<TableEntry> getRegister(std::string_view name);
/// Returns the matrix node that the register held before and that the caller now releases; none when there is none.
[[nodiscard]] NodeId setRegister(std::string_view name, std::string_view value, int type);

/// Empties every register table and forgets the texts of storeChainText.
void initRegHeap();
/// Keeps a text until the next initRegHeap, under a handle that is not 0.
Word storeChainText(std::string_view text);
std::string fetchChainText(Word handle);
void freeChainText(Word handle);

} // namespace tavrik
