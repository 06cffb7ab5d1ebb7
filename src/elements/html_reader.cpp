#include "elements/readers.h"

#include "elements/attr_line.h"
#include "elements/base64.h"
#include "elements/char_class.h"
#include "elements/documents.h"
#include "elements/find_path.h"
#include "elements/markup_scanner.h"
#include "elements/messages.h"
#include "platform/codecs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <fmt/format.h>

#include <cctype>
#include <unordered_map>
#include <utility>

namespace tavrik {

namespace {

/// What the tag table says of an element, above the type in its entry's first rl value.
enum class HtmlFlag : Word {
    Empty = 0x100,           ///< never holds anything
    MayStayOpen = 0x200,     ///< holds what follows even without a closing tag
    EndsDefinition = 0x4000, ///< closes an open dd or dt
    EndsTableCell = 0x10000, ///< closes an open td or tr
};

using TagTable = std::unordered_map<std::string, Flags<HtmlFlag>>;

/// Nodes read from HTML carry this subtype.
constexpr int htmlSubtype = 1;
/// Pages that nest deeper are reported.
constexpr size_t usualDepth = 256;

TagTable collectTagTable()
{
    TagTable table;
    for (const NodeId entry : selectPath("/tavrik/html/*").value_or(std::vector<NodeId>())) {
        const std::string title = titleOf(entry);
        table.emplace(title.substr(0, title.find(' ')),
                      Flags<HtmlFlag>::fromRaw(static_cast<Word>(rlOf(entry).type) >> 8));
    }
    return table;
}

struct PageToken : MarkupToken {
    bool hasClosingTag = false;
};

size_t findScriptEnd(std::string_view text)
{
    size_t position = text.find("</");
    while (position != std::string_view::npos && !startsWithNoCase(text.substr(position), "</script"))
        position = text.find("</", position + 1);
    return position;
}

/// Hands `take` each token of a page, the text of a script as one token after its opening tag.
template <typename Take>
void forEachPageToken(std::string_view page, Take&& take)
{
    bool scriptsEnd = true;
    for (MarkupScanner scanner(page, MarkupScanner::Dialect::Html); const auto token = scanner.next();) {
        take(*token);
        if (token->form != TagForm::Opening || !scriptsEnd || toLower(token->name()) != "script")
            continue;
        const size_t end = findScriptEnd(scanner.rest());
        scriptsEnd = end != std::string_view::npos;
        take(MarkupToken{ElemType::Data, scanner.take(scriptsEnd ? end : 0)});
    }
}

/// Whether each token of a page is an opening tag that a closing tag pairs with: the nearest open tag of its name.
/// The tokens themselves are read again as the page is built, so that no more than a bit of each is kept.
std::vector<bool> closedTags(std::string_view page)
{
    std::vector<bool> closed;
    std::unordered_map<std::string, std::vector<size_t>> unclosed;
    forEachPageToken(page, [&](const MarkupToken& token) {
        closed.push_back(false);
        if (token.form == TagForm::Empty)
            return;
        std::vector<size_t>& open = unclosed[toLower(token.name())];
        if (token.form == TagForm::Opening) {
            open.push_back(closed.size() - 1);
        } else if (!open.empty()) {
            closed[open.back()] = true;
            open.pop_back();
        }
    });
    return closed;
}

class PageBuilder {
public:
    explicit PageBuilder(DocSlot& document) : document_(document) {}

    void add(const PageToken& token)
    {
        if (token.type == ElemType::Data)
            addText(token.body);
        else if (token.type == ElemType::Tag)
            addTag(token);
        else
            addMarkup(token);
    }

    size_t level() const { return open_.size(); }

private:
    void addNode(std::string_view line) const
    {
        addReadNode(document_, line, static_cast<int>(level()), NodeKind::Markup);
    }

    /// White space is dropped at the start and after a space.
    void addText(std::string_view body) const
    {
        std::string text;
        for (const char c : body)
            if (!hasClass(c, CharClass::Blank) || !(text.empty() || text.back() == ' '))
                text += c;
        if (!text.empty())
            addNode(AttrLine(withSubtype(ElemType::Data, htmlSubtype), "")
                        .setRaw("id", escapeXml(text, EscapeMode::MarkupText))
                        .str());
    }

    std::string addMarkup(const MarkupToken& token) const
    {
        const auto type = static_cast<int>(withSubtype(token.type, htmlSubtype));
        std::string line = fmt::format(R"(rl="{:x} 0 0 0" id="{}")", type, token.escaped());
        addNode(line);
        return line;
    }

    void addTag(const PageToken& token)
    {
        std::string name = toLower(token.name());
        const Flags<HtmlFlag> flags = matchHtmlEntry(name);
        if (token.form == TagForm::Closing) {
            if (!flags.has(HtmlFlag::Empty) && !open_.empty())
                open_.pop_back();
            return;
        }
        if (endsParent(flags))
            open_.pop_back();
        const std::string line = addMarkup(token);
        if (name.empty())
            printOutf("Empty tag: [%s]\n", line);
        else if (token.form == TagForm::Opening && !flags.has(HtmlFlag::Empty) &&
                 (token.hasClosingTag || flags.has(HtmlFlag::MayStayOpen)))
            openLevel(std::move(name));
    }

    Flags<HtmlFlag> matchHtmlEntry(const std::string& name) const
    {
        const auto entry = table_.find(name);
        return entry == table_.end() ? Flags<HtmlFlag>() : entry->second;
    }

    bool endsParent(Flags<HtmlFlag> flags) const
    {
        if (open_.empty())
            return false;
        const std::string& parent = open_.back();
        return (flags.has(HtmlFlag::EndsDefinition) && (parent == "dd" || parent == "dt")) ||
               (flags.has(HtmlFlag::EndsTableCell) && (parent == "td" || parent == "tr"));
    }

    void openLevel(std::string name)
    {
        if (level() > usualDepth && !std::exchange(depthReported_, true)) {
            std::string stack;
            for (size_t each = 0; each < level(); ++each)
                stack += encodeToken(static_cast<int>(each)) + '<' + open_[each] + '>';
            printOutf("LEVEL:%3d  [%s]  +%s\n", level(), stack, name);
        }
        if (level() < deepestLevel)
            open_.push_back(std::move(name));
    }

    DocSlot& document_;
    TagTable table_ = collectTagTable();
    std::vector<std::string> open_;
    bool depthReported_ = false;
};

} // namespace

bool readHtml(DocSlot& document, const std::string& path)
{
    const auto page = readFile(normalPath(path));
    if (page)
        readHtmlText(document, *page);
    else
        printOutf("!Cannot locate XML file: %s (%s)\n", path, readFailureReason());
    return page.has_value();
}

namespace {

/// The encoding that the page's head names, as "<meta charset=...>" or its "content" does, among the first bytes that
/// a browser looks at for it; empty for none.
std::string declaredCharset(std::string_view page)
{
    constexpr std::size_t bytesLooked = 1024;
    const std::string head = toLower(page.substr(0, bytesLooked));
    const std::size_t meta = head.find("<meta");
    const std::size_t word = meta == std::string::npos ? std::string::npos : head.find("charset=", meta);
    if (word == std::string::npos)
        return {};
    std::size_t start = word + 8;
    while (start < head.size() && (head[start] == '"' || head[start] == '\'' || head[start] == ' '))
        ++start;
    std::size_t end = start;
    while (end < head.size() && (std::isalnum(static_cast<unsigned char>(head[end])) || head[end] == '-' ||
                                 head[end] == '_' || head[end] == '.' || head[end] == ':'))
        ++end;
    return head.substr(start, end - start);
}

/// A page in the encoding it names, where that is neither UTF-8 nor the guess that text which is not UTF-8 gets.
std::string pageText(std::string_view page)
{
    if (const std::string charset = declaredCharset(page); !charset.empty() && !isValidUtf8(page)) {
        if (const auto codec = codecName(charset)) {
            if (auto text = decodeWith(*codec, page))
                return std::move(*text);
        }
    }
    return decodeText(std::string(page));
}

} // namespace

void readHtmlText(DocSlot& document, std::string_view page)
{
    const std::string text = pageText(page);
    PageBuilder builder(document);
    addReadNode(document, "rl=\"0\"", 0, NodeKind::Markup);
    const std::vector<bool> closed = closedTags(text);
    size_t index = 0;
    forEachPageToken(text, [&](const MarkupToken& token) { builder.add({token, closed[index++]}); });
    if (builder.level() > usualDepth)
        printOutf("!Number of levels: %d.", builder.level());
}

} // namespace tavrik
