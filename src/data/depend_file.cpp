/*
 * Scans a Python file for its dependencies, then expands the venue, reduces the rules flagged as
 * entries and refreshes the venue once at the end.
 */
#include "data/depend_file.h"

#include "diagrams/py_depend.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "elements/reduce.h"
#include "panels/rule_index.h"
#include "panels/venue_expansion.h"
#include "platform/files.h"

namespace tavrik {

bool loadPyForDepend(const std::string& path)
{
    const auto source = readTextFile(path);
    if (!source) {
        printOutf("Cannot locate Py file: %s (%s)\n", path, readFailureReason());
        return false;
    }
    if (!scanPyDepend(*source))
        return false;

    // Every reduction rebuilds the rule index, with the same rules in other rows.
    expandVenue();
    const RuleHooks hooks{[] { expandVenue(); }, {}};
    // The row is looked up anew on each pass, since the reduction before may have moved the rule
    // to another one.
    for (int entry = ruleIndexBase; entry < ruleIndexCount(); ++entry)
        if (const int row = ruleIndex.at(entry).elem; elem(row).routeFlags.has(RouteFlag::Entry))
            reduceRule(row, ReduceFlag::IncludeHead, hooks);
    refreshVenue();
    return true;
}

} // namespace tavrik
