#include "operations/select_by_name.h"

#include "elements/attr_line.h"
#include "elements/char_class.h"
#include "elements/symbols.h"
#include "elements/word_counts.h"
#include "platform/text.h"

#include <fmt/printf.h>

namespace tavrik {

namespace {

constexpr std::string_view stopWords =
    "i a in to if of at or is on as the and can are for you that like from also somewhat "
    "up it but how its ... ask our does here over with this they when these there their "
    "will be he my she them have an has see was than then your am not about "
    "so very just been do get no by nbsp ago ever all value .... ..... "
    "compute computes calculates perform performs create inverse return "
    "function application";

bool isNoun(std::string_view word)
{
    const auto stops = split(stopWords, ' ');
    return std::ranges::find(stops, word) == stops.end() && !word.ends_with("ed") && !word.ends_with("ing") &&
           !word.ends_with("tive") && !word.ends_with("tial");
}

/// The first telling word of a description, capitalised.
std::string labelFromDescription(std::string_view description)
{
    constexpr Word numberMask = 0x3FF;
    for (const std::string& word : indexWords(description))
        if (isNoun(word))
            return toUpper(word.substr(0, 1)) + word.substr(1);
    return fmt::sprintf("PNL%d", strHash(description) & numberMask);
}

} // namespace

std::optional<std::string> definitionLabel(NodeId node)
{
    const AttrLine line = parseNodeAttrs(node);
    if (line.str().empty())
        return std::nullopt;
    const std::string program = line.raw("cp");
    if ((program.starts_with('.') || trimLeft(program).starts_with('~')) && line.has("id"))
        return line.raw("id");
    if (const std::string_view name = leadingRun(trimLeft(program), CharClass::Name); !name.empty())
        return std::string(name);
    return labelFromDescription(line.raw("id"));
}

} // namespace tavrik
