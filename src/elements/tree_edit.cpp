#include "elements/tree_edit.h"

#include "elements/journal.h"

namespace tavrik {

namespace {

using namespace node_word;

/// The ways to link nodes, writing either directly or through the journal.
class Linker {
public:
    explicit constexpr Linker(void (*write)(Word, Word)) : write_(write) {}

    void link(NodeId node, NodeId target, RelCode relation) const
    {
        if (!node || !target || node == target)
            return;
        switch (relation) {
        case RelCode::Before:
            insert(node, getWord(target + back), target);
            break;
        case RelCode::After:
        case RelCode::AfterKeeping:
            insert(node, target, youngerSibling(target));
            break;
        case RelCode::Parent:
            takePlace(node, target);
            link(target, node, RelCode::FirstChild);
            break;
        case RelCode::OnlyChild:
            adopt(node, target);
            link(node, target, RelCode::FirstChild);
            break;
        case RelCode::Replace:
            takePlace(node, target);
            adopt(node, target);
            break;
        case RelCode::FirstChild:
            insert(node, target | linkTag, firstChild(target));
            break;
        case RelCode::None:
            break;
        }
    }

    void unlink(NodeId node) const
    {
        connect(getWord(node + back), youngerSibling(node));
        write_(node + younger, 0);
        write_(node + back, 0);
    }

    void adopt(NodeId to, NodeId from) const
    {
        const NodeId first = firstChild(from);
        if (!first || to == from)
            return;
        const NodeId last = lastChild(to);
        write_(from + child, 0);
        connect(last ? last : to | linkTag, first);
    }

private:
    /// Makes `node` follow what a back word names: an older sibling or a parent. Either may be 0.
    void connect(Word backLink, NodeId node) const
    {
        if (backLink)
            write_((backLink & indexMask) + ((backLink & linkTag) ? child : younger), node);
        if (node)
            write_(node + back, backLink);
    }

    void insert(NodeId node, Word backLink, NodeId follower) const
    {
        connect(backLink, node);
        connect(node, follower);
    }

    void takePlace(NodeId node, NodeId target) const
    {
        link(node, target, RelCode::Before);
        unlink(target);
    }

    void (*write_)(Word, Word);
};

constexpr Linker direct(putWord);
constexpr Linker journalled(setWordUndo);

} // namespace

NodeId newTextNode(std::string_view line, NodeKind kind)
{
    const NodeId node = newNode();
    putWord(node + data, static_cast<Word>(kind) << tagShift | storeText(line));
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
    putWord(node + data, static_cast<Word>(kind) << tagShift | storePacked(packedLine));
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
