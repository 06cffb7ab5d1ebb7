/*
 * Builds the text of a transfer script one file at a time, and stores finished scripts as elements
 * of the policy venue. Adding a file checks that the path can be spelled, picks a destination from
 * the file name, and writes the script anew around the transfer lines it already had. Storing
 * makes its checks before it inserts anything, so a refusal leaves the venue as it was.
 */
#include "diagrams/transfer_script.h"

#include "data/data_slots.h"
#include "elements/attr_line.h"
#include "elements/documents.h"
#include "elements/messages.h"
#include "elements/tree_edit.h"
#include "panels/venue_expansion.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "shell/shell.h"

namespace tavrik {
namespace {

constexpr std::size_t longestSchema = 28671;
constexpr int schemaSubtype = 1;

// `folderAndKind` goes into the script as it stands, behind the path and a semicolon; its own
// semicolon parts folder from kind.
struct Target {
    std::string_view ending;
    std::string_view folderAndKind;
};

// The first match wins, so ".vn.xml" and ".gd.rtf" must stay ahead of ".xml" and ".rtf", which
// would also match such names when dropped.
constexpr Target targets[] = {
    {".vn.xml", "Venue;venue"},   {".gd.rtf", "Guides;guide"},         {".xml", "DataSpace"},
    {".rtf", "DataSpace;report"}, {".py", "DataSpace;PAD0"},           {".sql", "DataSpace;PAD0"},
    {".csv", "DataSpace;sheet"},  {".$1.c", "Automatons\\AutoImages"}, {".sio", "SIO"},
    {".bmp", "Bitmaps"},
};

// A chosen name must contain a dot, or `substr` throws; `addTransferLine` sees to that.
// "a.old.csv" gets "DataSpace;sheet" when dropped, but "Temp" when chosen, since ".old.csv" is no
// entry.
std::string_view targetOf(std::string_view name, TransferOrigin origin)
{
    for (const auto& [ending, folderAndKind] : targets) {
        const bool matches = origin == TransferOrigin::Dropped
                                 ? endsWithNoCase(name, ending)
                                 : ending != ".sql" && equalsNoCase(name.substr(name.find('.')), ending);
        if (matches)
            return folderAndKind;
    }
    return "Temp";
}

/// The arguments of "tr.inset(" are parted by commas and brackets, and those of an entry by semicolons.
bool fitsInScript(std::string_view path)
{
    constexpr std::string_view openers = "([{", closers = ")]}";
    // A stack of the closing brackets still due, innermost last. "a(1).csv" passes, while
    // "a(1].csv" fails at the "]" and "a(1.csv" at the end.
    std::string awaited;
    for (const char c : path) {
        // Without the cast, bytes above 127 could count as negative and be refused as control
        // characters.
        if (static_cast<unsigned char>(c) < ' ' || contains(",;'\"", {&c, 1}))
            return false;
        if (const std::size_t opener = openers.find(c); opener != std::string_view::npos) {
            awaited += closers[opener];
        } else if (contains(closers, {&c, 1})) {
            if (!awaited.ends_with(c))
                return false;
            awaited.pop_back();
        }
    }
    return awaited.empty();
}

NodeId findSchemaElement()
{
    for (const auto [node, level] : descendants(documents().root(policyDocSlot))) {
        if (attrOf(node, "cp") == ".sioschema")
            return node;
    }
    return noNode;
}

} // namespace

std::optional<std::string> addTransferLine(std::string_view script, std::string_view path, TransferOrigin origin)
{
    const std::string name = fileNameOf(path);
    if (origin == TransferOrigin::Chosen && !contains(name, ".")) {
        printOut("!A problem was encountered in creating a SIO file.\n");
        return std::nullopt;
    }
    if (!fitsInScript(path)) {
        printOutf("!Cannot pack \"%s\": a path may hold no comma, semicolon, quote or unpaired bracket.\n", path);
        return std::nullopt;
    }

    std::string result = "tr.gen(notoolbar)\ntr.inset(primeSIO,'',0)\n";
    // Only transfer lines are carried over. The opening and closing lines are written afresh, so
    // they do not pile up when a result is passed in again.
    for (const std::string_view line : splitLines(script)) {
        if (line.starts_with(transferCall))
            result.append(line).push_back('\n');
    }
    if (origin == TransferOrigin::Chosen)
        result += '\n';
    // A dropped "a.csv" yields `tr.inset(transfer,'a.csv;DataSpace;sheet',0)`. The build line must
    // follow the transfers.
    return result + fmt::format("{},'{};{}',0)\ntr.inset(buildSIO,'',0)\n", transferCall, path, targetOf(name, origin));
}

bool storeSioSchema(std::string_view name, std::string_view script)
{
    // Counts bytes, not characters; a script of exactly the limit is accepted.
    if (script.size() > longestSchema) {
        printOut("!Schema too large.\n");
        return false;
    }
    const NodeId parent = findSchemaElement();
    if (!parent) {
        printOut("!The Policy Venue has no place for build schemas.\n");
        return false;
    }
    const std::string line =
        AttrLine(RlValues{.type = withSubtype(ElemType::Operator, schemaSubtype)}, name).set("cp", script).str();
    // The live history belongs to the document on show, which may be another one.
    if (documents().live == policyDocSlot) {
        // Lives to the end of this block, so the insertion falls within the undo step.
        const UndoBracket step(editedJournal());
        // `Before` needs a sibling to refer to, so an empty parent takes `OnlyChild` instead.
        // Either way the new schema comes first.
        insertNode(editedJournal(), line, firstChild(parent) ? firstChild(parent) : parent,
                   firstChild(parent) ? RelCode::Before : RelCode::OnlyChild);
    } else {
        insertNamed(line, parent, RelCode::FirstChild);
    }
    refreshVenue();
    return true;
}

} // namespace tavrik
