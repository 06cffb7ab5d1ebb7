/*
 * Reads and rewrites the attribute line of a node as text, without building a tree of attributes.
 * Lookups go through nextAttribute, which finds names and quoted values from the left; changes are
 * spliced into the string at the offsets it reports, so the rest of the line keeps its bytes. The
 * rl value has its own pair, parseRl and formatRl, on which the typed getters and setters rest.
 * The functions that take a NodeId copy the node's line into an AttrLine, and the setters among
 * them hand the result to setLine.
 */
#include "elements/attr_line.h"

#include "elements/char_class.h"
#include "elements/scan.h"
#include "platform/text.h"

#include <algorithm>
#include <charconv>
#include <span>

namespace tavrik {

namespace {

constexpr auto npos = std::string_view::npos;
constexpr std::string_view quoteReference = "&quot;";
// The order in which placeFor puts new attributes. A name that is not listed ranks behind all of
// these.
constexpr std::string_view attributeOrder[] = {"rl", "id", "cp", "im", "sy", "dt", "pnl", "def"};

/// One attribute of a line. It spans `begin` to `end`, from its name to its closing quote.
struct Attribute {
    // Both views point into the line that was searched, so they are void once that line changes;
    // the offsets serve for splicing.
    std::string_view name;
    std::string_view value;
    size_t begin = 0;
    size_t end = 0;
};

/// The quoted value that opens at `position`, which moves behind it. A value that is not closed ends with the text.
std::optional<std::string_view> takeQuoted(std::string_view text, size_t& position)
{
    // Without an opening quote the position stays where it was, and the caller goes on from there.
    if (position >= text.size())
        return std::nullopt;
    const char opening = text[position];
    size_t quoteLength = 1;
    size_t closing = npos;
    if (opening == '"' || opening == '\'' || opening == openDoubleMark || opening == openSingleMark) {
        // The escaped form &quot; occurs where markup sits inside another value, as in an id that
        // holds a tag with its own attributes.
        closing = findClosingQuote(text, position);
    } else if (text.substr(position).starts_with(quoteReference)) {
        quoteLength = quoteReference.size();
        closing = text.find(quoteReference, position + quoteLength);
    } else {
        return std::nullopt;
    }
    const size_t first = position + quoteLength;
    position = closing == npos ? text.size() : closing + quoteLength;
    // With no closing quote the count is far too large, and substr cuts it to the rest of the
    // text.
    return text.substr(first, closing - first);
}

void skipBlanks(std::string_view line, size_t& position)
{
    while (position < line.size() && hasClass(line[position], CharClass::Blank))
        ++position;
}

/// The next attribute from `position` on. Words that have no quoted value are passed over.
std::optional<Attribute> nextAttribute(std::string_view line, size_t position)
{
    // Each turn passes at least one character, a word or a "=", so the loop ends on any input. A
    // quoted value is passed as a whole, which keeps a "cp=" inside an id from being taken for an
    // attribute.
    while (skipBlanks(line, position), position < line.size()) {
        const size_t begin = position;
        while (position < line.size() && line[position] != '=' && !hasClass(line[position], CharClass::Blank))
            ++position;
        const std::string_view name = line.substr(begin, position - begin);
        skipBlanks(line, position);
        if (position == line.size() || line[position] != '=')
            continue;
        skipBlanks(line, ++position);
        if (const auto value = takeQuoted(line, position))
            return Attribute{name, *value, begin, position};
    }
    return std::nullopt;
}

std::optional<Attribute> findAttribute(std::string_view line, std::string_view name)
{
    // Where a name occurs twice the first one counts, for reading, replacing and removing alike.
    auto attribute = nextAttribute(line, 0);
    while (attribute && attribute->name != name)
        attribute = nextAttribute(line, attribute->end);
    return attribute;
}

/// Where a new attribute goes: behind the last one that comes before it in the usual order.
size_t placeFor(std::string_view line, std::string_view name)
{
    // For a new cp in a line with rl, id and sy, the place is the end of id, since sy ranks
    // higher. The result 0 means that nothing comes before it.
    const auto rank = [](std::string_view each) { return std::ranges::find(attributeOrder, each); };
    size_t place = 0;
    for (auto attribute = nextAttribute(line, 0); attribute; attribute = nextAttribute(line, attribute->end))
        if (rank(attribute->name) <= rank(name))
            place = attribute->end;
    return place;
}

/// Takes one rl value and its separator. Hexadecimal numbers start in lower case; any other word is a name.
Word rlToken(std::string_view& text, std::string& name)
{
    const bool isSign = text.find_first_of(".=>") == 0 || text.starts_with("&gt;"); // ".print", "=" and ">"
    const std::string_view word = isSign ? text.substr(0, text.find(' ')) : leadingRun(text, CharClass::Name);
    // The class of the first character alone decides between number and name, so "1d" goes to
    // scanHex.
    if (word.empty() || hasClass(word.front(), CharClass::HexStart))
        return scanHex(text);
    name = xmlUnescape(word);
    // The separator goes too, but the last word has none, hence the limit.
    text.remove_prefix(std::min(word.size() + 1, text.size()));
    return static_cast<Word>(ElemType::Call);
}

std::string hexList(std::span<const int> values)
{
    std::string text;
    for (const int value : values) {
        // Two digits for each byte hold the widest Word; to_chars writes no terminator and returns
        // the end.
        char digits[2 * sizeof(Word)];
        text.append(text.empty() ? "" : " ");
        text.append(digits, std::to_chars(std::begin(digits), std::end(digits), static_cast<Word>(value), 16).ptr);
    }
    return text;
}

} // namespace

std::optional<RlValues> parseRl(std::string_view line)
{
    std::optional<std::string_view> text = rawAttr(line, "rl");
    if (!text)
        return std::nullopt;
    RlValues values;
    values.type = static_cast<ElemType>(rlToken(*text, values.builtinName));
    std::string strayName;
    // Each call uses up part of the text, so these statements must keep the order of the values in
    // the line. A name in a later place leaves builtinName alone.
    const auto next = [&] { return static_cast<int>(rlToken(*text, strayName)); };
    values.undo = next();
    values.label = next();
    values.flags = Flags<ElemFlag>::fromRaw(static_cast<Word>(next()));
    values.image = next();
    values.sixth = next();
    return values;
}

std::string formatRl(const RlValues& values)
{
    const int numbers[] = {static_cast<int>(values.type),        values.undo,  values.label,
                           static_cast<int>(values.flags.raw()), values.image, values.sixth};
    // The first value stays even when it is 0. Type 1d, undo 0, label 3 and zeros after it give
    // "1d 0 3"; all zeros give "0".
    size_t count = std::size(numbers);
    while (count > 1 && numbers[count - 1] == 0)
        --count;
    std::string text = hexList({numbers, count});
    // The name takes the place of the type digits. When no other value follows, find gives npos
    // and the whole text is replaced.
    if (!values.builtinName.empty() && values.kind() == ElemType::Call)
        text.replace(0, text.find(' '), values.builtinName);
    return text;
}

std::optional<std::string_view> rawAttr(std::string_view line, std::string_view name)
{
    const auto attribute = findAttribute(line, name);
    return attribute ? std::optional(attribute->value) : std::nullopt;
}

std::optional<std::string> getAttrValue(std::string_view line, std::string_view name)
{
    const auto value = rawAttr(line, name);
    return value ? std::optional(xmlUnescape(*value)) : std::nullopt;
}

std::optional<std::string> getMarkupAttr(std::string_view text, std::string_view name)
{
    // Unlike rawAttr this looks inside quoted values as well, and it allows no blank on either
    // side of the "=".
    const std::string wanted = std::string(name) + '=';
    for (size_t found = text.find(wanted); found != npos; found = text.find(wanted, found + 1)) {
        size_t position = found + wanted.size();
        // The match is only the tail of a longer name.
        if (found > 0 && hasClass(text[found - 1], CharClass::Name))
            continue;
        if (const auto value = takeQuoted(text, position))
            return xmlUnescape(*value);
    }
    return std::nullopt;
}

AttrLine::AttrLine(ElemType type, std::string_view title) : AttrLine(RlValues{.type = type}, title) {}

AttrLine::AttrLine(const RlValues& values, std::string_view title)
    : line_("rl=\"" + formatRl(values) + "\" id=\"" + escapeText(title) + '"')
{
}

RlValues AttrLine::rl() const
{
    return parseRl(line_).value_or(RlValues{});
}

std::optional<PnlValues> AttrLine::pnl() const
{
    std::optional<std::string_view> text = rawAttr(line_, "pnl");
    if (!text)
        return std::nullopt;
    PnlValues values{};
    for (int& value : values)
        value = static_cast<int>(scanHex(*text));
    return values;
}

AttrLine& AttrLine::setRl(const RlValues& values)
{
    // Comparing parsed values keeps a line as it is when only the spelling differs, such as "1d 0
    // 3 0" for "1d 0 3". A line without rl equals no values, so it gains an rl even for all zeros.
    return parseRl(line_) == values ? *this : setRaw("rl", formatRl(values));
}

AttrLine& AttrLine::setPnl(const PnlValues& values)
{
    return pnl() == values ? *this : setRaw("pnl", hexList(values));
}

AttrLine& AttrLine::setRaw(std::string_view name, std::string_view escaped)
{
    // The new text is complete before line_ changes, so `escaped` may be a view into this same
    // line.
    const auto old = findAttribute(line_, name);
    if (old && old->value == escaped)
        return *this;
    // A value copied from between single quotes may hold the one character that would end it here.
    const std::string text = std::string(name) + "=\"" + replaceAll(escaped, "\"", quoteReference) + '"';
    // The span runs from the name to the closing quote, so the value ends up in double quotes
    // whatever it had before.
    if (old)
        line_.replace(old->begin, old->end - old->begin, text);
    else if (const size_t place = placeFor(line_, name))
        line_.insert(place, ' ' + text);
    else
        line_.insert(0, line_.empty() ? text : text + ' ');
    return *this;
}

AttrLine& AttrLine::remove(std::string_view name)
{
    if (const auto old = findAttribute(line_, name)) {
        // One blank before the attribute goes with it, so that no double blank stays behind.
        // Removing the first attribute leaves the blank after it, which nextAttribute skips.
        const size_t begin = old->begin > 0 && line_[old->begin - 1] == ' ' ? old->begin - 1 : old->begin;
        line_.erase(begin, old->end - begin);
    }
    return *this;
}

RlValues rlOf(NodeId node)
{
    return parseNodeAttrs(node).rl();
}

ElemType typeOf(NodeId node)
{
    return rlOf(node).kind();
}

int labelOf(NodeId node)
{
    return rlOf(node).label & labelMask;
}

std::string titleOf(NodeId node)
{
    return attrOf(node, "id");
}

std::string attrOf(NodeId node, std::string_view name)
{
    return parseNodeAttrs(node).text(name);
}

std::string rawAttrOf(NodeId node, std::string_view name)
{
    return parseNodeAttrs(node).raw(name);
}

void setRl(NodeId node, const RlValues& values)
{
    setLine(node, parseNodeAttrs(node).setRl(values).str());
}

void setLabel(NodeId node, int label)
{
    // This replaces the whole label value, including the bits above labelMask that labelOf hides.
    // Writing back what labelOf returned therefore clears them.
    RlValues values = rlOf(node);
    values.label = label;
    setRl(node, values);
}

void setFlags(NodeId node, Flags<ElemFlag> flags)
{
    // The other rl values are read and written back; in a node without rl they start as zeros.
    RlValues values = rlOf(node);
    values.flags = flags;
    setRl(node, values);
}

void setAttr(NodeId node, std::string_view name, std::string_view plain)
{
    setRawAttr(node, name, escapeText(plain));
}

void setRawAttr(NodeId node, std::string_view name, std::string_view escaped)
{
    setLine(node, parseNodeAttrs(node).setRaw(name, escaped).str());
}

std::string nodeId(std::string_view line)
{
    return std::string(rawAttr(line, "id").value_or(""));
}

std::string nodeTitle(std::string_view line)
{
    const std::string id = nodeId(line);
    const auto values = parseRl(line);
    // The id of a tag is its name and whatever follows, so the cut is at the first blank or "&#x",
    // whichever comes first: "br" stays whole and "a href=.." becomes "a".
    return values && values->kind() == ElemType::Tag ? id.substr(0, std::min(id.find(' '), id.find("&#x"))) : id;
}

} // namespace tavrik
