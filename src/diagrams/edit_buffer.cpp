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

std::string originalText;

/// A run of bytes of `editBuf`.
struct Span {
    std::size_t from = 0;
    std::size_t to = 0;
};

std::size_t offsetOf(int boundary)
{
    return std::min<std::size_t>(std::max(boundary, 1) - 1, editBuf.size());
}

int boundaryAt(std::size_t offset)
{
    return static_cast<int>(offset) + 1;
}

/// The selection, or the empty span at the caret.
Span selectedSpan()
{
    const std::size_t caret = offsetOf(editCaret);
    const std::size_t anchor = editHasSelection() ? offsetOf(editAnchor) : caret;
    return {std::min(caret, anchor), std::max(caret, anchor)};
}

void replaceSpan(Span span, std::string_view text)
{
    editBuf.replace(span.from, span.to - span.from, text);
    editPlaceCaret(boundaryAt(span.from + text.size()));
}

/// What typing `text` replaces: the selection, or in overwrite mode as many characters as it has.
Span spanReplacedBy(std::string_view text)
{
    Span span = selectedSpan();
    if (overwriteMode && span.from == span.to)
        span.to += firstCharacters(std::string_view(editBuf).substr(span.to), characterCount(text)).size();
    return span;
}

bool fitsInPlaceOf(Span span, std::string_view text)
{
    const std::size_t length = escapeText(std::string(editBuf).replace(span.from, span.to - span.from, text)).size();
    if (length <= maxEditedValue)
        return true;
    printOutf("!The text would be too long: at most %d characters can be stored.\n", maxEditedValue);
    return false;
}

bool caretInsideQuotes()
{
    const std::string_view before = std::string_view(editBuf).substr(0, offsetOf(editCaret));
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
    originalText = text;
    editBuf = std::move(text);
    editPlaceCaret(1);
}

const std::string& editOriginal()
{
    return originalText;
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
    if (const std::size_t caret = offsetOf(editCaret); caret < editBuf.size())
        replaceSpan({caret, nextCharacter(editBuf, caret)}, {});
}

void editDeleteSelection()
{
    if (editHasSelection())
        replaceSpan(selectedSpan(), {});
    editAnchor = 0;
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
    return editCaret != 0 && editAnchor != 0 && editAnchor != editCaret;
}

std::string editSelectedText()
{
    const Span span = selectedSpan();
    return editBuf.substr(span.from, span.to - span.from);
}

bool editCaretLeft()
{
    const std::size_t caret = offsetOf(editCaret);
    if (caret == 0)
        return false;
    editPlaceCaret(boundaryAt(previousCharacter(editBuf, caret)));
    return true;
}

bool editCaretRight()
{
    const std::size_t caret = offsetOf(editCaret);
    if (editCaret == 0 || caret == editBuf.size())
        return false;
    editPlaceCaret(boundaryAt(nextCharacter(editBuf, caret)));
    return true;
}

void editPlaceCaret(int boundary)
{
    editCaret = editAnchor = boundary;
}

void editCaretToEnd()
{
    if (editCaret != 0)
        editPlaceCaret(boundaryAt(editBuf.size()));
}

void editSelectWord()
{
    Span word{offsetOf(editCaret), offsetOf(editCaret)};
    while (word.from > 0 && isWordByte(editBuf[word.from - 1]))
        --word.from;
    while (word.to < editBuf.size() && isWordByte(editBuf[word.to]))
        ++word.to;
    editAnchor = boundaryAt(word.from);
    editCaret = boundaryAt(word.to);
}

void editSelectAll()
{
    if (editCaret == 0)
        return;
    editAnchor = 1;
    editCaret = boundaryAt(editBuf.size());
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
    editAnchor = 0;
}

void editPaste()
{
    std::string text = replaceAll(clipboardText(), "\r\n", "\n");
    if (editElement == fixedRow::cellEditor)
        std::erase(text, ','); // they would spill into the next cells
    if (editCaret != 0 && !text.empty())
        editInsertText(text);
}

} // namespace tavrik
