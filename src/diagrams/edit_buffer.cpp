/*
 * Edits one text held as UTF-8 bytes, with a caret and a selection anchor. Both are boundaries
 * counted from 1, where 0 means there is none; helpers turn them into byte offsets and back.
 * Typing and pasting go through `insertText`, which refuses a text too long to store and leaves
 * the buffer as it was. Changes to the text end in `replaceSpan`, which also puts caret and anchor
 * together behind the new text.
 */
#include "diagrams/edit_buffer.h"

#include "elements/element_rows.h"
#include "elements/fixed_rows.h"
#include "elements/messages.h"
#include "elements/xml_text.h"
#include "platform/text.h"
#include "shell/clipboard.h"

#include <algorithm>
#include <cctype>

namespace tavrik {
namespace {

constexpr std::string_view openQuote = "“";
constexpr std::string_view closeQuote = "”";

/// A run of bytes of the edited text.
struct Span {
    std::size_t from = 0;
    std::size_t to = 0;
};

std::size_t offsetOf(const EditBuffer& buffer, int boundary)
{
    // Clamps at both ends: in a text of 3 bytes, boundaries 0 and 1 give offset 0, and 9 gives 3.
    return std::min<std::size_t>(std::max(boundary, 1) - 1, buffer.text.size());
}

int boundaryAt(std::size_t offset)
{
    return static_cast<int>(offset) + 1;
}

/// The selection, or the empty span at the caret.
Span selectedSpan(const EditBuffer& buffer)
{
    const std::size_t caret = offsetOf(buffer, buffer.caret);
    const std::size_t anchor = buffer.hasSelection() ? offsetOf(buffer, buffer.anchor) : caret;
    return {std::min(caret, anchor), std::max(caret, anchor)};
}

void replaceSpan(EditBuffer& buffer, Span span, std::string_view text)
{
    buffer.text.replace(span.from, span.to - span.from, text);
    buffer.placeCaret(boundaryAt(span.from + text.size()));
}

/// What typing `text` replaces: the selection, or in overwrite mode as many characters as it has.
Span spanReplacedBy(const EditBuffer& buffer, std::string_view text)
{
    Span span = selectedSpan(buffer);
    // Counts characters, not bytes, so that a letter of several bytes is overwritten whole. A
    // selection is replaced as it is, even in overwrite mode.
    if (buffer.overwrite && span.from == span.to)
        span.to += firstCharacters(std::string_view(buffer.text).substr(span.to), characterCount(text)).size();
    return span;
}

bool fitsInPlaceOf(const EditBuffer& buffer, Span span, std::string_view text)
{
    // Measured on a copy and after escaping, since the escaped form can be longer than what the
    // user sees.
    const std::size_t length =
        escapeText(std::string(buffer.text).replace(span.from, span.to - span.from, text)).size();
    if (length <= maxEditedValue)
        return true;
    printOutf("!The text would be too long: at most %d characters can be stored.\n", maxEditedValue);
    return false;
}

bool caretInsideQuotes(const EditBuffer& buffer)
{
    const std::string_view before = std::string_view(buffer.text).substr(0, offsetOf(buffer, buffer.caret));
    // Only the last opening quote before the caret counts: after `a=“b` the caret is inside, after
    // `a=“b”` it is outside.
    const std::size_t opened = before.rfind(openQuote);
    return opened != std::string_view::npos && before.find(closeQuote, opened) == std::string_view::npos;
}

/// An attribute's value starts between a pair of curly quotes.
void insertQuotePair(EditBuffer& buffer)
{
    const std::string pair = std::string(openQuote).append(closeQuote);
    if (const Span caret = selectedSpan(buffer); fitsInPlaceOf(buffer, caret, pair)) {
        replaceSpan(buffer, caret, pair);
        // `replaceSpan` leaves the caret behind the closing quote; one character back is between
        // the two.
        buffer.caretLeft();
    }
}

bool isWordByte(char byte)
{
    const auto code = static_cast<unsigned char>(byte);
    // Bytes above 0x7F belong to characters of several bytes, which therefore are never split. The
    // unsigned code also keeps negative values from `isalnum`.
    return code > 0x7F || std::isalnum(code) || byte == '_' || byte == '.';
}

} // namespace

void EditBuffer::start(std::string begun)
{
    // Has to be copied before `begun` is moved from.
    original = begun;
    text = std::move(begun);
    placeCaret(1);
}

bool EditBuffer::insertText(std::string_view typed)
{
    const Span span = spanReplacedBy(*this, typed);
    if (!fitsInPlaceOf(*this, span, typed))
        return false;
    replaceSpan(*this, span, typed);
    return true;
}

bool EditBuffer::insertChar(char32_t character)
{
    std::string typed;
    appendUtf8(typed, character);
    if (!insertText(typed))
        return false;
    // Inside quotes an equals sign is part of the value and gets no pair. When the pair would not
    // fit, the sign itself stays.
    if (character == '=' && row != 0 && elem(row).is(ElemType::Tag) && !caretInsideQuotes(*this))
        insertQuotePair(*this);
    return true;
}

void EditBuffer::deleteChar()
{
    if (const std::size_t at = offsetOf(*this, caret); at < text.size())
        replaceSpan(*this, {at, nextCharacter(text, at)}, {});
}

void EditBuffer::deleteSelection()
{
    if (hasSelection())
        replaceSpan(*this, selectedSpan(*this), {});
    anchor = 0;
}

void EditBuffer::deleteForward()
{
    if (hasSelection())
        deleteSelection();
    else
        deleteChar();
}

void EditBuffer::backspace()
{
    if (hasSelection())
        deleteSelection();
    else if (caretLeft())
        deleteChar();
}

bool EditBuffer::hasSelection() const
{
    return caret != 0 && anchor != 0 && anchor != caret;
}

std::string EditBuffer::selectedText() const
{
    const Span span = selectedSpan(*this);
    return text.substr(span.from, span.to - span.from);
}

bool EditBuffer::caretLeft()
{
    const std::size_t at = offsetOf(*this, caret);
    if (at == 0)
        return false;
    placeCaret(boundaryAt(previousCharacter(text, at)));
    return true;
}

bool EditBuffer::caretRight()
{
    const std::size_t at = offsetOf(*this, caret);
    // Without a caret the offset is also 0, so this test keeps the key from creating one.
    if (caret == 0 || at == text.size())
        return false;
    placeCaret(boundaryAt(nextCharacter(text, at)));
    return true;
}

void EditBuffer::placeCaret(int boundary)
{
    caret = anchor = boundary;
}

void EditBuffer::caretToEnd()
{
    if (caret != 0)
        placeCaret(boundaryAt(text.size()));
}

void EditBuffer::selectWord()
{
    // Grows both ways from the caret: in `foo bar` with the caret at 2, the anchor becomes 1 and
    // the caret 4. With no word byte on either side both end up equal, which is no selection.
    Span word{offsetOf(*this, caret), offsetOf(*this, caret)};
    while (word.from > 0 && isWordByte(text[word.from - 1]))
        --word.from;
    while (word.to < text.size() && isWordByte(text[word.to]))
        ++word.to;
    anchor = boundaryAt(word.from);
    caret = boundaryAt(word.to);
}

void EditBuffer::selectAll()
{
    if (caret == 0)
        return;
    anchor = 1;
    caret = boundaryAt(text.size());
}

void EditBuffer::cut()
{
    if (hasSelection())
        setClipboardText(selectedText());
    deleteSelection();
}

void EditBuffer::copy()
{
    if (hasSelection())
        setClipboardText(selectedText());
    // Drops the selection but leaves the caret where it is.
    anchor = 0;
}

void EditBuffer::paste()
{
    std::string pasted = replaceAll(clipboardText(), "\r\n", "\n");
    if (row == fixedRow::cellEditor)
        std::erase(pasted, ','); // they would spill into the next cells
    // An empty clipboard leaves a selection untouched instead of deleting it.
    if (caret != 0 && !pasted.empty())
        insertText(pasted);
}

} // namespace tavrik
