#include "panels/element_export.h"
#include "panels/element_icons.h"
#include "panels/lib_slots.h"
#include "panels/mimic_chain.h"
#include "panels/node_line.h"
#include "panels/numbered_icon.h"
#include "panels/panel_builder.h"
#include "panels/panel_state.h"
#include "panels/panel_table.h"
#include "panels/panel_values.h"
#include "panels/row_filler.h"
#include "panels/rule_index.h"
#include "panels/shortcut.h"
#include "panels/statement_names.h"
#include "panels/structure_links.h"
#include "panels/subtypes.h"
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
[[gnu::weak]] auto widestPanelFrame() -> int
{
    notBuilt("widestPanelFrame");
    return {};
}
[[gnu::weak]] auto setBoxChecked(int row, bool checked) -> void
{
    notBuilt("setBoxChecked");
}
[[gnu::weak]] auto setFieldValue(int row, std::string_view plain) -> void
{
    notBuilt("setFieldValue");
}

} // namespace tavrik
