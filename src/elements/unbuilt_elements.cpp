#include "elements/attr_line.h"
#include "elements/base64.h"
#include "elements/bundle.h"
#include "elements/char_class.h"
#include "elements/data_row.h"
#include "elements/documents.h"
#include "elements/element_rows.h"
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
#include "elements/variables.h"
#include "elements/writers.h"
#include "elements/xml_text.h"
#include <cstdio>
#define notBuilt(name) std::fputs("Not built: " name "\n", stderr)

#include <cstdlib>

#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace tavrik {

[[gnu::weak]] auto parseRl(std::string_view line) -> std::optional<RlValues>
{
    notBuilt("parseRl");
    return {};
}
[[gnu::weak]] auto formatRl(const RlValues& values) -> std::string
{
    notBuilt("formatRl");
    return {};
}
[[gnu::weak]] auto rawAttr(std::string_view line, std::string_view name) -> std::optional<std::string_view>
{
    notBuilt("rawAttr");
    return {};
}
[[gnu::weak]] auto getAttrValue(std::string_view line, std::string_view name) -> std::optional<std::string>
{
    notBuilt("getAttrValue");
    return {};
}
[[gnu::weak]] auto getMarkupAttr(std::string_view text, std::string_view name) -> std::optional<std::string>
{
    notBuilt("getMarkupAttr");
    return {};
}
[[gnu::weak]] AttrLine::AttrLine(ElemType type, std::string_view title)
{
    notBuilt("AttrLine::AttrLine");
}
[[gnu::weak]] AttrLine::AttrLine(const RlValues& values, std::string_view title)
{
    notBuilt("AttrLine::AttrLine");
}
[[gnu::weak]] auto AttrLine::rl() const -> RlValues
{
    notBuilt("AttrLine::rl");
    return {};
}
[[gnu::weak]] auto AttrLine::pnl() const -> std::optional<PnlValues>
{
    notBuilt("AttrLine::pnl");
    return {};
}
[[gnu::weak]] auto AttrLine::setRl(const RlValues& values) -> AttrLine&
{
    notBuilt("AttrLine::setRl");
    std::abort();
}
[[gnu::weak]] auto AttrLine::setPnl(const PnlValues& values) -> AttrLine&
{
    notBuilt("AttrLine::setPnl");
    std::abort();
}
[[gnu::weak]] auto AttrLine::setRaw(std::string_view name, std::string_view escaped) -> AttrLine&
{
    notBuilt("AttrLine::setRaw");
    std::abort();
}
[[gnu::weak]] auto AttrLine::remove(std::string_view name) -> AttrLine&
{
    notBuilt("AttrLine::remove");
    std::abort();
}
[[gnu::weak]] auto rlOf(NodeId node) -> RlValues
{
    notBuilt("rlOf");
    return {};
}
[[gnu::weak]] auto typeOf(NodeId node) -> ElemType
{
    notBuilt("typeOf");
    return {};
}
[[gnu::weak]] auto labelOf(NodeId node) -> int
{
    notBuilt("labelOf");
    return {};
}
[[gnu::weak]] auto titleOf(NodeId node) -> std::string
{
    notBuilt("titleOf");
    return {};
}
[[gnu::weak]] auto attrOf(NodeId node, std::string_view name) -> std::string
{
    notBuilt("attrOf");
    return {};
}
[[gnu::weak]] auto rawAttrOf(NodeId node, std::string_view name) -> std::string
{
    notBuilt("rawAttrOf");
    return {};
}
[[gnu::weak]] auto setRl(NodeId node, const RlValues& values) -> void
{
    notBuilt("setRl");
}
[[gnu::weak]] auto setLabel(NodeId node, int label) -> void
{
    notBuilt("setLabel");
}
[[gnu::weak]] auto setFlags(NodeId node, Flags<ElemFlag> flags) -> void
{
    notBuilt("setFlags");
}
[[gnu::weak]] auto setAttr(NodeId node, std::string_view name, std::string_view plain) -> void
{
    notBuilt("setAttr");
}
[[gnu::weak]] auto setRawAttr(NodeId node, std::string_view name, std::string_view escaped) -> void
{
    notBuilt("setRawAttr");
}
[[gnu::weak]] auto nodeId(std::string_view line) -> std::string
{
    notBuilt("nodeId");
    return {};
}
[[gnu::weak]] auto nodeTitle(std::string_view line) -> std::string
{
    notBuilt("nodeTitle");
    return {};
}
[[gnu::weak]] auto b64Digit(char c) -> int
{
    notBuilt("b64Digit");
    return {};
}
[[gnu::weak]] auto base64Encode(std::string_view bytes) -> std::string
{
    notBuilt("base64Encode");
    return {};
}
[[gnu::weak]] auto encodeToken(int code) -> std::string
{
    notBuilt("encodeToken");
    return {};
}
[[gnu::weak]] auto decodeToken(std::string_view text) -> int
{
    notBuilt("decodeToken");
    return {};
}
[[gnu::weak]] auto packWords(std::span<const std::uint16_t> words) -> std::string
{
    notBuilt("packWords");
    return {};
}
[[gnu::weak]] auto packText(std::string_view text) -> std::string
{
    notBuilt("packText");
    return {};
}
[[gnu::weak]] auto unpackWords(std::string_view packed, size_t capacity) -> std::optional<std::vector<std::uint16_t>>
{
    notBuilt("unpackWords");
    return {};
}
[[gnu::weak]] auto unpackText(std::string_view packed) -> std::optional<std::string>
{
    notBuilt("unpackText");
    return {};
}
[[gnu::weak]] auto sha1B64(std::string_view bytes) -> std::string
{
    notBuilt("sha1B64");
    return {};
}
[[gnu::weak]] auto unpackFiles(const std::string& path, const std::string& installFolder,
                               const std::function<void(const std::string&)>& showNotice) -> bool
{
    notBuilt("unpackFiles");
    return {};
}
[[gnu::weak]] auto FieldScanner::next() -> std::optional<std::string_view>
{
    notBuilt("FieldScanner::next");
    return {};
}
[[gnu::weak]] auto splitRow(std::string_view row, RowQuotes quotes) -> std::vector<std::string_view>
{
    notBuilt("splitRow");
    return {};
}
[[gnu::weak]] auto rowField(std::string_view row, size_t index, RowQuotes quotes) -> std::string_view
{
    notBuilt("rowField");
    return {};
}
[[gnu::weak]] auto joinRow(std::span<const std::string_view> fields) -> std::string
{
    notBuilt("joinRow");
    return {};
}
[[gnu::weak]] auto joinRow(std::span<const std::string> fields) -> std::string
{
    notBuilt("joinRow");
    return {};
}
[[gnu::weak]] auto withRowField(std::string_view row, size_t index, std::string_view field, RowQuotes quotes)
    -> std::string
{
    notBuilt("withRowField");
    return {};
}
[[gnu::weak]] auto isQuotedField(std::string_view field) -> bool
{
    notBuilt("isQuotedField");
    return {};
}
[[gnu::weak]] auto fieldValue(std::string_view field) -> std::string
{
    notBuilt("fieldValue");
    return {};
}
[[gnu::weak]] auto storedField(std::string_view value) -> std::string
{
    notBuilt("storedField");
    return {};
}
[[gnu::weak]] auto appendStoredField(std::string& row, std::string_view value) -> void
{
    notBuilt("appendStoredField");
}
[[gnu::weak]] auto rowValues(std::string_view row) -> std::vector<std::string>
{
    notBuilt("rowValues");
    return {};
}
[[gnu::weak]] auto storedRow(std::span<const std::string> values) -> std::string
{
    notBuilt("storedRow");
    return {};
}
[[gnu::weak]] auto sheetColumnName(NodeId slotRoot, int column) -> std::optional<std::string>
{
    notBuilt("sheetColumnName");
    return {};
}
[[gnu::weak]] auto docSlot(int slot) -> DocSlot&
{
    notBuilt("docSlot");
    std::abort();
}
[[gnu::weak]] auto initDocSlot(int slot, std::string_view name, std::string_view path) -> NodeId
{
    notBuilt("initDocSlot");
    return {};
}
[[gnu::weak]] auto addRootEntry(std::string_view name) -> NodeId
{
    notBuilt("addRootEntry");
    return {};
}
[[gnu::weak]] auto addDocNode(std::string_view line, int level, NodeKind kind) -> NodeId
{
    notBuilt("addDocNode");
    return {};
}
[[gnu::weak]] auto findDocument(std::string_view name) -> NodeId
{
    notBuilt("findDocument");
    return {};
}
[[gnu::weak]] auto documentRoot(int slot) -> NodeId
{
    notBuilt("documentRoot");
    return {};
}
[[gnu::weak]] auto findByKind(std::string_view prefix, NodeKind kind, NodeId start) -> NodeId
{
    notBuilt("findByKind");
    return {};
}
[[gnu::weak]] auto deleteDoc(std::string_view name) -> bool
{
    notBuilt("deleteDoc");
    return {};
}
[[gnu::weak]] auto findBuiltin(std::string_view name) -> int
{
    notBuilt("findBuiltin");
    return {};
}
[[gnu::weak]] auto resetStore() -> void
{
    notBuilt("resetStore");
}
[[gnu::weak]] auto clearElem(int row) -> void
{
    notBuilt("clearElem");
}
[[gnu::weak]] auto copyElem(int source, int destination) -> void
{
    notBuilt("copyElem");
}
[[gnu::weak]] auto getElemId(int row) -> std::string
{
    notBuilt("getElemId");
    return {};
}
[[gnu::weak]] auto getElemCode(int row) -> std::string
{
    notBuilt("getElemCode");
    return {};
}
[[gnu::weak]] auto getElemPreset(int row) -> std::string
{
    notBuilt("getElemPreset");
    return {};
}
[[gnu::weak]] auto getElemRef(int row) -> std::string
{
    notBuilt("getElemRef");
    return {};
}
[[gnu::weak]] auto getElemTime(int row) -> std::string
{
    notBuilt("getElemTime");
    return {};
}
[[gnu::weak]] auto setElemId(int row, std::string_view escaped) -> void
{
    notBuilt("setElemId");
}
[[gnu::weak]] auto setElemCode(int row, std::string_view escaped) -> void
{
    notBuilt("setElemCode");
}
[[gnu::weak]] auto setElemPreset(int row, std::string_view escaped) -> void
{
    notBuilt("setElemPreset");
}
[[gnu::weak]] auto setElemRef(int row, std::string_view escaped) -> void
{
    notBuilt("setElemRef");
}
[[gnu::weak]] auto setElemTime(int row, std::string_view escaped) -> void
{
    notBuilt("setElemTime");
}
[[gnu::weak]] auto elemTitle(int row) -> std::string
{
    notBuilt("elemTitle");
    return {};
}
[[gnu::weak]] auto loadElem(NodeId node, int row, int item) -> bool
{
    notBuilt("loadElem");
    return {};
}
[[gnu::weak]] auto putElem(int row) -> void
{
    notBuilt("putElem");
}
[[gnu::weak]] auto putElemItem(int row, NodeId node, int item) -> void
{
    notBuilt("putElemItem");
}
[[gnu::weak]] auto ruleEnd(int row) -> int
{
    notBuilt("ruleEnd");
    return {};
}
[[gnu::weak]] auto rowOfNode(NodeId node) -> int
{
    notBuilt("rowOfNode");
    return {};
}
[[gnu::weak]] auto writeSz(std::string_view text, const std::string& path) -> bool
{
    notBuilt("writeSz");
    return {};
}
[[gnu::weak]] auto writeBuf(std::string_view bytes, const std::string& path) -> bool
{
    notBuilt("writeBuf");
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
[[gnu::weak]] UndoBracket::UndoBracket()
{
    notBuilt("UndoBracket::UndoBracket");
}
[[gnu::weak]] UndoBracket::~UndoBracket()
{
    notBuilt("UndoBracket::~UndoBracket");
}
[[gnu::weak]] auto undoOpen() -> bool
{
    notBuilt("undoOpen");
    return {};
}
[[gnu::weak]] auto setWordUndo(Word index, Word value) -> void
{
    notBuilt("setWordUndo");
}
[[gnu::weak]] auto setLabelUndo(NodeId node, int label) -> void
{
    notBuilt("setLabelUndo");
}
[[gnu::weak]] auto setFlagsUndo(NodeId node, Flags<ElemFlag> flags) -> void
{
    notBuilt("setFlagsUndo");
}
[[gnu::weak]] auto setElemLabelUndo(int row, int label) -> void
{
    notBuilt("setElemLabelUndo");
}
[[gnu::weak]] auto setLineUndo(NodeId node, std::string_view line) -> void
{
    notBuilt("setLineUndo");
}
[[gnu::weak]] auto recordTextUndo(NodeId node, std::string_view lineBefore) -> int
{
    notBuilt("recordTextUndo");
    return {};
}
[[gnu::weak]] auto commitTitle(int row, std::string_view plain) -> bool
{
    notBuilt("commitTitle");
    return {};
}
[[gnu::weak]] auto noteUndoId(int id) -> void
{
    notBuilt("noteUndoId");
}
[[gnu::weak]] auto assignUndoId(NodeId node) -> int
{
    notBuilt("assignUndoId");
    return {};
}
[[gnu::weak]] auto undoEdit() -> bool
{
    notBuilt("undoEdit");
    return {};
}
[[gnu::weak]] auto redoEdit() -> bool
{
    notBuilt("redoEdit");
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
[[gnu::weak]] auto initNodeStore() -> void
{
    notBuilt("initNodeStore");
}
[[gnu::weak]] auto newNode() -> NodeId
{
    notBuilt("newNode");
    return {};
}
[[gnu::weak]] auto freeNode(NodeId node) -> void
{
    notBuilt("freeNode");
}
[[gnu::weak]] auto isNode(Word index) -> bool
{
    notBuilt("isNode");
    return {};
}
[[gnu::weak]] auto storeText(std::string_view text) -> TextId
{
    notBuilt("storeText");
    return {};
}
[[gnu::weak]] auto textOf(TextId handle) -> std::string
{
    notBuilt("textOf");
    return {};
}
[[gnu::weak]] auto fetchText(TextId handle, std::string& text) -> void
{
    notBuilt("fetchText");
}
[[gnu::weak]] auto textLength(TextId handle) -> size_t
{
    notBuilt("textLength");
    return {};
}
[[gnu::weak]] auto freeText(TextId handle) -> void
{
    notBuilt("freeText");
}
[[gnu::weak]] auto replaceText(TextId& handle, std::string_view text) -> void
{
    notBuilt("replaceText");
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
[[gnu::weak]] auto scanHex(std::string_view& text) -> Word
{
    notBuilt("scanHex");
    return {};
}
[[gnu::weak]] auto scanInt(std::string_view text) -> int
{
    notBuilt("scanInt");
    return {};
}
[[gnu::weak]] auto cellRef(std::string_view text) -> int
{
    notBuilt("cellRef");
    return {};
}
[[gnu::weak]] auto newStamp(StampKind kind) -> std::string
{
    notBuilt("newStamp");
    return {};
}
[[gnu::weak]] auto SlotRow::clear() -> void
{
    notBuilt("SlotRow::clear");
}
[[gnu::weak]] auto SlotRow::erase(int index) -> void
{
    notBuilt("SlotRow::erase");
}
[[gnu::weak]] auto SlotRow::word(int index) const -> Word
{
    notBuilt("SlotRow::word");
    return {};
}
[[gnu::weak]] auto SlotRow::append(Word word) -> void
{
    notBuilt("SlotRow::append");
}
[[gnu::weak]] auto SlotRow::text(int index) const -> std::string
{
    notBuilt("SlotRow::text");
    return {};
}
[[gnu::weak]] auto SlotRow::texts() const -> std::vector<std::string>
{
    notBuilt("SlotRow::texts");
    return {};
}
[[gnu::weak]] auto SlotRow::indexOfText(std::string_view text) const -> int
{
    notBuilt("SlotRow::indexOfText");
    return {};
}
[[gnu::weak]] auto SlotRow::appendText(std::string_view text) -> void
{
    notBuilt("SlotRow::appendText");
}
[[gnu::weak]] auto SlotRow::insertText(int index, std::string_view text) -> void
{
    notBuilt("SlotRow::insertText");
}
[[gnu::weak]] auto SlotRow::setText(int index, std::string_view text) -> void
{
    notBuilt("SlotRow::setText");
}
[[gnu::weak]] auto slotRow(int row) -> SlotRow&
{
    notBuilt("slotRow");
    std::abort();
}
[[gnu::weak]] auto putSymbol(std::string_view key, std::string_view value, SymList list) -> void
{
    notBuilt("putSymbol");
}
[[gnu::weak]] auto appendSymbol(std::string_view key, std::string_view value, SymList list) -> void
{
    notBuilt("appendSymbol");
}
[[gnu::weak]] auto getSymbol(std::string_view key, SymList list) -> std::optional<std::string>
{
    notBuilt("getSymbol");
    return {};
}
[[gnu::weak]] auto deleteSymbol(std::string_view key, SymList list) -> void
{
    notBuilt("deleteSymbol");
}
[[gnu::weak]] auto listSymbols(SymList list) -> std::vector<Symbol>
{
    notBuilt("listSymbols");
    return {};
}
[[gnu::weak]] auto clearSymbols(SymList list) -> void
{
    notBuilt("clearSymbols");
}
[[gnu::weak]] auto resetSymbols() -> void
{
    notBuilt("resetSymbols");
}
[[gnu::weak]] auto dbLookup(std::string_view name, SymList list) -> std::optional<std::string>
{
    notBuilt("dbLookup");
    return {};
}
[[gnu::weak]] auto dbStoreField(std::string_view name, std::string_view text, SymList list) -> void
{
    notBuilt("dbStoreField");
}
[[gnu::weak]] auto symInsert(std::string_view keyword, int keywordClass) -> void
{
    notBuilt("symInsert");
}
[[gnu::weak]] auto keywordLookup(std::string_view word) -> int
{
    notBuilt("keywordLookup");
    return {};
}
[[gnu::weak]] auto strHash(std::string_view text) -> Word
{
    notBuilt("strHash");
    return {};
}
[[gnu::weak]] auto hashOrFail(std::string_view name, std::span<const std::uint16_t> nameIndex) -> Word
{
    notBuilt("hashOrFail");
    return {};
}
[[gnu::weak]] auto setUpLink(NodeId leaf, NodeId target) -> void
{
    notBuilt("setUpLink");
}
[[gnu::weak]] auto firstSibling(NodeId node) -> NodeId
{
    notBuilt("firstSibling");
    return {};
}
[[gnu::weak]] auto lastSibling(NodeId node) -> NodeId
{
    notBuilt("lastSibling");
    return {};
}
[[gnu::weak]] auto lastChild(NodeId node) -> NodeId
{
    notBuilt("lastChild");
    return {};
}
[[gnu::weak]] auto parentOf(NodeId node) -> NodeId
{
    notBuilt("parentOf");
    return {};
}
[[gnu::weak]] auto nthChild(NodeId node, int index) -> NodeId
{
    notBuilt("nthChild");
    return {};
}
[[gnu::weak]] auto childCount(NodeId node) -> int
{
    notBuilt("childCount");
    return {};
}
[[gnu::weak]] auto isInSubtree(NodeId node, NodeId root) -> bool
{
    notBuilt("isInSubtree");
    return {};
}
[[gnu::weak]] auto setKind(NodeId node, NodeKind kind) -> void
{
    notBuilt("setKind");
}
[[gnu::weak]] auto setRowSelected(NodeId node, bool selected) -> void
{
    notBuilt("setRowSelected");
}
[[gnu::weak]] auto setLine(NodeId node, std::string_view line) -> void
{
    notBuilt("setLine");
}
[[gnu::weak]] auto TreeWalk::stepTree() -> NodeId
{
    notBuilt("TreeWalk::stepTree");
    return {};
}
[[gnu::weak]] auto subtreeNodes(NodeId node) -> std::vector<NodeId>
{
    notBuilt("subtreeNodes");
    return {};
}
[[gnu::weak]] auto newTextNode(std::string_view line, NodeKind kind) -> NodeId
{
    notBuilt("newTextNode");
    return {};
}
[[gnu::weak]] auto insertNamed(std::string_view line, NodeId target, RelCode relation, NodeKind kind) -> NodeId
{
    notBuilt("insertNamed");
    return {};
}
[[gnu::weak]] auto appendChild(NodeId parent, std::string_view line, NodeKind kind) -> NodeId
{
    notBuilt("appendChild");
    return {};
}
[[gnu::weak]] auto freeSubtree(NodeId node) -> void
{
    notBuilt("freeSubtree");
}
[[gnu::weak]] auto freeChildren(NodeId node) -> void
{
    notBuilt("freeChildren");
}
[[gnu::weak]] auto insertNode(std::string_view line, NodeId target, RelCode relation, NodeKind kind) -> NodeId
{
    notBuilt("insertNode");
    return {};
}
[[gnu::weak]] auto linkNode(NodeId node, NodeId target, RelCode relation) -> void
{
    notBuilt("linkNode");
}
[[gnu::weak]] auto linkDetached(NodeId node, NodeId target, RelCode relation) -> void
{
    notBuilt("linkDetached");
}
[[gnu::weak]] auto hangNode(NodeId node) -> void
{
    notBuilt("hangNode");
}
[[gnu::weak]] auto adoptChildren(NodeId to, NodeId from) -> void
{
    notBuilt("adoptChildren");
}
[[gnu::weak]] auto detachNode(NodeId node) -> NodeId
{
    notBuilt("detachNode");
    return {};
}
[[gnu::weak]] auto moveSubtree(NodeId node, NodeId target, RelCode relation) -> NodeId
{
    notBuilt("moveSubtree");
    return {};
}
[[gnu::weak]] auto copySubtree(NodeId node, CopyPurpose purpose) -> NodeId
{
    notBuilt("copySubtree");
    return {};
}
[[gnu::weak]] auto copyNodeLine(NodeId node, CopyPurpose purpose) -> NodeId
{
    notBuilt("copyNodeLine");
    return {};
}
[[gnu::weak]] auto getVariable(std::string_view name) -> std::optional<std::string>
{
    notBuilt("getVariable");
    return {};
}
[[gnu::weak]] auto setVariable(std::string_view name, std::string_view value) -> bool
{
    notBuilt("setVariable");
    return {};
}
[[gnu::weak]] auto clearVariables() -> void
{
    notBuilt("clearVariables");
}
[[gnu::weak]] auto getTableEntry(RegTable table, std::string_view name) -> std::optional<TableEntry>
{
    notBuilt("getTableEntry");
    return {};
}
[[gnu::weak]] auto setTableEntry(RegTable table, std::string_view name, std::string_view value, int type) -> void
{
    notBuilt("setTableEntry");
}
[[gnu::weak]] auto dropTable(RegTable table) -> void
{
    notBuilt("dropTable");
}
[[gnu::weak]] auto tableEntries(RegTable table) -> std::vector<TableEntry>
{
    notBuilt("tableEntries");
    return {};
}
[[gnu::weak]] auto getRegister(std::string_view name) -> std::optional<TableEntry>
{
    notBuilt("getRegister");
    return {};
}
[[gnu::weak]] auto setRegister(std::string_view name, std::string_view value, int type) -> NodeId
{
    notBuilt("setRegister");
    return {};
}
[[gnu::weak]] auto initRegHeap() -> void
{
    notBuilt("initRegHeap");
}
[[gnu::weak]] auto storeChainText(std::string_view text) -> Word
{
    notBuilt("storeChainText");
    return {};
}
[[gnu::weak]] auto fetchChainText(Word handle) -> std::string
{
    notBuilt("fetchChainText");
    return {};
}
[[gnu::weak]] auto freeChainText(Word handle) -> void
{
    notBuilt("freeChainText");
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
[[gnu::weak]] auto isQuoteMark(std::string_view text, size_t position) -> bool
{
    notBuilt("isQuoteMark");
    return {};
}
[[gnu::weak]] auto straightenQuotes(std::string_view text) -> std::string
{
    notBuilt("straightenQuotes");
    return {};
}
[[gnu::weak]] auto escapeText(std::string_view plain) -> std::string
{
    notBuilt("escapeText");
    return {};
}
[[gnu::weak]] auto escapeXml(std::string_view text, EscapeMode mode) -> std::string
{
    notBuilt("escapeXml");
    return {};
}
[[gnu::weak]] auto xmlUnescape(std::string_view escaped, NumericRefs numeric) -> std::string
{
    notBuilt("xmlUnescape");
    return {};
}
[[gnu::weak]] auto plainText(std::string_view escaped) -> std::string
{
    notBuilt("plainText");
    return {};
}

} // namespace tavrik
