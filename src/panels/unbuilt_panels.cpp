#include "panels/element_export.h"
#include "panels/element_icons.h"
#include "panels/lib_slots.h"
#include "panels/mimic_chain.h"
#include "panels/node_line.h"
#include "panels/panel_builder.h"
#include "panels/panel_state.h"
#include "panels/panel_table.h"
#include "panels/panel_values.h"
#include "panels/rule_index.h"
#include "panels/shortcut.h"
#include "panels/statement_names.h"
#include "panels/venue_entries.h"
#include "panels/venue_expansion.h"
#include "shell/not_built.h"

#include <cstdlib>

#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace tavrik {

[[gnu::weak]] auto copyElementsToRule(std::string_view code) -> void
{
    notBuilt("copyElementsToRule");
}
[[gnu::weak]] auto elementPayload(std::string_view code) -> std::string
{
    notBuilt("elementPayload");
    return {};
}
[[gnu::weak]] auto iconHandle(std::string_view name) -> Word
{
    notBuilt("iconHandle");
    return {};
}
[[gnu::weak]] auto loadElemIcon(int row, std::string_view name) -> Word
{
    notBuilt("loadElemIcon");
    return {};
}
[[gnu::weak]] auto defaultIconName(ElemType type) -> std::string_view
{
    notBuilt("defaultIconName");
    return {};
}
[[gnu::weak]] auto chartIconName(int subtype) -> std::string_view
{
    notBuilt("chartIconName");
    return {};
}
[[gnu::weak]] auto circuitIconName(int subtype) -> std::string_view
{
    notBuilt("circuitIconName");
    return {};
}
[[gnu::weak]] auto controlIconName(int subtype) -> std::string_view
{
    notBuilt("controlIconName");
    return {};
}
[[gnu::weak]] auto typeIconName(int subtype) -> std::string_view
{
    notBuilt("typeIconName");
    return {};
}
[[gnu::weak]] auto miscIconName(int subtype) -> std::string_view
{
    notBuilt("miscIconName");
    return {};
}
[[gnu::weak]] auto iconToArgb(int row, const QImage& icon) -> bool
{
    notBuilt("iconToArgb");
    return {};
}
[[gnu::weak]] auto nextLibSlot() -> bool
{
    notBuilt("nextLibSlot");
    return {};
}
[[gnu::weak]] auto clearLibSlot(int slot) -> void
{
    notBuilt("clearLibSlot");
}
[[gnu::weak]] auto parsePanelConf(std::string_view line) -> bool
{
    notBuilt("parsePanelConf");
    return {};
}
[[gnu::weak]] auto freeElemTexts(int row) -> void
{
    notBuilt("freeElemTexts");
}
[[gnu::weak]] auto uniqueTimeId() -> Word
{
    notBuilt("uniqueTimeId");
    return {};
}
[[gnu::weak]] auto buildPanel(NodeId definition) -> bool
{
    notBuilt("buildPanel");
    return {};
}
[[gnu::weak]] auto buildPanelFromLines(const std::vector<DefinitionLine>& lines) -> bool
{
    notBuilt("buildPanelFromLines");
    return {};
}
[[gnu::weak]] auto collectOperatorToolbars() -> void
{
    notBuilt("collectOperatorToolbars");
}
[[gnu::weak]] auto findPanel(std::string_view name) -> std::optional<int>
{
    notBuilt("findPanel");
    return {};
}
[[gnu::weak]] auto appendPanel(std::string_view name, NodeId defNode, int menuEntry) -> bool
{
    notBuilt("appendPanel");
    return {};
}
[[gnu::weak]] auto resizePanel(int index, int rowCount) -> bool
{
    notBuilt("resizePanel");
    return {};
}
[[gnu::weak]] auto removePanel(int index) -> void
{
    notBuilt("removePanel");
}
[[gnu::weak]] auto syncPanelStates() -> void
{
    notBuilt("syncPanelStates");
}
[[gnu::weak]] auto refreshPropertyPanel() -> void
{
    notBuilt("refreshPropertyPanel");
}
[[gnu::weak]] auto ruleName(const RuleIndexEntry& entry) -> std::string
{
    notBuilt("ruleName");
    return {};
}
[[gnu::weak]] auto findRuleHead(std::string_view name) -> int
{
    notBuilt("findRuleHead");
    return {};
}
[[gnu::weak]] auto resolveShortcut(const std::string& path) -> std::string
{
    notBuilt("resolveShortcut");
    return {};
}
[[gnu::weak]] auto skipQuoted(std::string_view text, std::size_t pos) -> std::size_t
{
    notBuilt("skipQuoted");
    return {};
}
[[gnu::weak]] auto findExprName(std::string_view text) -> std::size_t
{
    notBuilt("findExprName");
    return {};
}
[[gnu::weak]] auto scanExprName(std::string_view text, int row) -> std::string_view
{
    notBuilt("scanExprName");
    return {};
}
[[gnu::weak]] auto splitStatement(std::string_view text, int row) -> std::optional<Statement>
{
    notBuilt("splitStatement");
    return {};
}
[[gnu::weak]] auto takeVenueEntry() -> int
{
    notBuilt("takeVenueEntry");
    return {};
}
[[gnu::weak]] auto venueEntryOf(std::string_view name) -> int
{
    notBuilt("venueEntryOf");
    return {};
}
[[gnu::weak]] auto namedPanelNode(std::string_view name) -> NodeId
{
    notBuilt("namedPanelNode");
    return {};
}
[[gnu::weak]] auto expandVenue(ExpandMode mode) -> bool
{
    notBuilt("expandVenue");
    return {};
}
[[gnu::weak]] auto expandSubtree(int row) -> bool
{
    notBuilt("expandSubtree");
    return {};
}
[[gnu::weak]] auto refreshVenue(ExpandMode mode) -> bool
{
    notBuilt("refreshVenue");
    return {};
}
[[gnu::weak]] auto relayoutVenue() -> void
{
    notBuilt("relayoutVenue");
}
[[gnu::weak]] auto nodeOfRow(int row) -> NodeId
{
    notBuilt("nodeOfRow");
    return {};
}

} // namespace tavrik
