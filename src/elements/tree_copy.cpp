/*
 * Copies nodes of the element tree into new nodes that hang in no tree. Both public functions
 * start from `copiedLine`, which resets the undo id and the Marked flag, and they build through
 * the functions that bypass the journal, so no undo step arises until a caller links the result.
 * `copySubtree` keeps the shape of a branch, while `copyNodeLine` makes one node and drops its
 * label.
 */
#include "elements/tree_edit.h"

#include "elements/attr_line.h"
#include "elements/element_rows.h"
#include "elements/labels.h"

#include <algorithm>

namespace tavrik {

namespace {

/// The line of a node as its copy gets it.
AttrLine copiedLine(NodeId node)
{
    AttrLine line = parseNodeAttrs(node);
    if (line.has("rl")) {
        RlValues values = line.rl();
        values.undo = 0;
        values.flags.clear(ElemFlag::Marked);
        line.setRl(values);
    }
    return line;
}

/// A web link's title ends with the address that follows "^~".
std::string_view upToAddressEnd(std::string_view title)
{
    const size_t address = title.find("^~");
    if (address == std::string_view::npos)
        return title;
    // The cast matters: where char is signed, bytes of letters beyond ASCII are negative and would
    // end the address early.
    const auto endsAddress = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    return {title.begin(), std::find_if(title.begin() + address, title.end(), endsAddress)};
}

/// The lowest number that no place, or no transition, has in the rule of a row.
int firstFreeImage(ElemType type, int row)
{
    LabelSet used;
    const int head = elem(row).ruleHead;
    // Images outside 1 to `labelMask` are skipped, so such a number neither reaches the set nor
    // blocks another.
    for (int row = head, end = ruleEnd(head); row < end; ++row)
        if (const Element& element = elem(row); element.is(type) && element.image > 0 && element.image <= labelMask)
            used.set(static_cast<size_t>(element.image));
    return lowestFreeNumber(used);
}

bool isNumberedInLoops(const RlValues& values)
{
    return (values.kind() == ElemType::Place || values.kind() == ElemType::Transition) &&
           !values.flags.has({ElemFlag::Fixed, ElemFlag::Silent});
}

} // namespace

NodeId copySubtree(NodeId node, CopyPurpose purpose)
{
    // Holds the newest copy of each level on the current path. For levels 0, 1, 2, 1 the fourth
    // copy finds three entries, goes After the entry of level 1, and the list is cut to two. So
    // each copy is linked without a walk through its siblings.
    std::vector<NodeId> lastCopies; // of each level
    for (const auto [source, level] : subtree(node)) {
        AttrLine line = copiedLine(source);
        if (purpose == CopyPurpose::LoopInsertion)
            line.set("id", "");
        const auto depth = static_cast<size_t>(level);
        NodeId copy = noNode;
        if (depth < lastCopies.size())
            copy = insertNamed(line.str(), lastCopies[depth], RelCode::After, kindOf(source));
        else
            copy = insertNamed(line.str(), depth ? lastCopies.back() : noNode, RelCode::FirstChild, kindOf(source));
        lastCopies.resize(depth);
        lastCopies.push_back(copy);
    }
    return lastCopies.empty() ? noNode : lastCopies.front();
}

NodeId copyNodeLine(NodeId node, bool inWebLinks, CopyPurpose purpose, int numberedFor)
{
    AttrLine line = copiedLine(node);
    RlValues values = line.rl();
    values.label = 0;
    if (inWebLinks && values.kind() == ElemType::Url)
        line.set("id", upToAddressEnd(line.text("id")));
    if (purpose == CopyPurpose::LoopInsertion && isNumberedInLoops(values)) {
        line.set("id", "");
        // The number is free in the rule as its rows stand now; the new copy is in no tree yet and
        // reserves nothing.
        values.image = firstFreeImage(values.kind(), numberedFor);
    }
    return newTextNode(line.setRl(values).str(), kindOf(node));
}

} // namespace tavrik
