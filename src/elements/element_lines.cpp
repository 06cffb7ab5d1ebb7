/*
 * Moves one element between a node's attribute line and its row in the element table, in both
 * directions. Loading splits the line into rl values, texts and pnl values; for rows that hold
 * lists it keeps a single item. Writing starts from the line the node has now and changes what
 * differs, so attributes unknown to the row survive, and the node is set only when the line has
 * changed. A list item has to be merged back into its whole list before the common writing step
 * runs, because that step replaces entire attributes.
 */
#include "elements/element_rows.h"

#include "elements/attr_line.h"
#include "elements/char_class.h"
#include "elements/data_row.h"
#include "elements/scan.h"
#include "platform/text.h"

namespace tavrik {

namespace {

// Ties an attribute to the member that holds its text, so that loading and writing share one
// table. pixelText is not in it and is neither read from the line nor written to it.
struct TextField {
    std::string_view attribute;
    TextId Element::*handle;
};

constexpr TextField textFields[] = {{"id", &Element::idText},
                                    {"cp", &Element::cpText},
                                    {"im", &Element::imText},
                                    {"sy", &Element::syText},
                                    {"dt", &Element::dtText}};

// Items count from 1: item 3 reads field 2, and 0 picks the last item of the list.
std::string_view listItem(std::string_view list, int item, RowQuotes quotes)
{
    const auto number = static_cast<size_t>(item & itemMask);
    return number == 0 ? splitRow(list, quotes).back() : rowField(list, number - 1, quotes);
}

/// The name under which a row's built-in is written; empty when it calls none that can be read back.
std::string_view boundBuiltinName(const Element& element)
{
    const auto slot = static_cast<size_t>(element.targetRule);
    if (element.type != ElemType::Call || element.subtype != 0 || !element.routeFlags.has(RouteFlag::BuiltinCall) ||
        slot >= builtinNames.size())
        return {};
    const std::string_view name = builtinNames[slot];
    return name.starts_with('_') && leadingRun(name, CharClass::Name) == name ? name : std::string_view();
}

// The values passed in are those the line holds now; whatever the row cannot supply stays as it is
// there.
RlValues rlValuesOf(const Element& element, RlValues values)
{
    values.type = withSubtype(element.type, element.subtype);
    if (const std::string_view name = boundBuiltinName(element); !name.empty())
        values.builtinName = name;
    // A row may be older than the node's undo id.
    if (element.undo != 0)
        values.undo = element.undo;
    // In a row, the expansion puts the number of the rule above the label.
    if ((element.label & labelMask) != (values.label & labelMask))
        values.label = element.label & labelMask;
    values.flags = element.flags;
    values.image = element.image;
    // As with undo, a 0 in the row keeps the value of the line.
    if (element.rlSixth != 0)
        values.sixth = element.rlSixth;
    return values;
}

void writeRow(AttrLine& line, const Element& element)
{
    line.setRl(rlValuesOf(element, line.rl()));
    std::string text;
    for (const auto& [attribute, handle] : textFields) {
        fetchText(element.*handle, text);
        if (text == rawAttr(line.str(), attribute))
            continue;
        // An empty text drops its attribute, except that the id is kept even when empty.
        if (text.empty() && handle != &Element::idText)
            line.remove(attribute);
        else
            line.setRaw(attribute, escapeXml(text));
    }
    if (element.type == ElemType::Frame || element.type == ElemType::FrameItem)
        line.setPnl(pnlOf(element));
}

void storeIfChanged(NodeId node, const std::string& before, const AttrLine& line)
{
    if (line.str() != before)
        setLine(node, line.str());
}

/// A value that starts with a quote but is not quoted could pair up with a quote in a later field.
std::string guardedField(std::string_view value)
{
    // Unescaped first, so that a quote written as an entity is noticed too.
    const std::string plain = xmlUnescape(value);
    const bool opensQuote = trimLeft(plain).starts_with('"') || trimLeft(plain).starts_with('\'');
    return opensQuote && !isQuotedField(value) ? storedField(plain) : std::string(value);
}

// Overwrites items from index onwards, one for each value typed: x and y put at index 1 of a, b, c
// give a, x, y. An index past the end first extends the list with empty items.
std::string withItems(std::string_view list, size_t index, std::string_view values)
{
    const std::vector<std::string_view> old = splitRow(list);
    std::vector<std::string> items(old.begin(), old.end());
    for (const std::string& value : splitTypedRow(values)) {
        if (!xmlUnescape(value).starts_with(deleteItemMark)) {
            items.resize(std::max(items.size(), index + 1));
            items[index++] = guardedField(value);
        } else if (index + 1 < items.size()) {
            // The index stays, since the following item has moved into this place and is the next
            // to be overwritten.
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
        } else if (index < items.size()) {
            // The last item is emptied instead of erased, so the list keeps its length.
            items[index].clear();
        }
    }
    return joinRow(items);
}

// Backquotes inside are doubled: a`b becomes `a``b`. A program that already starts with a
// backquote is taken as quoted.
std::string backquoted(const std::string& program)
{
    return program.empty() || program.starts_with('`') ? program : '`' + replaceAll(program, "`", "``") + '`';
}

/// Puts the row's items into the lists of its line, and leaves the whole lists in the row.
void mergeItems(Element& element, const AttrLine& line, size_t index)
{
    const std::string ids = line.raw("id");
    const std::string id = escapeXml(textOf(element.idText));
    // An item written back as it was leaves the list as it is, however short.
    replaceText(element.idText, id == rowField(ids, index) ? ids : withItems(ids, index, id));
    if (!element.is(ElemType::ProgramRow))
        return;
    const std::string programs = line.raw("cp");
    const std::string program = textOf(element.cpText);
    const bool unchanged = program == rowField(programs, index, RowQuotes::Program);
    replaceText(element.cpText,
                unchanged ? programs : withRowField(programs, index, backquoted(program), RowQuotes::Program));
}

} // namespace

// Returns false for an empty line; by then the row has its new node address but otherwise keeps
// its former contents.
bool loadElem(NodeId node, int row, int item)
{
    Element& element = elem(row);
    element.nodeAddress = node;
    const AttrLine line = parseNodeAttrs(node);
    if (line.str().empty())
        return false;

    const RlValues values = line.rl();
    // Set before the texts are read, because the type decides whether id and cp are cut down to
    // one item.
    element.type = values.type;
    element.subtype = 0;
    element.undo = values.undo;
    element.label = values.label;
    element.flags = values.flags;
    // For list rows this is the item asked for, not the image value of the line.
    element.image = holdsItems(element) || element.is(ElemType::ListRow) ? item : values.image;
    element.rlSixth = values.sixth;
    element.targetRule = findBuiltin(values.builtinName);
    element.routeFlags.set(RouteFlag::BuiltinCall, element.targetRule != 0);
    if (element.targetRule != 0)
        element.argOffset = 0;

    // The row owns its text chains, so the old ones are released before the handles are
    // overwritten below.
    freeRowTexts(element);
    for (const auto& [attribute, handle] : textFields) {
        std::optional<std::string_view> text = rawAttr(line.str(), attribute);
        if (!text)
            continue;
        // Both kinds of list row keep one data item per column in the id.
        if (handle == &Element::idText && holdsItems(element))
            text = listItem(*text, item, RowQuotes::Data);
        else if (handle == &Element::cpText && element.is(ElemType::ProgramRow))
            text = listItem(*text, item, RowQuotes::Program);
        element.*handle = storeText(*text);
    }
    if (const auto pnl = line.pnl())
        setPnl(element, *pnl);
    return true;
}

// Work rows below firstDocumentRow are never written. A row loaded with one item of a list belongs
// to putElemItem; here that item would replace the whole list.
void putElem(int row)
{
    const Element& element = elem(row);
    if (row < firstDocumentRow || !isNode(element.nodeAddress))
        return;
    const std::string before = lineOf(element.nodeAddress);
    AttrLine line(before);
    writeRow(line, element);
    storeIfChanged(element.nodeAddress, before, line);
}

// Node 0 means the row's own node. Afterwards a DataRow or ProgramRow holds whole lists, so it
// must be loaded again before another item is put.
void putElemItem(int row, NodeId node, int item)
{
    Element& element = elem(row);
    node = node ? node : element.nodeAddress;
    const auto number = static_cast<size_t>(item & itemMask);
    // Item 0, which loading takes as the last item, names no place to write to and is refused for
    // list rows.
    if (!isNode(node) || (holdsItems(element) && number == 0))
        return;
    const std::string before = lineOf(node);
    AttrLine line(before);
    Element written = element;
    if (holdsItems(element)) {
        mergeItems(element, line, number - 1);
        // Copied again because mergeItems has replaced texts of the row. The image comes from the
        // line, so that the item number kept in the row does not reach the node.
        written = element;
        written.image = line.rl().image;
    }
    writeRow(line, written);
    storeIfChanged(node, before, line);
}

} // namespace tavrik
