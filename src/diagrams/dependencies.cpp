#include "diagrams/dependencies.h"

#include "data/data_slots.h"
#include "elements/attr_line.h"
#include "elements/element_rows.h"
#include "elements/journal.h"
#include "elements/labels.h"
#include "elements/messages.h"
#include "elements/tree_edit.h"
#include "panels/rule_index.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace tavrik {
namespace {

class DependencyExpander {
public:
    explicit DependencyExpander(int head)
        : root_(elem(head).nodeAddress), spareRows_(lastDocumentRow - levelEnd[curLevel])
    {
        for (const RuleIndexEntry& entry : ruleIndex) {
            if (entry.elem >= levelFirst[curLevel] && entry.elem < levelEnd[curLevel])
                rules_.try_emplace(elemTitle(entry.elem), elem(entry.elem).nodeAddress);
        }
    }

    /// False when the expansion would never end, or would outgrow the element table.
    bool run()
    {
        for (NodeId node = firstChild(root_); node != noNode;) {
            bool passOverSiblings = false;
            if (const std::string name = titleOf(node); firstChild(node) == noNode && !name.empty()) {
                passOverSiblings = !seen_.insert(name).second;
                if (!passOverSiblings && !expand(node, name))
                    return false;
            }
            node = next(node, passOverSiblings);
        }
        return true;
    }

private:
    bool expand(NodeId leaf, const std::string& name)
    {
        const auto rule = rules_.find(name);
        if (rule == rules_.end() || rule->second == root_ || firstChild(rule->second) == noNode)
            return true;
        const std::vector<NodeId> body = subtreeNodes(rule->second);
        spareRows_ -= static_cast<int>(body.size()) - 1;
        if (spareRows_ < 0 || std::ranges::any_of(path_, [&](NodeId above) { return titleOf(above) == name; }))
            return false;

        const NodeId copy = copySubtree(rule->second);
        if (std::ranges::any_of(body, labelOf))
            relabelSubtree(copy, markRuleLabels(leaf));
        adoptChildren(leaf, copy);
        return true;
    }

    NodeId next(NodeId node, bool passOverSiblings)
    {
        if (const NodeId child = firstChild(node)) {
            path_.push_back(node);
            return child;
        }
        NodeId following = passOverSiblings ? noNode : youngerSibling(node);
        for (int climbed = 1; following == noNode && !path_.empty(); ++climbed) {
            following = youngerSibling(path_.back());
            path_.pop_back();
            if (climbed > 1)
                seen_.clear();
        }
        return following;
    }

    NodeId root_;
    int spareRows_;
    std::unordered_map<std::string, NodeId> rules_;
    std::unordered_set<std::string> seen_;
    std::vector<NodeId> path_; ///< The nodes between the root and the current one.
};

} // namespace

void orderDependencies(int head)
{
    const UndoBracket bracket(editedJournal());
    if (!DependencyExpander(head).run())
        printOut("!Overflow: Likely contains a loop of self dependency!\n");
}

} // namespace tavrik
