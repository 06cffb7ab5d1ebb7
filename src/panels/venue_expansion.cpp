/*
 * Turns the tree of the shown document into element rows of one display level. expandVenue chooses
 * the level and the root, startLevel empties the level, and a LevelBuilder then walks the nodes
 * and passes those that qualify to its RowFiller. The row tables are shared state, such as
 * curLevel, levelFirst and levelEnd, so startLevel must run before a builder does. Frames are
 * listed after the last row has been added, and icons are assigned once the structure has been
 * linked.
 */
#include "panels/venue_expansion.h"

#include "elements/documents.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "elements/symbols.h"
#include "elements/tree.h"
#include "panels/element_icons.h"
#include "panels/lib_slots.h"
#include "panels/node_line.h"
#include "panels/row_filler.h"
#include "panels/rule_index.h"
#include "panels/structure_links.h"
#include "platform/text.h"
#include "shell/canvas_geometry.h"
#include "shell/operations.h"
#include "shell/shell.h"

namespace tavrik {
namespace {

/// The rows bound the depth too: a long sequence of terms nests one level for each term.
constexpr int lastExpandedRow = 0x7FE0;

constexpr int wordSettingSubtype = 1;
constexpr int symbolSettingSubtype = 2;

int levelOf(ExpandMode mode)
{
    switch (mode) {
    case ExpandMode::Settings:
        return 0;
    case ExpandMode::Palette:
        return paletteLevel;
    case ExpandMode::Resident:
        return 2;
    default:
        return documentLevel;
    }
}

int naturalFirstRow(int level)
{
    // A level starts where the level below it ends, so that one must have been built first. Level
    // 0 has none below it and would read levelEnd at -1.
    return level == 0 ? firstDocumentRow : levelEnd[level - 1];
}

void startLevel(int level, int firstRow)
{
    curLevel = level;
    // The end is exclusive, so equal values mean a level without rows.
    levelFirst[level] = levelEnd[level] = firstRow;
    libSlotCount = libSlotsBuilt = 1;
    clearLibSlot(libSlotCount);
    restartRuleIndex(level == documentLevel);
}

/// A setting record carries a settings word, or an entry of the symbol list that its undo id numbers.
void applySetting(const RlValues& values, std::string_view line)
{
    const std::string key = getAttrValue(line, "id").value_or("");
    std::string value = getAttrValue(line, "cp").value_or("");
    if (subtypeOf(values.type) == wordSettingSubtype) {
        // The parameter is unsigned so that bytes from 0x80 up, as in UTF-8 text, do not compare
        // as negative and get erased with the control characters.
        std::erase_if(value, [](unsigned char c) { return c < ' '; });
        shell().operations().execInset(key, value);
    } else if (subtypeOf(values.type) == symbolSettingSubtype && values.undo >= 0 && values.undo < symListCount) {
        const auto list = static_cast<SymList>(values.undo);
        if (list == SymList::Keywords)
            symInsert(key, leadingInt(value));
        appendSymbol(key, value, list);
    }
}

bool belongsToPetriNet(ElemType kind)
{
    return kind == ElemType::Place || kind == ElemType::Transition || kind == ElemType::Jump || kind == ElemType::Rule;
}

/// Decides which nodes of a walk take a row, and at which level.
class LevelBuilder {
public:
    explicit LevelBuilder(ExpandMode mode) : mode_(mode), filler_(mode) {}

    void build(TreeWalk walk)
    {
        std::string line;
        for (const auto [node, depth] : walk) {
            fetchText(lineHandle(node), line);
            // An empty text ends the whole walk instead of skipping one node. Room is checked
            // before visit, so no row is appended to a full level.
            if (line.empty() || !hasRoom() || !visit(node, depth, line))
                break;
        }
        // This also runs when the walk was broken off, so that no texts stay behind past the new
        // end of the level.
        freeElemTexts(levelEnd[curLevel]);
        filler_.listFrames();
        if (!overflowed_ && linkStructure())
            assignElementIcons();
    }

private:
    static bool hasRoom()
    {
        if (levelEnd[curLevel] > lastExpandedRow)
            printOut("!Operation truncated: Insufficient element memory.");
        return levelEnd[curLevel] <= lastExpandedRow;
    }

    /// False ends the walk.
    bool visit(NodeId node, int depth, std::string_view line)
    {
        const std::optional<RlValues> values = parseRl(line);
        // A line without element values is offered to the panel configuration. It takes no row,
        // and the walk goes on.
        if (!values)
            parsePanelConf(line);
        if (!values || values->type == ElemType::None)
            return true;
        // Undo ids are noted before the fold test, so nodes hidden in a fold are counted too.
        if (values->undo != 0)
            noteUndoId(values->undo);

        // With a first element at depth 4, one at depth 6 gets level 2, and one at depth 3 gets
        // level -1, which ends the walk.
        baseDepth_ = baseDepth_.value_or(depth);
        const int level = depth - *baseDepth_;
        if (level < 0)
            return false;
        // A folded node at level 1 hides the levels 2 and deeper that follow it. The next node at
        // level 1 passes this test and replaces the fold with its own state.
        if (foldLevel_ && level > *foldLevel_)
            return true;
        const bool folds = mode_ != ExpandMode::Settings && values->flags.has(ElemFlag::Folded);
        foldLevel_ = folds ? std::optional(level) : std::nullopt;

        if (mode_ == ExpandMode::Settings && values->kind() == ElemType::Setting)
            applySetting(*values, line);
        else if (mode_ != ExpandMode::PetriNet || belongsToPetriNet(values->kind()))
            overflowed_ = !filler_.append(node, level, *values, line);
        return !overflowed_;
    }

    ExpandMode mode_;
    RowFiller filler_;
    std::optional<int> baseDepth_; ///< The depth of the first element, whose level is 0.
    std::optional<int> foldLevel_;
    bool overflowed_ = false;
};

} // namespace

bool expandVenue(ExpandMode mode)
{
    const int level = levelOf(mode);
    // This case comes before the level is used, so it empties level 3 whatever the mode asks for.
    if (documents().userEnd == documents().firstTab && documents().shown < webPageDocSlot) {
        // No rows may outlive the nodes of the last document.
        startLevel(documentLevel, naturalFirstRow(documentLevel));
        LevelBuilder(ExpandMode::Document).build(subtree(noNode));
        return true;
    }
    const NodeId root = documents().root(documents().shown);
    if (root == noNode)
        return false;
    // PetriNet sets the flag and the other modes except Repeat clear it. A document without a root
    // has returned by now and leaves it as it was.
    bool& petriNet = shell().canvasGeometry().petriNetRows;
    if (mode != ExpandMode::Repeat)
        petriNet = mode == ExpandMode::PetriNet;
    const ExpandMode repeated = petriNet ? ExpandMode::PetriNet : ExpandMode::Document;

    startLevel(level, naturalFirstRow(level));
    LevelBuilder(mode == ExpandMode::Repeat ? repeated : mode).build(descendants(root));
    if (mode == ExpandMode::Resident)
        ruleIndexBase = ruleIndexCount();
    shell().showNotice({});
    return true;
}

bool expandSubtree(int row)
{
    const NodeId node = nodeOfRow(row);
    if (node == noNode || row >= firstPanelRow)
        return false;
    // If level 2 ends at row 500, a rebuild from row 620 starts there, but one from row 480 starts
    // at 500, so the rows of the lower levels survive. The node was read beforehand because its
    // row may be overwritten.
    startLevel(documentLevel, std::max(row, naturalFirstRow(documentLevel)));
    LevelBuilder(ExpandMode::Document).build(subtree(node));
    shell().showNotice({});
    return true;
}

bool refreshVenue(ExpandMode mode)
{
    if (!expandVenue(mode))
        return false;
    relayoutVenue();
    return true;
}

void relayoutVenue()
{
    shell().layoutDiagram();
    shell().redraw(Pane::Diagram);
}

NodeId nodeOfRow(int row)
{
    return isElemRow(row) ? elem(row).nodeAddress : noNode;
}

} // namespace tavrik
