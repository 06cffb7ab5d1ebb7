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
#include <cstdio>
#define notBuilt(name) std::fputs("Not built: " name "\n", stderr)

#include <cstdlib>

#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace tavrik {

[[gnu::weak]] auto unpackFiles(const std::string& path, const std::string& installFolder,
                               const std::function<void(const std::string&)>& showNotice) -> bool
{
    notBuilt("unpackFiles");
    return {};
}
[[gnu::weak]] auto sheetColumnName(NodeId slotRoot, int column) -> std::optional<std::string>
{
    notBuilt("sheetColumnName");
    return {};
}
[[gnu::weak]] auto selectPath(std::string_view path) -> std::optional<std::vector<NodeId>>
{
    notBuilt("selectPath");
    return {};
}
[[gnu::weak]] auto findPath(SlotContent content, std::string_view path, int row) -> bool
{
    notBuilt("findPath");
    return {};
}
[[gnu::weak]] auto matchPathStep(std::string_view segment, std::string_view line) -> std::optional<int>
{
    notBuilt("matchPathStep");
    return {};
}
[[gnu::weak]] auto flattenSubtree(SlotContent content, NodeId node, int row) -> void
{
    notBuilt("flattenSubtree");
}
[[gnu::weak]] auto lowestFreeNumber(const LabelSet& taken) -> int
{
    notBuilt("lowestFreeNumber");
    return {};
}
[[gnu::weak]] auto findRuleNode(NodeId node) -> NodeId
{
    notBuilt("findRuleNode");
    return {};
}
[[gnu::weak]] auto markRuleLabels(NodeId node) -> LabelSet
{
    notBuilt("markRuleLabels");
    return {};
}
[[gnu::weak]] auto newLabel(NodeId node) -> int
{
    notBuilt("newLabel");
    return {};
}
[[gnu::weak]] auto pruneLabels(NodeId node) -> NodeId
{
    notBuilt("pruneLabels");
    return {};
}
[[gnu::weak]] auto relabelSubtree(NodeId node, LabelSet taken) -> NodeId
{
    notBuilt("relabelSubtree");
    return {};
}
[[gnu::weak]] auto replaceLabel(NodeId root, int label, int replacement) -> void
{
    notBuilt("replaceLabel");
}
[[gnu::weak]] auto moveLabel(NodeId root, NodeId to, NodeId from) -> void
{
    notBuilt("moveLabel");
}
[[gnu::weak]] auto attachByLabel(NodeId node) -> bool
{
    notBuilt("attachByLabel");
    return {};
}
[[gnu::weak]] auto joinLabels(int a, int b) -> void
{
    notBuilt("joinLabels");
}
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
[[gnu::weak]] auto readElemFile(const std::string& path) -> std::optional<NodeId>
{
    notBuilt("readElemFile");
    return {};
}
[[gnu::weak]] auto readElemText(std::string_view text) -> NodeId
{
    notBuilt("readElemText");
    return {};
}
[[gnu::weak]] auto readElemFileAt(const std::string& path, const std::function<NodeId()>& openRoot) -> bool
{
    notBuilt("readElemFileAt");
    return {};
}
[[gnu::weak]] auto readElemTextAt(std::string_view text, NodeId root) -> void
{
    notBuilt("readElemTextAt");
}
[[gnu::weak]] auto readRtfNode(const std::string& path) -> std::optional<NodeId>
{
    notBuilt("readRtfNode");
    return {};
}
[[gnu::weak]] auto readHtml(const std::string& path) -> bool
{
    notBuilt("readHtml");
    return {};
}
[[gnu::weak]] auto readHtmlText(std::string_view page) -> void
{
    notBuilt("readHtmlText");
}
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
[[gnu::weak]] auto unmarkRun(int row) -> int
{
    notBuilt("unmarkRun");
    return {};
}
[[gnu::weak]] auto renderXml(NodeId rootEntry, SaveScope scope) -> std::string
{
    notBuilt("renderXml");
    return {};
}
[[gnu::weak]] auto renderSubtree(NodeId node) -> std::string
{
    notBuilt("renderSubtree");
    return {};
}
[[gnu::weak]] auto saveXml(const std::string& path, int slot, SaveScope scope) -> bool
{
    notBuilt("saveXml");
    return {};
}
[[gnu::weak]] auto copyXmlSubtree(int row) -> int
{
    notBuilt("copyXmlSubtree");
    return {};
}
[[gnu::weak]] auto copyXPath(int row, XPathStyle style) -> std::optional<std::string>
{
    notBuilt("copyXPath");
    return {};
}

} // namespace tavrik
