#pragma once

// The gates of the policy document: each names a clearance, and its preset text lists the members assigned to it,
// comma-separated. The gate "_all" lists every member.

#include "elements/types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

struct Gate {
    NodeId node = 0;
    std::string name;
};

struct GateList {
    std::vector<Gate> gates;
    std::vector<std::string> members; ///< of "_all", in order
};

/// None without a policy document, or without its gates.
std::optional<GateList> readGates();

/// The members that a gate's text assigns. A name inside a longer one counts, as the text is searched for it.
bool isAssigned(std::string_view members, std::string_view name);

/// The text with the names appended.
std::string addGateMembers(std::string members, const std::vector<std::string>& names);

/// The text with each name cut out at its first occurrence, and doubled and trailing commas dropped.
std::string removeGateMembers(std::string members, const std::vector<std::string>& names);

} // namespace tavrik
