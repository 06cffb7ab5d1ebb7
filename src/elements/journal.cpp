#include "elements/journal.h"

#include "elements/attr_line.h"
#include "elements/data_row.h"
#include "elements/element_rows.h"
#include "elements/messages.h"

#include <algorithm>
#include <bitset>
#include <utility>

namespace tavrik {

namespace {

/// Beyond this many records, the oldest are forgotten.
constexpr size_t journalCapacity = 8192;
constexpr int firstUndoId = 2;
constexpr int undoIdLimit = 0xE000;

/// The step that the open brackets gather, one edit at a time.
struct OpenStep {
    int depth = 0;               ///< the brackets open
    WordJournal changes;         ///< what they have journalled so far
    EditJournal* into = nullptr; ///< the journal that the outermost bracket named
};

// The node store is one for the run, and so is its journalling: every write of the store goes into the one open step,
// from routines that name no document, and an undo id is unique among the lines of all its trees.
OpenStep openStep;
std::bitset<undoIdLimit> undoIds;
int nextUndoId = firstUndoId;

enum class Direction { Undo, Redo };

/// A step with no journal is one of a document that has just been closed.
void countDocumentStep(const EditJournal* journal)
{
    if (!journal || journal->stepsDocumentCount)
        ++documentSteps;
}

template <typename Record>
void addRecord(EditJournal* journal, Record record)
{
    countDocumentStep(journal);
    if (!journal)
        return;
    // The saved state is lost with the steps that would redo it, and with the oldest step once it falls out.
    std::optional<size_t>& saved = journal->savedPosition;
    if (saved && *saved > journal->position)
        saved.reset();
    journal->records.resize(journal->position);
    journal->records.emplace_back(std::move(record));
    if (journal->records.size() > journalCapacity) {
        journal->records.pop_front();
        if (saved)
            saved = *saved > 0 ? std::optional<size_t>(*saved - 1) : std::nullopt;
    }
    journal->position = journal->records.size();
}

void pushWordUndo(WordChange::Target target, Word address, Word before, Word after)
{
    if (undoOpen() && before != after)
        openStep.changes.push_back({target, address, before, after});
}

void apply(const WordChange& change, Word value)
{
    switch (change.target) {
    case WordChange::Target::StoreWord:
        return putWord(change.address, value);
    case WordChange::Target::NodeLabel:
        return setLabel(NodeId::fromWord(change.address), static_cast<int>(value));
    case WordChange::Target::NodeFlags:
        return setFlags(NodeId::fromWord(change.address), Flags<ElemFlag>::fromRaw(value));
    case WordChange::Target::NodeLine:
        return setLine(NodeId::fromWord(change.address), textOf(value));
    }
}

void replay(const WordJournal& changes, Direction direction)
{
    if (direction == Direction::Undo)
        std::for_each(changes.rbegin(), changes.rend(), [](const WordChange& change) { apply(change, change.before); });
    else
        std::for_each(changes.begin(), changes.end(), [](const WordChange& change) { apply(change, change.after); });
}

/// Changes the items that differ between two lists, and leaves what else has happened to the row since.
std::string withChangedItems(std::string list, std::string_view from, std::string_view to, RowQuotes quotes)
{
    std::vector<std::string_view> oldItems = splitRow(from, quotes);
    std::vector<std::string_view> newItems = splitRow(to, quotes);
    const size_t count = std::max(oldItems.size(), newItems.size());
    oldItems.resize(count);
    newItems.resize(count);
    for (size_t index = 0; index < count; ++index)
        if (oldItems[index] != newItems[index])
            list = withRowField(list, index, newItems[index], quotes);
    return list;
}

void replay(const TextEdit& edit, Direction direction)
{
    AttrLine line = parseNodeAttrs(isNode(edit.node) ? edit.node : noNode);
    const RlValues values = line.rl();
    if (values.undo != edit.undoId)
        return printOutf("!System Error: BSN=%x\n", edit.undoId);

    const AttrLine from(direction == Direction::Undo ? edit.lineAfter : edit.lineBefore);
    const AttrLine to(direction == Direction::Undo ? edit.lineBefore : edit.lineAfter);
    const bool isList = values.kind() == ElemType::DataRow || values.kind() == ElemType::ProgramRow;
    for (const auto& [name, quotes] : {std::pair("id", RowQuotes::Data), std::pair("cp", RowQuotes::Program)}) {
        if (from.raw(name) == to.raw(name))
            continue;
        if (isList && line.raw(name) != from.raw(name))
            line.setRaw(name, withChangedItems(line.raw(name), from.raw(name), to.raw(name), quotes));
        else
            line.setRaw(name, to.raw(name));
    }
    setLine(edit.node, line.str());
}

void replayRecord(const EditJournal& journal, size_t index, Direction direction)
{
    std::visit([direction](const auto& record) { replay(record, direction); }, journal.records[index]);
}

/// An id only has to tell a node from a later user of its place, so when all are taken they go round again.
int takeUndoId()
{
    while (nextUndoId < undoIdLimit && undoIds.test(static_cast<size_t>(nextUndoId)))
        ++nextUndoId;
    if (nextUndoId == undoIdLimit) {
        undoIds.reset();
        nextUndoId = firstUndoId;
    }
    return nextUndoId++;
}

} // namespace

UndoBracket::UndoBracket(EditJournal* journal)
{
    if (openStep.depth++ == 0)
        openStep.into = journal;
}

UndoBracket::~UndoBracket()
{
    if (--openStep.depth == 0)
        addRecord(std::exchange(openStep.into, nullptr), std::exchange(openStep.changes, {}));
}

bool undoOpen()
{
    return openStep.depth > 0;
}

void resetUndoIds()
{
    undoIds.reset();
    nextUndoId = firstUndoId;
}

void setWordUndo(Word index, Word value)
{
    pushWordUndo(WordChange::Target::StoreWord, index, getWord(index), value);
    putWord(index, value);
}

void setLabelUndo(NodeId node, int label)
{
    const int before = rlOf(node).label;
    if (before == label)
        return;
    pushWordUndo(WordChange::Target::NodeLabel, node.word(), static_cast<Word>(before), static_cast<Word>(label));
    setLabel(node, label);
}

void setFlagsUndo(NodeId node, Flags<ElemFlag> flags)
{
    pushWordUndo(WordChange::Target::NodeFlags, node.word(), rlOf(node).flags.raw(), flags.raw());
    setFlags(node, flags);
}

void setElemLabelUndo(int row, int label)
{
    elem(row).label = label;
    setLabelUndo(elem(row).nodeAddress, label & labelMask);
}

void setLineUndo(NodeId node, std::string_view line)
{
    // The journal keeps copies of its own: the node's chain is freed whenever the line is rewritten.
    if (undoOpen())
        pushWordUndo(WordChange::Target::NodeLine, node.word(), storeText(lineOf(node)), storeText(line));
    setLine(node, line);
}

int recordTextUndo(EditJournal* journal, NodeId node, std::string_view lineBefore)
{
    const int undoId = assignUndoId(node);
    addRecord(journal, TextEdit{node, undoId, std::string(lineBefore), lineOf(node)});
    return undoId;
}

bool commitTitle(EditJournal* journal, int row, std::string_view plain)
{
    Element& element = elem(row);
    const NodeId node = element.nodeAddress;
    if (!isNode(node))
        return false;
    const std::string before = lineOf(node);
    const bool editsItem = holdsItems(element) && row < firstDocumentRow;
    if (!editsItem && plain == titleOf(node))
        return false;
    setElemId(row, escapeText(plain));
    if (editsItem)
        putElemItem(row, node, element.image);
    else
        setRawAttr(node, "id", getElemId(row));
    if (lineOf(node) == before)
        return false;
    element.undo = recordTextUndo(journal, node, before);
    return true;
}

void noteUndoId(int id)
{
    if (id > 0 && id < undoIdLimit)
        undoIds.set(static_cast<size_t>(id));
}

int assignUndoId(NodeId node)
{
    RlValues values = rlOf(node);
    if (values.undo == 0) {
        values.undo = takeUndoId();
        setRl(node, values);
    }
    noteUndoId(values.undo);
    return values.undo;
}

bool undoEdit(EditJournal* journal)
{
    if (!journal || !journal->canUndo())
        return false;
    replayRecord(*journal, --journal->position, Direction::Undo);
    countDocumentStep(journal);
    return true;
}

bool redoEdit(EditJournal* journal)
{
    if (!journal || !journal->canRedo())
        return false;
    replayRecord(*journal, journal->position++, Direction::Redo);
    countDocumentStep(journal);
    return true;
}

} // namespace tavrik
