#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavrik {

/// A place or a transition, by the number that its element carries.
struct PetriNode {
    bool isTransition = false;
    int number = 0;

    auto operator<=>(const PetriNode&) const = default;
};

struct PetriArc {
    int row = 0;
    PetriNode source;
    PetriNode target;
    double weight = 1;
};

using NameNumbers = std::map<std::string, int>;

/// The net that a rule draws.
struct PetriNet {
    /// How many there are, or the highest number that an arc touches if that is more.
    int places = 0;
    int transitions = 0;
    /// The arcs with both ends attached, ordered by their targets.
    std::vector<PetriArc> arcs;
    /// The named places, by their position among the places.
    NameNumbers placeNames;
    /// A weight that is a name stands for a number. These are the names on arcs into places.
    NameNumbers weightNames;
    /// Why the net can't become matrices, one message a line; empty when it can.
    std::vector<std::string> faults;
};

constexpr int highestPetriNumber = 4095;

/// The places and the transitions of a net.
std::pair<int, int> countPetriNodes(int head);

/// Why the net has too many places or transitions to be numbered; nothing when it has not.
std::optional<std::string> tooLarge(int head);

PetriNet readPetriNet(int head);

} // namespace tavrik
