/*
 * Computes the size and place of the current level's elements in three passes whose order matters.
 * `measureElement` sets widths and line counts, `autoRoute` follows, and `placeRows` then gives
 * the rows on show their y and records page breaks and the right edge of the diagram. `RowPlacer`
 * carries the running height from row to row, so it must see them in order. Naming one row
 * remeasures that row alone, but routing and placing still run for the level.
 */
#include "diagrams/layout.h"

#include "diagrams/element_text.h"
#include "diagrams/frame_items.h"
#include "diagrams/geometry.h"
#include "diagrams/interaction.h"
#include "diagrams/page_extents.h"
#include "diagrams/router.h"
#include "diagrams/side_labels.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "elements/xml_text.h"
#include "panels/lib_slots.h"
#include "shell/flag_words.h"
#include "shell/panel_view_state.h"
#include "shell/shell.h"

#include <algorithm>

namespace tavrik {
namespace {

constexpr int shortestArc = 10;
constexpr int namelessNodeWidth = 20;
constexpr int caretRoom = 2;
constexpr int tagMargin = 2;
constexpr int sideTextMargin = 4;

constexpr int rowMargin = 14;
constexpr int branchLabelRoom = 6;
constexpr int elbowRoom = 8;
constexpr int mapsRowOverlap = 6;
constexpr int frameOverlap = 5;
/// A page is filled to fourteen sixteenths.
constexpr int pageParts = 16, filledPageParts = 14;

int smallWidth(const std::string& text, int margin)
{
    return text.empty() ? 0 : textWidth(FontSlot::Small, text) + margin;
}

/// The width of the elements that are drawn as part of the line; nothing for those with a box.
std::optional<int> boxlessWidth(int row, const std::string& text)
{
    // An empty result sends the element to `measureLabel`; a width of 0 is a result in its own
    // right and takes no room for a label.
    switch (elem(row).kind()) {
    case ElemType::Jump:
    case ElemType::Succeed:
        return text.empty() ? std::optional(0) : std::nullopt;
    case ElemType::Arc:
        if (row == shell().interaction().edit.row && !text.empty())
            return std::nullopt;
        return std::max(smallWidth(text, 0), shortestArc);
    case ElemType::Inert:
        return row >= levelFirst[curLevel] ? std::optional(0) : std::nullopt;
    case ElemType::Connector:
        return 0;
    default:
        return std::nullopt;
    }
}

int measureLabel(int row, std::string text)
{
    Element& element = elem(row);
    const MeasuredText measured = sizeElementText(labelFont(row), std::move(text), row);
    element.lineCount = measured.lineBreaks();
    // A width of its own widens the box, but never makes it narrower than its text.
    if (element.pnl1 != 0 && !elem(element.ruleHead).is(ElemType::Frame))
        return std::max(element.pnl1 - elemPad, measured.width + caretRoom);
    const bool isPetriNode = element.is(ElemType::Place) || element.is(ElemType::Transition);
    // An unnamed place or transition could shrink to little more than `caretRoom`, which is 2, so
    // it gets 20 unless it is being edited.
    return isPetriNode && measured.text.empty() && row != shell().interaction().edit.row ? namelessNodeWidth
                                                                                         : measured.width + caretRoom;
}

void addRoomForSideLabels(int row, bool showsProgram)
{
    Element& element = elem(row);
    if (row == shell().interaction().edit.row)
        return;
    // Here the larger width wins: a box of 50 and a text of 60 plus 4 give 64. Further down the
    // room is added instead: a box of 50, an upper text of 30 and a program of 40 plus 4 give 94.
    if (showsProgram || sys1Flags.has(Sys1::RunOnDll) || element.is(ElemType::Jump) || row < levelFirst[curLevel]) {
        element.width = std::max(element.width, smallWidth(plainText(getElemRef(row)), sideTextMargin));
        return;
    }
    int upper = smallWidth(referenceLabel(row), 0);
    if (upper == 0 && !element.is(ElemType::Operator)) {
        updateTagText(row);
        upper = smallWidth(element.tagText, tagMargin);
    }
    element.width += std::max(upper, smallWidth(programLabel(row), sideTextMargin));
}

void measureElement(int row)
{
    Element& element = elem(row);
    if (isGroupBox(element) && !(isEditField(element) && row == shell().interaction().edit.row))
        return;
    element.x = element.advance = 0;
    // `RowPlacer` adds elbow room for this flag, so one left from an earlier layout would push the
    // row down.
    element.routeFlags.clear(RouteFlag::LinkElbow);

    const bool showsProgram = element.is(ElemType::Literal) && sys1Flags.has(Sys1::ShowProgramText);
    std::string text = elementLabel(row);
    const std::optional<int> width = boxlessWidth(row, text);
    element.width = width ? *width : measureLabel(row, std::move(text));
    addRoomForSideLabels(row, showsProgram);
}

/// Gives the elements their y, one after the other, and notes where pages break.
class RowPlacer {
public:
    void place(int row)
    {
        CanvasGeometry& geometry = shell().canvasGeometry();
        Element& element = elem(row);
        const bool isEntry = element.routeFlags.has(RouteFlag::Entry);
        // A panel inside a rule ends with its own items, or it would swallow the rest of the rule.
        const bool leavesPanel = panelLevel_ && element.level <= *panelLevel_;
        if ((isEntry && !canvasView().has(CanvasFlag::MapsView)) || leavesPanel) {
            // The frame's height is added once, when the frame is left; the exchange clears it so
            // that later rows move `y_` again.
            y_ += std::exchange(frameHeight_, std::nullopt).value_or(0);
            panelLevel_.reset();
        }
        if (element.routeFlags.has(RouteFlag::BranchEnd))
            y_ += branchLabelRoom;

        if (!geometry.panelsAsRules && (element.is(ElemType::Frame) || (isGroupBox(element) && isEntry))) {
            frameHeight_ = element.pnl2 - frameOverlap;
            if (element.is(ElemType::Frame))
                panelLevel_ = element.level;
            y_ += rowHeight_;
        } else if (!frameHeight_) {
            moveToRowOf(element, elem(row - 1));
            breakPageAt(element);
        }
        const Element& head = elem(element.ruleHead);
        element.y = isGroupBox(head) ? head.y : y_;
    }

private:
    void moveToRowOf(const Element& element, const Element& previous)
    {
        if (element.level <= previous.level) {
            // A deeper level stays in the row of its predecessor; the same or a smaller level
            // starts a new row below the tallest element. With a row height of 30 and a line
            // height of 16, an element with two line breaks takes 62.
            y_ += std::exchange(tallest_, rowHeight_);
            const bool isFolderEntry =
                element.is(ElemType::Url) || element.is(ElemType::Folder) || element.is(ElemType::FileEntry);
            if (isFolderEntry && canvasView().has(CanvasFlag::MapsView))
                y_ -= mapsRowOverlap;
        }
        // An elbow starts a row even for a deeper level; taking `tallest_` down to 0 leaves the
        // new height to this element alone.
        if (element.routeFlags.has(RouteFlag::LinkElbow))
            y_ += std::exchange(tallest_, 0) + elbowRoom;
        tallest_ = std::max(tallest_, element.lineCount * metrics_.lineHeight + rowHeight_);
    }

    void breakPageAt(const Element& element) const
    {
        CanvasGeometry& geometry = shell().canvasGeometry();
        // The division comes first, in whole numbers: a page height of 1000 gives 62 * 14 = 868,
        // and a row more than 868 below the last break opens a new page.
        if (element.is(ElemType::PageBreak))
            geometry.pageBreaks.push_back(y_ + rowHeight_);
        else if (y_ - geometry.pageBreaks.back() > geometry.pageHeight / pageParts * filledPageParts)
            geometry.pageBreaks.push_back(y_);
    }

    const CharMetrics metrics_ = slotMetrics(FontSlot::Label);
    // Members are initialised in order of declaration, so this must stay after `metrics_` and
    // before `tallest_`.
    const int rowHeight_ = metrics_.charHeight + rowMargin;
    int y_ = 0;
    int tallest_ = rowHeight_;       ///< The height of the current row.
    std::optional<int> frameHeight_; ///< Set while the elements belong to a frame shown at its physical size.
    std::optional<int> panelLevel_;  ///< The level of the panel that holds the frame, if a panel does.
};

void placeRows()
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    RowPlacer placer;
    geometry.diagramRight = 0;
    // The first break at 0 gives `breakPageAt` a last break to measure from; `back()` on an empty
    // list would be undefined.
    geometry.pageBreaks.assign(1, 0);
    for (int row = levelFirst[curLevel]; row < levelEnd[curLevel]; ++row) {
        const Element& element = elem(row);
        if (!geometry.takesRow(element))
            continue;
        placer.place(row);
        geometry.diagramRight = std::max(geometry.diagramRight, element.x + element.width);
    }
}

} // namespace

void layoutElems(int row)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    if (libSlotsBuilt > libSlotCount) {
        printOut("!Error: Library crash.");
        return;
    }
    // Only a layout of the whole level records the view width it was made for; remeasuring one row
    // leaves the record alone.
    if (row <= 0)
        geometry.laidOutViewWidth = shell().panelState().width;
    const int end = row > 0 ? row + 1 : levelEnd[curLevel];
    for (row = row > 0 ? row : levelFirst[curLevel]; row < end; ++row)
        measureElement(row);
    autoRoute();
    placeRows();
    if (paintFlags().has(ViewFlag::ScreenLayout))
        setPageExtents(geometry);
}

} // namespace tavrik
