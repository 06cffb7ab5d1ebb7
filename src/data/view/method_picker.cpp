#include "data/view/method_picker.h"

#include "data/view/picker.h"
#include "data/view/picker_list.h"
#include "diagrams/interaction.h"
#include "documents/view/code_window.h"
#include "elements/char_class.h"
#include "elements/messages.h"
#include "platform/text.h"
#include "pylink/client.h"
#include "shell/operations.h"
#include "shell/shell.h"
#include "ui/views.h"

#include <QKeyEvent>

namespace tavrik {
namespace {

constexpr std::size_t expressionLimit = 511;
constexpr int nothingToOffer = -1;
constexpr int noReply = 0;
constexpr int notListed = -2;

/// The part of the typed word that is completed: a dotted name with its subscripts.
std::string expressionOf(std::string_view word)
{
    std::string expression;
    for (std::size_t position = 0; position < word.size(); ++position) {
        const char c = word[position];
        const bool isName = hasClass(c, CharClass::Name) || static_cast<unsigned char>(c) >= 0x80;
        if (!isName) {
            if (position == 0 || c == '#')
                break;
            if (std::string_view(".[]'\"").find(c) == std::string_view::npos) {
                if (static_cast<unsigned char>(c) >= ' ')
                    expression.clear();
                continue;
            }
        }
        if (static_cast<unsigned char>(c) > ' ' && expression.size() < expressionLimit)
            expression += c;
    }
    return expression;
}

/// The last dot that has something before it; 0 when there is none.
int dotOf(const std::string& expression)
{
    const std::size_t dot = expression.rfind('.');
    return dot == std::string::npos || dot == 0 ? 0 : static_cast<int>(dot);
}

std::vector<std::string> namesFromReply(std::string_view reply)
{
    std::string list;
    for (const char c : reply) {
        if (std::string_view("[]'").find(c) == std::string_view::npos)
            list += c;
    }
    std::vector<std::string> names;
    for (const std::string_view item : split(list, ',')) {
        std::string name(trim(item));
        if (!name.empty() && !name.starts_with('!') && !name.starts_with("tr_"))
            names.push_back(std::move(name));
    }
    return names;
}

class MethodPicker : public PickerList, public EditorPicker {
public:
    explicit MethodPicker(QWidget* owner) : PickerList(owner)
    {
        onChoose = [this] { insertChosen(false); };
    }

    /// Lists again when the object has changed, then finds what is typed after its dot.
    int relist(int previousDot)
    {
        const std::string expression = expressionOf(curWord);
        if (expression.empty())
            return nothingToOffer;
        const int dot = dotOf(expression);
        if (dot != previousDot) {
            if (curWord.starts_with("tr.gen.")) {
                setNames(shell().operations().genWords());
            } else {
                if (!isPythonReady())
                    return noReply;
                const std::string object = dot > 0 ? expression.substr(0, dot) : std::string();
                const std::string reply(trim(evalText("sorted(dir(" + object + "), key=lambda s: s.lower())\n")));
                const std::vector<std::string> names = namesFromReply(reply);
                if (names.empty()) {
                    if (previousDot != notListed)
                        printOut("!Expression appears not to have any viable methods.\n");
                    curWord.clear();
                    return nothingToOffer;
                }
                setNames(names);
            }
        }
        const bool found = selectPrefix(expression.substr(dot > 0 ? dot + 1 : 0));
        if (!found && dot == 0)
            return nothingToOffer;
        return dot;
    }

    void editorKey(PickerKey key) override
    {
        switch (key) {
        case PickerKey::Refresh:
            dot_ = relist(dot_);
            if (dot_ == nothingToOffer || count() == 0) {
                curWord.clear();
                closePicker();
            }
            break;
        case PickerKey::Up:
            stepSelection(-1);
            break;
        case PickerKey::Down:
            stepSelection(1);
            break;
        case PickerKey::Tab:
            insertChosen(false);
            break;
        case PickerKey::Return:
            insertChosen(true);
            break;
        }
    }

    bool start(int dot)
    {
        dot_ = dot;
        return dot_ != nothingToOffer;
    }

protected:
    /// Typing goes on in the editor while the list has the focus.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            insertChosen(event->key() != Qt::Key_Tab);
        } else if (event->key() == Qt::Key_Escape) {
            activeEditor().typeChar(CodeWindow::closePickerChar);
        } else if (!event->text().isEmpty() && event->text().front().isPrint()) {
            for (const char32_t character : event->text().toUcs4())
                activeEditor().typeChar(character);
        } else {
            PickerList::keyPressEvent(event);
        }
    }

private:
    /// Replaces what is typed after the dot by the chosen name.
    void insertChosen(bool closeAfter)
    {
        const std::optional<std::string> chosen = currentName();
        if (!chosen)
            return;
        const std::size_t dot = curWord.rfind('.');
        const std::size_t typedFrom = dot == std::string::npos ? 0 : dot + 1;
        CodeWindow& editor = activeEditor();
        for (std::size_t position = typedFrom; position < curWord.size();
             position += utf8SequenceLength(curWord, position))
            editor.typeChar(CodeWindow::deleteBackwardsChar);
        editor.typeText(*chosen);
        curWord = curWord.substr(0, typedFrom) + *chosen;
        if (closeAfter)
            editor.typeChar(CodeWindow::closePickerChar);
    }

    int dot_ = notListed;
};

} // namespace

void showMethodPicker()
{
    auto* picker = new MethodPicker(views().frame);
    if (!picker->start(picker->relist(notListed)) || picker->count() == 0 || curWord.empty()) {
        curWord.clear();
        delete picker;
        return;
    }
    constexpr int belowCaret = 20;
    picker->placeAt({mouseX, mouseY + belowCaret});
    picker->showAsPicker();
}

} // namespace tavrik
