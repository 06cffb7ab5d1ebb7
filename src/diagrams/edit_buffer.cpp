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

std::size_t offsetOf(int boundary)
{
    return std::min<std::size_t>(std::max(boundary, 1) - 1, editBuffer.text.size());
}

int boundaryAt(std::size_t offset)
{
    return static_cast<int>(offset) + 1;
}

/// The selection, or the empty span at the caret.
Span selectedSpan()
{
    const std::size_t caret = offsetOf(editBuffer.caret);
    const std::size_t anchor = editHasSelection() ? offsetOf(editBuffer.anchor) : caret;
    return {std::min(caret, anchor), std::max(caret, anchor)};
}

void replaceSpan(Span span, std::string_view text)
{
    editBuffer.text.replace(span.from, span.to - span.from, text);
    editPlaceCaret(boundaryAt(span.from + text.size()));
}

/// What typing `text` replaces: the selection, or in overwrite mode as many characters as it has.
Span spanReplacedBy(std::string_view text)
{
    Span span = selectedSpan();
    if (editBuffer.overwrite && span.from == span.to)
        span.to += firstCharacters(std::string_view(editBuffer.text).substr(span.to), characterCount(text)).size();
    return span;
}

bool fitsInPlaceOf(Span span, std::string_view text)
{
    const std::size_t length =
        escapeText(std::string(editBuffer.text).replace(span.from, span.to - span.from, text)).size();
    if (length <= maxEditedValue)
        return true;
    printOutf("!The text would be too long: at most %d characters can be stored.\n", maxEditedValue);
    return false;
}

bool caretInsideQuotes()
{
    const std::string_view before = std::string_view(editBuffer.text).substr(0, offsetOf(editBuffer.caret));
    const std::size_t opened = before.rfind(openQuote);
    return opened != std::string_view::npos && before.find(closeQuote, opened) == std::string_view::npos;
}

/// An attribute's value starts between a pair of curly quotes.
void insertQuotePair()
{
    const std::string pair = std::string(openQuote).append(closeQuote);
    if (const Span caret = selectedSpan(); fitsInPlaceOf(caret, pair)) {
        replaceSpan(caret, pair);
        editCaretLeft();
    }
}

bool isWordByte(char byte)
{
    const auto code = static_cast<unsigned char>(byte);
    return code > 0x7F || std::isalnum(code) || byte == '_' || byte == '.';
}

} // namespace

void startEditBuffer(std::string text)
{
    editBuffer.original = text;
    editBuffer.text = std::move(text);
    editPlaceCaret(1);
}

const std::string& editOriginal()
{
    return editBuffer.original;
}

bool editInsertText(std::string_view text)
{
    const Span span = spanReplacedBy(text);
    if (!fitsInPlaceOf(span, text))
        return false;
    replaceSpan(span, text);
    return true;
}

bool editInsertChar(char32_t character)
{
    std::string text;
    appendUtf8(text, character);
    if (!editInsertText(text))
        return false;
    if (character == '=' && editElement != 0 && elem(editElement).is(ElemType::Tag) && !caretInsideQuotes())
        insertQuotePair();
    return true;
}

void editDeleteChar()
{
    if (const std::size_t caret = offsetOf(editBuffer.caret); caret < editBuffer.text.size())
        replaceSpan({caret, nextCharacter(editBuffer.text, caret)}, {});
}

void editDeleteSelection()
{
    if (editHasSelection())
        replaceSpan(selectedSpan(), {});
    editBuffer.anchor = 0;
}

void editDeleteForward()
{
    if (editHasSelection())
        editDeleteSelection();
    else
        editDeleteChar();
}

void editBackspace()
{
    if (editHasSelection())
        editDeleteSelection();
    else if (editCaretLeft())
        editDeleteChar();
}

bool editHasSelection()
{
    return editBuffer.caret != 0 && editBuffer.anchor != 0 && editBuffer.anchor != editBuffer.caret;
}

std::string editSelectedText()
{
    const Span span = selectedSpan();
    return editBuffer.text.substr(span.from, span.to - span.from);
}

bool editCaretLeft()
{
    const std::size_t caret = offsetOf(editBuffer.caret);
    if (caret == 0)
        return false;
    editPlaceCaret(boundaryAt(previousCharacter(editBuffer.text, caret)));
    return true;
}

bool editCaretRight()
{
    const std::size_t caret = offsetOf(editBuffer.caret);
    if (editBuffer.caret == 0 || caret == editBuffer.text.size())
        return false;
    editPlaceCaret(boundaryAt(nextCharacter(editBuffer.text, caret)));
    return true;
}

void editPlaceCaret(int boundary)
{
    editBuffer.caret = editBuffer.anchor = boundary;
}

void editCaretToEnd()
{
    if (editBuffer.caret != 0)
        editPlaceCaret(boundaryAt(editBuffer.text.size()));
}

void editSelectWord()
{
    Span word{offsetOf(editBuffer.caret), offsetOf(editBuffer.caret)};
    while (word.from > 0 && isWordByte(editBuffer.text[word.from - 1]))
        --word.from;
    while (word.to < editBuffer.text.size() && isWordByte(editBuffer.text[word.to]))
        ++word.to;
    editBuffer.anchor = boundaryAt(word.from);
    editBuffer.caret = boundaryAt(word.to);
}

void editSelectAll()
{
    if (editBuffer.caret == 0)
        return;
    editBuffer.anchor = 1;
    editBuffer.caret = boundaryAt(editBuffer.text.size());
}

void editCut()
{
    if (editHasSelection())
        setClipboardText(editSelectedText());
    editDeleteSelection();
}

void editCopy()
{
    if (editHasSelection())
        setClipboardText(editSelectedText());
    editBuffer.anchor = 0;
}

void editPaste()
{
    std::string text = replaceAll(clipboardText(), "\r\n", "\n");
    if (editElement == fixedRow::cellEditor)
        std::erase(text, ','); // they would spill into the next cells
    if (editBuffer.caret != 0 && !text.empty())
        editInsertText(text);
}

} // namespace tavrik
