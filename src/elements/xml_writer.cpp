/*
 * Writes nodes, one call each, as XML text, either as vqzt elements or as the foreign markup they
 * were read from. Each node first closes the open elements of its own level and deeper ones, then
 * finishes the tag of its parent. An opening tag is left without its end until the next call shows
 * whether it has content, which decides between ">" and "/>". The stack of open elements supplies
 * the closing names and the indent, and finish closes what is left and hands the text over.
 */
#include "elements/xml_writer.h"

#include "elements/attr_line.h"
#include "elements/char_class.h"
#include "elements/markup_scanner.h"
#include "platform/text.h"

#include <algorithm>
#include <utility>

namespace tavrik {

namespace {

constexpr auto npos = std::string_view::npos;

/// Appends an attribute line. Its texts are escaped already, save for what a careless caller left.
void appendXmlText(std::string& out, std::string_view line)
{
    // Between an opening and a closing mark lies an attribute value of a foreign tag, where ">"
    // and the apostrophe are escaped as well.
    bool betweenMarks = false;
    // Text is copied in runs: in "a<b" the "<" at 1 appends "a" and its reference and sets copied
    // to 2, and the end appends "b".
    size_t copied = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        std::string_view reference;
        if (c == '<') {
            reference = "&lt;";
        } else if (c == '&' && !beginsReference(line.substr(i))) {
            reference = "&amp;";
        } else if (static_cast<signed char>(c) < 0 && isQuoteMark(line, i)) {
            reference = straightQuote(c) == '"' ? "&quot;" : "&apos;";
            betweenMarks = c == openDoubleMark || c == openSingleMark;
        } else if (betweenMarks && (c == '>' || c == '\'')) {
            reference = c == '>' ? "&gt;" : "&apos;";
        } else {
            continue;
        }
        out.append(line.substr(copied, i - copied)).append(reference);
        copied = i + 1;
    }
    out += line.substr(copied);
}

/// Undo ids mean nothing in a file: their digits become zeros. A setting keeps its list number in that place.
std::string withoutUndoId(std::string_view line)
{
    std::string text(line);
    const std::string_view rl = rawAttr(text, "rl").value_or("");
    const size_t blank = leadingRun(rl, CharClass::HexDigit).size();
    if (blank == 0 || !rl.substr(blank).starts_with(' ') || parseRl(line)->kind() == ElemType::Setting)
        return text;
    // The digits are a view into the copy, so their offset from its start is where the zeros go.
    // Overwriting keeps the length: "1a 2f" becomes "1a 00".
    const std::string_view digits = leadingRun(rl.substr(blank + 1), CharClass::HexDigit);
    std::fill_n(text.begin() + (digits.data() - text.data()), digits.size(), '0');
    return text;
}

/// Character data needs only "<" and "&" escaped. References of the page's own, such as "&nbsp;", stay.
std::string textSource(std::string_view id)
{
    std::string source;
    // Each round copies the text up to the next "&" and decides about that one. "&quot;" becomes a
    // plain quote and "&lt;" stays escaped. A ">" is escaped only after "]]", since XML forbids
    // "]]>" in character data.
    for (size_t start = id.find('&'); start != npos; start = id.find('&')) {
        source += id.substr(0, start);
        id.remove_prefix(start);
        const std::optional<Reference> reference = referenceAt(id);
        // When there is no known reference only the "&" is passed, so a name such as "nbsp;" is
        // copied with the text that follows.
        const size_t length = reference ? reference->length : 1;
        if (!reference)
            source += beginsAnyReference(id) ? "&" : "&amp;";
        else if (const std::string plain = plainText(id.substr(0, length));
                 plain == "<" || plain == "&" || (plain == ">" && source.ends_with("]]")))
            source += escapeText(plain);
        else if (!id.starts_with("&#x0d;&#x0a;"))
            source += plain;
        id.remove_prefix(length);
    }
    return straightenQuotes(source.append(id));
}

/// Files are saved in UTF-8, whatever they were read from, and their declaration must say so.
std::string declaringUtf8(std::string instruction)
{
    // The value is a view into the instruction, which gives the place to replace. The blank after
    // "xml" keeps out others such as xml-stylesheet, and a declaration that names no encoding
    // stays as it is.
    const auto encoding = rawAttr(instruction, "encoding");
    if (instruction.starts_with("xml ") && encoding && !equalsNoCase(*encoding, "utf-8"))
        instruction.replace(static_cast<size_t>(encoding->data() - instruction.data()), encoding->size(), "UTF-8");
    return instruction;
}

size_t findQuoteMark(std::string_view text)
{
    for (size_t i = 0; i < text.size(); ++i)
        if (isQuoteMark(text, i))
            return i;
    return npos;
}

} // namespace

std::string tagSource(std::string_view id)
{
    // A tag that was edited has straight quotes.
    const std::string marked =
        findQuoteMark(id) == npos ? escapeXml(xmlUnescape(id), EscapeMode::Tag) : std::string(id);
    // Marks show where the values lie. Text outside them is decoded, while a value keeps its
    // references, so that a quote inside it, held as "&quot;", cannot end it early. A value whose
    // closing mark is missing runs to the end and still gets its second quote.
    std::string_view rest = marked;
    std::string source;
    for (size_t opening = findQuoteMark(rest); opening != npos; opening = findQuoteMark(rest)) {
        const size_t closing = std::min(findClosingQuote(rest, opening), rest.size());
        const char quote = straightQuote(rest[opening]);
        source += plainText(rest.substr(0, opening)) + quote;
        source += straightenQuotes(rest.substr(opening + 1, closing - opening - 1)) + quote;
        rest.remove_prefix(std::min(closing + 1, rest.size()));
    }
    return source + plainText(rest);
}

// Takes the nodes in preorder. For a, its child b and then c beside a, the calls write "<a", then
// "><b", then "/></a><c", apart from line breaks and indents.
void XmlWriter::add(NodeId node, std::string_view line, int level)
{
    // This must come before endOpeningTag: an element without children still has its tag open here
    // and gets "/>". What is still unfinished afterwards is the parent.
    closeFrom(level);
    endOpeningTag();
    if (kindOf(node) != NodeKind::Markup)
        return addElement(line, level);

    const ElemType type = parseRl(line).value_or(RlValues{}).kind();
    const std::string_view id = rawAttr(line, "id").value_or("");
    if (type == ElemType::Data) {
        out_ += textSource(id);
        afterText_ = true;
    } else if (const auto* frame = std::ranges::find(markupFrames, type, &MarkupFrame::type);
               frame != std::end(markupFrames)) {
        startLine();
        out_.append(frame->opening);
        out_.append(type == ElemType::Instruction ? declaringUtf8(plainText(id)) : plainText(id))
            .append(frame->closing);
    } else if (id.empty() || type == ElemType::DataRow || type == ElemType::ProgramRow) {
        addElement(line, level);
    } else {
        const std::string tag = tagSource(id);
        const std::string_view name = MarkupToken{ElemType::Tag, tag}.name();
        // The name goes onto the stack for the closing tag; the rest of the tag, its attributes,
        // is appended from behind the name.
        openElement(name, level);
        out_.append(tag, name.size());
    }
}

void XmlWriter::addRoot(std::string_view line)
{
    // Ending the tag at once leaves closeFrom nothing to shorten to "/>".
    addElement(line, 0);
    endOpeningTag();
}

void XmlWriter::closeFrom(int level)
{
    while (!open_.empty() && open_.back().level >= level) {
        const std::string name = std::move(open_.back().name);
        // The element leaves the stack before startLine counts the depth, so the closing tag is
        // indented like its opening one.
        open_.pop_back();
        if (std::exchange(tagUnfinished_, false)) {
            out_ += "/>";
        } else {
            startLine();
            out_.append("</").append(name).append(">");
        }
    }
}

std::string XmlWriter::finish()
{
    closeFrom(0);
    // A text at the end keeps its own line ends.
    if (!out_.empty() && !afterText_)
        out_ += '\n';
    // The text is moved out, so this is the last call on a writer.
    return std::move(out_);
}

/// A tag follows a text directly, since white space would become part of the text.
void XmlWriter::startLine()
{
    if (std::exchange(afterText_, false))
        return;
    // Deeper elements are indented no further, or a deep file would grow by its depth on every line.
    constexpr size_t deepestIndent = 64;
    if (!out_.empty())
        out_ += '\n';
    for (size_t depth = std::min(baseDepth_ + open_.size(), deepestIndent); depth > 0; --depth)
        out_ += indent_;
}

void XmlWriter::endOpeningTag()
{
    if (std::exchange(tagUnfinished_, false))
        out_ += '>';
}

void XmlWriter::openElement(std::string_view name, int level)
{
    startLine();
    // The line is started before the element is pushed, so the indent counts its ancestors only.
    out_.append("<").append(name);
    open_.push_back({level, std::string(name)});
    tagUnfinished_ = true;
}

void XmlWriter::addElement(std::string_view line, int level)
{
    openElement("vqzt", level);
    out_ += ' ';
    appendXmlText(out_, withoutUndoId(line));
}

} // namespace tavrik
