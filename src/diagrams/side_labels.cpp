#include "diagrams/side_labels.h"

#include "elements/element_rows.h"
#include "elements/xml_text.h"
#include "platform/text.h"
#include "shell/flag_words.h"
#include "shell/shell.h"

#include <algorithm>
#include <cctype>

namespace tavrik {
namespace {

constexpr std::size_t longestSideLabel = 8;
/// A reference label shows one word whole, up to this many characters.
constexpr std::size_t longestReferenceWord = 32;
constexpr std::string_view leftOut = "\u2026";
constexpr int placeNumberMask = 0xFFF;

/// Where the first word of a text ends. A part in brackets, such as "(array_like or None)", is one word.
std::size_t firstWordEnd(std::string_view text)
{
    int depth = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '(' || c == '[' || c == '{')
            ++depth;
        else if ((c == ')' || c == ']' || c == '}') && depth > 0 && --depth == 0)
            return at + 1;
        else if (depth == 0 && whiteSpace.find(c) != std::string_view::npos)
            return at;
    }
    return text.size();
}

/// The first word of a reference, whole, and a mark where more follows: the corner has no room for a sentence, and a
/// word cut short without a mark would read as a different word.
std::string referenceWord(std::string_view reference)
{
    reference = trim(reference);
    std::string_view word = reference.substr(0, firstWordEnd(reference));
    if (word.size() < reference.size())
        word = trimRight(word, ",;:.");
    if (characterCount(word) > longestReferenceWord)
        word = firstCharacters(word, longestReferenceWord - 1);
    return word.size() < reference.size() ? std::string(word) + std::string(leftOut) : std::string(word);
}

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

bool isParameterName(std::string_view program)
{
    const std::string_view name = program.ends_with('=') ? program.substr(0, program.size() - 1) : program;
    const auto isNamePart = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; };
    return !name.empty() && name.size() <= longestReferenceWord && !isDigit(name[0]) &&
           std::ranges::all_of(name, isNamePart);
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
    return canvasView().has(CanvasFlag::MimicView) ? "" : referenceWord(reference);
}

std::string programLabel(int row)
{
    if (elem(row).cpText == 0 || elem(row).is(ElemType::Arc))
        return {};
    const std::string program = plainText(getElemCode(row));
    if (program == elemTitle(row))
        return {};
    // The name of a parameter or result, such as "clipped_array=", is shown whole; a program is summed up.
    return characterCount(program) > longestSideLabel && !isParameterName(program) ? "..." : program;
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
