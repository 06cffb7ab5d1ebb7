/*
 * Supplies weak definitions for functions of the diagram headers, so that a program links without
 * another definition of them. Each passes its own name to `notBuilt` and, where it has a result,
 * returns an empty or zero value. An ordinary definition of the same function takes precedence at
 * link time, with no duplicate symbol error. The included headers let the compiler check these
 * signatures against the declarations.
 */
#include "diagrams/dataset_tree.h"
#include "diagrams/dependencies.h"
#include "diagrams/element_text.h"
#include "diagrams/hit_test.h"
#include "diagrams/layout.h"
#include "diagrams/option_lists.h"
#include "diagrams/page_extents.h"
#include "diagrams/palette.h"
#include "diagrams/petri_export.h"
#include "diagrams/py_depend.h"
#include "shell/not_built.h"

#include <cstdlib>

#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace tavrik {

// Parameter types must match the header exactly. A free function that differs in them becomes a
// separate overload, and calls to the declared one stay unresolved.
[[gnu::weak]] auto deleteTreeNode(NodeId slotRoot) -> void
{
    notBuilt("deleteTreeNode");
}
[[gnu::weak]] auto dumpElements(NodeId slotRoot) -> void
{
    notBuilt("dumpElements");
}
[[gnu::weak]] auto orderDependencies(int head) -> void
{
    notBuilt("orderDependencies");
}
// For a member function a mismatch, even a lost `const`, is a compile error, because the class
// must declare it.
[[gnu::weak]] auto MeasuredText::lineEnd(int line) const -> std::size_t
{
    notBuilt("MeasuredText::lineEnd");
    return {};
}
[[gnu::weak]] auto MeasuredText::lineOf(std::size_t position) const -> int
{
    notBuilt("MeasuredText::lineOf");
    return {};
}
[[gnu::weak]] auto MeasuredText::shown(std::size_t from, std::size_t to) const -> std::string
{
    notBuilt("MeasuredText::shown");
    return {};
}
[[gnu::weak]] auto MeasuredText::extent(std::size_t from, std::size_t to) const -> int
{
    notBuilt("MeasuredText::extent");
    return {};
}
[[gnu::weak]] auto MeasuredText::positionAt(int line, int x) const -> std::size_t
{
    notBuilt("MeasuredText::positionAt");
    return {};
}
[[gnu::weak]] auto elementLabel(int row) -> std::string
{
    notBuilt("elementLabel");
    return {};
}
[[gnu::weak]] auto sizeElementText(FontSlot font, std::string text, int row) -> MeasuredText
{
    notBuilt("sizeElementText");
    return {};
}
[[gnu::weak]] auto classifyTagText(std::string_view text) -> std::vector<TagPart>
{
    notBuilt("classifyTagText");
    return {};
}
[[gnu::weak]] auto hitTest(int x, int y) -> HitCode
{
    notBuilt("hitTest");
    return {};
}
// The result is 0, not a negative number, so a caller that counts members from 0 cannot tell it
// from the first.
[[gnu::weak]] auto groupMemberAt(int x, int y) -> int
{
    notBuilt("groupMemberAt");
    return {};
}
[[gnu::weak]] auto layoutElems(int row) -> void
{
    notBuilt("layoutElems");
}
[[gnu::weak]] auto optionList(std::string_view name) -> std::vector<std::string>
{
    notBuilt("optionList");
    return {};
}
[[gnu::weak]] auto elementOptionMenu(int row) -> std::vector<std::string>
{
    notBuilt("elementOptionMenu");
    return {};
}
// Takes no geometry, so it is a different overload from the one `restMarker` calls and cannot
// serve that call.
[[gnu::weak]] auto setPageExtents() -> void
{
    notBuilt("setPageExtents");
}
[[gnu::weak]] auto placeViewportMarker(int orgX, int orgY) -> void
{
    notBuilt("placeViewportMarker");
}
[[gnu::weak]] auto findPanelGroup(std::string_view name) -> PanelGroup
{
    notBuilt("findPanelGroup");
    return {};
}
[[gnu::weak]] auto pickFontByName(std::string_view name) -> void
{
    notBuilt("pickFontByName");
}
[[gnu::weak]] auto chosenPanelGroup() -> int
{
    notBuilt("chosenPanelGroup");
    return {};
}
[[gnu::weak]] auto stripMemberAt(int x, int y) -> int
{
    notBuilt("stripMemberAt");
    return {};
}
[[gnu::weak]] auto scrollSideStrip(int members) -> void
{
    notBuilt("scrollSideStrip");
}
[[gnu::weak]] auto formulatePN(int head, bool trace) -> bool
{
    notBuilt("formulatePN");
    return {};
}
// The empty braces give an optional without a value, not one that holds an empty string.
[[gnu::weak]] auto genNameDict(NameTable table, int head, bool nameToNumber) -> std::optional<std::string>
{
    notBuilt("genNameDict");
    return {};
}
[[gnu::weak]] auto renumberPlaces(int head) -> void
{
    notBuilt("renumberPlaces");
}
// Returns false whatever the text holds.
[[gnu::weak]] auto scanPyDepend(std::string_view text) -> bool
{
    notBuilt("scanPyDepend");
    return {};
}

} // namespace tavrik
