#include "panels/row_filler.h"

#include "data/data_slots.h"
#include "data/sheet_rows.h"
#include "elements/data_row.h"
#include "elements/element_rows.h"
#include "panels/element_icons.h"
#include "panels/lib_slots.h"
#include "panels/node_line.h"
#include "panels/rule_index.h"
#include "panels/statement_names.h"
#include "shell/flag_words.h"
#include "shell/settings.h"

#include <unordered_set>

namespace tavrik {
namespace {

constexpr int labelBits = 12;
constexpr int lastResidentLevel = 2;
constexpr int dataTableSubtypes[] = {0xA0, 0xB0};
constexpr std::string_view definedTwiceTag = "M";

constexpr int Element::*geometryFields[] = {&Element::pnl1, &Element::pnl2,  &Element::pnl3,  &Element::pnl4,
                                            &Element::pnl5, &Element::pnl6,  &Element::pnl7,  &Element::pnl8,
                                            &Element::pnl9, &Element::pnl10, &Element::pnl11, &Element::pnl12};

void bindBuiltin(Element& element, int slot)
{
    element.targetRule = slot;
    element.routeFlags.set(RouteFlag::BuiltinCall);
}

/// Binds the row to the first built-in function whose name begins its title.
void bindBuiltinByPrefix(int row, std::string_view title)
{
    for (std::size_t slot = firstBuiltinSlot; slot < builtinNames.size(); ++slot) {
        if (!builtinNames[slot].empty() && title.starts_with(builtinNames[slot])) {
            bindBuiltin(elem(row), static_cast<int>(slot));
            splitStatement(title, row);
            return;
        }
    }
}

void applyCallRules(int row, const std::string& builtinName)
{
    Element& call = elem(row);
    const std::string title = elemTitle(row);
    if (title == ".else" || title == ".repeat") {
        call.type = title == ".else" ? ElemType::Succeed : ElemType::Jump;
        setElemId(row, {});
        return;
    }
    if (title == ".ws" && settings().sys1Flags.has(Sys1::IgnoreWhitespace))
        call.flags.set(ElemFlag::Hidden);
    call.routeFlags.set(RouteFlag::Paragraph, title == ".p");

    if (builtinName.empty()) {
        if (title.starts_with('.') || title.starts_with('_'))
            bindBuiltinByPrefix(row, title);
    } else if (const int slot = findBuiltin(builtinName)) {
        bindBuiltin(call, slot);
    } else {
        loadElemIcon(row, builtinName);
    }
}

bool hasFindableName(const Element& head)
{
    constexpr ElemType named[] = {ElemType::Rule,  ElemType::Tag,        ElemType::Database,
                                  ElemType::Frame, ElemType::PanelGroup, ElemType::Desktop};
    return std::ranges::count(named, head.kind()) != 0;
}

} // namespace

void fillRowFromLine(int row, const RlValues& values, std::string_view line)
{
    Element& element = elem(row);
    element.type = values.kind();
    element.subtype = static_cast<int>(values.type) >> 8;
    element.undo = values.undo;
    element.label = values.label;
    element.flags = values.flags;
    element.image = values.image;
    element.rlSixth = values.sixth;
    setElemId(row, rawAttr(line, "id").value_or(""));
    setElemCode(row, rawAttr(line, "cp").value_or(""));
    setElemPreset(row, rawAttr(line, "im").value_or(""));
    setElemRef(row, rawAttr(line, "sy").value_or(""));
    setElemTime(row, rawAttr(line, "dt").value_or(""));
}

void setPanelGeometry(Element& element, const PnlValues& values)
{
    for (std::size_t i = 0; i < values.size(); ++i)
        element.*geometryFields[i] = values[i];
}

PnlValues panelGeometry(const Element& element)
{
    PnlValues values{};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = element.*geometryFields[i];
    return values;
}

RowFiller::RowFiller(ExpandMode mode) : mode_(mode) {}

bool RowFiller::append(NodeId node, int level, const RlValues& values, std::string_view line)
{
    const int row = levelEnd[curLevel];
    freeElemTexts(row);
    fillRowFromLine(row, values, line);
    Element& element = elem(row);
    element.nodeAddress = node;
    element.level = level;
    element.flags.clear({ElemFlag::Hidden, ElemFlag::Inactive});
    if (level == 0) {
        element.flags.set(ElemFlag::TopLevel);
        element.flags.clear(ElemFlag::Unquoted);
        element.routeFlags.set(RouteFlag::Entry);
    }
    applyTypeRules(row, values);
    if ((values.label & labelMask) != 0 && !enterLabel(row))
        return false;
    if (element.routeFlags.has(RouteFlag::Entry))
        enterRuleHead(row);
    element.ruleHead = ruleHead_;

    if (element.is(ElemType::Frame) || element.is(ElemType::FrameItem))
        if (const auto geometry = AttrLine(std::string(line)).pnl(); geometry && geometry->front() != 0)
            setPanelGeometry(element, *geometry);
    if (element.is(ElemType::Frame))
        enterFrame(row);
    if (element.is(ElemType::DataRow) && sheetRow_ != 0)
        copyToSheet(row);
    ++levelEnd[curLevel];
    return true;
}

void RowFiller::applyTypeRules(int row, const RlValues& values)
{
    Element& element = elem(row);
    const bool palette = mode_ == ExpandMode::Palette;
    switch (element.kind()) {
    case ElemType::Call:
        applyCallRules(row, values.builtinName);
        break;
    case ElemType::Rule:
        sheetRow_ = curLevel > lastResidentLevel && std::ranges::count(dataTableSubtypes, element.subtype) != 0 ? 1 : 0;
        [[fallthrough]];
    case ElemType::Frame:
    case ElemType::Desktop:
        element.routeFlags.set(RouteFlag::Entry);
        break;
    case ElemType::Arc:
    case ElemType::Jump:
        if (palette && element.subtype == 0)
            (element.is(ElemType::Arc) ? waitTemplateRow : jumpTemplateRow) = row;
        break;
    case ElemType::Database:
        if (!palette)
            element.routeFlags.set(RouteFlag::Entry);
        break;
    case ElemType::PageBreak:
        if (!palette)
            setElemId(row, "_ff");
        break;
    default:
        break;
    }
}

bool RowFiller::enterLabel(int row)
{
    Element& element = elem(row);
    const int label = element.label & labelMask;
    const auto [known, isNew] = slotOfLabel_.try_emplace(label, libSlotCount);
    LibSlot& slot = libSlots[known->second];
    if (isNew)
        slot = {.elem = row, .label = label, .labelId = ruleIndexCount() << labelBits | label};
    else
        ++slot.refs;
    element.label = slot.labelId;
    element.join = known->second;
    element.routeFlags.set(RouteFlag::Labelled);
    return !isNew || nextLibSlot();
}

void RowFiller::enterRuleHead(int row)
{
    Element& head = elem(row);
    head.flags.clear(ElemFlag::IgnoreCase);
    if (!slotOfLabel_.empty())
        slotOfLabel_ = {}; // labels are local to their rule

    const std::string name(scanExprName(elemTitle(row), row));
    const bool whitespace = name == "_ws";
    if (!whitespace && !hasFindableName(head) && !head.is(ElemType::Url) && !head.is(ElemType::Remark))
        return;
    ruleHead_ = row;
    const int entry = addRuleEntry(row);
    if (whitespace) {
        linkRuleEntry(entry, name);
        head.routeFlags.set(RouteFlag::Whitespace);
        settings().sys1Flags.set(Sys1::HasWhitespaceRule);
    } else if (hasFindableName(head) && mode_ != ExpandMode::Palette) {
        const int earlier = linkRuleEntry(entry, name);
        if (earlier >= ruleIndexBase && head.is(ElemType::Rule) && head.subtype == 0)
            head.tagText = elem(ruleIndex[earlier].elem).tagText = definedTwiceTag;
    }
}

void RowFiller::enterFrame(int row)
{
    frames_.push_back(row);
    if (levelFirst[curLevel] == firstDocumentRow)
        bindBuiltinByPrefix(row, elemTitle(row));
}

void RowFiller::copyToSheet(int row)
{
    // The table fills the rows under the sheet's names.
    if (const NodeId tree = curSheetSlot().root; tree != noNode)
        setSheetRowValues(namesRowPosition(tree) + sheetRow_, rowValues(getElemId(row)));
    if (elem(row).level == 1)
        ++sheetRow_;
}

void RowFiller::listFrames() const
{
    const std::vector<OpenPanelEntry> before = openPanelList;
    std::erase_if(openPanelList, [](const OpenPanelEntry& entry) { return entry.frameElem >= levelFirst[curLevel]; });
    std::unordered_set<std::string> ids;
    for (std::size_t index = 1; index < openPanelList.size(); ++index)
        ids.insert(openPanelList[index].id);

    for (const int row : frames_) {
        const std::string id = getElemId(row);
        if (!ids.insert(id).second)
            continue;
        // A frame that keeps its place in the list stays open across a refresh.
        const std::size_t index = openPanelList.size();
        openPanelList.push_back(index < before.size() && before[index].id == id ? before[index]
                                                                                : OpenPanelEntry{.id = id});
        openPanelList.back().frameElem = row;
    }
    for (OpenPanelEntry& entry : openPanelList)
        if (entry.next >= std::ssize(openPanelList))
            entry.next = 0;
}

} // namespace tavrik
