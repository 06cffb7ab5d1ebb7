#include "elements/writers.h"

#include "elements/attr_line.h"
#include "elements/element_rows.h"
#include "elements/markup_scanner.h"
#include "elements/messages.h"
#include "elements/xml_writer.h"

#include <algorithm>
#include <fmt/format.h>

namespace tavrik {

namespace {

constexpr std::string_view sourceIndent = "    ";
constexpr int mostNodesShown = 800;

bool isMarkup(int row)
{
    const ElemType type = elem(row).type;
    return type == ElemType::Tag || type == ElemType::Data ||
           std::ranges::find(markupFrames, type, &MarkupFrame::type) != std::end(markupFrames);
}

/// The tags around an element, the outermost first.
std::vector<int> enclosingTags(int row)
{
    std::vector<int> rows;
    if (!elem(elem(row).ruleHead).flags.has(ElemFlag::TopLevel))
        return rows;
    while (!elem(row).flags.has(ElemFlag::TopLevel) && elem(row).groupParent > 0 && elem(row).groupParent < row) {
        row = elem(row).groupParent;
        if (elem(row).is(ElemType::Tag))
            rows.insert(rows.begin(), row);
    }
    return rows;
}

std::string tagOf(int row)
{
    return tagSource(rawAttrOf(elem(row).nodeAddress, "id"));
}

std::string pathStep(int row, XPathStyle style)
{
    const std::string tag = tagOf(row);
    std::string step = '/' + std::string(MarkupToken{ElemType::Tag, tag}.name());
    for (const std::string_view name : {"id", "class"})
        if (const auto value = getAttrValue(tag, name); value && style == XPathStyle::WithIdAndClass)
            step += fmt::format(R"( {}="{}")", name, *value);
    return step;
}

} // namespace

int copyXmlSubtree(int row)
{
    if (!isElemRow(row) || !isMarkup(row))
        return 0;
    std::string source;
    std::string indent;
    const std::vector<int> enclosing = enclosingTags(row);
    for (const int tag : enclosing) {
        source += indent + '<' + tagOf(tag) + ">\n";
        indent += sourceIndent;
    }
    XmlWriter writer(sourceIndent, enclosing.size());
    int shown = 0;
    for (const auto [node, level] : subtree(elem(row).nodeAddress)) {
        if (++shown > mostNodesShown)
            break;
        writer.add(node, lineOf(node), level);
    }
    printAs(MsgClass::Plain, '\n' + source + writer.finish());
    return row;
}

std::optional<std::string> copyXPath(int row, XPathStyle style)
{
    if (row < levelFirst.at(static_cast<size_t>(curLevel)) || !isMarkup(row))
        return std::nullopt;
    if (elem(row).type == ElemType::Data)
        row = elem(row).groupParent;
    if (!isElemRow(row))
        return std::nullopt;
    std::string path;
    for (const int tag : enclosingTags(row))
        path += pathStep(tag, style);
    path += pathStep(row, XPathStyle::Names);
    printOutf("XPATH: %s\n", path);
    return path;
}

} // namespace tavrik
