#include "panels/program_traits.h"

#include "platform/text.h"
#include "shell/shell.h"
#include "shell/state.h"

namespace tavrik {
namespace {

constexpr auto nowhere = std::string_view::npos;

/// Whether the program holds a call such as `.gen(word` or `.gen( 'word`.
bool callsWith(std::string_view program, std::string_view call, std::string_view word)
{
    for (std::size_t at = program.find(call); at != nowhere; at = program.find(call, at + 1)) {
        std::string_view argument = trimLeft(program.substr(at + call.size()));
        if (argument.starts_with('"') || argument.starts_with('\''))
            argument.remove_prefix(1);
        if (argument.starts_with(word))
            return true;
    }
    return false;
}

Flags<Behaviour> selectionsNeeded(std::string_view program)
{
    Flags<Behaviour> needed;
    char quote = 0;
    for (std::size_t at = 0; at < program.size(); ++at) {
        const char c = program[at];
        const std::string_view rest = program.substr(at);
        if (quote != 0)
            quote = c == quote ? 0 : quote;
        else if (c == '"' || c == '\'')
            quote = c;
        else if (startsWithNoCase(rest, "$xd"))
            needed.set(Behaviour::NeedsFrame);
        else if (startsWithNoCase(rest, "$x"))
            needed.set(Behaviour::NeedsX);
        else if (startsWithNoCase(rest, "$y"))
            needed.set(Behaviour::NeedsY);
        else if (startsWithNoCase(rest, "$z"))
            needed.set(Behaviour::NeedsZ);
    }
    return needed;
}

} // namespace

Flags<Behaviour> programTraits(std::string_view program, RowSource source)
{
    const auto asks = [program](std::string_view word) { return callsWith(program, ".ask(", word); };
    const auto generates = [program](std::string_view word) { return callsWith(program, ".gen(", word); };

    Flags<Behaviour> traits = selectionsNeeded(program);
    traits.set(Behaviour::PlotButton, asks("trplot"));
    traits.set(Behaviour::ListButton, asks("trlist"));
    traits.set(Behaviour::NoToolbar, generates("notoolbar"));
    traits.set(Behaviour::HidesProgram, generates("hide"));
    traits.set(Behaviour::ToolbarBit0, generates("mungebar"));
    if (source == RowSource::Definition) {
        traits.set(Behaviour::FlipButton, asks("trflip"));
        traits.set(Behaviour::ToolbarBit1, generates("mungebar") && !shell().frameState().startupDone);
        traits.set(Behaviour::ToolbarBit2, generates("toolbar2"));
    } else {
        traits.set(Behaviour::FlipButton, contains(program, "trflip"));
        traits.set(Behaviour::MentionsPlot, contains(program, "trplot") && !contains(program, "trflip"));
        traits.set(Behaviour::ToolbarBit1, generates("toolbar2"));
    }
    return traits;
}

Flags<Behaviour> referenceTraits(std::string_view reference)
{
    constexpr std::size_t longestLabel = 5;
    if (!webAddressesIn(reference).empty())
        return {Behaviour::WebLinks, Behaviour::LinksButton};
    return characterCount(reference) > longestLabel ? Behaviour::LinksButton : Flags<Behaviour>();
}

std::vector<std::string> webAddressesIn(std::string_view text)
{
    std::vector<std::string> addresses;
    while (true) {
        const std::size_t start = std::min(text.find("http://"), text.find("https://"));
        if (start == nowhere)
            return addresses;
        text.remove_prefix(start);
        addresses.emplace_back(text.begin(), std::ranges::find_if(text, [](unsigned char c) { return c <= ' '; }));
        text.remove_prefix(addresses.back().size());
    }
}

} // namespace tavrik
