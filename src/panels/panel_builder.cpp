/*
 * Turns a definition's nodes, or lines of text, into the rows of the current panel. Both ways end
 * in fillCurrentPanel, which resizes the panel and then fills its rows from the top down. That
 * order matters, since a row finds its parent among the rows above it. fillPanelRow does what both
 * ways share, and the two fill functions then add flags, fold state and geometry according to the
 * source.
 */
#include "panels/panel_builder.h"

#include "elements/element_rows.h"
#include "elements/tree.h"
#include "panels/element_icons.h"
#include "panels/panel_bitmaps.h"
#include "panels/panel_rows.h"
#include "panels/panel_table.h"
#include "panels/program_traits.h"
#include "panels/row_filler.h"
#include "shell/flag_words.h"
#include "shell/settings.h"

#include <QImage>

namespace tavrik {
namespace {

/// Fills a blank row with what every panel element has. It keeps node 0: nothing is written back into a venue.
Element& fillPanelRow(int row, const DefinitionLine& line)
{
    fillRowFromLine(row, parseRl(line.attributes).value_or(RlValues{}), line.attributes);
    Element& element = elem(row);
    element.level = line.level;
    element.behaviourFlags = referenceTraits(plainText(getElemRef(row)));

    // Climbs by parent links to the nearest row of a lower level. With levels 0, 1, 2, 1 the last
    // row tries the level 2 row, then that row's parent at level 1, and stops at level 0. If the
    // panel has no such row, the parent is 0.
    int parent = row - 1;
    while (parent >= currentPanel().firstElem && elem(parent).level >= element.level)
        parent = elem(parent).localParent;
    element.localParent = parent >= currentPanel().firstElem ? parent : 0;

    // The layout reads these two values as the picture's width and height. A null image gives 0
    // for both.
    const QImage& bitmap = presetBitmap(row);
    element.pnl3 = bitmap.width();
    element.pnl4 = bitmap.height();
    loadElemIcon(row, element.is(ElemType::TextField) ? typeIconName(element.subtype) : defaultIconName(element.type));
    return element;
}

void readProgram(int row, RowSource source)
{
    // Must run after fillPanelRow, which assigns the behaviour flags as a whole and would wipe
    // what is set here.
    elem(row).behaviourFlags.set(programTraits(plainText(getElemCode(row)), source));
    elem(row).behaviourFlags.set(Behaviour::ExampleButton, elem(row).dtText != 0);
}

// Rows from a venue

struct PlannedRow {
    DefinitionLine line;
    ElemType firstChild = ElemType::None;
    bool formulaFollows = false;
};

/// A formula takes no row. An Operator that stands for a whole panel gets a header above it.
std::vector<PlannedRow> planRows(NodeId definition)
{
    std::vector<PlannedRow> rows;
    if (typeOf(definition) == ElemType::Operator)
        rows.push_back({{0, AttrLine(ElemType::Panel, "Mimic").str()}});
    // Below a Mimic header the levels move down by one: 0, 1, 2 become 1, 2, 3. Without a header
    // they stay as they are.
    const int topLevel = static_cast<int>(rows.size());
    for (const auto [node, level] : subtree(definition)) {
        if (typeOf(node) != ElemType::Formula)
            rows.push_back(
                {{topLevel + level, lineOf(node)}, firstChild(node) ? typeOf(firstChild(node)) : ElemType::None});
        else if (!rows.empty())
            rows.back().formulaFollows = true;
    }
    return rows;
}

bool startsCollapsed(const Element& codeLine, ElemType firstChild)
{
    using enum ElemType;
    // The layout doesn't place such a line while the setting is off, so folding it takes its
    // children off the page as well.
    return codeLine.flags.has(ElemFlag::ReadOnly) && !settings().sys1Flags.has(Sys1::ShowElementParameters) &&
           isOneOf(firstChild, {CheckedBox, UncheckedBox, TextField, CodeLine, OptionGroup, FrameItem, Comment});
}

void fillFromDefinition(int row, const PlannedRow& planned)
{
    using enum ElemType;
    Element& element = fillPanelRow(row, planned.line);
    if (element.is(Operator) && planned.formulaFollows)
        element.behaviourFlags.set(Behaviour::PlotButton);
    if (element.idText == 0)
        return;

    // Only the first child decides, and a Formula there doesn't count because it gets no row.
    if (isOneOf(element.type, {Operator, CodeLine, OptionGroup}) && !isOneOf(planned.firstChild, {None, Formula}))
        element.behaviourFlags.set(Behaviour::HasChildren);
    if (element.is(Operator))
        readProgram(row, RowSource::Definition);
    else if (element.is(CodeLine) && startsCollapsed(element, planned.firstChild))
        element.flags.set(ElemFlag::Folded);
    else if (isOneOf(element.type, {Frame, FrameItem}))
        setPanelGeometry(element, AttrLine(planned.line.attributes).pnl().value_or(PnlValues{}));
}

// Rows from text

void fillElemFromDef(int row, const DefinitionLine& line)
{
    using enum ElemType;
    Element& element = fillPanelRow(row, line);
    // Locked is the one flag kept from the text. This has to come before Folded is set below.
    element.flags = element.flags & ElemFlag::Locked;
    setElemTime(row, {});
    if (isField(element) && element.imText == 0)
        setElemPreset(row, getElemId(row));

    // An Operator learns that it has children when the first of them is filled. Its own flags were
    // reset one call earlier, so these two stay.
    if (element.localParent == row - 1 && elem(row - 1).is(Operator)) {
        elem(row - 1).behaviourFlags.set(Behaviour::HasChildren);
        elem(row - 1).flags.set(ElemFlag::Folded);
    }
    if (element.idText == 0)
        return;
    if (element.is(Operator))
        readProgram(row, RowSource::Text);
    else if (isOneOf(element.type, {CodeLine, ResultField, OptionGroup, Popup}))
        element.behaviourFlags.set(Behaviour::HasChildren);
    else
        element.flags.set(ElemFlag::Folded);
}

template <typename Source, typename Fill>
bool fillCurrentPanel(const std::vector<Source>& sources, Fill fill)
{
    // The panel gets exactly one row per source, and no row is filled when the resize fails.
    if (!resizePanel(curPanel, static_cast<int>(sources.size())))
        return false;
    int row = currentPanel().firstElem;
    for (const Source& source : sources)
        fill(row++, source);
    return true;
}

} // namespace

bool buildPanel(NodeId definition)
{
    return fillCurrentPanel(planRows(definition), fillFromDefinition);
}

bool buildPanelFromLines(const std::vector<DefinitionLine>& lines)
{
    return fillCurrentPanel(lines, fillElemFromDef);
}

} // namespace tavrik
