#include "elements/readers.h"

#include "elements/attr_line.h"
#include "elements/base64.h"
#include "elements/char_class.h"
#include "elements/documents.h"
#include "elements/markup_scanner.h"
#include "elements/messages.h"
#include "elements/tree_edit.h"
#include "platform/codecs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <algorithm>
#include <fmt/format.h>
#include <iterator>
#include <utility>
#include <vector>

namespace tavrik {

namespace {

constexpr auto npos = std::string_view::npos;
constexpr std::string_view elementName = "vqzt";
constexpr std::string_view bareLine = "rl=\"0\"";

/// Follows the quotes of the tags of a text, to tell what a quote mark stands for.
class QuoteTracker {
public:
    void pass(char c, char following)
    {
        if (!inTag_)
            inTag_ = c == '<' && hasClass(following, CharClass::Letter);
        else if (quote_)
            quote_ = c == quote_ ? 0 : quote_;
        else if (c == '"' || c == '\'')
            quote_ = c;
        else
            inTag_ = c != '>';
        openedByMark_ = openedByMark_ && quote_;
    }

    bool inTag() const { return inTag_; }

    /// A mark is a straight quote, unless that would end a value which a straight quote began.
    std::string passMark(char mark)
    {
        const char quote = straightQuote(mark);
        if (quote == quote_ && !openedByMark_)
            return quote == '"' ? "&quot;" : "&apos;";
        openedByMark_ = openedByMark_ || !quote_;
        pass(quote, 0);
        return std::string(1, quote);
    }

private:
    bool inTag_ = false;
    char quote_ = 0;
    bool openedByMark_ = false;
};

/// The encoding that an XML declaration names ("<?xml version="1.0" encoding="koi8-r"?>"); empty for none.
std::string declaredEncoding(std::string_view bytes)
{
    if (!bytes.starts_with("<?xml"))
        return {};
    const std::string_view declaration = bytes.substr(0, bytes.find("?>"));
    const std::size_t word = declaration.find("encoding");
    const std::size_t open = word == std::string_view::npos ? word : declaration.find_first_of("\"'", word);
    if (open == std::string_view::npos)
        return {};
    const std::size_t close = declaration.find(declaration[open], open + 1);
    return close == std::string_view::npos ? std::string()
                                           : std::string(declaration.substr(open + 1, close - open - 1));
}

/// The text of a file in an encoding that its declaration names, other than UTF-8 and the Windows-1252 that a file
/// which is not UTF-8 is read in anyway.
std::optional<std::string> declaredText(std::string_view bytes)
{
    const auto codec = codecName(declaredEncoding(bytes));
    if (!codec || *codec == "utf_8" || *codec == "cp1252" || *codec == "latin_1")
        return std::nullopt;
    return decodeWith(*codec, bytes);
}

/// The bytes of an element file as UTF-8, with straight quotes around the values of tags.
std::string decodeElementText(std::string bytes)
{
    if (const TextEncoding encoding = encodingOf(bytes); isWideEncoding(encoding))
        return decodeText(std::move(bytes), encoding);
    if (isValidUtf8(bytes))
        return decodeText(std::move(bytes));
    if (auto declared = declaredText(bytes))
        return std::move(*declared);
    const bool isUtf8 = isValidUtf8(straightenQuotes(bytes));
    std::string text;
    QuoteTracker quotes;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // In a tag the marks stand for the quotes of values; in text they are the curly quotes of Windows-1252.
        const bool isMark = isUtf8 ? isQuoteMark(bytes, i) : isQuoteMark({&bytes[i], 1}, 0);
        if (isMark && quotes.inTag()) {
            text += quotes.passMark(bytes[i]);
            continue;
        }
        quotes.pass(bytes[i], bytes[i + 1]);
        if (isUtf8 && !isMark)
            text += bytes[i];
        else
            appendUtf8(text, windows1252Character(static_cast<unsigned char>(bytes[i])));
    }
    return decodeText(std::move(text));
}

std::optional<std::string> fileText(const std::string& path)
{
    std::optional<std::string> bytes = readFile(normalPath(path));
    if (!bytes) {
        printOutf("!Cannot locate XML file: %s (%s)\n", path, readFailureReason());
        return std::nullopt;
    }
    return decodeElementText(std::move(*bytes));
}

std::string memoryText(std::string_view given)
{
    std::string text(given);
    std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < ' '; });
    return decodeElementText(std::move(text));
}

/// The inside of a tag with one blank for each run of white space outside its quotes.
std::string withSingleBlanks(std::string_view body)
{
    std::string text;
    text.reserve(body.size());
    for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == '"' || c == '\'') {
            const size_t closing = std::min(body.find(c, i + 1), body.size() - 1);
            text += body.substr(i, closing - i + 1);
            i = closing;
        } else if (!hasClass(c, CharClass::Blank)) {
            text += c;
        } else if (!text.empty() && text.back() != ' ') {
            text += ' ';
        }
    }
    return text;
}

/// Only an element named exactly so is ours; "vqztdata" or "vqzt:x" is foreign markup, kept whole.
bool isElement(const MarkupToken& token)
{
    return token.type == ElemType::Tag && token.name() == elementName;
}

bool makesNode(const MarkupToken& token)
{
    if (token.type == ElemType::Data)
        return std::ranges::any_of(token.body, [](char c) { return static_cast<unsigned char>(c) > ' '; });
    return token.form != TagForm::Closing;
}

/// The attribute line of a token's node.
std::string lineFor(MarkupToken token)
{
    if (isElement(token)) {
        std::string line = withSingleBlanks(token.body).erase(0, elementName.size() + 1);
        return line.empty() ? std::string(bareLine) : line;
    }
    const std::string tag = token.type == ElemType::Tag ? withSingleBlanks(token.body) : "";
    if (token.type == ElemType::Tag)
        token.body = tag;
    return fmt::format(R"(rl="{:x}" id="{}")", static_cast<int>(token.type), token.escaped());
}

int levelAfter(const MarkupToken& token, int level)
{
    const int step = token.form == TagForm::Opening ? 1 : token.form == TagForm::Closing ? -1 : 0;
    return std::clamp(level + step, 0, deepestLevel);
}

/// Moves a scanner to the outermost element when that is one of ours; otherwise the text is foreign XML.
bool skipToElements(MarkupScanner& scanner)
{
    MarkupScanner before = scanner;
    for (MarkupScanner ahead = scanner; const auto token = ahead.next(); before = ahead) {
        if (token->type != ElemType::Tag || token->form == TagForm::Closing)
            continue;
        if (isElement(*token))
            scanner = before;
        return isElement(*token);
    }
    return false;
}

/// Pairs closing tags with the open elements. A closing tag that closes nothing, or the outermost element of ours
/// while more elements follow, is left out and reported: read as it stands, it would start a second root, whose
/// rules the diagram would not show and whose file would not be XML.
class TagBalance {
public:
    TagBalance(std::string_view text, std::string_view source) : text_(text), source_(source) {}
    TagBalance(const TagBalance&) = delete;
    TagBalance& operator=(const TagBalance&) = delete;
    ~TagBalance()
    {
        if (reports_ > shownReports)
            printOutf("!The XML file %s has %d such places in all.\n", source_, reports_);
    }

    int level() const { return static_cast<int>(std::min<size_t>(open_.size(), deepestLevel)); }
    bool complete() const { return open_.empty(); }

    /// Follows a token that the scanner has just passed.
    void pass(const MarkupToken& token, const MarkupScanner& after)
    {
        if (token.type != ElemType::Tag || token.form == TagForm::Empty)
            return;
        const std::string_view name = token.name();
        if (token.form == TagForm::Opening) {
            open_.emplace_back(name);
            return;
        }
        // A closing tag may end inner elements that were left open, but a file that leaves many open is no XML.
        const auto searched = open_.rbegin() + std::min<std::ptrdiff_t>(std::ssize(open_), deepestMismatch);
        const auto match = std::find(open_.rbegin(), searched, name);
        if (match == searched)
            return report(after, fmt::format("</{}> closes no open element and is left out", name));
        if (closesOurRootEarly(name, after))
            return report(after, fmt::format("</{}> would close the outermost element early and is left out", name));
        if (match != open_.rbegin())
            report(after, fmt::format("<{}> is not closed before </{}>", open_.back(), name));
        open_.erase(std::prev(match.base()), open_.end());
    }

private:
    static constexpr int shownReports = 10;
    static constexpr std::ptrdiff_t deepestMismatch = 64;

    size_t offsetOf(const MarkupScanner& after) const { return text_.size() - after.rest().size(); }

    bool closesOurRootEarly(std::string_view name, MarkupScanner after)
    {
        if (open_.size() != 1 || name != elementName)
            return false;
        if (!contentEnd_) { // found once, so that many stray tags cost no more than one
            contentEnd_ = offsetOf(after);
            for (MarkupScanner ahead = after; const auto token = ahead.next();)
                if (token->type == ElemType::Tag ? token->form != TagForm::Closing
                                                 : token->type == ElemType::Data && makesNode(*token))
                    contentEnd_ = offsetOf(ahead);
        }
        return offsetOf(after) < *contentEnd_;
    }

    void report(const MarkupScanner& after, std::string_view what)
    {
        const size_t offset = offsetOf(after);
        line_ += std::count(text_.begin() + static_cast<std::ptrdiff_t>(counted_),
                            text_.begin() + static_cast<std::ptrdiff_t>(offset), '\n');
        counted_ = offset;
        if (++reports_ <= shownReports)
            printOutf("!Line %d of the XML file %s: %s.\n", line_, source_, what);
    }

    std::string_view text_;
    std::string_view source_;
    std::vector<std::string_view> open_; ///< views into the text, which outlives the balance
    std::optional<size_t> contentEnd_;
    int reports_ = 0;
    size_t counted_ = 0; ///< the line ends before this offset are counted in line_
    long line_ = 1;
};

struct ReadResult {
    NodeId last = noNode;
    bool complete = true;
};

ReadResult readTree(DocSlot& document, std::string_view text, std::string_view source)
{
    MarkupScanner scanner(text, MarkupScanner::Dialect::Xml);
    bool needsRoot = !skipToElements(scanner);
    TagBalance balance(text, source);
    NodeId last = noNode;
    while (const auto token = scanner.next()) {
        if (makesNode(*token)) {
            if (std::exchange(needsRoot, false))
                addReadNode(document, bareLine, 0, NodeKind::Markup);
            last = addReadNode(document, lineFor(*token), balance.level(),
                               isElement(*token) ? NodeKind::Element : NodeKind::Markup);
        }
        balance.pass(*token, scanner);
    }
    return {last, balance.complete() && !scanner.cutShort()};
}

/// Returns whether the text was complete.
bool readDataset(std::string_view text, NodeId root, std::string_view source)
{
    constexpr int rowLevel = 2;
    MarkupScanner scanner(text, MarkupScanner::Dialect::Xml);
    TagBalance balance(text, source);
    NodeId previous = root;
    RelCode relation = RelCode::OnlyChild;
    int level = 0;
    while (const auto token = scanner.next()) {
        if (makesNode(*token) && token->type == ElemType::Data && previous != root) {
            insertNamed(lineFor(*token), previous, RelCode::OnlyChild, NodeKind::Markup);
        } else if (makesNode(*token) && isElement(*token)) {
            const AttrLine line(lineFor(*token));
            const bool isProgram = line.rl().kind() == ElemType::ProgramRow;
            previous =
                insertNamed(line.str(), previous, relation, isProgram ? NodeKind::ProgramRow : NodeKind::Element);
            relation = level >= rowLevel ? RelCode::After : relation;
        }
        level = isElement(*token) ? levelAfter(*token, level) : level;
        balance.pass(*token, scanner);
    }
    return balance.complete() && !scanner.cutShort();
}

void reportIncomplete(const std::string& path)
{
    printOutf("!XML file ends inside an element: %s\n", path);
}

/// Adds the elements that stand anywhere in the text of a button.
void readButtonElements(DocSlot& document, std::string_view text)
{
    int level = 1;
    for (size_t start = text.find('<'); start != npos; start = text.find('<', start + 1)) {
        MarkupScanner scanner(text.substr(start), MarkupScanner::Dialect::Xml);
        const auto token = scanner.next();
        if (!token || !isElement(*token))
            continue;
        if (token->form == TagForm::Closing) {
            level = std::max(level - 1, 1);
            continue;
        }
        const AttrLine line(lineFor(*token));
        level = line.rl().kind() == ElemType::Rule ? 0 : level;
        addReadNode(document, line.str(), level, NodeKind::Element);
        level = std::max(levelAfter(*token, level), 1);
        start += token->body.size();
    }
}

} // namespace

NodeId addReadNode(DocSlot& document, std::string_view line, int level, NodeKind kind)
{
    return ++document.nodesRead > document.readLimit ? noNode : document.addNode(line, level, kind);
}

std::optional<NodeId> readElemFile(DocSlot& document, const std::string& path)
{
    const auto text = fileText(path);
    if (!text)
        return std::nullopt;
    const ReadResult result = readTree(document, *text, path);
    if (!result.complete)
        reportIncomplete(path);
    return result.last;
}

NodeId readElemText(DocSlot& document, std::string_view text)
{
    const std::string plain = memoryText(text);
    return readTree(document, plain, "in memory").last;
}

bool readElemFileAt(const std::string& path, const std::function<NodeId()>& openRoot)
{
    const auto text = fileText(path);
    if (text && !readDataset(*text, openRoot(), path))
        reportIncomplete(path);
    return text.has_value();
}

void readElemTextAt(std::string_view text, NodeId root)
{
    const std::string plain = memoryText(text);
    readDataset(plain, root, "in memory");
}

std::optional<NodeId> readRtfNode(DocSlot& document, const std::string& path)
{
    constexpr std::string_view markerStart = "$[!mark,";
    constexpr std::string_view markerEnd = "$[!last]";
    constexpr int rtfSubtype = 0x77;

    const auto rtf = readFile(normalPath(path));
    if (!rtf) {
        printOutf("!Cannot locate RTF file: %s (%s)\n", path, readFailureReason());
        return std::nullopt;
    }
    const NodeId first =
        addReadNode(document, AttrLine(withSubtype(ElemType::Rule, rtfSubtype), "").str(), 0, NodeKind::Element);
    for (size_t start = rtf->find(markerStart); start != npos; start = rtf->find(markerStart, start)) {
        const size_t headEnd = rtf->find(']', start);
        start = rtf->find(markerEnd, headEnd);
        if (start == npos)
            break;
        std::string packed = rtf->substr(headEnd + 1, start - headEnd - 1);
        std::erase_if(packed, [](char c) { return hasClass(c, CharClass::LineEnd); });
        readButtonElements(document, decodeElementText(unpackBytes(packed).value_or("")));
    }
    return first;
}

} // namespace tavrik
