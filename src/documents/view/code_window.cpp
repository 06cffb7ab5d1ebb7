#include "documents/view/code_window.h"

#include "data/view/python_pickers.h"
#include "diagrams/interaction.h"
#include "documents/flat_text.h"
#include "documents/source_text.h"
#include "documents/view/formula_window.h"
#include "documents/view/pad_window.h"
#include "elements/messages.h"
#include "platform/scope.h"
#include "platform/text.h"
#include "pylink/client.h"
#include "pylink/python_literal.h"
#include "shell/flag_words.h"
#include "shell/qt_text.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "ui/picker.h"
#include "ui/views.h"

#include <QKeyEvent>
#include <QRegularExpression>

namespace tavrik {

namespace {

constexpr int indentStep = 4;

bool isReturn(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter || event.text() == u"\n";
}

/// A key with Ctrl or Alt is a command, not text.
bool typesText(const QKeyEvent& event)
{
    return !event.modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier) && !event.text().isEmpty() &&
           event.text().front().isPrint();
}

/// The key that types a character: the characters of Enter, Tab, Backspace and Escape are those keys.
Qt::Key keyOf(char32_t character)
{
    constexpr std::pair<char32_t, Qt::Key> keys[] = {{'\n', Qt::Key_Return},
                                                     {'\r', Qt::Key_Return},
                                                     {'\t', Qt::Key_Tab},
                                                     {'\b', Qt::Key_Backspace},
                                                     {0x1b, Qt::Key_Escape}};
    const auto* key = std::ranges::find(keys, character, &std::pair<char32_t, Qt::Key>::first);
    return key != std::end(keys) ? key->second : Qt::Key_unknown;
}

/// A character that types itself, as a letter key does.
bool isPlainLetter(char32_t character)
{
    return keyOf(character) == Qt::Key_unknown && QChar::isPrint(character);
}

QString textOfKey(char32_t character)
{
    return character == '\n' ? QString(u'\r') : QString::fromUcs4(&character, 1);
}

/// The text before the caret, back to the last blank or closing bracket.
QString wordBefore(const QTextCursor& caret)
{
    static const QRegularExpression separator(uR"([)\]}\s])"_qs);
    const QString line = caret.block().text().left(caret.positionInBlock());
    return line.mid(line.lastIndexOf(separator) + 1);
}

} // namespace

CodeWindow::CodeWindow(int editor, QWidget* parent)
    : SourceWindow(*new Document, parent, {.title = &padFileName.at(editor)})
{
    doc().setParent(this);
    doc().holdSource();
    setLook({.fontHeight = 16, .leftMargin = 8, .tabColumns = indentStep});
}

bool CodeWindow::command(Cmd id, const CommandArgument& argument)
{
    if (id == Cmd::ShowHistory && argument.number >= padCount) {
        views().formula->showHistory();
        shell().showPane(Pane::Formula);
    } else if (id == Cmd::InsertFileName) {
        insertFileName();
    } else if (id == Cmd::InsertVariableName) {
        closePicker();
        showVariablePicker(VarPickerMode::Pad);
    } else {
        return SourceWindow::command(id, argument);
    }
    return true;
}

void CodeWindow::typeChar(char32_t character)
{
    if (character == closePickerChar) {
        leavePicker();
    } else if (character == deleteBackwardsChar) {
        textCursor().deletePreviousChar();
    } else {
        typeCharacter(QString::fromUcs4(&character, 1));
    }
}

void CodeWindow::typeText(std::string_view text)
{
    insertTyped(toQString(text));
}

ScanState CodeWindow::colorLine(const QTextBlock& line)
{
    if (std::exchange(attributesLine_, line.blockNumber()) != line.blockNumber())
        attributes_.clear();
    return colorSourceLine(line, language(), attributes_.test());
}

void CodeWindow::runStatement(const QTextBlock& lastLine)
{
    if (const auto statement = statementEndingAt(lastLine, language()))
        runSource(visibleText(*statement), RunMode::Statement, sourceName());
}

void CodeWindow::selectWord(CharClass part)
{
    const QTextCursor selection = textCursor();
    int start = selection.selectionStart();
    int end = selection.selectionEnd();
    while (hasClass(doc().characterAt(start - 1), part))
        --start;
    while (hasClass(doc().characterAt(end), part))
        ++end;
    doc().select(start, end);
}

void CodeWindow::typeKeys(std::string_view text)
{
    pendingKeys_ += toCodePoints(text);
    typePendingKeys();
}

void CodeWindow::keyPressEvent(QKeyEvent* event)
{
    // Colouring and running wait for Python, which may let another key in.
    if (typing_)
        return;
    handleKey(event);
    typePendingKeys();
}

void CodeWindow::typePendingKeys()
{
    if (typingPending_)
        return;
    const ScopedValue guard(typingPending_, true);
    while (!typing_ && !pendingKeys_.empty()) {
        // A run of letters goes in, and is coloured, at once, as if its last letter was typed: one key at a time, each
        // colouring its line anew, a long text took minutes. A "$" opens the placeholder list, so it ends a run.
        const std::size_t dollar = pendingKeys_.find(U'$');
        const std::size_t run = dollar == std::u32string::npos ? pendingKeys_.size() : dollar + 1;
        const auto typedAlone = std::ranges::find_if(pendingKeys_.begin(), pendingKeys_.begin() + std::ptrdiff_t(run),
                                                     [](char32_t c) { return !isPlainLetter(c); });
        if (const auto letters = std::size_t(typedAlone - pendingKeys_.begin()); letters > 1) {
            const QString text = QString::fromUcs4(pendingKeys_.data(), qsizetype(letters));
            pendingKeys_.erase(0, letters);
            const ScopedValue typing(typing_, true);
            typeCharacter(text);
            continue;
        }
        const char32_t character = pendingKeys_.front();
        pendingKeys_.erase(0, 1);
        QKeyEvent press(QEvent::KeyPress, keyOf(character), Qt::NoModifier, textOfKey(character));
        keyPressEvent(&press);
    }
}

void CodeWindow::handleKey(QKeyEvent* event)
{
    const ScopedValue guard(typing_, true);
    if (sendKeyToPicker(*event))
        return;
    if (isReturn(*event)) {
        closePicker();
        if (event->modifiers().testFlag(Qt::ControlModifier))
            breakLineAndRun();
        else
            breakLine();
    } else if (event->key() == Qt::Key_Tab) {
        typeBlanks(indentStep);
    } else if (event->key() == Qt::Key_Escape) {
        leavePicker();
    } else if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        closePicker();
        editAndRecolor(event);
    } else if (typesText(*event)) {
        if (event->text() == u" ")
            typeBlanks(1);
        else
            typeCharacter(event->text());
    } else {
        SourceWindow::keyPressEvent(event);
    }
}

void CodeWindow::inputMethodEvent(QInputMethodEvent* event)
{
    SourceWindow::inputMethodEvent(event);
    if (!event->commitString().isEmpty())
        colorLine(textCursor().block());
}

void CodeWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    SourceWindow::mouseDoubleClickEvent(event);
    setTextCursor(cursorForPosition(event->pos()));
    selectWord(CharClass::Name);
}

bool CodeWindow::sendKeyToPicker(const QKeyEvent& event)
{
    if (!dialogs().picker || event.modifiers().testAnyFlags(Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    if (isReturn(event))
        return contains(curWord, ".") && tellPicker(PickerKey::Return);
    constexpr std::pair<Qt::Key, PickerKey> keys[] = {
        {Qt::Key_Up, PickerKey::Up}, {Qt::Key_Down, PickerKey::Down}, {Qt::Key_Tab, PickerKey::Tab}};
    return std::ranges::any_of(keys, [&](auto key) { return key.first == event.key() && tellPicker(key.second); });
}

ScanState CodeWindow::insertTyped(const QString& text)
{
    doc().insertPlain(text.toStdString());
    return colorLine(textCursor().block());
}

void CodeWindow::typeCharacter(const QString& text)
{
    const ScanState state = insertTyped(text);
    if (language() == Language::Python)
        drivePickers(text.back(), state);
}

void CodeWindow::editAndRecolor(QKeyEvent* event)
{
    const int length = doc().characterCount();
    QTextCursor undoStep = textCursor();
    undoStep.beginEditBlock();
    SourceWindow::keyPressEvent(event);
    undoStep.endEditBlock();
    ensureCursorVisible();
    if (doc().characterCount() != length)
        colorLine(textCursor().block());
}

/// Enter indents the new line like the last one, and runs what is finished.
void CodeWindow::breakLine()
{
    const QTextBlock current = textCursor().block();
    const QString typed = current.text();
    // As at Python's prompt, an empty line, or one of blanks only, ends the block above it.
    const bool endsBlock = current.previous().isValid() && indentOf(current.previous().text()) > 0;
    if (!hasSelection() && indentOf(typed) == typed.size() && (!typed.isEmpty() || endsBlock)) {
        closeBlock();
        return;
    }
    doc().insertPlain("\n");
    const QTextBlock line = textCursor().block();
    const QTextBlock above = line.previous();
    colorLine(above);

    const int indent = indentOf(above.text());
    const bool atLineEnd = line.text().isEmpty();
    const int blanks = opensBlock(above) ? indent + indentStep : atLineEnd ? indent : 0;
    QTextCursor caret = textCursor();
    caret.joinPreviousEditBlock();
    caret.insertText(QString(blanks, u' '));
    caret.endEditBlock();
    colorLine(line);
    autoIndent_ = {.line = line.blockNumber(), .blanks = blanks};

    if (blanks == 0 && atLineEnd && !above.text().isEmpty() && line.next().text().size() <= 1)
        runStatement(above);
}

/// The user who types the indentation of a line that Enter indented gets that, not both: the blanks go over the
/// Pad's own until they are used up.
void CodeWindow::typeBlanks(int count)
{
    const QTextBlock line = textCursor().block();
    const bool atIndentEnd = !hasSelection() && textCursor().positionInBlock() == indentOf(line.text()) &&
                             indentOf(line.text()) == autoIndent_.blanks;
    if (autoIndent_.line != line.blockNumber() || !atIndentEnd)
        autoIndent_ = {};
    const int over = std::min(count, autoIndent_.blanks - autoIndent_.typedOver);
    autoIndent_.typedOver += over;
    if (count > over)
        typeCharacter(QString(count - over, u' '));
}

/// Enter on a line of blanks takes them back and runs the block above.
void CodeWindow::closeBlock()
{
    const QTextBlock line = textCursor().block();
    doc().select(line.position(), line.position() + line.length() - 1);
    deleteSelection();
    if (language() == Language::Python && line.previous().isValid())
        runStatement(line.previous());
}

void CodeWindow::breakLineAndRun()
{
    doc().insertPlain("\n");
    const QTextBlock above = textCursor().block().previous();
    if (!above.text().isEmpty() && indentOf(above.text()) == 0)
        runStatement(above);
}

void CodeWindow::leavePicker()
{
    closePicker();
    moveCursor(QTextCursor::EndOfBlock);
    setFocus();
}

void CodeWindow::drivePickers(QChar typed, ScanState state)
{
    const QTextCursor caret = textCursor();
    if (typed == u'$' && state == ScanState::Plain && caret.atBlockEnd()) {
        if (dialogs().description && !(shell().frameState().typeMode & typeModePlaceholders))
            return;
        closePicker();
        notePickerPlace();
        shell().showPlaceholderList();
        return;
    }

    const bool isName = hasClass(typed, CharClass::Name);
    const bool followsDigit = doc().characterAt(caret.position() - 2).isDigit();
    if (state != ScanState::Plain || followsDigit || !(isName || QStringView(u".[]'\"").contains(typed))) {
        closePicker();
        return;
    }
    const QString word = wordBefore(caret);
    curWord = word.toStdString();
    if (word.isEmpty() || word.contains(u'$') || !(word.front().isLetter() || word.front() == u'_'))
        return;
    if (dialogs().picker && isName && tellPicker(PickerKey::Refresh))
        return;
    closePicker();
    if (shownView() != ViewKind::Trace && !sys3Flags.has(Sys3::NoCommandAssist)) {
        notePickerPlace();
        showMethodPicker();
    }
}

/// The pickers open next to this screen position.
void CodeWindow::notePickerPlace()
{
    Interaction& interaction = shell().interaction();
    const QPoint place = viewport()->mapToGlobal(cursorRect().topLeft());
    interaction.mouse.x = place.x();
    interaction.mouse.y = place.y();
}

void CodeWindow::insertFileName()
{
    const std::string folder(trim(evalQuery("print(__import__('os').getcwd())\n")));
    if (const auto path = shell().askOpenFile({"Choose File Name", "CSV Format (*.csv);;All Files (*)", folder, {}}))
        typeText(pythonLiteral(*path));
    else
        printOut("?Operation was canceled.\n");
}

CodeWindow& activeEditor()
{
    if (shell().frameState().activeEditor == formulaEditor)
        return *views().formula;
    return *views().pads.at(shell().frameState().activeEditor);
}

} // namespace tavrik
