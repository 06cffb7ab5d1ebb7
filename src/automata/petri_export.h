#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Petri nets as numpy matrices in the current Pad's interpreter.
namespace tavrik {

/// The Python variable of a net's matrix or name table: the net's name and the suffix, with a "_" after it where that
/// would be a module or builtin that generated code relies on, or one of the workbench's own values, as a sheet's
/// DataFrame is named. A net called "np" has its incidence matrix in np_, and numpy stays.
std::string netVariable(std::string_view net, std::string_view suffix = "");

/// Defines NAME_in, NAME_out and their difference NAME for the rule headed by `head`, each as `netVariable` names it,
/// and puts the difference into the dataset "test". A net without transitions gives the one matrix NAME, from place
/// to place. With `trace` each matrix is printed too.
bool formulatePN(int head, bool trace);

/// The names that an export numbers: of the places, and of the weights on arcs into places.
enum class NameTable { Places, Weights };

/// The Python statement that defines the dict of a name table, as RULE_place_d2n, RULE_trans_n2d and so on.
std::optional<std::string> genNameDict(NameTable table, int head, bool nameToNumber);

/// Numbers the places and the transitions of a rule from 1, and lays it out again.
void renumberPlaces(int head);

} // namespace tavrik
