#pragma once

#include "elements/element_type.h"
#include "elements/types.h"
#include "platform/flags.h"

#include <limits>
#include <string>

namespace tavrik {

/// The fourth rl value: the user's choices and the element's state. Some bits mean one thing per element type.
enum class ElemFlag : Word {
    TopLevel = 0x2,
    Hidden = 0x8,
    Folded = 0x20,
    Unquoted = 0x1000, ///< a literal given as a character code
    Negated = 0x2000,
    Repeat = 0x8000,
    InsertsLines = 0x8000, ///< an Operator whose lines run inside the workbench
    Selected = 0x20000,
    Picked = 0x40000,
    Marked = 0x80000, ///< the dependency mark
    Silent = 0x100000,
    Inactive = 0x800000,
    TimerArmed = 0x1000000,
    IgnoreCase = 0x2000000,
    Locked = 0x4000000,
};

/// What expansion, routing and the automaton build find out about an element. Never saved.
enum class RouteFlag : Word {
    Visited = 0x1,
    ForkOwner = 0x200,
    ForkOpener = 0x800,
    Recursive = 0x1000,
    GroupBox = 0x10000,
    LinkElbow = 0x40000,
    Entry = 0x400000, ///< heads a rule, a panel or a frame
    RuleEnd = 0x800000,
    BuiltinCall = 0x2000000,
    JumpDirection = 0x20000000,
    BranchEnd = 0x80000000,
};

/// How a panel element behaves.
enum class Behaviour : Word {
    SelectionMissing = 0x100,
};

/// The working record of one diagram, panel or data element. loadElem fills it from a node's attribute line and
/// putElem writes it back.
struct Element {
    // The rl values.
    ElemType type = ElemType::None; ///< loadElem leaves the subtype above the low byte; expansion splits them
    int subtype = 0;
    int undo = 0;
    int label = 0;
    Flags<ElemFlag> flags;
    int image = 0; ///< picture, place or transition number; for a list row the item that was loaded
    int rlSixth = 0;

    NodeId nodeAddress = 0;

    // The texts, escaped as they stand in the attribute line. The row owns their chains.
    TextId idText = 0;
    TextId cpText = 0;
    TextId imText = 0;
    TextId syText = 0;
    TextId dtText = 0;
    TextId pixelText = 0;

    // Structure: rows of other elements, found by the venue expansion.
    int level = 0;
    int pass = 0;
    int fail = 0;
    int ruleHead = 0;
    int localParent = 0;
    int groupParent = 0;
    int fork = 0;
    int join = -1;
    int targetRule = 0; ///< the called rule, or the built-in's slot with RouteFlag::BuiltinCall
    Flags<RouteFlag> routeFlags;

    // Layout on the diagram page.
    int x = 0;
    int y = 0;
    int width = 0;
    int advance = 0; ///< room to the right, up to the join bar
    int lineCount = 0;
    int lane = 0;        ///< the wrap pass; the recursion test keeps a caller link here
    int routeWork = 0;   ///< the router's work word; the state number after an automaton build
    std::string tagText; ///< shown beside the box
    NodeId icon = 0;     ///< 0 selects the icon of the type

    // The screen rectangle as last painted, and where a drag began.
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int mouseWorkA = 0;
    int mouseWorkB = 0;

    // The values of the pnl attribute, in its order.
    int pnl1 = 0;
    int pnl2 = 0;
    int pnl3 = 0;
    int pnl4 = 0;
    int pnl5 = 0;
    int pnl6 = 0;
    int pnl7 = 0;
    int pnl8 = 0;
    int pnl9 = 0xFFFFFF;
    int pnl10 = 0;
    int pnl11 = 0;
    int pnl12 = 0;
    Flags<Behaviour> behaviourFlags;

    // Automatons.
    int argOffset = 0;  ///< where the argument text starts in the id
    int nameOffset = 0; ///< where the called name starts in the id
    int querySlot = 0;
    int buildIndex = 0;
    int buildMarkA = 0;
    int buildMarkB = 0;
    int nextCall = 0;
    Word timerDue = std::numeric_limits<Word>::max(); ///< a packed time

    /// The type without a subtype.
    ElemType kind() const { return baseType(type); }
    bool is(ElemType base) const { return kind() == base; }
};

// The element table: work rows from 1, the rows of the display levels, then the rows of the open panels.
inline constexpr int firstDocumentRow = 80;
inline constexpr int lastDocumentRow = 32738;
inline constexpr int firstPanelRow = 0x8000;
inline constexpr int elemTableSize = 0xE000;

constexpr bool isElemRow(int row)
{
    return row > 0 && row < elemTableSize;
}

/// A row of the element table; row 0 is attrScratch. Any other number yields a blank record that belongs to no row.
Element& elem(int row);

/// The record that attribute lines are parsed into when no row is wanted.
extern Element attrScratch;

} // namespace tavrik
