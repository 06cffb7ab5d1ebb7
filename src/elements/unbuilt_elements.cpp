/*
 * Gives a group of element functions weak bodies that print one line to stderr and return an empty
 * value. The linker takes a strong definition of the same function in preference to a weak one,
 * without a duplicate symbol error. The bodies read no argument and change no tree, label or row,
 * so a call leaves the document as it was.
 */
#include "elements/attr_line.h"
#include "elements/base64.h"
#include "elements/bundle.h"
#include "elements/char_class.h"
#include "elements/data_row.h"
#include "elements/documents.h"
#include "elements/element.h"
#include "elements/element_rows.h"
#include "elements/element_type.h"
#include "elements/file_output.h"
#include "elements/find_path.h"
#include "elements/journal.h"
#include "elements/labels.h"
#include "elements/markup_scanner.h"
#include "elements/node_store.h"
#include "elements/readers.h"
#include "elements/reduce.h"
#include "elements/scan.h"
#include "elements/slot_table.h"
#include "elements/symbols.h"
#include "elements/tree.h"
#include "elements/tree_edit.h"
#include "elements/types.h"
#include "elements/variables.h"
#include "elements/writers.h"
#include "elements/xml_text.h"
#include "elements/xml_writer.h"
#include <cstdio>
// The name is joined to its neighbours as adjacent string literals, so it must be a literal itself
// and not a variable.
#define notBuilt(name) std::fputs("Not built: " name "\n", stderr)

#include <cstdlib>

#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace tavrik {

// Returns false and never calls `showNotice`; no file is read or written.
[[gnu::weak]] auto unpackFiles(const std::string& path, const std::string& installFolder,
                               const std::function<void(const std::string&)>& showNotice) -> bool
{
    notBuilt("unpackFiles");
    return {};
}
// The empty braces give an optional without a value, which differs from a column whose name is
// empty text.
[[gnu::weak]] auto sheetColumnName(NodeId slotRoot, int column) -> std::optional<std::string>
{
    notBuilt("sheetColumnName");
    return {};
}
[[gnu::weak]] auto joinLabels(int a, int b) -> void
{
    notBuilt("joinLabels");
}
// Returns `noNode`, which tests as false, and which `Linker::link` ignores as node or target.
[[gnu::weak]] auto appendLeafNode(int row) -> NodeId
{
    notBuilt("appendLeafNode");
    return {};
}
[[gnu::weak]] auto appendJumpNode(int row, int target) -> NodeId
{
    notBuilt("appendJumpNode");
    return {};
}
[[gnu::weak]] auto makeJumpNode(int row, int target) -> NodeId
{
    notBuilt("makeJumpNode");
    return {};
}
[[gnu::weak]] auto insertTargetNode(int row) -> void
{
    notBuilt("insertTargetNode");
}
[[gnu::weak]] auto replaceByLink(int row, int target) -> void
{
    notBuilt("replaceByLink");
}
[[gnu::weak]] auto insertLabelNode(int row, int target) -> void
{
    notBuilt("insertLabelNode");
}
// None of the `hooks` is called, and with no return value the line on stderr is the one sign of
// the call.
[[gnu::weak]] auto reduceRule(int row, Flags<ReduceFlag> flags, const RuleHooks& hooks) -> void
{
    notBuilt("reduceRule");
}
[[gnu::weak]] auto foldRecursion(int row, const RuleHooks& hooks) -> void
{
    notBuilt("foldRecursion");
}
[[gnu::weak]] auto dropIdleSucceeds(NodeId rule) -> void
{
    notBuilt("dropIdleSucceeds");
}
[[gnu::weak]] auto markDependents(int row, int end) -> void
{
    notBuilt("markDependents");
}
[[gnu::weak]] auto markReachable(int row, int end) -> void
{
    notBuilt("markReachable");
}
// Returns 0 whatever the row.
[[gnu::weak]] auto unmarkRun(int row) -> int
{
    notBuilt("unmarkRun");
    return {};
}

} // namespace tavrik
