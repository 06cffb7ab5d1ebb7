/*
 * Trims, compares, splits and converts text, changing ASCII letters only, so that the bytes of
 * other UTF-8 characters pass through as they are. The trimming and splitting functions return
 * views into the caller's text, which has to outlive them, while the case and replacement
 * functions build new strings. The number functions share one reader and differ in whether text
 * may follow the number and in what they return on failure.
 */
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace tavrik {

namespace {

char lowerCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char upperCase(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

enum class Extent { WholeText, Prefix };

template <typename Number, typename... Base>
std::optional<Number> readNumber(std::string_view text, Extent extent, Base... base)
{
    text = trim(text);
    // from_chars takes a minus but no plus, so one plus is dropped: "+5" gives 5. "+-5" keeps its
    // plus and is therefore refused.
    if (text.starts_with('+') && !text.starts_with("+-"))
        text.remove_prefix(1);
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, base...);
    // Empty text and a value out of range set `error`. "12abc" sets none, but stops before the
    // "a", which only Prefix accepts.
    if (error != std::errc() || (extent == Extent::WholeText && stop != end))
        return std::nullopt;
    return value;
}

} // namespace

std::string_view trim(std::string_view text, std::string_view characters)
{
    return trimLeft(trimRight(text, characters), characters);
}

std::string_view trimLeft(std::string_view text, std::string_view characters)
{
    // When every character is trimmed the search gives npos, which substr would throw on; the
    // text's size gives an empty view instead.
    return text.substr(std::min(text.find_first_not_of(characters), text.size()));
}

std::string_view trimRight(std::string_view text, std::string_view characters)
{
    // When nothing is left, npos + 1 wraps to 0 and the view is empty.
    return text.substr(0, text.find_last_not_of(characters) + 1);
}

std::string toLower(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), lowerCase);
    return result;
}

std::string toUpper(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), upperCase);
    return result;
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return lowerCase(x) == lowerCase(y); });
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    // substr stops at the end of a shorter text, which then differs from the prefix in length.
    return equalsNoCase(text.substr(0, prefix.size()), prefix);
}

bool endsWithNoCase(std::string_view text, std::string_view suffix)
{
    // The size is compared first because the subtraction would wrap for a text shorter than the
    // suffix.
    return text.size() >= suffix.size() && equalsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    std::string result;
    // An empty `from` would be found at 0 forever, so it replaces nothing. What was put in is not
    // searched again: "aaa" with "aa" replaced by "b" gives "ba".
    for (std::size_t at = 0; !from.empty() && (at = text.find(from)) != std::string_view::npos;) {
        result.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    return result.append(text);
}

std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    // "a,,b" gives "a", "" and "b"; an empty text gives one empty piece, so the result is never
    // empty.
    for (std::size_t at = 0; (at = text.find(separator)) != std::string_view::npos; text.remove_prefix(at + 1))
        pieces.push_back(text.substr(0, at));
    pieces.push_back(text);
    return pieces;
}

std::vector<std::string_view> splitItems(std::string_view list, char end)
{
    if (list.find('\n') == std::string_view::npos)
        return split(list, end);
    const std::array<char, 2> itemEnd{end, '\n'};
    const std::string_view ending(itemEnd.data(), itemEnd.size());
    std::vector<std::string_view> items;
    for (std::size_t at = 0; (at = list.find(ending)) != std::string_view::npos; list.remove_prefix(at + ending.size()))
        items.push_back(list.substr(0, at));
    // The last item may end without a line break. With ';' as the end, "a;b;\nc;" gives "a;b", "c"
    // and the empty piece that split also leaves after a final separator.
    if (list.ends_with(end)) {
        items.push_back(list.substr(0, list.size() - 1));
        list = {};
    }
    items.push_back(list);
    return items;
}

std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines = split(text, '\n');
    // split returns at least one piece, so back() is valid. "a\n\n" keeps its empty second line,
    // and an empty text has no lines.
    if (lines.back().empty())
        lines.pop_back();
    for (std::string_view& line : lines)
        if (line.ends_with('\r'))
            line.remove_suffix(1);
    return lines;
}

std::optional<std::int64_t> parseInt(std::string_view text, int base)
{
    return readNumber<std::int64_t>(text, Extent::WholeText, base);
}

std::optional<double> parseDouble(std::string_view text)
{
    return readNumber<double>(text, Extent::WholeText);
}

int leadingInt(std::string_view text, int base)
{
    return readNumber<int>(text, Extent::Prefix, base).value_or(0);
}

double leadingDouble(std::string_view text)
{
    return readNumber<double>(text, Extent::Prefix).value_or(0);
}

} // namespace tavrik
