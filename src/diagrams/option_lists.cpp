/*
 * Chooses the context menu for an element and reads its entries from the configuration document.
 * elementOptionMenu first records the row as menuElement, then gets a list name from the element's
 * type and state, and passes it to optionList. An empty name means no menu, which is different
 * from the list called "default" that types without a case of their own receive.
 */
#include "diagrams/option_lists.h"

#include "diagrams/frame_items.h"
#include "diagrams/geometry.h"
#include "diagrams/interaction.h"
#include "elements/attr_line.h"
#include "elements/documents.h"
#include "elements/element_rows.h"
#include "elements/fixed_rows.h"
#include "shell/shell.h"

namespace tavrik {
namespace {

constexpr std::string_view configurationDocument = "tavrik";

std::string_view ruleListName(int subtype)
{
    switch (subtype) {
    case ruleSubtype::petriNet:
        return "BS_PETRI";
    case ruleSubtype::testSet:
        return "BS_TEST";
    case ruleSubtype::application:
        return "BS_RUN";
    case ruleSubtype::sheet:
        return "BS_SHEET";
    case ruleSubtype::menu:
    case ruleSubtype::reference:
        return "BK_PANEL";
    case ruleSubtype::dependency:
        return "BS_CPP";
    default:
        return "BK_RULE";
    }
}

bool isGrammarItem(const Element& element)
{
    return element.is(ElemType::Call) || element.is(ElemType::Regex) || element.is(ElemType::Literal) ||
           element.is(ElemType::Succeed) || element.is(ElemType::Jump);
}

/// Empty for an element without a list.
std::string_view listNameOf(const Element& element)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    switch (element.kind()) {
    case ElemType::Literal:
        return element.flags.has(ElemFlag::Picked) ? "" : "BK_ATOM";
    case ElemType::Jump:
        // A Jump whose pass names the row of a grammar item gets the option list instead of the
        // loop list. The test for a positive row comes first, so that elem is not asked for row 0
        // or less.
        return element.pass > 0 && isGrammarItem(elem(element.pass)) ? "setoption" : "BK_LOOP";
    case ElemType::Transition:
        return "BK_TRANS";
    case ElemType::Succeed:
        return "BK_ELSE";
    case ElemType::Tag:
    case ElemType::Data:
    case ElemType::CData:
    case ElemType::Instruction:
    case ElemType::XmlComment:
    case ElemType::Doctype:
        return "BK_TAG";
    case ElemType::Frame:
        // Frames and their items have a list only while panels are treated as rules; of the items,
        // only buttons do.
        return geometry.panelsAsRules ? "BK_PANEL" : "";
    case ElemType::FrameItem:
        return geometry.panelsAsRules && itemKind(element) == ItemKind::Button ? "IT_BUTTON" : "";
    case ElemType::Formula:
    case ElemType::Call:
        return "";
    case ElemType::Rule:
        return ruleListName(element.subtype);
    default:
        return "default";
    }
}

} // namespace

std::vector<std::string> optionList(std::string_view name)
{
    std::vector<std::string> entries;
    // The walk has two phases: it looks for the first Tag titled exactly like the list, then
    // collects the Data nodes that follow until a node of another type ends the list. A Tag
    // followed by Data "Copy", Data "" and another Tag gives two entries, the empty one included.
    bool inList = false;
    for (const auto [node, level] : descendants(findDocument(configurationDocument))) {
        const ElemType type = typeOf(node);
        if (!inList)
            inList = type == ElemType::Tag && titleOf(node) == name;
        else if (type == ElemType::Data)
            entries.push_back(titleOf(node));
        else
            break;
    }
    return entries;
}

std::vector<std::string> elementOptionMenu(int row)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    const Element& element = elem(row);
    // Set even when no list is found. A frame or item records 0 unless panels are treated as
    // rules.
    shell().interaction().menuElement = isFrameOrItem(element) && !geometry.panelsAsRules ? 0 : row;
    if (element.is(ElemType::Rule) && element.subtype == ruleSubtype::dependency)
        clearDependencyMarks();
    // The row menu has its own list, whatever type its element has.
    const std::string_view name = row == fixedRow::rowMenu ? "xrowentry" : listNameOf(element);
    return name.empty() ? std::vector<std::string>() : optionList(name);
}

} // namespace tavrik
