/*
 * Prints one element for inspection in Trace: first its numbers as tables built by a Python
 * script, then those of its texts that are not empty.
 */
#include "diagrams/element_report.h"

#include "documents/document.h"
#include "documents/sheet_tables.h"
#include "elements/attr_line.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "pylink/client.h"

namespace tavrik {
namespace {

void showTable(std::string_view heading, std::string_view titles, std::string_view values)
{
    printOut(heading);
    // Titles and values become the two rows of one array, so both lists need the same number of
    // entries. The values are quoted, which keeps the leading zeros of the hexadecimal numbers.
    // Each call overwrites tr_info, so the table is shown before the next one is built.
    if (runScript(fmt::sprintf("tr_info= np.array([[%s],[%s]])\n", titles, values)) == RunStatus::Ok)
        showPyValueTable(traceDocument(), "tr_info");
}

void showParameters(int row, const Element& e)
{
    const auto type = static_cast<unsigned>(withSubtype(e.type, e.subtype));
    showTable("?\n\nElement parameters", "'element', 'level', 'type', 'undo', 'label', 'flags', 'image'",
              fmt::sprintf("'%04x','%03x','%x','%x','%x','%x','%x'", row, e.level, type, e.undo, e.label, e.flags.raw(),
                           e.image));
}

void showRouting(const Element& e)
{
    showTable("?Routing parameters",
              "'target rule', 'rule head', 'flags', 'pass', 'fail', 'local parent', 'group parent', 'fork', 'join'",
              fmt::sprintf("'%04x','%04x','%x','%04x','%04x','%04x','%04x','%03x','%03x'", e.targetRule, e.ruleHead,
                           e.routeFlags.raw(), e.pass, e.fail, e.localParent, e.groupParent, e.fork,
                           e.join & labelMask));
}

void showNodeWords(NodeId node)
{
    // The back word leads to the parent for a first child and to the older sibling otherwise, so
    // the column title is chosen to match. The link tag is masked out to leave the plain address.
    showTable("?Link-list virtual addresses",
              fmt::sprintf("'node address','younger sibling', '%s', 'element data', 'first child'",
                           isFirstChild(node) ? "parent" : "older sibling"),
              fmt::sprintf("'%08x','%08x','%08x','%08x','%08x'", node.word(), nodeWord(node, node_word::younger),
                           nodeWord(node, node_word::back) & ~linkTag, nodeWord(node, node_word::data),
                           nodeWord(node, node_word::child)));
}

void showText(std::string_view heading, std::string_view escaped, std::string_view ending = {})
{
    // An empty text is skipped together with its heading.
    if (escaped.empty())
        return;
    printPiece(heading);
    printOutf(";%s%s", plainText(escaped), ending);
}

} // namespace

void reportElement(int row)
{
    const Element& element = elem(row);
    showParameters(row, element);
    showRouting(element);
    showNodeWords(element.nodeAddress);
    // From the second text on, the heading brings the line break that ends the text before it; the
    // last text carries its own.
    showText("Label: ", getElemId(row));
    showText("\nProgram: ", getElemCode(row));
    showText("\nPreset: ", getElemPreset(row));
    showText("\nReference: ", getElemRef(row));
    showText("\nData_time: ", getElemTime(row), "\n");
}

} // namespace tavrik
