/*
 * Writes the texts of one element under coloured headings and refuses edits that begin on a
 * heading. The window does not store the layout: after showElement() the headings in the text are
 * what tells the sections apart. Colouring looks back from a line to the nearest heading, and
 * run() takes the Program section out of text(). Commands, keys, input methods and pasted data are
 * each checked against the headings before CodeWindow gets them.
 */
#include "documents/view/formula_window.h"

#include "diagrams/element_edit.h"
#include "documents/long_lines.h"
#include "documents/rich_content.h"
#include "documents/source_text.h"
#include "documents/view/option_menus.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "elements/xml_text.h"
#include "platform/text.h"
#include "shell/operations.h"
#include "shell/qt_text.h"
#include "shell/shell.h"
#include "shell/state.h"

#include <QKeyEvent>
#include <QMenu>

#include <span>

namespace tavrik {

namespace {

constexpr QColor headingColor{182, 152, 100};

// A heading, the function that fetches its text for a row, and whether that text is coloured as
// Python.
struct Section {
    std::string_view name;
    std::string (*text)(int row);
    bool python = false;
};

constexpr Section elementSections[] = {{"Identity", getElemId},
                                       {"Reference", getElemRef},
                                       {"Presets", getElemPreset},
                                       {"Program", getElemCode, true},
                                       {"Payload", getElemTime, true}};
// The same functions serve other headings here: getElemCode gives Program in an element but Show
// in a cell. Without a Program heading, run() works on the selection.
constexpr Section cellSections[] = {{"Cell", getElemId}, {"Show", getElemCode, true}, {"Code", getElemTime, true}};
constexpr Section descriptionSections[] = {{"Description", getElemId}, {"Program", getElemCode, true}};

std::span<const Section> sectionsOf(FormulaLayout layout)
{
    if (layout == FormulaLayout::Element)
        return elementSections;
    if (layout == FormulaLayout::Cell)
        return cellSections;
    return descriptionSections;
}

QString headingOf(const Section& section)
{
    return u"§[%1]"_qs.arg(toQString(section.name));
}

bool isHeading(const QTextBlock& line)
{
    // Goes by the first two characters alone, so it needs no layout.
    return line.text().startsWith(u"§[");
}

/// A text without headings is a program.
bool holdsPython(QTextBlock line)
{
    // Without a heading above, this ends on an invalid block, whose empty text matches no section
    // below.
    while (line.isValid() && !isHeading(line))
        line = line.previous();
    // The layout on show is not known here, so all are searched and the first match decides. A
    // name used in two layouts, such as Program, must therefore have the same python flag in both.
    for (const auto layout : {FormulaLayout::Element, FormulaLayout::Cell, FormulaLayout::Description}) {
        for (const Section& section : sectionsOf(layout)) {
            if (line.text() == headingOf(section))
                return section.python;
        }
    }
    return true;
}

} // namespace

FormulaWindow::FormulaWindow(QWidget* parent) : CodeWindow(formulaEditor, parent) {}

bool FormulaWindow::command(Cmd id, const CommandArgument& argument)
{
    // Returning true without calling CodeWindow reports the command as handled, so nothing is cut
    // or deleted on a heading.
    return ((id == Cmd::Cut || id == Cmd::DeleteText) && isOnHeading()) || CodeWindow::command(id, argument);
}

void FormulaWindow::showElement(int row, FormulaLayout layout)
{
    QTextCharFormat headingFormat;
    headingFormat.setForeground(headingColor);
    QTextCharFormat textFormat;
    textFormat.setForeground(Qt::black);

    QTextCursor cursor = doc().wholeRange();
    cursor.beginEditBlock();
    removeSelection(cursor);
    for (const Section& section : sectionsOf(layout)) {
        // Each text ends with a line break, so the extra one before a later heading leaves a blank
        // line between sections.
        insertLines(cursor, (cursor.atStart() ? u""_qs : u"\n"_qs) + headingOf(section) + u'\n', headingFormat,
                    Break::Paragraph);
        const std::string text(trimRight(plainText(section.text(row))));
        // The heading of an empty section stays, so that there is a place to type its text.
        if (text.empty())
            continue;
        const int start = cursor.position();
        insertLines(cursor, toQString(text + '\n'), textFormat, Break::Paragraph);
        if (section.python)
            colorSource(doc().range(start, cursor.position()), Language::Python);
    }
    cursor.endEditBlock();
    doc().moveToStart();
    // Undo must not bring back the texts of another element, which would then be stored in this one.
    doc().markPristine();
}

bool FormulaWindow::isActiveView() const
{
    return shownView() == ViewKind::Formula;
}

void FormulaWindow::fillContextMenu(QMenu& menu)
{
    addClipboardItems(menu);
    menuFromList(menu, "Transfers");
    menu.addSeparator();
    addItem(menu, Cmd::Print, "Print...");
}

// Runs the Program section when the text has one, and the selected text otherwise. The mode makes
// no difference: a selection runs as a statement.
void FormulaWindow::run(RunMode, RunOutput output)
{
    if (const auto program = getMarkedSection(text(), "Program")) {
        // An empty text would stand for the program of the selected panel element.
        if (!program->empty())
            shell().operations().execElement({}, runnableSource(*program), {.output = output});
        else
            printOut("?There is nothing to run: the Program section is empty.\n");
    } else if (runnableSource(selectedText()).empty()) {
        printOut("?There is nothing to run: select the statements to run in the Formula window.\n");
    } else {
        runSource(selectedText(), RunMode::Statement);
    }
}

ScanState FormulaWindow::colorLine(const QTextBlock& line)
{
    // A heading keeps the colour it got in showElement().
    if (isHeading(line))
        return ScanState::Plain;
    if (holdsPython(line))
        return CodeWindow::colorLine(line);
    colorPlainLine(line);
    return ScanState::Plain;
}

void FormulaWindow::keyPressEvent(QKeyEvent* event)
{
    if (!wouldEditHeading(*event))
        CodeWindow::keyPressEvent(event);
}

void FormulaWindow::inputMethodEvent(QInputMethodEvent* event)
{
    if (!isOnHeading())
        CodeWindow::inputMethodEvent(event);
}

void FormulaWindow::insertFromMimeData(const QMimeData* source)
{
    if (!isOnHeading())
        CodeWindow::insertFromMimeData(source);
}

bool FormulaWindow::isOnHeading() const
{
    // With nothing selected, selectionStart() is the position of the caret.
    return isHeading(doc().findBlock(textCursor().selectionStart()));
}

bool FormulaWindow::wouldEditHeading(const QKeyEvent& event) const
{
    const QTextCursor caret = textCursor();
    // At the start of the line below a heading, Backspace would join that line to the heading.
    // With a selection it removes only the selected text, so the neighbouring line does not
    // matter.
    if (event.key() == Qt::Key_Backspace)
        return isOnHeading() || (!hasSelection() && caret.atBlockStart() && isHeading(caret.block().previous()));
    // The mirror case: Delete at the end of a line would pull up the heading below it.
    if (event.key() == Qt::Key_Delete)
        return isOnHeading() || (!hasSelection() && caret.atBlockEnd() && isHeading(caret.block().next()));
    // Ctrl+C also carries text, a control character, so shortcuts are let through by their
    // modifier. Ctrl+Return counts as typing, and Cut is tested on its own below because Ctrl+X
    // would pass as a shortcut.
    const bool isShortcut = event.modifiers().testFlag(Qt::ControlModifier) && event.key() != Qt::Key_Return;
    return isOnHeading() && (event.matches(QKeySequence::Cut) || (!event.text().isEmpty() && !isShortcut));
}

} // namespace tavrik
