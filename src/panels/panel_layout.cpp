/*
 * Computes where the rows of the current panel stand and which of them show. PageLayout walks down
 * the rows with a running y: body rows stack up, a group shares its line with the groups under it,
 * and a frame floats below its owner without pushing the body down. Its results are page
 * coordinates. layoutPanel then derives the scroll range from them and shifts the rows into view
 * rectangles, which hit testing reads later. Visibility travels in the InBody, InInlineGroup,
 * FoldedAway and Hidden flags.
 */
#include "panels/panel_layout.h"

#include "data/data_slots.h"
#include "data/sheet_rows.h"
#include "panels/panel_rows.h"
#include "panels/panel_table.h"
#include "panels/panel_text.h"
#include "panels/panel_values.h"
#include "panels/subtypes.h"
#include "pylink/python_literal.h"
#include "shell/canvas_geometry.h"
#include "shell/flag_words.h"
#include "shell/settings.h"

namespace tavrik {
namespace {

constexpr int indent = 30;
constexpr int textBoxHeight = 20;
constexpr int groupGap = 10;

int linePitch()
{
    return labelHeight() + textInset;
}

/// What a picture or a frame item, whose fourth panel value is its height, needs beyond a line of text.
int extraHeight(const Element& element)
{
    // A height of 50 adds 30. One of up to 20 fits into the line and adds nothing.
    return std::max(element.pnl4 - textBoxHeight, 0);
}

/// A comment's lines stand closer, since its font is smaller.
int commentSaving(const Element& element)
{
    // Takes off the inset that linePitch() adds to each line, so a comment's line is only
    // labelHeight() high.
    return element.is(ElemType::Comment) ? textInset * (element.lineCount + 1) : 0;
}

bool isPictureGroup(const Element& element)
{
    return element.is(ElemType::Group) && element.pnl3 > 0;
}

int boxWidth(const Element& element)
{
    return isPictureGroup(element) ? element.pnl3 : element.width + 2 * elemPad;
}

int boxHeightOf(const Element& element)
{
    if (isPictureGroup(element))
        return element.pnl4;
    // lineCount holds line breaks, hence the + 1: a value of 2 stands for three lines.
    return textInset + std::max(linePitch() * (element.lineCount + 1) - commentSaving(element), textBoxHeight);
}

void measure(int row, int viewWidth)
{
    constexpr int operatorMargin = 120;
    constexpr int margin = 80;
    constexpr int narrowestLine = 80;
    Element& element = elem(row);
    // In a view 400 wide, an Operator at level 2 has 400 - 120 - 60 = 220 for its text. Deep
    // levels in a narrow view can bring this below zero, which is why the line is never wrapped at
    // less than 80.
    const int room = viewWidth - (element.is(ElemType::Operator) ? operatorMargin : margin) - indent * element.level;
    const MeasuredText& text = wrapPanelText(row, std::max(room, narrowestLine));
    element.width = text.width;
    element.lineCount = text.lineBreaks();
}

void markDisabled(Element& element)
{
    // Looking at the direct parent is enough. Rows are marked from the top down, so the parent
    // already carries what it inherited itself.
    const Element& parent = elem(element.localParent);
    const bool inherited =
        element.localParent != 0 && (parent.is(ElemType::UncheckedBox) || parent.routeFlags.has(RouteFlag::Disabled));
    element.routeFlags.set(RouteFlag::Disabled,
                           inherited || (element.is(ElemType::Operator) && element.flags.has(ElemFlag::Locked)));
}

void fillColumnField(int row)
{
    // Writes the sheet column marked X into the field as a Python index expression, such as
    // df['age'] for a sheet identifier df and a column age. The field stays as it is without a
    // sheet or a marked column.
    const DataSlot& sheet = curSheetSlot();
    // The search skips entry 0. Subtracting begin() turns the result into a column index, which
    // equals maxSheetColumns when no column is marked.
    const auto field =
        std::find(sheet.columnMark.begin() + 1, sheet.columnMark.end(), ColumnMark::X) - sheet.columnMark.begin();
    if (sheet.root == noNode || field == maxSheetColumns)
        return;
    // The sheet may have fewer names than there are marks, so the index is checked again.
    if (const std::vector<std::string> names = sheetColumnNames(sheet.root); field < std::ssize(names))
        setFieldValue(row, sheetIdentifier(sheet.name) + "[" + pythonLiteral(names[field]) + "]");
}

/// The room above and below a row of the body.
struct Spacing {
    int above = 0;
    int below = 0;
};

Spacing spacingOf(int row)
{
    const Element& element = elem(row);
    // The row above exists, because the body starts one row after the panel's first.
    const bool repeatsType = elem(row - 1).is(element.kind());
    switch (element.kind()) {
    case ElemType::TextField:
    case ElemType::ResultField:
        return {.above = 4, .below = 4};
    case ElemType::CodeLine:
        return {.above = 6};
    case ElemType::OptionGroup:
        return {.above = 2};
    case ElemType::Comment:
        // The negative room pulls the next row up by what the closer lines saved, since step_ is
        // counted with the full linePitch().
        return {.above = 2, .below = -commentSaving(element)};
    case ElemType::Operator:
        return {.above = repeatsType ? 0 : 2, .below = 2};
    case ElemType::Results:
        return {.below = 4};
    case ElemType::Popup: {
        const bool opensOnCode = !element.flags.has(ElemFlag::Folded) && elem(row + 1).is(ElemType::CodeLine);
        return {.above = repeatsType ? 6 : 12, .below = opensOnCode ? 8 : 4};
    }
    default:
        return {};
    }
}

/// Places the rows from the top of the page down.
class PageLayout {
public:
    // The first row below the panel's own row sets the level that is not indented, until a new
    // line of groups changes it.
    PageLayout(Panel& panel, int viewWidth)
        : panel_(panel), viewWidth_(viewWidth), baseLevel_(elem(panel.firstElem + 1).level)
    {
    }

    /// Returns the y of the last row.
    int run()
    {
        // The flags are cleared for rows that will not be placed too. Otherwise a frame could find
        // its owner still marked InBody by the last layout.
        for (int row = panel_.firstElem + 1; row < panel_.endElem; ++row) {
            elem(row).behaviourFlags.clear({Behaviour::InBody, Behaviour::InInlineGroup});
            markDisabled(elem(row));
        }
        for (int row = panel_.firstElem + 1; row < panel_.endElem;)
            row = elem(row).is(ElemType::Frame) ? placeFrame(row) : placeInBody(row);
        // step_ already leads to the row after the last one, so one row height is taken off. An
        // inline frame that reaches further down wins.
        return std::max(y_ + pendingHeight_ + step_ - panelRowHeight, lowestInline_);
    }

private:
    /// Hides a row below a collapsed one, and shows it again.
    bool decideShown(Element& element)
    {
        // FoldedAway marks the rows that folding has hidden. A row that has both flags here but
        // not that mark was hidden for another reason and stays so.
        if (element.flags.hasAll({ElemFlag::Hidden, ElemFlag::InsertsLines}) &&
            !element.behaviourFlags.has(Behaviour::FoldedAway))
            return false;
        // If a row of level 1 is collapsed, the rows of level 2 and 3 after it are hidden. The
        // next row of level 1 shows again and sets foldLevel_ anew.
        const bool foldedAway = foldLevel_ && element.level > *foldLevel_;
        element.behaviourFlags.set(Behaviour::FoldedAway, foldedAway);
        element.flags.set(ElemFlag::Hidden, foldedAway);
        if (foldedAway)
            return false;
        const bool folds = element.flags.has(ElemFlag::Folded) &&
                           isOneOf(element.type, {ElemType::Popup, ElemType::ResultField, ElemType::CodeLine,
                                                  ElemType::OptionGroup, ElemType::Operator});
        foldLevel_ = folds ? std::optional(element.level) : std::nullopt;
        // A read-only CodeLine may be left out here, but foldLevel_ is already set, so a collapsed
        // one still hides its children.
        return !element.is(ElemType::CodeLine) || !element.flags.has(ElemFlag::ReadOnly) ||
               settings().sys1Flags.has(Sys1::ShowElementParameters);
    }

    int placeInBody(int row)
    {
        Element& element = elem(row);
        if (!decideShown(element))
            return row + 1;
        element.behaviourFlags.set(Behaviour::InBody);
        measure(row, viewWidth_);
        // The extra height of a line of groups is added once a row leaves that line. Deeper rows
        // are still under it and leave the height pending.
        if (element.level <= baseLevel_)
            y_ += std::exchange(pendingHeight_, 0);
        if (element.is(ElemType::Group)) {
            placeGroup(element);
        } else {
            const Spacing spacing = spacingOf(row);
            element.x = std::max((element.level - baseLevel_) * indent, element.is(ElemType::Operator) ? indent : 0);
            // From y_ = 100 and step_ = 24, a one-line TextField stands at 128 and leaves y_ at
            // 132. The next row comes at 156 plus its own room above.
            element.y = y_ + step_ + spacing.above;
            y_ = element.y + spacing.below + extraHeight(element);
        }
        freeX_ = element.x + boxWidth(element) + groupGap;
        step_ = linePitch() * element.lineCount + panelRowHeight;
        return row + 1;
    }

    /// The groups under a group stand in one line with it.
    void placeGroup(Element& group)
    {
        constexpr int roomAbove = 6;
        // A group under another group takes the next free x and leaves y_ alone, which keeps both
        // in one line. Any other group starts a new line at the left, and its level becomes the
        // one that is not indented.
        if (elem(group.localParent).is(ElemType::Group)) {
            group.x = freeX_;
        } else {
            y_ += step_ + roomAbove;
            group.x = groupGap;
            baseLevel_ = group.level;
        }
        group.y = y_;
        // The tallest picture in the line decides.
        pendingHeight_ = std::max(pendingHeight_, extraHeight(group));
    }

    /// A frame floats below the row that owns it: an Operator, or the group that was clicked. Returns the next row.
    int placeFrame(int row)
    {
        constexpr int frameLeft = 26;
        constexpr int contentLeft = 36;
        constexpr int padding = 4;
        constexpr int roomForStrip = 45;
        const int end = subtreeEnd(row, panel_.endElem);
        Element& frame = elem(row);
        const Element& owner = elem(frame.localParent);
        // The owner stands above its frame, so its flags are already those of this layout. Members
        // of a frame that stays closed get no place flag and end up with an empty rectangle.
        if ((row != panel_.inlineFrame && !owner.is(ElemType::Operator)) || !isShown(owner, Behaviour::InBody) ||
            (owner.is(ElemType::Operator) && owner.flags.has(ElemFlag::Folded)))
            return end;

        frame.x = frameLeft;
        // y_ is not advanced, so the frame covers the body rows below its owner.
        frame.y = owner.y + boxHeightOf(owner) + 1;
        int y = frame.y + padding;
        int right = contentLeft;
        for (int member = row + 1; member < end; ++member) {
            Element& element = elem(member);
            // The request is cleared at once, so one field per request is filled. This happens
            // before measure(), which then wraps the new text.
            if (panel_.columnFieldDue && element.is(ElemType::TextField) && element.subtype == fieldSubtype::column) {
                panel_.columnFieldDue = false;
                fillColumnField(member);
            }
            measure(member, viewWidth_);
            // The first two levels below the frame are not indented: in a frame of level 1, a
            // member of level 4 has depth 1 and stands at 36 + 30 = 66. A FrameItem brings its own
            // offset in pnl3 instead.
            const int depth = element.is(ElemType::Operator) ? 0 : std::max(element.level - frame.level - 2, 0);
            element.x = contentLeft + (element.is(ElemType::FrameItem) ? element.pnl3 : depth * indent);
            element.y = y;
            y += boxHeightOf(element) + extraHeight(element) +
                 (isOneOf(element.type, {ElemType::Operator, ElemType::TextField}) ? elemPad : 0);
            right = std::max(right, element.x + elemGap + boxWidth(element));
        }
        // Hidden has to go as well, since isShown() refuses a hidden row even in an open frame.
        for (int member = row; member < end; ++member) {
            elem(member).behaviourFlags.set(Behaviour::InInlineGroup);
            elem(member).flags.clear(ElemFlag::Hidden);
        }
        // right is a page coordinate, so the frame's x is taken off: 300 + 45 + 0 - 26 gives a
        // width of 319.
        frame.width = right + roomForStrip + frame.pnl5 - frame.x;
        frame.pnl6 = y + padding - frame.y;
        lowestInline_ = std::max(lowestInline_, y - panelRowHeight);
        return end;
    }

    Panel& panel_;
    int viewWidth_;
    int baseLevel_;     ///< The level that is not indented.
    int y_ = textInset; ///< The next row stands `step_` below this.
    int step_ = 16;
    // Where the next group of the same line starts.
    int freeX_ = 0;
    int pendingHeight_ = 0; ///< What the last line of groups needs beyond a row.
    int lowestInline_ = 0;
    // The level of the collapsed row whose descendants are being hidden; empty when there is none.
    std::optional<int> foldLevel_;
};

bool isOnPage(const Element& element)
{
    return element.behaviourFlags.has({Behaviour::InBody, Behaviour::InInlineGroup});
}

Rect pageRect(const Element& element)
{
    if (element.is(ElemType::Frame))
        return Rect{0, 0, element.width, element.pnl6}.moved(element.x, element.y);
    return Rect{0, 0, boxWidth(element), boxHeightOf(element)}.moved(element.x + elemGap, element.y);
}

} // namespace

void layoutPanel(int viewWidth, PanelScroll& scroll)
{
    Panel& panel = currentPanel();
    // The steps depend on each other: placing the rows gives the range, the range limits the
    // position, and the rectangles use the limited position. A view scrolled past the end of a
    // panel that became shorter is brought back this way.
    scroll.yMax = PageLayout(panel, viewWidth).run();
    scroll.xMax = 0;
    for (int row = panel.firstElem; row < panel.endElem; ++row)
        if (isOnPage(elem(row)))
            scroll.xMax = std::max(scroll.xMax, pageRect(elem(row)).right);
    scroll.x = std::clamp(scroll.x, 0, scroll.xMax);
    scroll.y = std::clamp(scroll.y, 0, scroll.yMax);

    for (int row = panel.firstElem; row < panel.endElem; ++row) {
        Element& element = elem(row);
        // A row at page y 100 with the view scrolled by 40 is painted at 100 + 32 - 40 = 92. Rows
        // off the page get an empty rectangle, so that no old one can be hit.
        setPaintedRect(element,
                       isOnPage(element) ? pageRect(element).moved(-scroll.x, panelPageTop - scroll.y) : Rect{});
    }
}

} // namespace tavrik
