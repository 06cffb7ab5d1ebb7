/*
 * Edits and runs one numbered Pad, whose settings and tab are found by that number. The Pad's
 * language decides how it runs: Python is left to CodeWindow, while for SQL the Pad finds the
 * statement itself and hands it to runSql(). Choosing another language stores it in the settings
 * and then renews the caption and the colours.
 */
#include "documents/view/pad_window.h"

#include "documents/flat_text.h"
#include "documents/source_text.h"
#include "documents/sql.h"
#include "documents/view/option_menus.h"
#include "elements/element.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "pylink/client.h"
#include "pylink/interpreters.h"
#include "shell/interaction.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "ui/menus.h"
#include "ui/tab_strip.h"
#include "ui/views.h"

#include <QMenu>

namespace tavrik {

namespace {

/// The tab shows the number of any interpreter but the embedded one and the first bridge.
// Every bridge's number is shown, so that a bridge to the embedded interpreter's own installation is told apart.
constexpr int firstNumberedInterpreter = 1;

bool editsChoiceField()
{
    constexpr int choiceSubtype = 5;
    const Element& element = elem(shell().interaction().curElement);
    return baseType(element.type) == ElemType::TextField && element.subtype == choiceSubtype;
}

} // namespace

// The number indexes the settings of the Pads through at(), which throws for a number outside
// them.
PadWindow::PadWindow(int number, QWidget* parent) : CodeWindow(number, parent), number_(number) {}

bool PadWindow::saveOwnFile()
{
    const std::string& file = settings().padFileName.at(number_);
    if (file.empty())
        return saveText();
    // The extension alone decides the format, whatever its case, so NOTES.RTF is written as RTF.
    if (equalsNoCase(extensionOf(file), ".rtf"))
        return writeRtfFile(file);
    return saveSourceTo(file);
}

bool PadWindow::command(Cmd id, const CommandArgument& argument)
{
    // With a number from padCount up, ShowHistory falls through to CodeWindow.
    if (id == Cmd::ShowHistory && argument.number < padCount)
        recolorPad();
    else if (id == Cmd::SetAsDefault)
        showWordAtCaret();
    else if (id == Cmd::TypeOfSelected)
        showTypeOfSelection();
    else
        return CodeWindow::command(id, argument);
    return true;
}

void PadWindow::recolorPad()
{
    std::string caption = language() == Language::Sql ? "SQL" : "Python";
    // Interpreter 2 gives the caption "Python 2", and interpreter 0 just "Python".
    if (settings().padInterp.at(number_) >= firstNumberedInterpreter)
        caption += fmt::format(" {}", settings().padInterp.at(number_));
    views().padTabs->setCaption(number_, caption);

    // Colouring changes the character formats, which Qt counts as a modification, so the flag is
    // put back afterwards.
    const bool modified = doc().isModified();
    colorSource(doc().wholeRange(), language());
    doc().setModified(modified);
    doc().moveToStart();
}

bool PadWindow::isActiveView() const
{
    // The Pads share their views, so the number of the active editor tells which of them is meant.
    return isPadView(shownView()) && shell().frameState().activeEditor == number_;
}

Language PadWindow::language() const
{
    return isSqlPad(number_) ? Language::Sql : Language::Python;
}

void PadWindow::fillContextMenu(QMenu& menu)
{
    addClipboardItems(menu);
    // insertAction() moves an action that is already in the menu, so the entry does not appear
    // twice.
    menu.insertAction(findCommand(menu, Cmd::DeleteText), addCommand(menu, *this, Cmd::PasteHtml, "Paste HTML"));
    // While the text of an element is being edited, the menu ends here, without the entries for
    // variables, files and the language.
    if (shell().interaction().edit.row) {
        if (editsChoiceField())
            addItem(menu, Cmd::SetAsDefault, "Set as default");
        return;
    }
    addItem(menu, Cmd::InsertVariableName, "Choose and Insert Variable Name");
    addItem(menu, Cmd::InsertFileName, "Choose and Insert File Name");
    addItem(menu, Cmd::CopyToReport, "Copy Selected to Report", hasSelection());
    addItem(menu, Cmd::SelectAll, "Select All");
    menu.addSeparator();
    addItem(menu, Cmd::TypeOfSelected, "Type of Selected", hasSelection());
    addItem(menu, Cmd::CopySelectionAsHtml, "Save Selected to Clipboard as HTML", hasSelection());
    menu.addSeparator();
    menuFromList(menu, "typemenu", [this](int, const std::string& name) { setLanguage(name); });
}

std::string PadWindow::sourceName() const
{
    return fmt::format("Pad {}", number_);
}

// The mode matters only to Python. For SQL the selection is run, or else the statement that ends
// at the caret's line.
void PadWindow::run(RunMode mode, RunOutput output)
{
    if (language() == Language::Python) {
        CodeWindow::run(mode, output);
        return;
    }
    QTextBlock line = textCursor().block();
    // After Enter at the end of an indented line the caret is on an empty line; the statement
    // meant is the one above.
    if (line.text().isEmpty() && indentOf(line.previous().text()) > 0)
        line = line.previous();
    // Selecting the statement shows the user what runs, and selectedText() below picks it up. When
    // none ends here, the cursor stays as it is.
    if (!hasSelection() && !line.text().isEmpty())
        doc().select(statementEndingAt(line, Language::Sql).value_or(textCursor()));
    runSql(selectedText(), output, noDatabaseSaid_);
}

void PadWindow::runStatement(const QTextBlock& lastLine)
{
    if (language() == Language::Python) {
        CodeWindow::runStatement(lastLine);
    } else if (const auto statement = statementEndingAt(lastLine, Language::Sql)) {
        // Takes the text straight from the statement found, so the user's selection does not
        // change. Where no statement ends, nothing runs.
        runSql(visibleText(*statement), RunOutput::Trace, noDatabaseSaid_);
    }
}

/// With text in the Pad there is something to run, selected or not.
void PadWindow::mouseMoveEvent(QMouseEvent* event)
{
    CodeWindow::mouseMoveEvent(event);
    // Comes after CodeWindow's handling, so that this setting of the toolbar is the one that
    // stands.
    if (shownView() == ViewKind::Pad && isActiveView())
        shell().setToolbarContext(!doc().isEmpty());
}

void PadWindow::setLanguage(std::string_view name)
{
    // Stored before recolorPad(), which asks for the language again to choose caption and colours.
    settings().padLang.at(number_) = name;
    recolorPad();
    shell().showPane(editorPane(number_));
    refreshCaption();
}

void PadWindow::showWordAtCaret()
{
    // The word is selected first, so the positions printed are its start and end.
    selectWord(CharClass::WordPart);
    printOutf("lParam: %d  %d     [%s]\n", textCursor().selectionStart(), textCursor().selectionEnd(), selectedText());
}

void PadWindow::showTypeOfSelection()
{
    const std::string selected(trim(selectedText()));
    if (language() == Language::Sql) {
        shell().showObjectBrowser(selected);
        return;
    }
    // Only the first word is examined: with "total + 1" selected, type(total) is run. Without
    // white space find_first_of() gives npos, and substr() keeps the whole text.
    runScript(fmt::format("type({})\n", selected.substr(0, selected.find_first_of(whiteSpace))),
              {.output = RunOutput::Trace});
}

} // namespace tavrik
