/*
 * Gives the panel view's entry points weak definitions that only pass their own name to notBuilt,
 * so that a program can link without the real ones. Where an ordinary definition is linked in too,
 * as from panel_view.cpp or venue_menus.cpp, the linker takes that one and no duplicate symbol
 * arises. Each signature must match its header, since a differing parameter type would define a
 * separate overload and leave the declared function undefined.
 */
#include "panels/view/close_commands.h"
#include "panels/view/dialog_placement.h"
#include "panels/view/panel_commands.h"
#include "panels/view/panel_view.h"
#include "panels/view/venue_menus.h"
#include "shell/not_built.h"

#include <cstdlib>

#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace tavrik {

[[gnu::weak]] auto closeCurrent() -> void
{
    notBuilt("closeCurrent");
}
[[gnu::weak]] auto closeDiagram() -> void
{
    notBuilt("closeDiagram");
}
[[gnu::weak]] auto placeConfirm(QWidget& dialog) -> void
{
    notBuilt("placeConfirm");
}
[[gnu::weak]] auto placeDialog(QWidget& dialog) -> void
{
    notBuilt("placeDialog");
}
[[gnu::weak]] auto showMenu(NodeId definition, int menuEntry) -> void
{
    notBuilt("showMenu");
}
[[gnu::weak]] auto showPropertyPanel(NodeId definition) -> void
{
    notBuilt("showPropertyPanel");
}
[[gnu::weak]] auto openPanelByName(std::string_view name) -> void
{
    notBuilt("openPanelByName");
}
[[gnu::weak]] auto openPropertyPanel(std::string_view name, int row) -> void
{
    notBuilt("openPropertyPanel");
}
[[gnu::weak]] auto showInterimPanel(std::string_view text, bool embeddedRow) -> void
{
    notBuilt("showInterimPanel");
}
[[gnu::weak]] auto stepChain() -> void
{
    notBuilt("stepChain");
}
[[gnu::weak]] auto copyElementXml(ButtonKind kind, std::string_view code, std::string_view caption) -> void
{
    notBuilt("copyElementXml");
}
[[gnu::weak]] PanelView::PanelView(QWidget* parent)
{
    notBuilt("PanelView::PanelView");
}
[[gnu::weak]] auto PanelView::redraw() -> void
{
    notBuilt("PanelView::redraw");
}
[[gnu::weak]] auto PanelView::selectPanel(int index) -> void
{
    notBuilt("PanelView::selectPanel");
}
[[gnu::weak]] auto PanelView::command(Cmd id, const CommandArgument& argument) -> bool
{
    notBuilt("PanelView::command");
    // The empty value is false, which is also how the real command tells that it did not handle
    // the id.
    return {};
}
[[gnu::weak]] auto setVenueMenuBar(QMenuBar* bar) -> void
{
    notBuilt("setVenueMenuBar");
}
[[gnu::weak]] auto removeVenueMenus() -> void
{
    notBuilt("removeVenueMenus");
}
[[gnu::weak]] auto buildVenueMenus(std::string_view name, std::string_view folder) -> bool
{
    notBuilt("buildVenueMenus");
    // False here reads like the real function's answer for a venue that is not loaded.
    return {};
}

} // namespace tavrik
