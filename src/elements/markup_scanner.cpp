/*
 * Cuts a text from front to back into tokens, one for each call of next(), which returns either
 * the text before the next markup or the inside of that markup. Everything read is taken off
 * rest_, and the bodies are views, so the scanned text must outlive them. An empty result means
 * the end, and cutShort_ then tells whether a markup was left unclosed.
 */
#include "elements/markup_scanner.h"

#include "elements/char_class.h"
#include "elements/xml_text.h"
#include "platform/text.h"

namespace tavrik {

namespace {

constexpr auto npos = std::string_view::npos;

/// A "<" that is followed by a blank is text.
size_t findMarkup(std::string_view text)
{
    size_t position = text.find('<');
    // A "<" as the very last character still counts as markup, so the scan ends there as cut
    // short.
    while (position != npos && position + 1 < text.size() && hasClass(text[position + 1], CharClass::Blank))
        position = text.find('<', position + 1);
    return position;
}

} // namespace

std::string_view MarkupToken::name() const
{
    size_t length = 0;
    while (length < body.size() && !hasClass(body[length], CharClass::Blank))
        ++length;
    return body.substr(0, length);
}

std::string MarkupToken::escaped() const
{
    if (type == ElemType::Tag)
        return escapeXml(body, EscapeMode::Tag);
    if (type == ElemType::Data)
        return escapeXml(body, EscapeMode::MarkupText);
    // The other markups know no references. A comment must not end in "--->".
    return escapeText(body) + (type == ElemType::XmlComment && body.ends_with('-') ? " " : "");
}

std::optional<MarkupToken> MarkupScanner::next()
{
    const size_t markup = findMarkup(rest_);
    if (markup == npos)
        return rest_.empty() ? std::nullopt : std::optional(MarkupToken{ElemType::Data, take(rest_.size())});
    if (markup > 0)
        return MarkupToken{ElemType::Data, take(markup)};
    // The order of the frames matters: "<!" also begins a comment and CDATA, so it must be tried
    // last.
    for (const MarkupFrame& frame : markupFrames)
        if (rest_.starts_with(frame.opening))
            return takeFramed(frame);
    return takeTag();
}

std::string_view MarkupScanner::take(size_t count)
{
    // substr clamps the count, so npos takes all that is left.
    const std::string_view taken = rest_.substr(0, count);
    rest_.remove_prefix(taken.size());
    return taken;
}

std::optional<MarkupToken> MarkupScanner::takeFramed(const MarkupFrame& frame)
{
    take(frame.opening.size());
    size_t end = rest_.find(frame.closing);
    // A DOCTYPE may hold further declarations between brackets.
    if (frame.type == ElemType::Doctype && dialect_ == Dialect::Xml && contains(rest_.substr(0, end), "[")) {
        // In `<!DOCTYPE a [<!ENTITY b "c">]>` the first ">" closes the inner declaration, so the
        // search starts again behind the "]".
        const size_t subsetEnd = rest_.find(']');
        end = subsetEnd == npos ? end : rest_.find('>', subsetEnd);
    }
    const MarkupToken token{frame.type, take(end)};
    take(frame.closing.size());
    cutShort_ = end == npos;
    return cutShort_ ? std::nullopt : std::optional(token);
}

size_t MarkupScanner::findTagEnd() const
{
    for (size_t position = 1; position < rest_.size(); ++position) {
        const char c = rest_[position];
        if (c == '>' && (dialect_ == Dialect::Xml || rest_[position - 1] != '?'))
            return position;
        // Jumps to the matching quote: `<a b="x>y">` ends at 10, not at 7. An unpaired quote must
        // break here, since ++ would wrap npos to 0.
        if (dialect_ == Dialect::Xml && (c == '"' || c == '\'') && (position = rest_.find(c, position + 1)) == npos)
            break;
    }
    return npos;
}

std::optional<MarkupToken> MarkupScanner::takeTag()
{
    const size_t end = findTagEnd();
    // substr(1) drops the "<" that next() has made sure of; on an empty view it would throw.
    std::string_view body = take(end).substr(1);
    take(1);
    cutShort_ = end == npos;
    if (cutShort_)
        return std::nullopt;
    if (body.starts_with('/'))
        return MarkupToken{ElemType::Tag, body.substr(1), TagForm::Closing};
    if (body.ends_with('/'))
        return MarkupToken{ElemType::Tag, body.substr(0, body.size() - 1), TagForm::Empty};
    return MarkupToken{ElemType::Tag, body, TagForm::Opening};
}

} // namespace tavrik
