/*
 * Splits a panel element's label into lines, measures them and paints them. Measuring and painting
 * both go through panelLines, so they break the text alike and leave out the same hidden suffixes.
 * Painting also changes state: it stores the line count in the element, and it resolves a waiting
 * click into a caret position or a chosen list line, because the place of each line is worked out
 * only there.
 */
#include "diagrams/edit_buffer.h"
#include "diagrams/element_edit.h"
#include "diagrams/element_text.h"
#include "diagrams/frame_items.h"
#include "diagrams/geometry.h"
#include "diagrams/interaction.h"
#include "elements/element_rows.h"
#include "panels/view/element_state.h"
#include "panels/view/panel_element.h"
#include "platform/text.h"
#include "shell/shell.h"
#include "ui/paint_set.h"

#include <algorithm>

namespace tavrik {
namespace {

constexpr FontSlot panelFont = FontSlot::Small;
/// A line may end in a hidden suffix, which runs from the first of these marks to the second.
constexpr char suffixStart = '\x1F';
// A line break also ends a suffix, so one without its closing mark cannot swallow the next line.
constexpr std::string_view suffixEnds = "\x1E\n\r";
constexpr std::string_view lineEnds = "\x1F\n\r";

struct PanelLine {
    // Zero-based offset into the whole label, hidden suffixes included, so that caret positions
    // fit the stored text.
    std::size_t start = 0;
    std::string_view text;
    bool dimmed = false; ///< The suffix of the line before has an "a".
};

// The lines are views into the given text, so the label must outlive them.
std::vector<PanelLine> panelLines(std::string_view text)
{
    std::vector<PanelLine> lines;
    bool dimmed = false;
    // Equality is allowed so that an empty label, or one ending in a break, still yields a last
    // empty line. Two letters, CR LF, two letters, a suffix holding "a" with both its marks, and
    // two more letters give lines at 0, 4 and 9, the third one dimmed.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find_first_of(lineEnds, start), text.size());
        lines.push_back({start, text.substr(start, end - start), dimmed});
        std::size_t last = end;
        if (end < text.size() && text[end] == suffixStart)
            last = std::min(text.find_first_of(suffixEnds, end), text.size());
        dimmed = contains(text.substr(end, last - end), "a");
        // CR LF counts as one break. At the end of the text this steps past its size, which ends
        // the loop.
        start = last + (text.substr(last).starts_with("\r\n") ? 2 : 1);
    }
    return lines;
}

int firstLineY(const Element& element, const Rect& box, int lines)
{
    const int lineHeight = slotMetrics(panelFont).lineHeight;
    const int height = lines * lineHeight;
    if (itemKind(element) == ItemKind::EditField || itemKind(element) == ItemKind::TextBox) {
        // Scrolling counts only once the lines fill the box. With height 61 and line height 12 the
        // limit is 5: four lines ignore pnl6, while five lines with pnl6 at 2 start 24 higher.
        const bool scrolls = lines >= (box.height() - 1) / lineHeight;
        return box.top + textInset - (scrolls ? element.pnl6 * lineHeight : 0);
    }
    if (itemFlags(element).has(ItemFlag::AlignTop))
        return box.top + textInset;
    if (itemFlags(element).has(ItemFlag::AlignBottom))
        return box.bottom - height - textInset;
    return (box.top + box.bottom - height) / 2 + 1;
}

// Centred wins over AlignRight when both flags are set. Without either, a TextBlock starts 2 from
// the edge and other kinds one character width.
int lineX(const Element& element, const Rect& box, int width)
{
    if (itemFlags(element).has(ItemFlag::Centred))
        return (box.left + box.right - width) / 2;
    if (itemFlags(element).has(ItemFlag::AlignRight))
        return box.right - width - textInset;
    return box.left + (itemKind(element) == ItemKind::TextBlock ? 2 : slotMetrics(panelFont).charWidth);
}

/// Where a line lies is known only while it is drawn, so the click that opened the row waits until then.
void takeClick(int row, const PanelLine& line, int number, int x)
{
    EditBuffer& editBuffer = shell().interaction().edit;
    Interaction& interaction = shell().interaction();
    // Cleared first, so a click is handled once and not again at the next painting.
    interaction.caretClickElement = 0;
    // A list below the current level takes the line number instead of a caret. A click on a row
    // that is neither such a list nor being edited has no further effect.
    if (itemFlags(elem(row)).has(ItemFlag::List) && row < levelFirst[curLevel]) {
        elem(row).pnl6 = number;
    } else if (row == editBuffer.row) {
        const MeasuredText measured{.text = std::string(line.text), .font = panelFont};
        // The caret is one-based, the offsets are zero-based: a click after two characters of a
        // line starting at 4 gives 7.
        editBuffer.placeCaret(static_cast<int>(line.start + measured.positionAt(0, interaction.mouse.x - x)) + 1);
    }
}

void drawEditedLine(Painter& painter, const PanelLine& line, Point at)
{
    EditBuffer& editBuffer = shell().interaction().edit;
    const int height = painter.metrics().charHeight;
    painter.fill({at.x - 2, at.y - 1, at.x + painter.textWidth(line.text) + textInset, at.y + height + 1}, colorWhite);
    painter.text(at.x, at.y, line.text);
    // Callers must make sure that the caret is above 0, or the unsigned value would wrap around.
    const auto caret = static_cast<std::size_t>(editBuffer.caret - 1);
    // The caret may stand just behind the last character. A line of two characters starting at 4
    // shows carets 5 to 7; a caret inside a hidden suffix is not drawn.
    if (caret < line.start || caret > line.start + line.text.size())
        return;
    const int x = at.x + painter.textWidth(line.text.substr(0, caret - line.start));
    painter.setPen(penMark);
    painter.line(x, at.y - 2, x, at.y + height + 2);
}

} // namespace

// Both sides start with one inset, so three lines of height 12 need 36 plus textInset.
Point panelTextSize(int row)
{
    const std::string text = elementLabel(row);
    Point size{textInset, textInset};
    for (const PanelLine& line : panelLines(text)) {
        size.x = std::max(size.x, textWidth(panelFont, line.text) + textInset);
        size.y += slotMetrics(panelFont).lineHeight;
    }
    return size;
}

void drawPanelText(Painter& painter, int row, const Rect& box)
{
    EditBuffer& editBuffer = shell().interaction().edit;
    Interaction& interaction = shell().interaction();
    Element& element = elem(row);
    const std::string text = elementLabel(row);
    const std::vector<PanelLine> lines = panelLines(text);
    element.lineCount = static_cast<int>(lines.size());

    const bool hovered = isHovered(row);
    if (hovered && itemKind(element) == ItemKind::Button && touches(box, interaction.mouse.x, interaction.mouse.y)) {
        painter.setPen(penGreen);
        painter.setBrush(brushGrey);
        painter.rectangle(paintedRect(element));
    }
    painter.setFont(panelFont);
    const int lineHeight = painter.metrics().lineHeight;
    const int top = firstLineY(element, box, element.lineCount);
    for (int number = 0; number < element.lineCount; ++number) {
        const PanelLine& line = lines[number];
        const Point at{lineX(element, box, painter.textWidth(line.text)), top + number * lineHeight};
        // Only the height of the click is compared, so a click beside the text still picks the
        // line. It is taken before the line is drawn, so the new caret can show at once.
        if (row == interaction.caretClickElement && interaction.mouse.y >= at.y &&
            interaction.mouse.y < at.y + lineHeight)
            takeClick(row, line, number, at.x);
        // Lines that start outside the box are skipped, which hides those scrolled past the top.
        if (at.y <= box.top || at.y >= box.bottom)
            continue;
        painter.setTextColor(hovered && line.dimmed ? colorDim : colorBlack);
        if (row == editBuffer.row && editBuffer.caret > 0)
            drawEditedLine(painter, line, at);
        else
            painter.text(at.x, at.y, line.text, box);
    }
}

} // namespace tavrik
