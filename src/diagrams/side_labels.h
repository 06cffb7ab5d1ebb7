#pragma once

#include <string>

/// The small italic texts in the right corners of an element's box.
namespace tavrik {

/// The first word of the reference text, marked where more follows, or "U" for an Operator that has one. Empty where
/// the tag shows instead.
std::string referenceLabel(int row);

/// The program text, or dots for a long one that is no parameter name; empty when it would only repeat the id.
std::string programLabel(int row);

/// Rebuilds a row's `tagText`: the number of a place or transition, or the marks of a literal.
void updateTagText(int row);

} // namespace tavrik
