#include "diagrams/branches.h"

#include "data/page_extents.h"
#include "diagrams/edit_commands.h"
#include "elements/documents.h"
#include "elements/element_rows.h"
#include "panels/frame_items.h"
#include "shell/canvas_geometry.h"
#include "shell/flag_words.h"
#include "shell/interaction.h"
#include "shell/settings.h"
#include "shell/shell.h"

#include <algorithm>

namespace tavrik {
namespace {

/// How much of the diagram stays visible above an element that F3 finds.
constexpr int foundElementMargin = 40;

void unhide(int row)
{
    elem(row).flags.clear(ElemFlag::Hidden);
    putElem(row);
}

/// One past the last of the deeper rows that follow a row.
int branchEnd(int row)
{
    int end = row + 1;
    while (end < levelEnd[curLevel] && elem(end).level > elem(row).level)
        ++end;
    return end;
}

} // namespace

void unhideBranch(int top, int row)
{
    for (int above = row; above > top && elem(above).level > elem(top).level;) {
        unhide(above);
        above = std::min(elem(above).groupParent, above - 1);
    }
    for (int below = row + 1, end = branchEnd(row); below < end; ++below)
        unhide(below);
}

void toggleFold(Interaction& interaction, int row)
{
    interaction.clearSelection();
    if (!elem(row).flags.has(ElemFlag::Folded)) {
        for (int below = row + 1, end = branchEnd(row); below < end; ++below) {
            if (elem(below).flags.has(ElemFlag::Picked))
                unhideBranch(row, below);
        }
    }
    elem(row).flags.toggle(ElemFlag::Folded);
    putElem(row);
    interaction.curElement = noRow;
    showEditedDiagram();
}

void clearMarks(int row)
{
    const int first = row ? elem(row).ruleHead : levelFirst[curLevel];
    const int end = row ? ruleEnd(first) : levelEnd[curLevel];
    for (int member = first; member < end; ++member)
        elem(member).flags.clear(ElemFlag::Selected);
    if (end >= levelEnd[curLevel])
        settings().sys1Flags.clear(Sys1::MarksShown);
}

int findElementByName(std::string_view name)
{
    for (int row = firstDocumentRow; row < levelEnd[curLevel]; ++row)
        if (getElemId(row) == name)
            return row;
    return 0;
}

bool inPetriNet(int row)
{
    const int head = elem(row).ruleHead;
    return head != 0 && elem(head).subtype == ruleSubtype::petriNet;
}

bool isPhysicalFrame(int row)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    return !geometry.panelsAsRules && isFrameOrItem(elem(row));
}

void showNextFoundElement(int& markCursor)
{
    const int first = levelFirst[curLevel];
    const int count = levelEnd[curLevel] - first;
    const int start = std::clamp(markCursor + 1 - first, 0, count);
    for (int step = 0; step < count; ++step) {
        const int row = first + (start + step) % count;
        if (!elem(row).flags.has(ElemFlag::Found))
            continue;
        markCursor = row;
        documents().current().scrollX = elem(row).x + docOriginX;
        documents().current().scrollY = elem(row).y + docOriginY - foundElementMargin;
        return;
    }
    markCursor = first - 1;
}

} // namespace tavrik
