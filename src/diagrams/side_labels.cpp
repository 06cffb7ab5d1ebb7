#include "diagrams/side_labels.h"

#include "elements/element_rows.h"
#include "elements/xml_text.h"
#include "platform/text.h"
#include "shell/flag_words.h"

namespace tavrik {
namespace {

constexpr std::size_t longestSideLabel = 8;
constexpr int placeNumberMask = 0xFFF;

std::string literalMarks(const Element& literal)
{
    if (literal.flags.has(ElemFlag::Unquoted))
        return "H";
    return std::string(literal.flags.has(ElemFlag::IgnoreCase) ? "I" : "") +
           (literal.flags.has(ElemFlag::Silent) ? "_" : "");
}

/// The expansion and the recursion test leave "M" on a rule defined twice and "R" on a recursive one.
bool keepsTag(const Element& element)
{
    return (element.is(ElemType::Rule) && element.subtype == ruleSubtype::petriNet) ||
           element.tagText.starts_with('M') || element.tagText.starts_with('R');
}

} // namespace

std::string referenceLabel(int row)
{
    const Element& element = elem(row);
    if (element.syText == 0)
        return {};
    const std::string reference = plainText(getElemRef(row));
    if (element.is(ElemType::Operator))
        return reference.empty() ? "" : "U";
    return canvasFlags.has(CanvasFlag::MimicView) ? "" : std::string(firstCharacters(reference, longestSideLabel));
}

std::string programLabel(int row)
{
    if (elem(row).cpText == 0 || elem(row).is(ElemType::Arc))
        return {};
    const std::string program = plainText(getElemCode(row));
    if (program == elemTitle(row))
        return {};
    return characterCount(program) > longestSideLabel ? "..." : program;
}

void updateTagText(int row)
{
    Element& element = elem(row);
    if (element.is(ElemType::Place) && element.image != 0) {
        element.tagText = "p" + std::to_string(element.image & placeNumberMask);
    } else if (element.is(ElemType::Transition) && element.image != 0) {
        element.tagText = "t" + std::to_string(element.image);
    } else if (!keepsTag(element)) {
        const auto marks = element.routeFlags;
        element.tagText = marks.has(RouteFlag::Accepting) && !marks.has(RouteFlag::Whitespace) ? "$" : "";
        if (element.is(ElemType::Literal))
            element.tagText += literalMarks(element);
    }
}

} // namespace tavrik
