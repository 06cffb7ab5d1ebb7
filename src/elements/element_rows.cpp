/*
 * Maintains the rows of the element table: it resets, clears and copies them, reads and writes
 * their texts, and finds rows by rule or by node. Texts sit behind TextId handles, which clearing,
 * copying and the setters change through replaceText; the other values are plain fields named in
 * lists, so a new field has to join each list that should handle it. ruleEnd and rowOfNode look
 * only at the range that levelFirst and levelEnd give for curLevel, so those must be set first.
 */
#include "elements/element_rows.h"

#include "elements/attr_line.h"
#include "elements/journal.h"
#include "elements/labels.h"
#include "elements/messages.h"
#include "elements/slot_table.h"

namespace tavrik {

namespace {

int shownEnd()
{
    return levelEnd.at(static_cast<size_t>(curLevel));
}

} // namespace

int findBuiltin(std::string_view name)
{
    // Testing the name keeps an empty one from matching a slot without a name. The search starts
    // at firstBuiltinSlot, which leaves 0 free to mean "not found".
    for (size_t slot = firstBuiltinSlot; slot < builtinNames.size() && !name.empty(); ++slot)
        if (builtinNames[slot] == name)
            return static_cast<int>(slot);
    return 0;
}

void resetStore()
{
    initNodeStore();
    for (int row = 0; row < elemTableSize; ++row)
        elem(row) = Element();
    slotTable.fill(SlotRow());
    resetUndoIds();
    // First and end are equal, so each level is an empty range and rowOfNode finds nothing until a
    // level is filled.
    levelFirst = levelEnd = emptyLevels;
    curLevel = 0;
    nextLabel = 1;
}

void freeRowTexts(Element& element)
{
    for (TextId* text :
         {&element.idText, &element.cpText, &element.imText, &element.syText, &element.dtText, &element.pixelText})
        replaceText(*text, "");
}

PnlValues pnlOf(const Element& e)
{
    return {e.pnl1, e.pnl2, e.pnl3, e.pnl4, e.pnl5, e.pnl6, e.pnl7, e.pnl8, e.pnl9, e.pnl10, e.pnl11, e.pnl12};
}

void setPnl(Element& e, const PnlValues& values)
{
    auto value = values.begin();
    for (int* field : {&e.pnl1, &e.pnl2, &e.pnl3, &e.pnl4, &e.pnl5, &e.pnl6, &e.pnl7, &e.pnl8, &e.pnl9, &e.pnl10,
                       &e.pnl11, &e.pnl12})
        *field = *value++;
}

void clearElem(int row)
{
    static const Element blank;
    Element& element = elem(row);
    freeRowTexts(element);
    element.type = ElemType::None;
    // The values come from a default Element, so its defaults are not repeated here. A field
    // missing from this list keeps its old value.
    for (int Element::*field :
         {&Element::subtype, &Element::undo, &Element::label, &Element::image, &Element::rlSixth, &Element::argOffset,
          &Element::level, &Element::localParent, &Element::fork, &Element::join, &Element::ruleHead, &Element::pass,
          &Element::fail, &Element::lineCount, &Element::routeWork})
        element.*field = blank.*field;
    setPnl(element, pnlOf(blank));
}

void copyElem(int source, int destination)
{
    const Element& from = elem(source);
    Element& to = elem(destination);
    to.type = from.type;
    to.flags = from.flags;
    to.routeFlags = from.routeFlags;
    to.behaviourFlags = from.behaviourFlags;
    to.icon = from.icon;
    for (int Element::*field :
         {&Element::subtype, &Element::label, &Element::image, &Element::rlSixth, &Element::level, &Element::lineCount,
          &Element::x, &Element::y, &Element::ruleHead, &Element::fork, &Element::join, &Element::localParent,
          &Element::groupParent, &Element::pass, &Element::fail})
        to.*field = from.*field;
    setPnl(to, pnlOf(from));
    // Going through textOf and replaceText, instead of assigning the TextId, gives the destination
    // its own text. The sy and dt texts are not copied, so a destination that was not cleared
    // would keep its old ones.
    for (TextId Element::*text : {&Element::idText, &Element::cpText, &Element::imText})
        replaceText(to.*text, textOf(from.*text));
}

std::string getElemId(int row)
{
    return textOf(elem(row).idText);
}
std::string getElemCode(int row)
{
    return textOf(elem(row).cpText);
}
std::string getElemPreset(int row)
{
    return textOf(elem(row).imText);
}
std::string getElemRef(int row)
{
    return textOf(elem(row).syText);
}
std::string getElemTime(int row)
{
    return textOf(elem(row).dtText);
}
void setElemId(int row, std::string_view escaped)
{
    replaceText(elem(row).idText, escaped);
}
void setElemCode(int row, std::string_view escaped)
{
    replaceText(elem(row).cpText, escaped);
}
void setElemPreset(int row, std::string_view escaped)
{
    replaceText(elem(row).imText, escaped);
}
void setElemRef(int row, std::string_view escaped)
{
    replaceText(elem(row).syText, escaped);
}
void setElemTime(int row, std::string_view escaped)
{
    replaceText(elem(row).dtText, escaped);
}

std::string elemTitle(int row)
{
    return plainText(getElemId(row));
}

int ruleEnd(int row)
{
    int last = row + 1;
    if (elem(last).level == 0)
        return last;
    for (; last < shownEnd(); ++last) {
        const Element& element = elem(last);
        // This comes before the RuleEnd test so that the label of the rule's last row counts too.
        if (const int label = element.label & labelMask; label >= nextLabel)
            nextLabel = (label + 1) & labelMask;
        if (element.routeFlags.has(RouteFlag::RuleEnd))
            break;
    }
    // With RuleEnd on row 104 and shown rows ending at 200 this gives 105; without a RuleEnd the
    // loop stops at 200, and the inner min keeps the result there.
    const int end = std::max(row + 1, std::min(last + 1, shownEnd()));
    if (end > lastDocumentRow && row < firstPanelRow) {
        printOut("!Element reserves have been depleted. Process could not complete.");
        // Returning `row` itself signals failure, as the other returns are at least row + 1.
        return row;
    }
    return end;
}

int rowOfNode(NodeId node)
{
    for (int row = levelFirst.at(static_cast<size_t>(curLevel)); node && row < shownEnd(); ++row)
        if (elem(row).nodeAddress == node)
            return row;
    return 0;
}

} // namespace tavrik
