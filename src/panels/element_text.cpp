#include "panels/element_text.h"

#include "elements/documents.h"
#include "elements/element_rows.h"
#include "elements/fixed_rows.h"
#include "panels/frame_items.h"
#include "platform/text.h"
#include "shell/canvas_geometry.h"
#include "shell/edit_buffer.h"
#include "shell/flag_words.h"
#include "shell/interaction.h"
#include "shell/panel_view_state.h"
#include "shell/settings.h"
#include "shell/shell.h"

#include <algorithm>
#include <deque>

namespace tavrik {
namespace {

constexpr int defaultLineLimit = 345;
constexpr int panelViewMargins = 40;
/// In less room than this, labels would wrap every few letters.
constexpr int narrowestLineLimit = 100;
constexpr int lineSlack = 20;
constexpr int narrowestLabel = 30;
constexpr int operatorIconRoom = 30;
constexpr int roomWithoutIcons = 8;

constexpr char32_t pilcrow = U'¶';
constexpr char32_t middleDot = U'·';

bool isBreakPoint(char32_t c)
{
    return c == ' ' || c == '\t' || c == ',' || c == '/';
}

int lineLimit(int row)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    const Element& element = elem(row);
    if (isEditField(element))
        return element.pnl1;
    const bool inDiagram = row >= firstDocumentRow && row < firstPanelRow;
    const int limit = (inDiagram ? geometry.laidOutViewWidth : shell().panelState().width) - panelViewMargins;
    return limit < narrowestLineLimit ? defaultLineLimit : limit;
}

bool textIsHidden(int row)
{
    return documents().current().displayFlags.has(DisplayFlag::ShrinkElements) &&
           row != shell().interaction().edit.row && row >= levelFirst[curLevel] && row < firstPanelRow &&
           !isEditField(elem(row));
}

int roomForIcon(int row)
{
    const Element& element = elem(row);
    if (settings().sys1Flags.has(Sys1::RunOnDll))
        return roomWithoutIcons;
    if (!hasIconRoom(element) || isGroupBox(element) || row == fixedRow::hintBox)
        return 0;
    return element.is(ElemType::Operator) ? operatorIconRoom : iconRoom;
}

void startLineAt(MeasuredText& measured, std::size_t start)
{
    if (start != measured.lineStarts.back() || isLineEnd(measured.text[start]))
        measured.lineStarts.push_back(start);
}

bool startsLine(std::string_view text, std::size_t at)
{
    return isLineEnd(text[at]) && (text[at] != '\n' || at == 0 || text[at - 1] != '\r');
}

/// A line's width is estimated from its length.
void breakLines(MeasuredText& measured, int limit)
{
    const std::string& text = measured.text;
    const int charWidth = slotMetrics(measured.font).charWidth;
    std::size_t lastBreak = 0;
    int characters = 0;
    // Most characters are a byte of their own; the others take a call to find their end.
    const auto next = [&text](std::size_t at) {
        return static_cast<unsigned char>(text[at]) < 0x80 ? at + 1 : nextCharacter(text, at);
    };
    for (std::size_t at = 0; at < text.size(); at = next(at), ++characters) {
        const std::size_t lineStart = measured.lineStarts.back();
        if (isLineEnd(text[at])) {
            if (startsLine(text, at)) {
                startLineAt(measured, at);
                characters = 0;
            }
            continue;
        }
        if (isBreakPoint(static_cast<unsigned char>(text[at])))
            lastBreak = at;
        if (characters * charWidth + lineSlack > limit) {
            const std::size_t start = lastBreak > lineStart ? lastBreak : at;
            startLineAt(measured, start);
            characters = static_cast<int>(characterCount(std::string_view(text).substr(start, at - start)));
        }
    }
}

/// The first character from `from` on, and before `end`, before which the line from `start` is too wide; `end` when
/// there is none. A line only grows with its characters, so steps that double and then halve find it in a few
/// measurements, where one for each character would cost the square of the line's length.
std::size_t firstOverflow(const MeasuredText& measured, std::size_t start, std::size_t from, std::size_t end, int limit)
{
    const auto overflows = [&](std::size_t at) { return at >= end || measured.extent(start, at) + lineSlack > limit; };
    std::vector<std::size_t> starts{from};
    const auto startAt = [&](std::size_t index) {
        while (starts.size() <= index && starts.back() < end)
            starts.push_back(nextCharacter(measured.text, starts.back()));
        return std::min(starts[std::min(index, starts.size() - 1)], end);
    };
    if (overflows(from))
        return std::min(from, end);
    std::size_t fits = 0;
    std::size_t step = 1;
    while (!overflows(startAt(fits + step))) {
        fits += step;
        step *= 2;
    }
    std::size_t over = fits + step;
    while (over - fits > 1) {
        const std::size_t middle = fits + (over - fits) / 2;
        (overflows(startAt(middle)) ? over : fits) = middle;
    }
    return startAt(over);
}

/// An edit field measures its lines.
void breakMeasuredLines(MeasuredText& measured, int limit)
{
    const std::string& text = measured.text;
    const auto nextLineEnd = [&](std::size_t from) { return std::min(text.find_first_of("\r\n", from), text.size()); };
    for (std::size_t at = 0, end = nextLineEnd(0); at < text.size();) {
        if (at > end)
            end = nextLineEnd(at);
        const std::size_t lineStart = measured.lineStarts.back();
        if (const std::size_t over = firstOverflow(measured, lineStart, at, end, limit); over < end) {
            std::size_t lastBreak = over;
            while (lastBreak > lineStart && !isBreakPoint(static_cast<unsigned char>(text[lastBreak])))
                --lastBreak;
            startLineAt(measured, lastBreak > lineStart ? lastBreak : over);
            at = nextCharacter(text, over);
            continue;
        }
        if (end == text.size())
            break;
        if (startsLine(text, end))
            startLineAt(measured, end);
        at = end + 1;
    }
}

char32_t closingQuote(char32_t opening)
{
    switch (opening) {
    case U'“':
        return U'”';
    case U'‘':
        return U'’';
    case '"':
    case '\'':
        return opening;
    default:
        return 0;
    }
}

/// What besides its text decides how a label is broken and measured.
struct LabelMeasure {
    QFont face;
    bool editField = false;
    int lineLimit = 0;
    int iconRoom = 0;

    bool operator==(const LabelMeasure&) const = default;
};

/// A long label has thousands of lines, each shaped to be measured, and the layout and the painters measure it several
/// times over for one change of the diagram. A cache keeps the last few long ones, with what they were measured for.
constexpr std::size_t shortestRememberedLabel = 1 << 16;
constexpr std::size_t rememberedLabels = 4;

struct RememberedLabel {
    LabelMeasure how;
    MeasuredText measured;
};

std::deque<RememberedLabel>& longLabels()
{
    static std::deque<RememberedLabel> labels;
    return labels;
}

bool measuredAlike(const MeasuredText& a, const MeasuredText& b)
{
    return a.font == b.font && a.showsControls == b.showsControls && a.showsBlanks == b.showsBlanks && a.text == b.text;
}

const MeasuredText* rememberedLabel(const MeasuredText& unmeasured, const LabelMeasure& how)
{
    if (unmeasured.text.size() < shortestRememberedLabel)
        return nullptr;
    for (const RememberedLabel& label : longLabels())
        if (label.how == how && measuredAlike(label.measured, unmeasured))
            return &label.measured;
    return nullptr;
}

void rememberLabel(const MeasuredText& measured, const LabelMeasure& how)
{
    if (measured.text.size() < shortestRememberedLabel)
        return;
    std::deque<RememberedLabel>& labels = longLabels();
    if (labels.size() == rememberedLabels)
        labels.pop_front();
    labels.push_back({how, measured});
}

} // namespace

std::size_t MeasuredText::lineEnd(int line) const
{
    return line < lineBreaks() ? lineStarts[line + 1] : text.size();
}

int MeasuredText::lineOf(std::size_t position) const
{
    return static_cast<int>(std::lower_bound(lineStarts.begin() + 1, lineStarts.end(), position) - lineStarts.begin()) -
           1;
}

std::string MeasuredText::shown(std::size_t from, std::size_t to) const
{
    const bool startsLaterLine = std::binary_search(lineStarts.begin() + 1, lineStarts.end(), from);
    if (startsLaterLine && text[from] == ' ' && !showsControls && !showsBlanks)
        ++from; // the blank at which the line wrapped would indent it

    std::string result;
    const std::size_t end = std::min(to, text.size());
    result.reserve(end - std::min(from, end));
    const auto isPlain = [](char c) { return c > ' ' && static_cast<unsigned char>(c) < 0x80; };
    while (from < end) {
        // Most characters are shown as they are, a run of them at once.
        const std::size_t plainEnd = std::find_if_not(text.begin() + static_cast<std::ptrdiff_t>(from),
                                                      text.begin() + static_cast<std::ptrdiff_t>(end), isPlain) -
                                     text.begin();
        result.append(text, from, plainEnd - from);
        if ((from = plainEnd) >= end)
            break;
        const std::size_t at = from;
        const char32_t c = decodeUtf8(text, from);
        const bool endsPair = c == '\n' && at > 0 && text[at - 1] == '\r';
        if (c > ' ')
            appendUtf8(result, c);
        else if (c == ' ')
            appendUtf8(result, showsBlanks ? middleDot : c);
        else if (showsControls)
            appendUtf8(result, isLineEnd(text[at]) && !endsPair ? pilcrow : middleDot);
        else if (!isLineEnd(text[at]))
            result += ' ';
    }
    return result;
}

int MeasuredText::extent(std::size_t from, std::size_t to) const
{
    return textWidth(font, shown(from, to));
}

/// The boundary before the first character whose middle lies at `x` or beyond. Widths grow along the line, so steps
/// that double and then halve find it in a few measurements; one for each character would cost the square of the
/// distance from the start of the line.
std::size_t MeasuredText::positionAt(int line, int x) const
{
    line = std::clamp(line, 0, lineBreaks());
    const std::size_t start = lineStarts[line];
    const std::size_t end = lineEnd(line);
    std::vector<std::size_t> boundaries{start};
    const auto boundary = [&](std::size_t index) {
        while (boundaries.size() <= index && boundaries.back() < end)
            boundaries.push_back(nextCharacter(text, boundaries.back()));
        return boundaries[std::min(index, boundaries.size() - 1)];
    };
    // Past the last character counts as reached.
    const auto reached = [&](std::size_t index) {
        return boundary(index) >= end || (extent(start, boundary(index)) + extent(start, boundary(index + 1))) / 2 >= x;
    };
    std::size_t below = 0; // the characters before this one all lie before `x`
    std::size_t step = 1;
    while (!reached(below + step - 1)) {
        below += step;
        step *= 2;
    }
    std::size_t first = below + step - 1;
    while (first > below) {
        const std::size_t middle = below + (first - below) / 2;
        if (reached(middle))
            first = middle;
        else
            below = middle + 1;
    }
    return boundary(first);
}

std::string elementLabel(int row)
{
    EditBuffer& editBuffer = shell().interaction().edit;
    return row == editBuffer.row ? editBuffer.text : elemTitle(row);
}

bool hasIconRoom(const Element& element)
{
    return element.icon != 0 || element.pixelText != 0 || element.is(ElemType::Url);
}

FontSlot labelFont(int row)
{
    if (isGroupBox(elem(row)))
        return FontSlot::Small;
    return elem(row).flags.has(ElemFlag::Monospaced) ? FontSlot::Mono : FontSlot::Label;
}

MeasuredText sizeElementText(FontSlot font, std::string text, int row)
{
    const Element& element = elem(row);
    MeasuredText measured;
    measured.font = font;
    measured.showsControls = row != 0 && row == shell().interaction().edit.row;
    measured.showsBlanks = element.is(ElemType::Literal);
    if (!textIsHidden(row))
        measured.text = std::move(text);
    const LabelMeasure how{slotFont(font), isEditField(element), lineLimit(row), roomForIcon(row)};
    if (const MeasuredText* known = rememberedLabel(measured, how))
        return *known;
    if (how.editField)
        breakMeasuredLines(measured, how.lineLimit);
    else
        breakLines(measured, how.lineLimit);

    int widest = narrowestLabel;
    for (int line = 0; line <= measured.lineBreaks(); ++line)
        widest = std::max(widest, measured.extent(measured.lineStarts[line], measured.lineEnd(line)));
    measured.width = widest + how.iconRoom;
    rememberLabel(measured, how);
    return measured;
}

std::vector<TagPart> classifyTagText(std::string_view text)
{
    std::vector<TagPart> parts;
    TagPart part = TagPart::Name;
    char32_t closer = 0;
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = decodeUtf8(text, at);
        if (part == TagPart::Value) {
            part = c == closer ? TagPart::AfterValue : part;
        } else if (isBreakPoint(c) || c == '\n') {
            part = part == TagPart::Name || part == TagPart::AfterValue ? TagPart::Separator : part;
        } else if (part == TagPart::Equals && closingQuote(c) != 0) {
            part = TagPart::Value;
            closer = closingQuote(c);
        } else if (c == '=') {
            part = TagPart::Equals;
        } else if (part == TagPart::Separator) {
            part = TagPart::Attribute;
        }
        parts.resize(at, part);
    }
    return parts;
}

} // namespace tavrik
