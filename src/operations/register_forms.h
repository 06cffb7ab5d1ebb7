#pragma once

// How the items of a register are written into a program.

#include "operations/placeholders.h"

namespace tavrik {

/// The letters after a placeholder's designator.
enum class Modifier : Word {
    Multiple = 0x1,       ///< M: every column, not only the first
    NumericOnly = 0x2,    ///< I
    Quote = 0x4,          ///< Q
    Count = 0x8,          ///< C: Sales['price'].shape[0]
    Attribute = 0x10,     ///< A: Sales.price
    Name = 0x20,          ///< N: price
    Group = 0x40,         ///< G: Sales['price','qty']
    FrameOnly = 0x80,     ///< D: Sales
    Optional = 0x100,     ///< O
    List = 0x200,         ///< L: Sales['price'].tolist()
    Semicolons = 0x400,   ///< S
    InsideString = 0x800, ///< no letter: the placeholder stands between single quotes
};

using Items = std::vector<std::string_view>;

std::string listForm(const Items& items, Flags<Modifier> modifiers);
std::string pathForm(std::string_view text, Flags<Modifier> modifiers, const std::string& sheetFrame);

/// "by=@df;a;b" becomes "by=df['a','b']".
std::string keywordForm(const Items& items);

/// A name, or for the items "3", "a", "b" the tuple "(a,b)".
std::string resultForm(const Items& items);

/// The first name of a result register that Python can't take as a variable, as "my model"; nothing when all can.
std::optional<std::string> unusableResultName(std::string_view text);

struct ColumnForm {
    std::string python;
    std::string frame;
};

/// An item "@name" chooses the frame of the columns that follow it.
ColumnForm columnForm(const Items& items, Flags<Modifier> modifiers, const ProgramContext& context);

} // namespace tavrik
