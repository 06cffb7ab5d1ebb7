/// Turns a grammar file into a syntax diagram: a rule for each production, with labels where its branches meet.
#pragma once

#include <string>
#include <string_view>

namespace tavrik {

/// Adds the productions of a file to the document being built, under its top node. Reports a failure.
bool loadBnf(const std::string& path);
/// The same from memory; `source` names the file in messages.
bool readBnfText(std::string_view grammar, std::string_view source = {});

} // namespace tavrik
