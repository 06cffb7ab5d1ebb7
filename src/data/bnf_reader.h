/// Turns a grammar file into a syntax diagram: a rule for each production, with labels where its branches meet.
#pragma once

#include <string>
#include <string_view>

namespace tavrik {

struct DocSlot; // elements/documents.h

/// Adds the productions of a file to a document, under its top node. Reports a failure.
bool loadBnf(DocSlot& document, const std::string& path);
/// The same from memory; `source` names the file in messages.
bool readBnfText(DocSlot& document, std::string_view grammar, std::string_view source = {});

} // namespace tavrik
