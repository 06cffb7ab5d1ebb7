#pragma once

#include "elements/xml_text.h"
#include "platform/text.h"

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace tavrik::test {

/// An element file from an outline. Each line is indented by one blank a level, and holds an rl value, a colon and an
/// id: " 1 0 5:a" is a literal "a" with label 5 at level 1.
inline std::string diagramText(std::string_view outline)
{
    std::string text = R"(<vqzt rl="0" id="">)";
    std::size_t open = 0;
    for (const std::string_view line : splitLines(outline)) {
        const std::size_t level = line.find_first_not_of(' ');
        if (level == std::string_view::npos)
            continue;
        for (; open > level; --open)
            text += "</vqzt>";
        const std::size_t colon = line.find(':');
        text.append("<vqzt rl=\"").append(line.substr(level, colon - level));
        text.append("\" id=\"").append(line.substr(colon + 1)).append("\">\n");
        ++open;
    }
    for (++open; open > 0; --open)
        text += "</vqzt>";
    return text;
}

/// The elements of the rule "calc": one formula element after another, each one's pass link the next.
inline std::string formulaRule(const std::vector<std::string>& formulas)
{
    std::string elements = R"(<vqzt rl="10" id="calc">)";
    for (std::size_t i = 0; i < formulas.size(); ++i)
        elements += fmt::format(R"(<vqzt rl="53" id="f{}" cp="{}">)", i, escapeText(formulas[i]));
    for (std::size_t i = 0; i <= formulas.size(); ++i)
        elements += "</vqzt>";
    return elements;
}

/// The outline of a rule of two-way choices, one after the other.
inline std::string successiveChoices(std::string_view name, int choices)
{
    std::string outline = "10:" + std::string(name) + "\n";
    for (int level = 1; level <= choices; ++level) {
        const std::string start = std::string(level, ' ') + "1 0 " + std::to_string(level);
        outline += start + ":a longer branch\n" + start + ":b\n";
    }
    return outline;
}

} // namespace tavrik::test
