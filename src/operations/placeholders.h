#pragma once

#include "elements/element.h"
#include "operations/registers.h"

#include <functional>
#include <optional>

namespace tavrik {

/// What the placeholders of a program may refer to besides the registers.
struct ProgramContext {
    std::string sheetFrame;                ///< the Python name of the current sheet
    std::vector<std::string> sheetColumns; ///< stand in for a multiple selection that is empty
    std::string selectedRowsFrame{};       ///< replaces every frame while rows are selected
    std::string xOverride{};               ///< stands in for an empty X
    std::function<bool(const std::string& frame, const std::string& column)> isNumericColumn{};
    std::function<std::string()> newResultName{};
};

struct Expansion {
    std::string python;
    Flags<Behaviour> provided; ///< the selections, NeedsX to NeedsT, that were defined or stood in for
    Flags<Behaviour> missing;  ///< those that a placeholder asked for in vain
    std::vector<std::string> notes;
    std::string resultName; ///< empty unless a result variable was made
    std::string xFrame;     ///< the frame of the last X placeholder
};

/// Substitutes the placeholders of a program, again and again while that brings in new ones, and drops its comments.
/// Nothing, after a message, when the placeholders never run out.
std::optional<Expansion> expandPlaceholders(std::string_view program, const Registers& registers,
                                            const ProgramContext& context);

/// The bit that says that a program needs the selection in register X, Y, Z or T.
constexpr Behaviour needOf(int selectionRegister)
{
    return static_cast<Behaviour>(static_cast<Word>(Behaviour::NeedsX) << (selectionRegister - reg::x));
}

constexpr char selectionLetter(int selectionRegister)
{
    return "XYZT"[selectionRegister - reg::x];
}

} // namespace tavrik
