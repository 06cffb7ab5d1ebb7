/*
 * Changes the links between nodes of the store. A parent's child word names its first child,
 * younger words chain the siblings, and a back word names the older sibling or, with `linkTag`
 * set, the parent. `Linker` holds the linking steps once and gets its write function from outside,
 * so building functions write directly and editing functions write through the journal by the same
 * steps.
 */
#include "elements/tree_edit.h"

#include "elements/journal.h"

namespace tavrik {

namespace {

using namespace node_word;

/// The ways to link nodes, writing either directly or through the journal.
class Linker {
public:
    explicit constexpr Linker(void (*write)(Word, Word)) : write_(write) {}

    // Does not take `node` out of a former place, so it must be detached beforehand, or its old
    // neighbours still point to it. With none on either side, or a node linked to itself, nothing
    // is written.
    void link(NodeId node, NodeId target, RelCode relation) const
    {
        if (!node || !target || node == target)
            return;
        switch (relation) {
        case RelCode::Before:
            // The target's back word is handed on as it is, tag included, so a node put before a
            // first child becomes the parent's first child without a case of its own.
            insert(node, nodeWord(target, back), target);
            break;
        case RelCode::After:
        case RelCode::AfterKeeping:
            insert(node, target.word(), youngerSibling(target));
            break;
        case RelCode::Parent:
            takePlace(node, target);
            link(target, node, RelCode::FirstChild);
            break;
        case RelCode::OnlyChild:
            // The children must move first. Were `node` already below the target, it would be
            // among the children it adopts and end up as its own child.
            adopt(node, target);
            link(node, target, RelCode::FirstChild);
            break;
        case RelCode::Replace:
            takePlace(node, target);
            adopt(node, target);
            break;
        case RelCode::FirstChild:
            insert(node, target.word() | linkTag, firstChild(target));
            break;
        case RelCode::None:
            break;
        }
    }

    void unlink(NodeId node) const
    {
        // The neighbours are joined while the node's words still name them; only then are these
        // cleared. The child word stays, so the descendants go along. For a node without
        // neighbours or parent this changes nothing.
        connect(nodeWord(node, back), youngerSibling(node));
        put(node, younger, 0);
        put(node, back, 0);
    }

    void adopt(NodeId to, NodeId from) const
    {
        const NodeId first = firstChild(from);
        if (!first || to == from)
            return;
        const NodeId last = lastChild(to);
        put(from, child, 0);
        // Only the seam is written, since the other siblings already point to each other. If `to`
        // has a, b and `from` has c, d, then b gets c as younger sibling, c gets b as its back
        // link, and d is untouched.
        connect(last ? last.word() : to.word() | linkTag, first);
    }

private:
    /// Makes `node` follow what a back word names: an older sibling or a parent. Either may be none.
    void connect(Word backLink, NodeId node) const
    {
        if (backLink)
            put(linkedNode(backLink), (backLink & linkTag) ? child : younger, node.word());
        if (node)
            put(node, back, backLink);
    }

    void insert(NodeId node, Word backLink, NodeId follower) const
    {
        connect(backLink, node);
        connect(node.word(), follower);
    }

    void takePlace(NodeId node, NodeId target) const
    {
        // The target has to be linked still, as its back word tells where `node` goes. Unlinking
        // it afterwards joins `node` to the target's follower.
        link(node, target, RelCode::Before);
        unlink(target);
    }

    void put(NodeId node, Word place, Word value) const { write_(node.word() + place, value); }

    void (*write_)(Word, Word);
};

constexpr Linker direct(putWord);
constexpr Linker journalled(setWordUndo);

} // namespace

NodeId newTextNode(std::string_view line, NodeKind kind)
{
    const NodeId node = newNode();
    // One word holds both the kind, in the tag bits, and the handle of the stored text.
    putNodeWord(node, data, static_cast<Word>(kind) << tagShift | storeText(line));
    return node;
}

NodeId insertNamed(std::string_view line, NodeId target, RelCode relation, NodeKind kind)
{
    const NodeId node = newTextNode(line, kind);
    direct.link(node, target, relation);
    return node;
}

NodeId insertPacked(std::string_view packedLine, NodeId target, RelCode relation, NodeKind kind)
{
    const NodeId node = newNode();
    putNodeWord(node, data, static_cast<Word>(kind) << tagShift | storePacked(packedLine));
    direct.link(node, target, relation);
    return node;
}

NodeId appendChild(NodeId parent, std::string_view line, NodeKind kind)
{
    const NodeId last = lastChild(parent);
    return last ? insertNamed(line, last, RelCode::After, kind) : insertNamed(line, parent, RelCode::FirstChild, kind);
}

void freeSubtree(NodeId node)
{
    if (!isNode(node))
        return;
    direct.unlink(node);
    for (const NodeId each : subtreeNodes(node)) {
        // The text goes first because its handle is read from the node.
        freeText(lineHandle(each));
        freeNode(each);
    }
}

void freeChildren(NodeId node)
{
    for (const NodeId each : children(node))
        freeSubtree(each);
}

NodeId insertNode(EditJournal* journal, std::string_view line, NodeId target, RelCode relation, NodeKind kind)
{
    // Opened before the links are written and closed on return, so they form one step. The new
    // node's own line is written directly.
    const UndoBracket bracket(journal);
    const NodeId node = newTextNode(line, kind);
    journalled.link(node, target, relation);
    return node;
}

void linkDetached(NodeId node, NodeId target, RelCode relation)
{
    journalled.link(node, target, relation);
}

void hangNode(NodeId node)
{
    journalled.unlink(node);
}

void adoptChildren(NodeId to, NodeId from)
{
    journalled.adopt(to, from);
}

} // namespace tavrik
