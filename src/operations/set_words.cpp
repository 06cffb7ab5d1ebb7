/*
 * Carries out the words that a script or a property panel sends to change elements, cells and
 * packages. execSet looks a word up in setWords. The "do" words read the panel's text back into
 * keys and values, store those in the element row being edited, write the row to its node and
 * refresh what shows it. They share the PropertyEdit of the interaction, which says which row is
 * edited, and storing has to come before writing back.
 */
#include "operations/words.h"

#include "data/data_slots.h"
#include "data/sheet_rows.h"
#include "data/sio_package.h"
#include "diagrams/element_edit.h"
#include "documents/buttons.h"
#include "elements/char_class.h"
#include "elements/element_rows.h"
#include "elements/fixed_rows.h"
#include "elements/journal.h"
#include "elements/messages.h"
#include "elements/tree_edit.h"
#include "elements/xml_text.h"
#include "operations/named_commands.h"
#include "operations/operation_line.h"
#include "panels/panel_table.h"
#include "panels/panel_values.h"
#include "panels/venue_expansion.h"
#include "platform/text.h"
#include "shell/interaction.h"
#include "shell/shell.h"

namespace tavrik {

namespace {

// `store` expects text that is already escaped; storeProperties sees to that.
struct TextProperty {
    std::string_view name;
    void (*store)(int row, std::string_view escaped);
};

// The table has two uses: propertyKeyOf accepts these keys as the start of a property, and
// storeProperties finds the setter here. A new key must also be named in the list of the word that
// is to store it.
constexpr TextProperty textProperties[] = {
    {"id", setElemId}, {"sy", setElemRef}, {"im", setElemPreset}, {"cp", setElemCode}, {"dt", setElemTime},
};

struct FlagProperty {
    std::string_view name;
    ElemFlag bit;
};

constexpr FlagProperty flagProperties[] = {
    {"flg0", ElemFlag::ReadOnly},
    {"flg1", ElemFlag::Folded},
    {"flg2", ElemFlag::Locked},
    {"flg3", ElemFlag::Optional},
};

/// The key of a line that starts a property, as ".$cp print(1)" does. A property panel also shows numbered values,
/// such as "lva0", that are never written back.
std::optional<std::string_view> propertyKeyOf(std::string_view line)
{
    constexpr std::string_view mark = ".$";
    const std::size_t blank = line.find(' ');
    if (!line.starts_with(mark) || blank == std::string_view::npos)
        return std::nullopt;
    const std::string_view key = line.substr(mark.size(), blank - mark.size());
    // For an empty key, as in ".$ x", size() - 1 wraps round and the family is empty too. It then
    // matches no name, and key.back() is not reached.
    const std::string_view family = key.substr(0, key.size() - 1);
    // Numbered keys are recognized even where nothing stores them. Otherwise a line such as
    // ".$lva0 5" would be appended to the property before it.
    const bool isNumbered = (family == "flg" || family == "lva" || family == "rps" || family == "eps") &&
                            hasClass(key.back(), CharClass::Digit);
    return isNumbered || findNamed(textProperties, key) ? std::optional(key) : std::nullopt;
}

// The value may span several lines, without the key's mark.
struct Property {
    std::string key;
    std::string value;
};

std::vector<Property> harvestedProperties(std::string_view parameters)
{
    std::vector<Property> properties;
    // A line without a key continues the property above it: ".$cp a" followed by "b" gives "cp"
    // the value "a\nb". Lines before the first key are dropped.
    for (std::string_view line : splitLines(parameters)) {
        if (const auto key = propertyKeyOf(line))
            properties.push_back({std::string(*key), std::string(line.substr(line.find(' ') + 1))});
        else if (!properties.empty())
            properties.back().value.append("\n").append(line);
    }
    return properties;
}

/// Stores those of the property panel's values whose keys begin with one of `keys` in the element that the panel edits.
void storeProperties(const WordCall& call, std::initializer_list<std::string_view> keys)
{
    PropertyEdit& properties = shell().interaction().properties;
    for (const auto& [key, value] : harvestedProperties(call.parameters)) {
        // Keys are compared by their beginning, so "flg" admits "flg0" to "flg3".
        if (std::ranges::none_of(keys, [&key = key](std::string_view taken) { return key.starts_with(taken); }))
            continue;
        // Line ends and tabs at the end come from the panel's layout and are cut before escaping;
        // blanks stay. For a flag, a value that does not begin with "True" counts as false.
        if (const TextProperty* text = findNamed(textProperties, key))
            text->store(properties.propElement, escapeText(trimRight(value, "\r\n\t")));
        else if (const FlagProperty* flag = findNamed(flagProperties, key))
            elem(properties.propElement).flags.set(flag->bit, value.starts_with("True"));
    }
}

/// Writes the element back as one step of Undo, after which the venue menus and the open panels follow.
void showChangedElement()
{
    PropertyEdit& properties = shell().interaction().properties;
    Element& element = elem(properties.propElement);
    const NodeId node = element.nodeAddress;
    // The line must be read before putElem rewrites it. Comparing the two afterwards keeps an edit
    // that changed nothing from becoming a step of Undo.
    const std::string before = isNode(node) ? lineOf(node) : std::string();
    putElem(properties.propElement);
    if (isNode(node) && lineOf(node) != before)
        element.undo = recordTextUndo(editedJournal(), node, before);
    // The panel's heading names the element as it now is.
    if (panelCount > 0 && currentPanel().targetRow == properties.propElement)
        refreshPropertyPanel();
    relayoutVenue();
    refreshUndoMenu();
    showPadOrPanel();
}

void applyToElement(const WordCall& call)
{
    storeProperties(call, {"id", "sy", "im", "cp", "dt", "flg"});
    showChangedElement();
}

void applyToPolicy(const WordCall& call)
{
    storeProperties(call, {"id", "sy", "cp"});
    showChangedElement();
}

void applyToButton(const WordCall& call)
{
    // A button's edit ends in execSetButton instead of showChangedElement, so no step of Undo is
    // recorded here.
    storeProperties(call, {"id", "cp"});
    execSetButton();
    showPadOrPanel();
}

/// The node of the cell program being edited; 0 when the cell panel has outlived its edit.
NodeId editedCellNode()
{
    const NodeId node = elem(fixedRow::documentCell).nodeAddress;
    // The fixed row may still hold the address of a cell that has since left the document, so the
    // address counts only if it is among the present cells.
    const std::vector<NodeId> cells = documentCells();
    return std::ranges::find(cells, node) != cells.end() ? node : noNode;
}

// Runs even when no cell was found, so that a panel left over from an earlier edit can still be
// closed.
void endCellEdit()
{
    PropertyEdit& properties = shell().interaction().properties;
    properties.cellEditMode = false;
    properties.formulaElement = 0;
    shell().redraw(Pane::Sheet);
    showPadOrPanel();
}

void applyToCell(const WordCall& call)
{
    if (const NodeId node = editedCellNode()) {
        // The values go to the row in propElement, but the next line writes back from the fixed
        // cell row. The cell panel must therefore be editing that row.
        storeProperties(call, {"id", "cp", "dt"});
        putElemItem(fixedRow::documentCell, node, elem(fixedRow::documentCell).image);
    }
    endCellEdit();
}

void removeCell(const WordCall&)
{
    if (const NodeId node = editedCellNode()) {
        freeSubtree(node);
        // The node is gone, so the row must not keep its address, and the sheet rows remembered
        // for the dataset are dropped as well.
        elem(fixedRow::documentCell).nodeAddress = noNode;
        forgetSheetRows(dataSlots().docDataset().root);
    }
    endCellEdit();
}

void addTransfer(const WordCall& call)
{
    // An entry has three fields, as in "a;b;c". Entries add up until "primeSIO" empties the list.
    sioEntries.push_back(
        fmt::format("{};{};{}", valuePart(call.value, 0), valuePart(call.value, 1), valuePart(call.value, 2)));
}

// Has to match the name under which the command is registered, since runCommand gets it as text.
constexpr std::string_view savePackageCommand = "SIO: Save File";

// The words that end an edit carry WordResult::Final. "saveSIO" cuts the quote that may close its
// file name.
constexpr NamedWord setWords[] = {
    {"primeSIO", [](const WordCall&) { sioEntries.clear(); }},
    {"doelement", applyToElement, WordResult::Final},
    {"docell", applyToCell, WordResult::Final},
    {"undocell", removeCell, WordResult::Final},
    {"dopassage", applyToButton, WordResult::Final},
    {"dopolicy", applyToPolicy, WordResult::Final},
    {"transfer", addTransfer},
    {"loadPAD", [](const WordCall& call) { printOutf("execSet: loadPAD %s\n", valuePart(call.value, 0)); }},
    {"buildSIO", [](const WordCall&) { runCommand(savePackageCommand); }},
    {"saveSIO", [](const WordCall& call) { runCommand(savePackageCommand, trimRight(valuePart(call.value, 0), "'")); }},
};

} // namespace

WordResult execSet(std::string_view word, const WordCall& call)
{
    return runWord(setWords, word, call);
}

} // namespace tavrik
