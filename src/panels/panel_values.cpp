#include "panels/panel_values.h"

#include "elements/element_rows.h"
#include "elements/fixed_rows.h"
#include "elements/messages.h"
#include "elements/tree.h"
#include "elements/xml_text.h"
#include "panels/element_icons.h"
#include "panels/panel_rows.h"
#include "panels/panel_table.h"
#include "panels/subtypes.h"
#include "panels/venue_expansion.h"
#include "platform/text.h"
#include "shell/flag_words.h"
#include "shell/interaction.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/state.h"

#include <fmt/printf.h>

namespace tavrik {
namespace {

template <typename Value>
struct Keyed {
    std::string_view key;
    Value value;
};

/// The entry whose key begins a control's program.
template <typename Value, std::size_t Count>
const Value* valueFor(const Keyed<Value> (&table)[Count], std::string_view code)
{
    const auto found =
        std::ranges::find_if(table, [code](const Keyed<Value>& entry) { return code.starts_with(entry.key); });
    return found == std::end(table) ? nullptr : &found->value;
}

void showBox(int row, bool checked)
{
    elem(row).type = checked ? ElemType::CheckedBox : ElemType::UncheckedBox;
    loadElemIcon(row, defaultIconName(elem(row).type));
}

/// Of several ticked members of an option group, the last stays ticked.
void settleOptionGroups()
{
    for (int row = currentPanel().endElem - 1; row >= currentPanel().firstElem; --row)
        if (elem(row).is(ElemType::CheckedBox))
            setBoxChecked(row, true);
}

// The program's state

constexpr Keyed<Sys3> settingFlags[] = {
    {"SF3_NOCMDHELP", Sys3::NoCommandAssist},      {"SF3_CREATEDF", Sys3::CreateDataFrame},
    {"SF3_HIDESTARTPTR", Sys3::HideStartupOutput}, {"SF3_TOOLTIPS", Sys3::NoTooltips},
    {"SF3_TEXTVOICE", Sys3::TextToVoice},
};

/// A box whose program is "$s NAME" shows the setting of that name.
void syncFlagBox(int row)
{
    const std::string code = plainText(getElemCode(row));
    const std::size_t blank = code.find(' ');
    if (!startsWithNoCase(code, "$s") || blank == std::string::npos)
        return;
    for (const auto& [name, flag] : settingFlags)
        if (trim(code.substr(blank)) == name)
            showBox(row, settings().sys3Flags.has(flag));
}

/// A field starts with its id, but a choice whose program is `padWord` and a Pad's number with that Pad's language.
void showInitialValue(int row, std::string_view padWord)
{
    const std::string code(trimLeft(getElemCode(row)));
    if (elem(row).subtype == fieldSubtype::choice && code.starts_with(padWord))
        setFieldValue(row, settings().padLang.at((code[padWord.size()] - '0') & (padCount - 1)));
    else if (elem(row).is(ElemType::TextField) || elem(row).imText == 0)
        setElemPreset(row, getElemId(row));
}

// The properties of an element

constexpr Keyed<ElemFlag> propertyFlags[] = {{".$flg0", ElemFlag::ReadOnly},
                                             {".$flg1", ElemFlag::Folded},
                                             {".$flg2", ElemFlag::Locked},
                                             {".$flg3", ElemFlag::Optional}};

constexpr Keyed<std::string (*)(int)> propertyTexts[] = {
    {".$id", getElemId}, {".$sy", getElemRef}, {".$im", getElemPreset}, {".$cp", getElemCode}, {".$dt", getElemTime}};

std::string hex(Word value)
{
    return fmt::sprintf("%X", value);
}
std::string hexUnless(Word none, Word value)
{
    return value == none ? "None" : hex(value);
}
Word nodeWord(int row, Word place)
{
    return nodeWord(elem(row).nodeAddress, place);
}

constexpr Keyed<std::string (*)(int)> propertyNumbers[] = {
    {".$lva0", [](int row) { return hex(elem(row).nodeAddress.word()); }},
    {".$lva1", [](int row) { return hexUnless(0, nodeWord(row, node_word::younger)); }},
    {".$lva2", [](int row) { return hex(nodeWord(row, node_word::back)); }},
    {".$lva3", [](int row) { return hex(nodeWord(row, node_word::data)); }},
    {".$lva4", [](int row) { return hexUnless(0, nodeWord(row, node_word::child)); }},
    {".$rps0", [](int row) { return hex(elem(row).targetRule); }},
    {".$rps1", [](int row) { return hex(elem(row).ruleHead); }},
    {".$rps2", [](int row) { return hex(elem(row).routeFlags.raw()); }},
    {".$rps3", [](int row) { return hex(elem(row).pass); }},
    {".$rps4", [](int row) { return hex(elem(row).fail); }},
    {".$rps5", [](int row) { return hex(elem(row).localParent); }},
    {".$rps6", [](int row) { return hex(elem(row).groupParent); }},
    {".$rps7", [](int row) { return hexUnless(0, elem(row).fork); }},
    {".$rps8", [](int row) { return hexUnless(-1, elem(row).join); }},
    {".$eps0", [](int row) { return hex(row); }},
    {".$eps1", [](int row) { return hex(elem(row).level); }},
    {".$eps2", [](int row) { return hex(static_cast<Word>(elem(row).type)); }},
    {".$eps3", [](int row) { return hex(elem(row).subtype); }},
    {".$eps4", [](int row) { return hex(elem(row).undo); }},
    {".$eps5", [](int row) { return hex(elem(row).label); }},
    {".$eps6", [](int row) { return hex(elem(row).flags.raw()); }},
    {".$eps7", [](int row) { return hex(elem(row).image); }},
};

/// The id of the palette's first element of a type.
std::string typeTitle(ElemType type)
{
    for (int row = levelFirst[paletteLevel]; row < levelEnd[paletteLevel]; ++row)
        if (elem(row).is(type))
            return getElemId(row);
    return "Element";
}

std::string kindTitle(const Element& target)
{
    switch (target.kind()) {
    case ElemType::Transition:
        return fmt::sprintf("Transition t%d", target.image);
    case ElemType::Place:
        return fmt::sprintf("Place p%d", target.image);
    case ElemType::Arc:
        return fmt::sprintf("Gate g%d", target.image);
    default:
        return typeTitle(target.kind());
    }
}

std::string propertyTitle(int target)
{
    if (target == fixedRow::documentCell)
        return "Cell";
    if (target == fixedRow::button)
        return "Passage";
    const std::string id = getElemId(target);
    return kindTitle(elem(target)) + (id.empty() ? "" : ":  " + id);
}

/// The properties that a property panel shows of its element, in one text.
std::string propertyValues(int target)
{
    std::string values = propertyTitle(target);
    for (const auto& [key, text] : propertyTexts)
        values.append("\n").append(text(target));
    for (const auto& [key, flag] : propertyFlags)
        values += elem(target).flags.has(flag) ? '1' : '0';
    return values;
}

void showProperty(int row, int target)
{
    const std::string code = getElemCode(row);
    const int subtype = elem(row).subtype;
    if (const auto* text = valueFor(propertyTexts, code); text && subtype == fieldSubtype::text)
        setElemPreset(row, (*text)(target));
    else if (const auto* number = valueFor(propertyNumbers, code); number && subtype == fieldSubtype::number)
        setElemPreset(row, (*number)(target));
    else
        showInitialValue(row, "$s xxxxxx");
}

} // namespace

void syncPanelStates()
{
    settleOptionGroups();
    for (int row = currentPanel().firstElem; row < currentPanel().endElem; ++row) {
        if (isBox(elem(row)))
            syncFlagBox(row);
        else if (isField(elem(row)))
            showInitialValue(row, "$s setpad");
    }
}

void refreshPropertyPanel()
{
    PropertyEdit& properties = shell().interaction().properties;
    currentPanel().targetRow = properties.propElement;
    currentPanel().targetNode = elem(properties.propElement).nodeAddress;
    currentPanel().targetValues = propertyValues(properties.propElement);
    settleOptionGroups();
    for (int row = currentPanel().firstElem; row < currentPanel().endElem; ++row) {
        if (elem(row).is(ElemType::Panel))
            setElemId(row, propertyTitle(properties.propElement));
        else if (isField(elem(row)))
            showProperty(row, properties.propElement);
        else if (const auto* flag = valueFor(propertyFlags, getElemCode(row)); flag && isBox(elem(row)))
            showBox(row, elem(properties.propElement).flags.has(*flag));
    }
}

namespace {

/// The row of the element whose properties the panel shows, wherever the diagram has moved it; 0 when it is gone.
int propertyTargetRow(const Panel& panel)
{
    const bool inPlace = panel.targetRow < firstDocumentRow || (panel.targetRow < levelEnd[curLevel] &&
                                                                elem(panel.targetRow).nodeAddress == panel.targetNode);
    return inPlace ? panel.targetRow : rowOfNode(panel.targetNode);
}

} // namespace

void followPropertyTarget()
{
    PropertyEdit& properties = shell().interaction().properties;
    const Panel& panel = currentPanel();
    const int target = panelCount > 0 && panel.targetRow != 0 ? propertyTargetRow(panel) : 0;
    if (target == 0 || propertyValues(target) == panel.targetValues)
        return;
    properties.propElement = target;
    refreshPropertyPanel();
}

bool recallPropertyTarget()
{
    PropertyEdit& properties = shell().interaction().properties;
    const Panel& panel = currentPanel();
    if (panel.targetRow == 0)
        return true;
    const int row = propertyTargetRow(panel);
    if (row == 0)
        printOut("!The element of this panel is not in the current diagram.\n");
    else
        properties.propElement = row;
    return row != 0;
}

int widestPanelFrame()
{
    int widest = 0;
    for (int row = currentPanel().firstElem; row < currentPanel().endElem; ++row)
        if (elem(row).is(ElemType::Frame))
            widest = std::max(widest, elem(row).pnl1);
    return widest;
}

void setBoxChecked(int row, bool checked)
{
    const int group = elem(row).localParent;
    if (checked && group != 0 && elem(group).is(ElemType::OptionGroup)) {
        const int end = subtreeEnd(group, currentPanel().endElem);
        for (int member = group + 1; member < end; ++member)
            if (elem(member).localParent == group && isBox(elem(member)))
                showBox(member, false);
    }
    showBox(row, checked);
}

void setFieldValue(int row, std::string_view plain)
{
    // Programs read a choice and a result name from the id, and every other value from the preset.
    const std::string escaped = escapeText(plain);
    setElemPreset(row, escaped);
    setElemId(row, escaped);
}

} // namespace tavrik
