#pragma once

#include "elements/element_type.h"
#include "elements/types.h"
#include "platform/flags.h"

#include <array>
#include <limits>
#include <string>

namespace tavrik {

/// The fourth rl value: the user's choices and the element's state. Some bits mean one thing per element type.
enum class ElemFlag : Word {
    Fixed = 0x1, ///< a diagram element that cannot be edited
    TopLevel = 0x2,
    Hidden = 0x8,
    Folded = 0x20,
    Monospaced = 0x40,
    Plot = 0x80,        ///< the plot switch of an Operator
    SearchIcon = 0x80,  ///< a literal
    OpenHandle = 0x100, ///< the resize handle of a text box is white
    Wrap = 0x200,       ///< the row breaks after this element
    Flip = 0x400,       ///< the transpose switch of an Operator
    Optional = 0x800,   ///< a text field that may stay empty
    Unquoted = 0x1000,  ///< a literal given as a character code
    Negated = 0x2000,
    PickedWithBranch = 0x4000, ///< beside Picked: the descendants go with it
    Repeat = 0x8000,
    InsertsLines = 0x8000, ///< an Operator whose lines run inside the workbench
    Found = 0x10000,       ///< marked by a search
    Selected = 0x20000,
    Picked = 0x40000,
    Marked = 0x80000, ///< the dependency mark
    Silent = 0x100000,
    ReadOnly = 0x100000, ///< a panel element
    Inactive = 0x800000,
    TimerArmed = 0x1000000,
    IgnoreCase = 0x2000000,
    RanToReport = 0x2000000, ///< a Mimic step that was recorded from a run into the Report
    Locked = 0x4000000,
};

/// What expansion, routing and the automaton build find out about an element. Never saved.
enum class RouteFlag : Word {
    Visited = 0x1,
    QueryStore = 0x2,  ///< a call of "_store" that collects nodes
    Whitespace = 0x4,  ///< the rule "_ws", or a call of it
    ReturnArc = 0x8,   ///< an arc that follows an arc, and so leads back
    InFork = 0x10,     ///< from the first branch of a fork up to its last
    Conflict = 0x20,   ///< drawn in maroon
    TwoStates = 0x40,  ///< its branch carries two state numbers
    BeforeScan = 0x80, ///< a literal that has a scan among its alternatives
    OnLane = 0x200,    ///< begins a wrapped row
    Disabled = 0x400,  ///< a panel row shown greyed
    ForkOpener = 0x800,
    Recursive = 0x1000,
    KeepsRow = 0x2000, ///< its followers never wrap
    Labelled = 0x8000,
    GroupBox = 0x10000,
    OpenEnd = 0x20000, ///< the last element of its rule that leads nowhere
    LinkElbow = 0x40000,
    LinkToLink = 0x80000,
    Greyed = 0x100000,
    Paragraph = 0x200000, ///< a call of ".p"
    Entry = 0x400000,     ///< heads a rule, a panel or a frame
    RuleEnd = 0x800000,
    ContinuesElsewhere = 0x1000000, ///< goes on at another carrier of its label
    BuiltinCall = 0x2000000,
    Leaf = 0x4000000,
    OwnIcon = 0x10000000, ///< a frame item with an ico attribute
    JumpDirection = 0x20000000,
    Accepting = 0x40000000, ///< shown as "$"
    BranchEnd = 0x80000000,
};

/// How a panel element behaves.
enum class Behaviour : Word {
    NeedsX = 0x1,
    NeedsY = 0x2,
    NeedsZ = 0x4,
    NeedsT = 0x8,
    NeedsFrame = 0x10,
    MentionsPlot = 0x80,
    SelectionMissing = 0x100,
    HasChildren = 0x200,
    FlipButton = 0x400,
    PlotButton = 0x1000,
    ExampleButton = 0x2000, ///< runs the dt text
    WebLinks = 0x4000,      ///< the reference text holds web addresses
    FoldedAway = 0x20000,   ///< hidden by a collapsed element above it, not by its definition
    InInlineGroup = 0x40000,
    InBody = 0x80000,
    HidesProgram = 0x200000,
    ListButton = 0x400000,
    NoToolbar = 0x800000,
    LinksButton = 0x1000000,
    ToolbarBit0 = 0x10000000, ///< the top four bits number the Operator's toolbar
    ToolbarBit1 = 0x20000000,
    ToolbarBit2 = 0x40000000,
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
    Word icon = 0;       ///< a handle of the icon cache; 0 selects the icon of the type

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
    /// Disable Element sets Locked, which the file keeps; Inactive comes from older files. No runner takes either.
    bool disabled() const { return flags.has(ElemFlag::Locked) || flags.has(ElemFlag::Inactive); }
};

/// The values of a pnl attribute, in its order.
using PnlValues = std::array<int, 12>;

PnlValues pnlOf(const Element& element);
void setPnl(Element& element, const PnlValues& values);
void freeRowTexts(Element& element);

/// Whether a row's id, or its id and cp, are lists of items.
inline bool holdsItems(const Element& element)
{
    return element.is(ElemType::DataRow) || element.is(ElemType::ProgramRow);
}

// The element table: work rows from 1, the rows of the display levels, then the rows of the open panels.
inline constexpr int firstDocumentRow = 80;
inline constexpr int lastDocumentRow = 32738;
inline constexpr int firstPanelRow = 0x8000;
inline constexpr int elemTableSize = 0xE000;

constexpr bool isElemRow(int row)
{
    return row > 0 && row < elemTableSize;
}

/// A row of the element table. Row 0 is the record that attribute lines are parsed into when no row is wanted; any
/// other number yields a blank record that belongs to no row.
Element& elem(int row);

} // namespace tavrik
