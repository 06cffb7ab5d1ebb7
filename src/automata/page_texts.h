/// The built-ins that read at the current node of a page. A link travels as its text, "^~" and its address.
#pragma once

#include "automata/run_state.h"

#include <string>

namespace tavrik {

// These three put what they find into the input and the register "_value", and then run the element's formula.

/// The value of the node's attribute, named as in "href=".
AutoResult biAttribute(RuleRun& run, int row, const std::string& name);
/// The next text of the page or, given a text to look for, the next table row that holds it.
AutoResult biText(RuleRun& run, int row, const std::string& wanted);
/// The address in a named value, if it leads to the marketplace.
AutoResult biMatch(RuleRun& run, int row, const std::string& name);

/// Stores an anchor's link and the text that follows it in the register that the overlay box names.
AutoResult biAnchor(RuleRun& run, int row, const std::string&);
/// Stores the address in the node's title under a name, and the node as "curnode".
AutoResult biGetUrl(RuleRun& run, int row, const std::string& name);
/// Makes the value "lastm" the cp text of "curnode".
AutoResult biAttach(RuleRun& run, int row, const std::string&);

} // namespace tavrik
