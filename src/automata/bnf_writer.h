/// Writes the rules of a syntax diagram as EBNF, with the operators of the settings.
#pragma once

#include <string>

namespace tavrik {

/// The production of the rule at a head row, ended by CR LF. Warns when it cannot express the whole rule.
std::string genBnf(int head);

/// The productions of all rules of the current display level.
std::string diagramAsBnf();

bool saveBnfFile(const std::string& path);
/// Asks for a file, proposing the current document's name, and saves to it.
bool saveBnfAs();

} // namespace tavrik
