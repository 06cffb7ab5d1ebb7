#include "elements/writers.h"

#include "elements/attr_line.h"
#include "elements/documents.h"
#include "elements/file_output.h"
#include "elements/messages.h"
#include "elements/tree.h"
#include "elements/xml_writer.h"

namespace tavrik {

namespace {

constexpr std::string_view plainRootLine = R"(rl="0" id="")";

bool isWritten(const std::optional<RlValues>& values, SaveScope scope)
{
    if (scope == SaveScope::MapsIndex)
        return values && (values->kind() == ElemType::Database || values->kind() == ElemType::FileFilter);
    return !values || values->kind() != ElemType::None;
}

/// The marks that pointing at a diagram leaves, which are no part of what it says.
constexpr Flags<ElemFlag> pointerFlags{ElemFlag::Selected, ElemFlag::Picked, ElemFlag::PickedWithBranch,
                                       ElemFlag::Marked,   ElemFlag::Found,  ElemFlag::TimerArmed};

/// The line as a file gets it: without the pointer's marks.
std::string_view savedLine(const std::string& line, const std::optional<RlValues>& values, std::string& cleaned)
{
    if (!values || !values->flags.has(pointerFlags))
        return line;
    RlValues kept = *values;
    kept.flags.clear(pointerFlags);
    cleaned = AttrLine(line).setRl(kept).str();
    return cleaned;
}

} // namespace

/// A root that says nothing is always written the same way.
std::string rootLine(NodeId root)
{
    const AttrLine line = parseNodeAttrs(root);
    const bool saysNothing = line.rl().type == ElemType::None && line.raw("id").empty() && !line.has("cp");
    return saysNothing ? std::string(plainRootLine) : line.str();
}

std::string renderXml(NodeId rootEntry, SaveScope scope)
{
    XmlWriter writer;
    const NodeId root = firstChild(rootEntry);
    const bool ourRoot = root && kindOf(root) != NodeKind::Markup;
    bool inForeignRule = false;
    int depthBelowRoot = 0; // a file of ours has one root: further top-level nodes go inside it
    std::string line;
    std::string cleaned;
    for (const auto [node, level] : descendants(rootEntry)) {
        const bool foreign = kindOf(node) == NodeKind::Markup;
        if (node == root && ourRoot) {
            writer.addRoot(rootLine(root));
            continue;
        }
        fetchText(lineHandle(node), line);
        const std::optional<RlValues> values = parseRl(line);
        // Rules that were put into a foreign page are no part of it.
        inForeignRule = foreign && ((inForeignRule && level > 0) || (values && values->kind() == ElemType::Rule));
        const bool written = !inForeignRule && isWritten(values, scope);
        if (level == 0)
            depthBelowRoot = ourRoot && written ? 1 : 0;
        if (written)
            writer.add(node, savedLine(line, values, cleaned), level + depthBelowRoot);
        else // The children of a further empty root join those of the first.
            writer.closeFrom(level == 0 && !foreign ? 1 : level + depthBelowRoot);
    }
    return writer.finish();
}

std::string renderSubtree(NodeId node)
{
    XmlWriter writer;
    for (const auto [each, level] : subtree(node))
        writer.add(each, lineOf(each), level);
    return writer.finish();
}

namespace {

/// The flags that merely showing a diagram or pointing at it changes.
constexpr Flags<ElemFlag> passingFlags{ElemFlag::TopLevel, ElemFlag::Hidden,           ElemFlag::Selected,
                                       ElemFlag::Picked,   ElemFlag::PickedWithBranch, ElemFlag::Marked,
                                       ElemFlag::Found,    ElemFlag::Inactive,         ElemFlag::TimerArmed};

} // namespace

std::string contentOf(NodeId root)
{
    std::string content;
    for (const auto [node, level] : descendants(root)) {
        AttrLine line = parseNodeAttrs(node);
        if (node == firstChild(root) && kindOf(node) != NodeKind::Markup)
            line = AttrLine(rootLine(node));
        RlValues values = line.rl();
        values.undo = 0;
        values.label &= labelMask;
        values.flags.clear(passingFlags);
        content += std::to_string(level) + line.setRl(values).str() + '\n';
    }
    return content;
}

bool saveXml(const std::string& path, DocSlot& document, SaveScope scope)
{
    const NodeId entry = document.root();
    if (!entry) {
        printOutf("!Error: creating file image\nThere is no document to save as %s\n", path);
        return false;
    }
    const std::string text = renderXml(entry, scope);
    if (!writeSz(text, path))
        return false;
    // A copy written elsewhere leaves the document's own file as it was.
    if (scope == SaveScope::Everything && path == document.path)
        document.journal.markSaved();
    if (verboseLevel != 0)
        printOutf("\n..Save XML file: [%s]  %d bytes\n", path, text.size());
    return true;
}

} // namespace tavrik
