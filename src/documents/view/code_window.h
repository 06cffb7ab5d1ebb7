#pragma once

#include <optional>

#include "documents/view/source_window.h"

#include <QTextBlock>

namespace tavrik {

/// An editor that colours, indents and runs code as it is typed, and drives the completion pickers.
class CodeWindow : public SourceWindow {
public:
    /// Characters with a meaning of their own for typeChar.
    static constexpr char32_t deleteBackwardsChar = 26;
    static constexpr char32_t closePickerChar = 27;

    bool command(Cmd id, const CommandArgument& argument = {}) override;

    /// Takes a character from a picker as if the user had typed it.
    void typeChar(char32_t character);
    /// Takes a text from a picker, in one undo step and without opening another picker.
    void typeText(std::string_view text);
    /// Types the keys of a text, a line feed as Enter, each as if the user had pressed it. While the window is busy
    /// with a key of its own, such as the Enter that runs the statement asking for this, they wait until it is done.
    void typeKeys(std::string_view text);

    /// The word before the caret that the completion pickers take, and that the method picker's choice completes.
    const std::string& typedWord() const { return typedWord_; }
    void setTypedWord(std::string word) { typedWord_ = std::move(word); }

protected:
    /// `editor` is the window's number among the Pads and the Formula window.
    CodeWindow(int editor, QWidget* parent);

    /// Colours one line, and tells how it ended.
    virtual ScanState colorLine(const QTextBlock& line);
    /// Runs the statement whose last line this is.
    virtual void runStatement(const QTextBlock& lastLine);

    /// Selects the run of characters of a class around the selection, within its line.
    void selectWord(CharClass part);

    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void handleKey(QKeyEvent* event);
    void typePendingKeys();
    bool sendKeyToPicker(const QKeyEvent& event);
    ScanState insertTyped(const QString& text);
    void editAndRecolor(QKeyEvent* event);
    void breakLine();
    void closeBlock();
    void breakLineAndRun();
    void leavePicker();
    void typeCharacter(const QString& text);
    void drivePickers(QChar typed, ScanState state);
    void notePickerPlace();
    void insertFileName();

    AttributeCache attributes_;
    int attributesLine_ = -1;
    bool typing_ = false;
    /// The blanks that Enter put at the start of a line, which blanks typed there go over rather than add to.
    struct AutoIndent {
        int line = -1;
        int blanks = 0;
        int typedOver = 0;
    };
    AutoIndent autoIndent_;

    /// Types blanks at the caret; false when they went over the indentation that Enter made.
    void typeBlanks(int count);
    std::u32string pendingKeys_;
    bool typingPending_ = false;
    std::string typedWord_;
};

/// The Pad or the Formula window that the frame has active.
CodeWindow& activeEditor();

} // namespace tavrik
