#include "data/view/picker_dialog.h"
#include "data/view/python_pickers.h"
#include "ui/picker.h"

#include "documents/view/code_window.h"
#include "elements/char_class.h"
#include "elements/messages.h"
#include "platform/text.h"
#include "pylink/client.h"
#include "shell/interaction.h"
#include "shell/operations.h"
#include "shell/qt_text.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "ui/views.h"

#include <QListWidget>
#include <QMainWindow>

namespace tavrik {
namespace {

constexpr std::size_t longestExpression = 511;
constexpr std::string_view genPrefix = "tr.gen.";

/// The part of the typed word that is completed: "a = df.me" gives "df.me". Empty when there is nothing to complete.
std::string expressionOf(std::string_view word)
{
    std::string expression;
    for (std::size_t at = 0; at < word.size() && expression.size() < longestExpression; ++at) {
        const char c = word[at];
        if (hasClass(c, CharClass::Name) || contains(".[]'\"", {&c, 1})) {
            if (!hasClass(c, CharClass::Name) && at == 0)
                break;
            expression += c;
        } else if (c == '#') {
            break;
        } else if (static_cast<unsigned char>(c) >= ' ') {
            if (at == 0)
                break;
            expression.clear();
        }
    }
    return expression;
}

/// The dot that parts the object from the attribute being typed; 0 when there is none.
std::size_t dotOf(std::string_view expression)
{
    const auto dot = expression.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? 0 : dot;
}

/// Completes the word before the caret of the active Pad or the Formula window with an attribute of the object
/// before its last dot, the workspace's names, or the gen words. The editor keeps the keyboard throughout.
class MethodPicker : public PickerDialog, public EditorPicker {
public:
    MethodPicker(std::string_view word, QWidget* parent) : PickerDialog("MethodPickerDialog", parent), word_(word)
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
        list_->setFocusPolicy(Qt::NoFocus);
        connect(list_, &QListWidget::itemDoubleClicked, this, [this] { insert(false); });
        resize(200, 200);
    }

    /// False when there is nothing to offer.
    bool list() { return (dotPosition_ = listMethods(dotPosition_)) >= 0 && list_->count() > 0; }

    void editorKey(PickerKey key, std::string_view word) override
    {
        word_ = word;
        switch (key) {
        case PickerKey::Refresh:
            if (!list()) {
                forgetWord();
                closePicker();
            }
            break;
        case PickerKey::Up:
            step(-1);
            break;
        case PickerKey::Down:
            step(1);
            break;
        case PickerKey::Tab:
            insert(false);
            break;
        case PickerKey::Return:
            insert(true);
            break;
        }
    }

private:
    /// Lists again when the object changed, and selects the first entry that begins with what follows the dot.
    /// Returns the new dot position, 0 when the interpreter did not answer, -1 when nothing can be offered.
    int listMethods(int previousDot)
    {
        const std::string expression = expressionOf(word_);
        if (expression.empty())
            return -1;
        const std::size_t dot = dotOf(expression);
        if (static_cast<int>(dot) != previousDot) {
            if (word_.starts_with(genPrefix)) {
                list_->clear();
                for (const std::string& word : shell().operations().genWords())
                    addLine(word, "py_function");
            } else {
                if (!isPythonReady())
                    return 0;
                const std::string object = dot > 0 ? expression.substr(0, dot) : std::string();
                const std::string names =
                    evalQuery(fmt::format("print('\\n'.join(sorted(dir({}), key=lambda s: s.lower())))", object));
                if (trim(names).empty()) {
                    if (previousDot != -1)
                        printOut("!Expression appears not to have any viable methods.\n");
                    forgetWord();
                    return -1;
                }
                list_->clear();
                for (const std::string_view name : splitLines(names)) {
                    if (!name.empty() && !name.starts_with('!') && !name.starts_with("tr_"))
                        addLine(name, "py_function");
                }
            }
        }
        const QString typed = toQString(dot > 0 ? expression.substr(dot + 1) : expression);
        const auto found = list_->findItems(typed, Qt::MatchStartsWith);
        if (!found.empty()) {
            list_->setCurrentItem(found.front());
            list_->scrollToItem(found.front(), QAbstractItemView::PositionAtCenter);
        } else if (dot == 0) {
            return -1;
        }
        return static_cast<int>(dot);
    }

    void step(int by)
    {
        const int row = list_->currentRow() < 0 ? 0 : std::clamp(list_->currentRow() + by, 0, list_->count() - 1);
        list_->setCurrentRow(row);
    }

    /// Replaces what was typed after the dot by the chosen name.
    void insert(bool closeAfter)
    {
        const auto chosen = currentText();
        if (!chosen)
            return;
        CodeWindow& editor = activeEditor();
        const std::size_t dot = word_.rfind('.');
        const std::size_t typedStart = dot == std::string::npos ? 0 : dot + 1;
        for (auto count = toQString(std::string_view(word_).substr(typedStart)).toUcs4().size(); count > 0; --count)
            editor.typeChar(CodeWindow::deleteBackwardsChar);
        editor.typeText(*chosen);
        word_ = word_.substr(0, typedStart) + *chosen;
        editor.setTypedWord(word_);
        if (closeAfter)
            editor.typeChar(CodeWindow::closePickerChar);
    }

    /// Nothing is being completed any more, in the picker or in the editor.
    void forgetWord()
    {
        word_.clear();
        activeEditor().setTypedWord({});
    }

    std::string word_;
    int dotPosition_ = -1;
};

} // namespace

void showMethodPicker(std::string_view word)
{
    Interaction& interaction = shell().interaction();
    if (word.empty())
        return;
    auto* const picker = new MethodPicker(word, views().frame);
    if (!picker->list()) {
        activeEditor().setTypedWord({});
        delete picker;
        return;
    }
    picker->placeAt(nullptr, {interaction.mouse.x + 10, interaction.mouse.y + 16});
    showModeless(dialogs().picker, picker);
}

} // namespace tavrik
