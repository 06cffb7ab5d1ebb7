/*
 * Reads the gates out of the policy document and edits the member text of a gate. readGates
 * flattens the tree into one list and takes each node past the section's headings as a gate,
 * whatever its level. The edit functions only change the string they are given, so storing the
 * result is left to the caller.
 */
#include "panels/gates.h"

#include "elements/attr_line.h"
#include "elements/documents.h"
#include "elements/tree.h"
#include "platform/text.h"

namespace tavrik {
namespace {

constexpr std::string_view allMembersGate = "_all";

/// The gates follow the first gate section, after its two heading nodes.
constexpr ElemType gateSection = static_cast<ElemType>(0x112);
constexpr int headingNodes = 2;

std::vector<std::string> memberNames(std::string_view text)
{
    std::vector<std::string> names;
    for (const std::string_view part : split(text, ',')) {
        std::string name(part);
        // Blanks inside a name go too: "red team, blue" gives "redteam" and "blue".
        std::erase(name, ' ');
        if (!name.empty())
            names.push_back(std::move(name));
    }
    return names;
}

} // namespace

std::optional<GateList> readGates()
{
    const NodeId root = documentRoot(policyDocSlot);
    if (root == 0)
        return std::nullopt;
    std::vector<NodeId> nodes;
    for (const auto [node, level] : descendants(root))
        nodes.push_back(node);
    const auto section = std::ranges::find_if(nodes, [](NodeId node) { return rlOf(node).type == gateSection; });
    // A missing section gives a distance of 0 and ends here as well. A section with nothing after
    // its headings gives 3 and an empty list.
    if (std::distance(section, nodes.end()) <= headingNodes)
        return std::nullopt;
    GateList list;
    for (auto node = section + headingNodes + 1; node != nodes.end(); ++node) {
        const std::string name = titleOf(*node);
        if (name == allMembersGate)
            list.members = memberNames(attrOf(*node, "im"));
        else
            list.gates.push_back({*node, name});
    }
    return list;
}

bool isAssigned(std::string_view members, std::string_view name)
{
    return contains(members, name);
}

std::string addGateMembers(std::string members, const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        members += (members.empty() ? "" : ",") + name;
    return members;
}

std::string removeGateMembers(std::string members, const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        if (const size_t at = members.find(name); at != std::string::npos)
            members.erase(at, name.size());
    // Cutting "b" out of "a,b,c" leaves "a,,c", which becomes "a,c" here.
    for (size_t at; (at = members.find(",,")) != std::string::npos;)
        members.erase(at, 1);
    while (members.ends_with(','))
        members.pop_back();
    return members;
}

} // namespace tavrik
