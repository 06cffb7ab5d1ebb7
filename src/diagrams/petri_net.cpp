/*
 * Reads the rows of one rule as a Petri net: its places and transitions, the arcs between them
 * with their weights, and the faults that keep it from becoming matrices. The size check runs
 * first and, if it fails, its message is the whole result. Otherwise the nodes are counted, the
 * ends of each arc are looked up through an index of joins and forks, and the arcs are sorted
 * before their weights are read. Faults pile up in the net rather than stop the reading, so a
 * caller has to look at them before it uses the arcs or counts.
 */
#include "diagrams/petri_net.h"

#include "elements/element_rows.h"
#include "platform/text.h"

#include <fmt/printf.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

namespace tavrik {
namespace {

bool isPetriNode(int row)
{
    return row > 0 && (elem(row).is(ElemType::Place) || elem(row).is(ElemType::Transition));
}

PetriNode nodeAt(int row)
{
    return {elem(row).is(ElemType::Transition), elem(row).image};
}

/// Finds the rows at the two ends of an arc; 0 for an end that hangs loose.
///
/// An arc normally follows its source and leads to its target. A return arc stands beside its target, in the same
/// fork, and shares a label with its source.
class ArcEnds {
public:
    ArcEnds(int head, int end) : longestPath_(end - head)
    {
        // Only joins and forks above 0 are indexed, so looking up slot 0 yields 0, a loose end.
        // Where several nodes share a slot, the first row keeps it.
        for (int row = head; row < end; ++row) {
            if (isPetriNode(row) && elem(row).join > 0)
                nodeOfJoin_.try_emplace(elem(row).join, row);
            if (isPetriNode(row) && elem(row).fork > 0)
                nodeOfFork_.try_emplace(elem(row).fork, row);
        }
    }

    int sourceOf(const Element& arc) const
    {
        if (arc.routeFlags.has(RouteFlag::ReturnArc))
            return lookUp(nodeOfJoin_, arc.join);
        // When the group parent is no node itself, its join leads to the node that shares it.
        return isPetriNode(arc.groupParent) ? arc.groupParent : lookUp(nodeOfJoin_, elem(arc.groupParent).join);
    }

    int targetOf(const Element& arc) const
    {
        if (arc.routeFlags.has(RouteFlag::ReturnArc))
            return lookUp(nodeOfFork_, arc.fork);
        int row = arc.pass;
        // Walks on from row to row until it meets a node, or a row whose fork holds one. The step
        // limit ends the walk if the pass links run in a circle: with head 10 and end 15 it looks
        // at 5 rows at most.
        for (int step = 0; row > 0 && step < longestPath_; ++step, row = elem(row).pass) {
            if (const int node = isPetriNode(row) ? row : lookUp(nodeOfFork_, elem(row).fork))
                return node;
        }
        return 0;
    }

private:
    static int lookUp(const std::unordered_map<int, int>& rows, int slot)
    {
        const auto found = rows.find(slot);
        return found == rows.end() ? 0 : found->second;
    }

    int longestPath_;
    std::unordered_map<int, int> nodeOfJoin_;
    std::unordered_map<int, int> nodeOfFork_;
};

/// A text that reads as a number beyond the range of doubles, or as nan or inf: neither a number nor a name.
bool isUnusableNumber(std::string_view text)
{
    // std::from_chars rejects a leading plus sign, so it is dropped first.
    text.remove_prefix(text.starts_with('+') ? 1 : 0);
    double value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be consumed: "1e999" and "inf" are caught here, while "info" stops after
    // three characters and can still be a name.
    return stop == end && (error == std::errc::result_out_of_range || (error == std::errc() && !std::isfinite(value)));
}

double weightOf(int arc, NameNumbers& names, std::vector<std::string>& faults)
{
    const std::string text(trim(elemTitle(arc)));
    if (text.empty())
        return 1;
    if (const auto number = parseDouble(text); number && std::isfinite(*number)) {
        if (*number > 0)
            return *number;
        // The arc stays in the net with weight 0; only the fault tells that it is unusable.
        faults.push_back(
            fmt::sprintf("!The arc weight \"%s\" takes no token: write a number above 0, or a name.\n", text));
        return 0;
    }
    if (isUnusableNumber(text)) {
        faults.push_back(fmt::sprintf(
            "!The arc weight \"%s\" is no number that a matrix can hold: write a finite number or a name.\n", text));
        return 0;
    }
    // The size is read before the insertion, so names count up from 1: "a", "b", "a" give 1, 2 and
    // 1.
    return names.try_emplace(text, static_cast<int>(names.size()) + 1).first->second;
}

std::string nodeName(PetriNode node)
{
    return fmt::sprintf("%s %d", node.isTransition ? "transition" : "place", node.number);
}

std::string quotedTitle(int row)
{
    const std::string title = elemTitle(row);
    return title.empty() ? "one without a name" : fmt::sprintf("\"%s\"", title);
}

/// Each place and each transition is a row or a column of its own: two that share a number would be merged.
void countNodes(PetriNet& net, int head, int end)
{
    std::map<PetriNode, int> firstWithNumber;
    for (int row = head; row < end; ++row) {
        if (!isPetriNode(row))
            continue;
        // The kind is part of the key, so place 3 and transition 3 don't clash.
        const PetriNode node = nodeAt(row);
        const auto [first, added] = firstWithNumber.try_emplace(node, row);
        // Numbers out of range are passed over here; readPetriNet reports them for the nodes that
        // arcs touch.
        if (!added && node.number >= 1 && node.number <= highestPetriNumber && first->second >= 0) {
            net.faults.push_back(fmt::sprintf("!Two %ss carry the number %d, %s and %s: Assign Place/Transition IDs "
                                              "numbers the net anew.\n",
                                              node.isTransition ? "transition" : "place", node.number,
                                              quotedTitle(first->second), quotedTitle(row)));
            first->second = -1; // said once for each number
        }
        if (node.isTransition) {
            ++net.transitions;
            continue;
        }
        ++net.places;
        // The position counts unnamed places too and is independent of the number on the element:
        // the third place is entered as 3 even if it carries 7. Of equal names the first stays.
        if (std::string name = elemTitle(row); !name.empty())
            net.placeNames.try_emplace(std::move(name), net.places);
    }
}

} // namespace

std::optional<std::string> tooLarge(int head)
{
    const auto [places, transitions] = countPetriNodes(head);
    if (places <= highestPetriNumber && transitions <= highestPetriNumber)
        return std::nullopt;
    return fmt::sprintf("!The net \"%s\" has %d places and %d transitions, where %d of each can be numbered.\n",
                        elemTitle(head), places, transitions, highestPetriNumber);
}

std::pair<int, int> countPetriNodes(int head)
{
    // Disabled nodes are counted too, as they are in countNodes.
    std::pair<int, int> counts;
    for (int row = head, end = ruleEnd(head); row < end; ++row) {
        counts.first += elem(row).is(ElemType::Place) ? 1 : 0;
        counts.second += elem(row).is(ElemType::Transition) ? 1 : 0;
    }
    return counts;
}

PetriNet readPetriNet(int head)
{
    PetriNet net;
    if (auto fault = tooLarge(head)) {
        net.faults.push_back(std::move(*fault));
        return net;
    }
    const int end = ruleEnd(head);
    countNodes(net, head, end);

    const ArcEnds ends(head, end);
    for (int row = head; row < end; ++row) {
        if (!elem(row).is(ElemType::Arc) || elem(row).disabled())
            continue;
        const int source = ends.sourceOf(elem(row));
        const int target = ends.targetOf(elem(row));
        // An arc with a loose or disabled end is left out without a fault.
        if (source != 0 && target != 0 && !elem(source).disabled() && !elem(target).disabled())
            net.arcs.push_back({row, nodeAt(source), nodeAt(target)});
    }
    // Places come before transitions, then lower numbers first; arcs to the same target keep their
    // row order. The loop below numbers the weight names, so they follow this order too.
    std::ranges::stable_sort(net.arcs, {}, &PetriArc::target);

    // Names on arcs into transitions are numbered apart from those on arcs into places. This map
    // ends with the function; just the numbers stay, as weights of the arcs.
    NameNumbers inputWeightNames;
    std::set<PetriNode> misnumbered;
    for (PetriArc& arc : net.arcs) {
        arc.weight = weightOf(arc.row, arc.target.isTransition ? inputWeightNames : net.weightNames, net.faults);
        for (const PetriNode node : {arc.source, arc.target}) {
            // With 2 places and an arc that touches place 7, places becomes 7. Neither count can
            // pass highestPetriNumber, since tooLarge has bounded the counts and the range check
            // bounds the numbers.
            int& count = node.isTransition ? net.transitions : net.places;
            if (node.number >= 1 && node.number <= highestPetriNumber)
                count = std::max(count, node.number);
            else if (misnumbered.insert(node).second)
                net.faults.push_back(fmt::sprintf("!The %s is numbered outside 1 to %d: Assign Place/Transition IDs "
                                                  "numbers the net anew.\n",
                                                  nodeName(node), highestPetriNumber));
        }
        // In a net without transitions, arcs from place to place are accepted.
        if (net.transitions > 0 && arc.source.isTransition == arc.target.isTransition)
            net.faults.push_back(fmt::sprintf("!The arc from %s to %s must join a place and a transition.\n",
                                              nodeName(arc.source), nodeName(arc.target)));
    }
    return net;
}

} // namespace tavrik
