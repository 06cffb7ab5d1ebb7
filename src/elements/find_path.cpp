/*
 * Selects nodes by path and puts nodes or their lines into slot rows. selectPath first takes the
 * document off the path, then repeats one round per segment: takeSegment cuts it off, nodesBelow
 * gathers candidates and keepMatches filters them through matchPathStep. The string_view holding
 * the path shrinks as it is consumed, so what is left of it steers the loop. Slot rows are cleared
 * before they are filled.
 */
#include "elements/find_path.h"

#include "elements/attr_line.h"
#include "elements/char_class.h"
#include "elements/slot_table.h"
#include "platform/text.h"

#include <fmt/format.h>
#include <unordered_set>

namespace tavrik {

namespace {

constexpr auto npos = std::string_view::npos;

bool endsName(std::string_view rest)
{
    return rest.empty() || static_cast<unsigned char>(rest.front()) <= ' ';
}

/// Takes "/name/" off a path and returns that document. Names that are file paths hold slashes themselves, so the
/// longest name wins.
NodeId takeDocument(std::string_view& path)
{
    // Tries the last slash first. For "/doc/a/b" it looks for "doc/a", then "doc", and leaves
    // "a/b". The leading slash ends the loop, so "/doc" without a second slash names no document.
    for (size_t slash = path.rfind('/'); slash != 0; slash = path.rfind('/', slash - 1)) {
        const std::string_view wanted = path.substr(1, slash - 1);
        for (const NodeId entry : siblingsFrom(youngerSibling(storeRoot))) {
            const std::string name = lineOf(entry);
            if (name.starts_with(wanted) && endsName(std::string_view(name).substr(wanted.size()))) {
                path.remove_prefix(slash + 1);
                return entry;
            }
        }
    }
    return noNode;
}

/// Takes the next segment off a path. A slash between brackets belongs to its condition.
std::string_view takeSegment(std::string_view& path)
{
    size_t end = path.find_first_of("/[");
    // In "b[x/y]/c" the search resumes at the "]", so the segment is "b[x/y]" and "c" remains. An
    // unclosed bracket takes the whole rest of the path.
    while (end != npos && path[end] == '[')
        end = path.find_first_of("/[", path.find(']', end));
    const std::string_view segment = path.substr(0, end);
    path.remove_prefix(end == npos ? path.size() : end + 1);
    return segment;
}

/// The children, or all descendants, of some nodes, each once.
std::vector<NodeId> nodesBelow(const std::vector<NodeId>& parents, bool anyDepth)
{
    std::vector<NodeId> nodes;
    std::unordered_set<NodeId> passed;
    for (const NodeId parent : parents) {
        // A parent already met below an earlier one has had its descendants listed, so walking it
        // again would duplicate them. This relies on ancestors coming before their descendants in
        // `parents`.
        if (passed.contains(parent))
            continue;
        for (TreeWalk walk = descendants(parent); walk.node(); walk.stepTree()) {
            nodes.push_back(walk.node());
            if (anyDepth)
                passed.insert(walk.node());
            else
                walk.skipChildren();
        }
    }
    return nodes;
}

/// Keeps the nodes that match a segment, and returns the occurrence that it asks for.
size_t keepMatches(std::vector<NodeId>& nodes, std::string_view segment)
{
    int occurrence = 0;
    std::erase_if(nodes, [&](NodeId node) {
        const std::optional<int> match = matchPathStep(segment, lineOf(node));
        occurrence = match.value_or(occurrence);
        return !match;
    });
    return static_cast<size_t>(occurrence);
}

} // namespace

std::optional<int> matchPathStep(std::string_view segment, std::string_view line)
{
    const std::string title = plainText(rawAttr(line, "id").value_or(line));
    const std::string_view name = segment.substr(0, segment.find('['));
    // The name must end where a word of the title ends: "b" matches "b c" but not "bc". A segment
    // that starts with "[" has no name to test.
    if (!segment.starts_with('[') &&
        !(title.starts_with(name) && endsName(std::string_view(title).substr(name.size()))))
        return std::nullopt;
    for (size_t opening = segment.find('['); opening != npos;) {
        const size_t closing = segment.find(']', opening);
        const std::string_view condition = segment.substr(opening + 1, closing - opening - 1);
        // A condition starting with a digit is an occurrence, not text to look for, and ends the
        // matching: "b[x][2]" tests for x and then returns 2, while brackets after the number are
        // not read.
        if (!condition.empty() && hasClass(condition.front(), CharClass::Digit))
            return leadingInt(condition);
        if (!contains(title, straightenQuotes(condition)))
            return std::nullopt;
        opening = segment.find('[', closing);
    }
    return 0;
}

std::optional<std::vector<NodeId>> selectPath(std::string_view path, NodeId from)
{
    if (path.size() > 1 && path[path.size() - 2] == '$' && hasClass(path.back(), CharClass::Digit))
        path.remove_suffix(2);
    const NodeId start = path.starts_with('/') ? takeDocument(path) : from;
    if (!isNode(start))
        return std::nullopt;

    std::vector<NodeId> nodes;
    // "/doc/" has nothing left after its document, so it selects an empty list, which differs from
    // the nullopt of an unknown document.
    if (!path.empty())
        nodes.push_back(start);
    while (!path.empty()) {
        // A slash still in front here is the second of a "//", since takeSegment and takeDocument
        // remove the first.
        const bool anyDepth = path.starts_with('/');
        path.remove_prefix(anyDepth ? 1 : 0);
        const std::string_view segment = takeSegment(path);
        nodes = nodesBelow(nodes, anyDepth);
        if (path.empty() && segment.ends_with('*'))
            break;
        // The number counts across the matches under all parents and applies only in the last
        // segment. With three matches, "[2]" keeps nodes[1]; "[4]" gives an empty list.
        if (const size_t wanted = keepMatches(nodes, segment); wanted > 0 && path.empty())
            nodes = wanted <= nodes.size() ? std::vector{nodes[wanted - 1]} : std::vector<NodeId>();
    }
    return nodes;
}

bool findPath(SlotContent content, std::string_view path, int row)
{
    const auto nodes = selectPath(path);
    // An unknown document returns before the slot row is touched, so its old content stays; a path
    // that matches nothing empties it.
    if (!nodes)
        return false;
    SlotRow& slot = slotRow(row);
    slot.clear();
    for (const NodeId node : *nodes) {
        if (content == SlotContent::Lines)
            slot.appendText(lineOf(node));
        else
            slot.append(node);
    }
    return true;
}

void flattenSubtree(SlotContent content, NodeId node, int row)
{
    SlotRow& slot = slotRow(row);
    slot.clear();
    for (const auto [each, level] : subtree(node)) {
        // Levels from subtree start at 0, hence the + 1. The attribute goes only into the slot's
        // text, not into the node's line.
        if (content == SlotContent::Lines)
            slot.appendText(fmt::format(R"({} lv="{}")", lineOf(each), level + 1));
        else
            slot.append(each);
    }
}

} // namespace tavrik
